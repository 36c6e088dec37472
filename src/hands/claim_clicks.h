// The local player's answers to an action prompt: a click on a claim
// button, on a chow or kong choice picture, and the right button released
// over the table as a quick pass. Each works on the shared records and the
// claim bar's plain data; the widgets apply the bar afterwards.
#pragma once

#include "hands/claim_bar.h"

namespace mj {

struct ClientData;

// Claim button index: 0 chi, 1 peng, 2 gang, 3 hu, 4 pass, 5 bu. Returns
// false when the click failed its guard (nothing changed).
bool OperationClick(ClientData &d, int index, ClaimBar &bar);

// A click on Chi(index), 0-5: the pair it belongs to is sent.
bool ChiClick(ClientData &d, int index, ClaimBar &bar);

// Which rule of the kong choice sent the chosen tile.
enum class GangRule {
  Refused,           // the guard failed: nothing changed
  SpecialAdded,      // an added kong of SpecialTile
  Added,             // an added kong whose neighbour differs
  Concealed,         // four equal tiles from the chosen one
  Exposed,           // three equal tiles from the chosen one
  None,              // no rule applied: nothing sent, the countdown runs again
};
// A click on Gang(index), 0-5.
GangRule GangClick(ClientData &d, int index, ClaimBar &bar);

// The right button released over the table (rightButton false: another
// button). Returns true when it passed.
bool RightClickPass(ClientData &d, bool rightButton, ClaimBar &bar);

}  // namespace mj
