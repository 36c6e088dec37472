/*
 * Builds the line that others read and the frame that goes with it; whisperSeat links the two and
 * stays 0 for a public line.
 */
#include "social/chat_line.h"

#include "social/word_filter.h"

namespace mj {

std::optional<ChatLine> ComposeChatLine(const ChatBox &box) {
  QString text = FilterChat(box.text);
  if (text.isEmpty() || text.trimmed() == box.whisperPrefix.trimmed()) return std::nullopt;
  ChatLine line;
  if (!box.whisperPrefix.isEmpty() && text.contains(box.whisperPrefix)) {
    // The prefix stands at the start of the box.
    text.remove(0, box.whisperPrefix.size());
    line.whisperSeat = box.whisperSeat;
    // mid(1) drops the leading "你": user Ann with prefix "你对Bob说: " and text "hi" gives "Ann对Bob说:
    // hi".
    line.text = box.username + box.whisperPrefix.mid(1) + text;
  } else {
    line.text = box.username + QStringLiteral("说道: ") + text;
  }
  return line;
}

MsgInfo ChatLineMsg(std::uint8_t ownSeat, const ChatLine &line) {
  MsgInfo info;
  info.cmd = 19;
  info.seat = ownSeat;
  info.Value[1] = line.whisperSeat;
  return info;
}

}  // namespace mj
