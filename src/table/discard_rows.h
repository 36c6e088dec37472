// The tiles still lying in the middle of the table (the last discard, or a
// kong draw's two tiles) filed into their owner's discard rows once the
// next tile is drawn.
#pragma once

#include <cstdint>

namespace mj {

struct ClientData;
class TileStepPorts;

// Runs with the drawing seat's bit and the draw's count (a single draw
// first pauses 0.4 seconds). Nothing moves while a kong was just shown,
// nor, for the local player's tile, unless the seat at table position 3
// draws.
void FilePendingTiles(ClientData &d, TileStepPorts &ports, std::uint8_t seatBit, int count);

// Places one picture in the next slot of side s's discard rows and moves
// the slot on (rows of 8; the right side's list holds 24 pictures).
void PlaceInDiscardRows(ClientData &d, int side, int img);

}  // namespace mj
