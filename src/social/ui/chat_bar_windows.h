// The chat bar on the table: its buttons and labels open the chat log, the
// quick replies, the emoticon picker and the settings window over the
// table; the speech bubbles show received quick replies. Windows are made
// on first use and then only shown and hidden.
#pragma once

#include "media/sound.h"
#include "platform/props_plugin.h"
#include "hands/ui/table_input_view.h"
#include "platform/video.h"
#include "session/client_data.h"
#include "social/chat_bar.h"
#include "social/settings.h"
#include "social/ui/chat_box_input.h"
#include "social/ui/emoticon_picker_window.h"
#include "social/ui/quick_reply_window.h"
#include "social/ui/settings_window.h"
#include "social/ui/speak_box_window.h"
#include "social/ui/talk_window.h"
#include "social/ui/video_chat_view.h"
#include "table/ui/table_surface.h"

#include <QObject>
#include <functional>
#include <memory>

namespace mj {

struct ChatBarPorts {
  SoundOutput *sound = nullptr;  // may be null: no sound
  PropsPort *props = nullptr;
  VideoTransport *peers = nullptr;
  VideoCamera *camera = nullptr;
  std::function<std::int64_t()> nowMs;  // monotonic milliseconds
  QString chatIniPath;
  QString videoSettingPath;
};

class ChatBarWindows : public QObject, private EmoticonPorts {
  Q_OBJECT
 public:
  ChatBarWindows(ClientData &data, QWidget &mainWindow, TableSurface &surface, PictureSource &pictures,
                 ChatBarPorts ports);
  ~ChatBarWindows() override;
  // After the table's layout: its buttons, labels and surface report here.
  void WatchTable();
  // The windows, made on first use, join the table's side-window registry.
  void RegisterSideWindows(TableInputView &registry);

  // The windows, made on first use.
  TalkWindow &Talk();
  QuickReplyWindow &huifu();
  EmoticonPickerWindow &frmBiaoqing();
  SettingsWindow &VosSet();
  SpeakBoxes &bubbles() { return bubbles_; }
  // The table's video elements (the settings' video switch uses them too).
  SurfaceVideoPanes &videoPanes() { return panes_; }
  // The chat box's keys (after WatchTable).
  ChatBoxInput *chatInput() const { return chatInput_; }
  // Already made (else null).
  TalkWindow *talkIfMade() const { return talk_; }
  QuickReplyWindow *huifuIfMade() const { return huifu_; }
  EmoticonPickerWindow *pickerIfMade() const { return picker_; }
  SettingsWindow *settingsIfMade() const { return settings_; }

  // The table's clicks.
  void Lbchat_Click();
  void Sysmsg_Click();
  void imgword1_Click();
  void imgword2_Click();
  void imgword1_MouseMove();
  void imgword2_MouseMove();
  void imgLocation_MouseMove();
  // A click on the table hides the side windows.
  void HideSideWindows();

  // The received chat: a phrase of the local lists (list 1 or 2, index from
  // 0); a quick reply in the bubble of position p (the chat box takes the
  // focus first); a line added to the log.
  QString Phrase(int list, int index);
  void ShowSpeakBox(int p, const QString &phrase);
  void LogChanged();
  // Lines from the chat parts: the log and the message box.
  SysMsgLines &sysMsgLines() { return *this; }

  // The window minimised, restored after a round was played, or the table
  // left.
  void WindowMinimised() { bubbles_.HideAll(); }
  void WindowRestored();
  void TableLeft();

  // A double-click on a phrase; a click on an emoticon slot.
  void SendQuickReply(int list, int index);
  EmoticonClick SendEmoticon(int slot);

 protected:
  bool eventFilter(QObject *watched, QEvent *e) override;

 private:
  // EmoticonPorts
  void PushSysMsgLine(const QString &text) override;
  void ShowOwnEmoticon(int resId) override;

  ChatBarShown Shown() const;
  void Apply(const ChatBarShown &s, SidePlace place);
  QPoint Place(SidePlace which) const;

  ClientData &d_;
  QWidget &main_;
  TableSurface &surface_;
  PictureSource &pictures_;
  ChatBarPorts ports_;
  SurfaceVideoPanes panes_;
  SpeakBoxes bubbles_;
  TalkWindow *talk_ = nullptr;
  QuickReplyWindow *huifu_ = nullptr;
  EmoticonPickerWindow *picker_ = nullptr;
  SettingsWindow *settings_ = nullptr;
  ChatBoxInput *chatInput_ = nullptr;
};

}  // namespace mj
