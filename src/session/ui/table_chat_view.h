// The received chat's view over the table window: the message box, the
// emoticon places, the quick replies' voices and the props plug-in.
#pragma once

#include "media/sound.h"
#include "platform/props_plugin.h"
#include "session/chat_relay.h"
#include "social/ui/chat_bar_windows.h"
#include "table/ui/table_surface.h"

#include <QWidget>

namespace mj {

class TableChatView : public ChatRelayPort {
 public:
  // sound and props may be null: no sound, no plug-in.
  // chatBar may be null: no quick-reply lists, no bubbles.
  TableChatView(TableSurface &surface, SoundOutput *sound, PropsPort *props, ChatBarWindows *chatBar = nullptr)
      : surface_(surface), sound_(sound), props_(props), chatBar_(chatBar) {}

  void PushSysMsgLine(const QString &text) override {
    surface_.PushSysMsgLine(text);
    if (chatBar_ != nullptr) chatBar_->LogChanged();
  }
  QString Phrase(int list, int index) override { return chatBar_ != nullptr ? chatBar_->Phrase(list, index) : QString(); }
  void ShowSpeakBox(int p, const QString &phrase) override {
    if (chatBar_ != nullptr) chatBar_->ShowSpeakBox(p, phrase);
  }
  bool PropsActive() override { return props_ != nullptr && props_->State() > 0; }
  void PropsRecMsg(Frame &frame) override { props_->Rec_MSG(frame); }
  // The table window is the surface's top-level window.
  bool WindowNormal() override {
    const Qt::WindowStates state = surface_.window()->windowState();
    return (state & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) == 0;
  }
  bool SoundOn() override { return sound_ != nullptr && sound_->SoundOn == -1; }
  QString SoundDir() override { return sound_ != nullptr ? sound_->SoundDir : QString(); }
  void PlayEffect(const QString &file, int channel) override {
    if (sound_ != nullptr) sound_->PlayEffect(file, channel);
  }
  void PlaceEmoticons() override { surface_.PlaceEmoticons(); }
  void PlayEmoticon(int p, int resId) override { surface_.PlayEmoticon(p, resId); }

 private:
  TableSurface &surface_;
  SoundOutput *sound_;
  PropsPort *props_;
  ChatBarWindows *chatBar_;
};

}  // namespace mj
