// The checked records of the round's flow: the round start, the deal, a
// draw, a discard and the action prompt. Values are the low bytes of the
// frame's four 16-bit values.
#pragma once

#include "session/frame.h"

#include <array>
#include <cstdint>
#include <optional>

namespace mj {

// Command 4. The dice are kept inside 1 to 6 (a value outside is moved to
// the nearer end), so the wall's side and the badge's faces always exist.
struct RoundStartRecord {
  std::uint8_t seat = 0;  // the banker's seat bit (low four bits)
  std::array<std::int16_t, 4> dice{1, 1, 1, 1};
  std::uint8_t diceMultiple = 0;  // byte 16
};
RoundStartRecord DecodeRoundStart(const Frame &f);

// Command 1: the packets of four that this frame deals to each seat, and
// the twelve tile codes (rank + 16 x suit). A frame asking for more packets
// than it holds deals the three it holds.
struct DealRecord {
  int packets = 0;
  std::array<std::int16_t, 12> codes{};
};
DealRecord DecodeDeal(const Frame &f);
// The packets a per-seat count n asks for: n / 4 - 1 rounded half to even,
// plus one (n = 2 to 6 one, 7 to 9 two, 10 to 14 three, 15 and more four).
int PacketsAskedFor(int n);

// Command 2. Nothing for a seat value that is no seat bit.
struct DiscardRecord {
  std::uint8_t seat = 0;
  std::int16_t tile = 0;
};
std::optional<DiscardRecord> DecodeDiscard(const Frame &f);

// Command 5. Nothing for a seat value that is no seat bit. The kong draw's
// die is kept inside 1 to 6.
struct DrawRecord {
  std::uint8_t seat = 0;
  bool kong = false;  // Value(1) = 2: from the wall's tail
  std::int16_t die = 1;
  std::array<std::int16_t, 4> values{};  // handed whole to the draw
};
std::optional<DrawRecord> DecodeDraw(const Frame &f);

// Command 6. A prompt listing more than three gang tiles keeps the first
// three.
struct PromptRecord {
  std::uint8_t seat = 0;  // low four bits of byte 6
  std::uint8_t tag = 0;   // byte 7, the action tag
  std::uint8_t ops = 0;   // operation bits
  std::uint8_t kind = 0;  // byte 16: gang count, or 4 for the 捞 word on hu
  int gangCount = 0;      // byte 16 capped at 3
  std::array<std::int16_t, 3> gangTiles{};
  std::uint8_t secs = 0;     // byte 100
  bool noDiscard = false;    // byte 101 = 2
};
PromptRecord DecodePrompt(const Frame &f);

}  // namespace mj
