// The seat layout's services on the wall pictures: sorting a seat's tiles,
// the face-up tile on the wall's tail and every seat's discards laid face
// down. Plain data: the table's tile record changes, the widgets follow.
#pragma once

#include "session/client_data.h"

#include <cstdint>

namespace mj {

// Shows specialTile2 face up on the wall's tail stack (WallBack) in picture
// pos: the size of that side, raised over the stack, in front. A code that
// is no tile leaves the picture's face as it was.
void RedrawWallTail(TableState &t, std::uint8_t ownSeat, int specialTile2, int pos);

// Lays every seat's discards (SeatLayoutMode) face down into its discard
// area with the wall pictures from ImgCursor on, until they run out past
// WallFrontSaved.
void RelayoutAllSeats(ClientData &d);

}  // namespace mj
