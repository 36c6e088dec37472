#include "social/chat_line.h"

#include "social/word_filter.h"

namespace mj {

std::optional<ChatLine> ComposeChatLine(const ChatBox &box) {
  const QString text = FilterChat(box.text);
  if (text.isEmpty() || text.trimmed() == box.whisperPrefix.trimmed()) return std::nullopt;
  ChatLine line;
  if (box.whisperPrefix.isEmpty() || !text.contains(box.whisperPrefix)) {
    line.text = box.username + QStringLiteral("说道: ") + text;
    return line;
  }
  // The prefix stands at the start of the box; it is taken out where it is
  // found, so text typed in front of an edited box is never cut instead.
  QString said = text;
  said.remove(said.indexOf(box.whisperPrefix), box.whisperPrefix.size());
  line.whisperSeat = box.whisperSeat;
  line.text = box.username + box.whisperPrefix.mid(1) + said;
  return line;
}

MsgInfo ChatLineMsg(std::uint8_t ownSeat, const ChatLine &line) {
  MsgInfo m;
  m.cmd = 19;
  m.seat = ownSeat;
  m.Value[1] = line.whisperSeat;
  return m;
}

}  // namespace mj
