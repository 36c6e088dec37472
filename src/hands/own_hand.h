// The local player's own concealed tiles under the pointer: the hovered
// tile rises, and a click during the own turn discards it at once (the
// server's own discard command completes it). A right click elsewhere while
// the pass button is shown passes the prompt.
#pragma once

#include <cstdint>

namespace mj {

struct ClientData;

constexpr std::int16_t TileDiscardFlag = 0x4000;

// What the widgets do after a press on a tile picture.
struct TilePressResult {
  bool hideZhahu = false;         // the false-win notice goes
  bool discarded = false;         // the discard was shown (and sent on the turn)
  bool closeClaimButtons = false; // hidden, disabled, unavailable pictures
  bool hideCountdown = false;
  bool passSent = false;
};

// A press on picture img; rightButton for the right button; passShown while
// the pass button is visible.
TilePressResult PressTilePicture(ClientData &d, int img, bool rightButton, bool passShown);

// Queues the discard message (command 2) of a tile.
void SendDiscard(ClientData &d, int tile);

// The pointer over picture img: returns true when it is one of the own
// concealed tiles (the hand cursor), false for the arrow. Raises that tile
// by 10 pixels and lowers any other raised own tile.
bool HoverTilePicture(ClientData &d, int img);

}  // namespace mj
