// The blink of the tile lying in the middle of the table, as plain data.
#pragma once

namespace mj {

struct SessionState;
struct TilePictures;

// One blink step (every eighth main-loop tick while blinking is on): while
// BlinkCount runs down the tile at CurTileImg shows and hides in turn and a
// tile that blinked before it is shown again, also once the count has run
// out; afterwards the tile stays shown.
void MiddleTileBlinkStep(SessionState &s, TilePictures &tiles);

}  // namespace mj
