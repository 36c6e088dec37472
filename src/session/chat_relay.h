// Received chat (command 19): a chat line, a quick reply of either phrase
// list or a dynamic emoticon, relayed by the server to every client of the
// table; a few such frames belong to the props plug-in.
#pragma once

#include "match/sys_msg.h"
#include "session/frame.h"
#include "table/table_state.h"

#include <QRectF>
#include <QString>

namespace mj {

struct ClientData;

// A command-19 frame, decoded.
struct ChatFrame {
  bool props = false;    // bytes 236-239 read 272 or 260: the plug-in's frame
  int kind = 0;          // 0 line, 1 and 2 quick reply, 3 emoticon; above 3 a line
  int number = 0;        // phrase number (from 1) or emoticon id (1-18)
  QString text;          // bytes 16-215, double-byte text
  QString sender;        // bytes 217-232, one character per non-zero byte
};
ChatFrame DecodeChatFrame(const Frame &msg);

// The first table position whose player has this name; 0 when none has.
int NamePosition(const ClientData &d, const QString &name);

// The four emoticon places by table position, in table pixels.
QRectF EmoticonPlace(int i, Scale scale);
// The picture of emoticon id (1-18); 0 for any other id.
int EmoticonResource(int id);

// The voice phrase of a quick reply, without the sound folder: "v", the
// player's voice language and kind, sex and voice number, the list's code
// and the phrase number.
QString QuickReplyVoiceCode(const ClientData &d, int p, int kind, int number);

inline const QString kEmoticonCost = QStringLiteral("您使用动态表情，消耗50金币!");
inline const QString kSystemNotice = QStringLiteral("系统提示");
inline const QString kYou = QStringLiteral("你");

// What the chat handling reaches beyond the shared records.
class ChatRelayPort : public SysMsgLines {
 public:
  // The props plug-in: active, and a frame handed to it.
  virtual bool PropsActive() { return false; }
  virtual void PropsRecMsg(Frame &frame) { (void)frame; }
  // Item index (from 0) of the local quick-reply list 1 or 2; empty when
  // there is none.
  virtual QString Phrase(int list, int index) {
    (void)list, (void)index;
    return {};
  }
  // The table window is neither minimised nor maximised.
  virtual bool WindowNormal() { return true; }
  // The speech bubble of table position p shows the phrase; the chat box
  // takes the focus first.
  virtual void ShowSpeakBox(int p, const QString &phrase) { (void)p, (void)phrase; }
  // Sound: on, its voice folder, and a file played once on a channel.
  virtual bool SoundOn() { return false; }
  virtual QString SoundDir() { return {}; }
  virtual void PlayEffect(const QString &file, int channel) { (void)file, (void)channel; }
  // The four emoticon places laid out and brought to the front.
  virtual void PlaceEmoticons() {}
  // The emoticon picture resId plays at place p.
  virtual void PlayEmoticon(int p, int resId) { (void)p, (void)resId; }
};

// Handles one command-19 frame; rinfo.seat becomes the sender's table
// position.
void HandleChatFrame(ClientData &d, const Frame &msg, MsgInfo &rinfo, ChatRelayPort &port);

// One blink step of the chat-log button (every eighth main-loop tick while
// blinking is on): while 'count' (ChatBlinkCount) runs down the button shows
// its two pictures in turn, ending on the lit one; then the plain one.
// Returns the button's picture entry: 3 lit, 2 plain.
int ChatButtonBlinkStep(std::int16_t &count);

}  // namespace mj
