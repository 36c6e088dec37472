// The local player's melds laid out once the server confirms them: the
// meld's pictures move into the meld row left of the concealed row and
// show their faces (or backs), and the concealed row closes up over the
// claimed tiles, every picture standing at its new entry's place (a tile
// drawn on the own turn, which stood half a tile apart, joins the row).
// Works on the local record and the tile picture record; the caller moves
// the counters on.
#pragma once

#include <array>
#include <cstdint>

namespace mj {

struct ClientData;

using MeldTiles = std::array<std::int16_t, 3>;

// Each returns false, having changed nothing, when the hand does not hold
// what the claim left (tiles outside the row, a chow's entries out of
// order, no pair for a peng, slots outside the hand).
bool LayoutOwnChi(ClientData &d, int a, int b, const MeldTiles &tiles);
bool LayoutOwnPeng(ClientData &d, const MeldTiles &tiles);
bool LayoutOwnExposedGang(ClientData &d, int g, const MeldTiles &tiles);
bool LayoutOwnConcealedGang(ClientData &d, int g, const MeldTiles &tiles);
bool LayoutOwnAddedGang(ClientData &d, int g);

}  // namespace mj
