// The watching view's draws from the wall's tail: the special tile's face
// lies on top of the wall at the new tail; the other stacks stay in line.
#pragma once

#include <cstdint>

namespace mj {

struct TableState;

// Runs after the drawing seat has taken MJ_Image(WallBack) and WallBack has
// moved on; counts the takes since the wall was built (TailTakeCount, a
// count only: the stacks are not laid out again).
// specialTile2 is the tile shown on the tail by picture tailImg; tailImg
// -1 (no face-up tile on this wall) moves nothing, and a code that is no
// tile or a picture outside 0-135 leaves the special tile where it is.
void TakeWallTailTiles(TableState &t, std::uint8_t ownSeat, int specialTile2, int tailImg);

}  // namespace mj
