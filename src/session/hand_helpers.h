// Seat and tile arithmetic shared by the table, the hands and the
// dispatcher: seat bits, table positions, tile picture indexes and the order
// of a hand.
#pragma once

#include "table/player.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace mj {

// Suit bits of a tile code (bits 4-7); the rank 1..9 is in bits 0-3.
constexpr int SuitTiao = 2;
constexpr int SuitWan = 4;
constexpr int SuitTong = 8;

constexpr int TileSuit(int tile) { return (tile >> 4) & 0x0F; }
constexpr int TileRank(int tile) { return tile & 0x0F; }
// A code with one of the three suit bits and a rank 1..9, nothing else.
bool IsValidTile(int tile);

// Seat bit (1, 2, 4, 8) to index 0..3: the position of the highest set bit,
// so 15 gives 3 and 0 gives 0.
std::uint8_t BitIndex(std::uint8_t b);
// A seat bit: 1, 2, 4 or 8.
constexpr bool IsSeatBit(int seat) { return seat == 1 || seat == 2 || seat == 4 || seat == 8; }
// Index 0..7 to its bit; any other index gives 0, no seat.
std::uint8_t BitMask(int n);

// The table position of a seat seen from the own seat: 0 the local player at
// the bottom, 1 left, 2 top, 3 right.
int TablePosition(std::uint8_t ownSeat, std::uint8_t seat);

// Tile picture indexes: five blocks of 36, blocks 0..3 for the table
// positions, block 4 the upright faces of the own hand.
constexpr int kPicBlockSize = 36;
constexpr int kOwnHandBlock = 4;
constexpr int kPicCount = 5 * kPicBlockSize;
constexpr int kPicStandingBack = 7;  // offset in a block: a standing tile seen from its back
constexpr int kPicLyingDown = 8;     // offset in a block: a tile lying face down

// The face picture of a tile in a block (36 * block + 9 * BitIndex(suit) +
// rank - 1), or -1 for a block outside 0..4 or a code that is no tile.
int PicIndex(int block, int tile);

// A picture element to show a tile picture in.
struct HandTileDraw {
  int img = -1;
  int picIndex = -1;
  friend bool operator==(const HandTileDraw &, const HandTileDraw &) = default;
};

// Puts the concealed tiles custom[seat].hand[first .. first + count - 1] in
// display order: circles, characters, bamboo, each by rank, with every copy
// of SpecialTile (when above 0) first; counts them in specialCount. Only the
// tile codes move; states and pictures stay with their entries. Returns the
// pictures to show, in entry order: every entry's face, except on the own
// hand while a special tile is in play, where entries whose code did not
// change keep their picture. Entries past the 18 of a hand, entries without
// a picture and codes that are no tile are skipped.
std::vector<HandTileDraw> SortHand(std::array<Player, 4> &custom, int seat, int count, std::int16_t SpecialTile);

// Puts codes[0 .. n-1] in the same display order (without the special
// tile's rule), exchanging every out-of-order pair; bits above the suit take
// no part. n is clamped to the span's size.
void SortTileCodes(std::span<std::int16_t> codes, int n);

// The index of the local player's concealed entry shown by picture img, or
// -1.
int FindHandByImage(const Player &own, int img);
// True when picture img shows one of the local player's concealed tiles.
bool IsHandImage(const Player &own, int img);

// The smallest of the four values above 0, or 0 when none is.
std::int64_t MinPositiveSeatValue(const std::array<std::int64_t, 4> &SeatWealth);

}  // namespace mj
