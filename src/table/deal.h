// The deal and the draws of the seated view: tiles move from the wall into
// a seat's hand (the own hand face up in a row, other seats' as standing
// backs), and a kong draw's two tiles lie face up in the middle.
#pragma once

#include <array>
#include <cstdint>

namespace mj {

struct ClientData;
class TileStepPorts;

// seatBit receives the tiles. count 4: a deal packet, codes in tiles 0-3;
// 1: one drawn tile, code in tiles 3 (from the tail while GangDraw is 0);
// 2: a kong draw, codes in tiles 2 and 3. Any other count files the pending
// tiles and resets the kong state only. Before a kong draw DiceVal holds
// the die (1 or more). The tiles still in the middle are filed into their
// discard rows first.
void DealTiles(ClientData &d, TileStepPorts &ports, std::uint8_t seatBit, int count,
               const std::array<std::int16_t, 4> &tiles);

}  // namespace mj
