// The typed chat line as it leaves the table: the chat box's text passes the
// word filter, then gets the speaker's name in front, or, when a whisper is
// pending, the whisper's "对 ... 说: " form with the target's seat.
#pragma once

#include "session/frame.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace mj {

// What the line is made of.
struct ChatBox {
  QString text;           // the chat box's text
  QString whisperPrefix;  // "你对" + name + "说: ", or empty
  std::int16_t whisperSeat = 0;
  QString username;  // the local player's user name
};

// The line to send and the whisper target's seat bit (0 for everybody).
struct ChatLine {
  QString text;
  std::int16_t whisperSeat = 0;
  bool operator==(const ChatLine &) const = default;
};

// Nothing when the filtered text is empty or holds nothing but the whisper
// prefix (blanks around either ignored): nothing is sent and the box keeps
// its text. Otherwise the line to send.
std::optional<ChatLine> ComposeChatLine(const ChatBox &box);

// Command 19 of a typed line from the own seat; the text goes through
// ChatText.
MsgInfo ChatLineMsg(std::uint8_t ownSeat, const ChatLine &line);

}  // namespace mj
