// The answer given for the player when the own prompt's countdown runs
// out: the pass (unless an answer went out already) and, when the hand
// holds the extra tile and discarding is allowed, the discard of the last
// concealed tile, shown in the middle of the table at once.
#pragma once

namespace mj {

struct ClientData;

struct TimeoutResult {
  bool passSent = false;
  bool discarded = false;
  bool operator==(const TimeoutResult &) const = default;
};

// Sends through the send ring and changes the local player's table state;
// the widgets then close the claim buttons and choosers and follow the
// tile record.
TimeoutResult TimeoutAction(ClientData &d);

}  // namespace mj
