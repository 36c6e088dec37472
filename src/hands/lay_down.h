// Hands laid down face up: the other seats' concealed tiles the server
// reveals at the round's end (laid down once all three are revealed), and
// the tiles of an opening-hand win. Works on the seats' records and the
// tile picture record.
#pragma once

#include <array>
#include <cstdint>

namespace mj {

struct ClientData;

// The lying-tile sizes of the four sides.
void SetLyingSizes(ClientData &d);

// seat: the revealing seat's bit; tiles: the frame's four values, taken
// from tiles[3] down.
void LayDownSeatTiles(ClientData &d, std::uint8_t seat, const std::array<std::int16_t, 4> &tiles);

// pos: a table position; the first count tiles are shown on the seat's
// first concealed pictures.
void LayDownOpeningHand(ClientData &d, int pos, int count, const std::array<std::int16_t, 14> &tiles);

}  // namespace mj
