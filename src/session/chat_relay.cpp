/*
 * Decodes a relayed chat frame and turns it into a bubble with voice, an emoticon or a line of the
 * talk log. HandleChatFrame first diverts the plug-in's frames, then works with two positions: h,
 * from the frame's seat, sets rinfo.seat and the blinking, while p, from the sender's name, picks
 * the bubble, voice and emoticon place. A quick reply also writes its text as a chat line; an
 * emoticon does not. The blink count set here is run down by ChatButtonBlinkStep.
 */
#include "session/chat_relay.h"

#include "media/sound.h"
#include "session/client_data.h"
#include "session/hand_helpers.h"
#include "session/text.h"
#include "social/one_line.h"
#include "social/word_filter.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcChat, "mj.session.chat")

namespace mj {

namespace {

constexpr int kPropsMarker = 236;
constexpr int kChatTextEnd = 216;
constexpr int kChatNameEnd = 233;
constexpr int kValue3Low = frame_pos::kValues + 7;
constexpr int kEmoticonCount = 18;
// Ids start at 1, so the pictures used are 668 to 685; this number itself is never returned.
constexpr int kFirstEmoticonRes = 667;

std::uint32_t BigEndian32(const Frame &f, int at) {
  // Each byte is widened first: a byte of 128 or more shifted by 24 as an int would not fit.
  return (static_cast<std::uint32_t>(f[at]) << 24) | (static_cast<std::uint32_t>(f[at + 1]) << 16) |
         (static_cast<std::uint32_t>(f[at + 2]) << 8) | f[at + 3];
}

// The chat line's last two lines in the message box, and in the log.
void WriteChatLine(ClientData &d, QString text, int h, ChatRelayPort &port) {
  const QString &own = d.Detail[0].username;
  // An empty name must not reach replace, which would put the new text before every character.
  // System notices keep the name as sent.
  if (!own.isEmpty() && !text.startsWith(kSystemNotice)) text.replace(own, kYou, Qt::CaseSensitive);
  text = FilterChat(text);
  d.Talk.AddWrapped(text, 50);
  // The log gets the whole text wrapped at 50, the message box only the first 50 characters.
  port.PushSysMsgLine(text.left(50));
  if (h > 0) d.session.ChatBlinkCount = 8;
}

}  // namespace

ChatFrame DecodeChatFrame(const Frame &msg) {
  ChatFrame c;
  const std::uint32_t marker = BigEndian32(msg, kPropsMarker);
  // The last two bytes decide: 1 and 16 read 256 + 16 = 272, 1 and 4 read 260.
  c.props = marker == 272 || marker == 260;
  c.kind = msg[frame_pos::kValues + 1];
  c.number = msg[kValue3Low];
  // A line break sent inside a line stays inside it, as a blank.
  c.text = OneLineText(DoubleByteText(msg, frame_pos::kChatText, kChatTextEnd, LeadAtFieldEnd::TakesNextByte));
  // A zero byte is skipped, not taken as the end, so characters after it still belong to the name.
  for (int i = frame_pos::kChatName; i < kChatNameEnd; ++i) {
    if (msg[static_cast<std::size_t>(i)] != 0) c.sender += ByteCharText(msg.data() + i, 1);
  }
  c.sender = OneLineText(c.sender);
  return c;
}

int NamePosition(const ClientData &d, const QString &name) {
  for (int k = 0; k < 4; ++k) {
    if (d.custom[static_cast<std::size_t>(k)].name == name) return k;
  }
  // An unknown name shares the answer 0 with the local player, so callers cannot tell the two
  // apart.
  return 0;
}

QRectF EmoticonPlace(int i, Scale scale) {
  static constexpr int kLeft[4] = {510, 197, 452, 752};
  static constexpr int kTop[4] = {441, 341, 165, 262};
  if (i < 0 || i > 3) return {};
  return QRectF(kLeft[i] * scale.x, kTop[i] * scale.y, 65 * scale.x, 65 * scale.y);
}

int EmoticonResource(int id) { return id >= 1 && id <= kEmoticonCount ? kFirstEmoticonRes + id : 0; }

QString QuickReplyVoiceCode(const ClientData &d, int p, int kind, int number) {
  // The mask keeps the index within the four profiles. Phrase 3 ends the code with "00103" for
  // list 1 and "00203" for list 2.
  const UserDetail &u = d.Detail[static_cast<std::size_t>(p & 3)];
  return QStringLiteral("v") + u.voiceLang + u.voiceKind + QString::number(u.sex) + QString::number(u.voiceNo) +
         (kind == 1 ? QStringLiteral("0010") : QStringLiteral("0020")) + QString::number(number);
}

void HandleChatFrame(ClientData &d, const Frame &msg, MsgInfo &rinfo, ChatRelayPort &port) {
  const ChatFrame c = DecodeChatFrame(msg);
  if (c.props) {
    if (port.PropsActive()) {
      // The plug-in takes a frame it may change, so it gets a copy and msg stays as received.
      Frame copy = msg;
      port.PropsRecMsg(copy);
    }
    return;
  }
  const std::uint8_t ownSeat = d.custom[0].seat;
  const int h = TablePosition(ownSeat, SeatNibble(msg));
  rinfo.seat = static_cast<std::uint8_t>(h);
  const int p = NamePosition(d, c.sender);

  // While the own seat is 0, only a sender at position 0 gets a bubble or an emoticon; quick
  // replies and emoticons from the others end up as chat lines.
  const bool seated = ownSeat != 0 || h == 0;
  if (seated && (c.kind == 1 || c.kind == 2)) {
    // The phrase comes from the local list, not from the frame. Numbers start at 1 and indexes at
    // 0, so number 0 gives no phrase.
    const QString phrase = c.number >= 1 ? port.Phrase(c.kind, c.number - 1) : QString();
    if (!phrase.isEmpty() && port.WindowNormal()) {
      port.ShowSpeakBox(p, OneLineText(phrase));
      if (port.SoundOn()) {
        const QString file = VoiceFilePath(port.SoundDir(), QuickReplyVoiceCode(d, p, c.kind, c.number));
        if (!file.isEmpty()) port.PlayEffect(file, p);
      }
    }
  } else if (seated && c.kind == 3) {
    if (p == 0) AddSysMsg(d.Talk, port, kEmoticonCost);
    // With the own seat 0, an emoticon from position 0 brings the cost notice but no picture.
    if (ownSeat == 0 && p == 0) return;
    port.PlaceEmoticons();
    const int res = EmoticonResource(c.number);
    if (res == 0) {
      qCDebug(lcChat) << "emoticon id out of range:" << c.number;
      return;
    }
    port.PlayEmoticon(p, res);
    d.session.DBQS_flag = -1;
    d.session.DBQS_Num = 0;
    if (h > 0) d.session.ChatBlinkCount = 8;
    return;
  }
  WriteChatLine(d, c.text, h, port);
}

int ChatButtonBlinkStep(std::int16_t &count) {
  // From 8 the calls leave 7, 6, ... 0 and return 2, 3, 2, 3, 2, 3, 2, 3; every call after that
  // returns 2.
  if (count <= 0) return 2;
  --count;
  return count % 2 == 0 ? 3 : 2;
}

}  // namespace mj
