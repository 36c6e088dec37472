// The rules of the round's flow as plain data: the wall pointers from the
// start dice, the deal's seat order, the kong draw's die, the tiles seen,
// the claim buttons a prompt lights, the clock's place, and the opening-win
// tiles stood up again.
#pragma once

#include "commands/round_records.h"

#include <QPoint>
#include <QRect>
#include <array>
#include <cstdint>
#include <optional>

namespace mj {

struct ClientData;
struct Scale;

// Where the deal and the draws start: WallFront from the banker's table
// position and the four dice (1-6), WallBack two positions before it.
struct WallPointers {
  std::int16_t front = 0;
  std::int16_t back = 0;
  bool operator==(const WallPointers &) const = default;
};
WallPointers WallPointersFromDice(std::uint8_t ownSeat, int bankerPos, const std::array<std::int16_t, 4> &dice);

// The seat bits a deal packet goes to, in order: the own seat first, then
// the next higher bits, wrapping from 8 to 1.
std::array<std::uint8_t, 4> DealSeatOrder(std::uint8_t ownSeat);

// The die that places a kong draw: the server's die, or 1 when it lies
// beyond the tiles between the wall pointers (also when that bound is
// below 1).
int KongBound(int wallFront, int wallBack);
std::int16_t KongDie(std::int16_t die, int wallFront, int wallBack);

// Adds a seen tile to its suit and rank cell; a rank outside 1 to 9 is not
// counted.
using SeenTable = std::array<std::array<std::int16_t, 10>, 4>;
void CountSeenTile(SeenTable &seen, int tile);

// The six claim buttons (chi, peng, gang, hu, pass, bu): the entry of the
// button picture table each shows, and whether it is enabled.
struct ClaimLights {
  std::array<int, 6> picture{0, 3, 6, 9, 12, 18};
  std::array<bool, 6> enabled{};
  bool operator==(const ClaimLights &) const = default;
};

// What a prompt shows: the buttons (own prompt only), the seconds, and the
// table position of the awaited seat (0 for the own prompt).
struct PromptShow {
  bool own = false;
  int position = 0;
  int secs = 0;
  ClaimLights lights;
};

// Withdraws the previous prompt and records this one in the shared records
// (the claim state for the own prompt, the countdown for every prompt).
PromptShow ApplyPrompt(ClientData &d, const PromptRecord &r);

// The claim bar's reset: no turn, the countdown stopped at its start value.
void ResetClaimBar(ClientData &d);

// The anchors of the clock picture, pixels of the table surface.
struct ClockAnchors {
  QRect wealth, host, tou2, mohe;
  QPoint timeImg;  // where the clock stands now
};
// The clock's place by the awaited seat (the own prompt: below the wealth
// badge); nothing for a position without a place (the clock stays where it
// was). The number stands at the returned second point.
struct ClockPlace {
  QPoint timeImg;
  QPoint number;
  bool operator==(const ClockPlace &) const = default;
};
ClockPlace PlaceClock(bool own, int position, const ClockAnchors &a, const Scale &s);

// Stands the tiles of the seats marked by an opening-hand win up again
// (face-down standing tiles in their rows) and clears the marks. Returns
// false when no seat was marked (nothing changes then).
bool StandUpMarkedSeats(ClientData &d);

}  // namespace mj
