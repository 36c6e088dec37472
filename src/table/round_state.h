// The round reset of the seats' records and the round tables.
#pragma once

namespace mj {

struct ClientData;
class RewardsHooks;

// Clears the round part of the four seats' records (hand entries' states
// and pictures, counters, meld slots, coins, banker flags) and the round
// tables, then asks the rewards part to reset its jade tasks. Names, seat
// bits, layout origins and the hand entries' tile codes stay. Of HuInfo only
// cell 16 of each seat is cleared.
void ResetRoundState(ClientData &d, RewardsHooks &rewards);

}  // namespace mj
