/*
 * Does the arithmetic on seat bits and tile codes, and orders hands for display. SortHand builds
 * on the small helpers: it reorders the tile codes in the player's own entries, updates
 * specialCount and returns the pictures to redraw, leaving the drawing to its caller.
 * SortTileCodes applies the same suit and rank order to a plain list of codes.
 */
#include "session/hand_helpers.h"

#include <algorithm>

namespace mj {

bool IsValidTile(int tile) {
  const int suit = TileSuit(tile);
  const int rank = TileRank(tile);
  // The mask test rejects negative codes and stray high bits: 0x125 has suit 2 and rank 5 but is
  // no tile.
  return (tile & ~0xFF) == 0 && (suit == SuitTiao || suit == SuitWan || suit == SuitTong) && rank >= 1 && rank <= 9;
}

std::uint8_t BitIndex(std::uint8_t b) {
  std::uint8_t n = 0;
  while (b > 1) {
    b >>= 1;
    ++n;
  }
  return n;
}

std::uint8_t BitMask(int n) {
  if (n < 0 || n > 7) {
    return 0;
  }
  return static_cast<std::uint8_t>(1U << n);
}

// Adding 4 keeps the difference from going negative: own seat 2 and seat 4 give (1 + 4 - 2) % 4 =
// 3, the right side.
int TablePosition(std::uint8_t ownSeat, std::uint8_t seat) { return (BitIndex(ownSeat) + 4 - BitIndex(seat)) % 4; }

int PicIndex(int block, int tile) {
  if (block < 0 || block > kOwnHandBlock || !IsValidTile(tile)) {
    return -1;
  }
  // Tile 0x45 in block 1 gives 36 + 9 * 2 + 5 - 1 = 58. Suit indexes start at 1, so faces use
  // offsets 9 to 35 and leave 0 to 8 free for pictures such as the tile backs.
  return kPicBlockSize * block + 9 * BitIndex(static_cast<std::uint8_t>(TileSuit(tile))) + TileRank(tile) - 1;
}

namespace {

// True when tile a goes after tile b: suits by descending suit bit, each suit
// by ascending rank.
bool GoesAfter(int a, int b) {
  return TileSuit(a) < TileSuit(b) || (TileSuit(a) == TileSuit(b) && TileRank(a) > TileRank(b));
}

bool IsSpecial(int tile, std::int16_t special) { return special > 0 && (tile & 0xFF) == special; }

}  // namespace

std::vector<HandTileDraw> SortHand(std::array<Player, 4> &custom, int seat, int count, std::int16_t SpecialTile) {
  std::vector<HandTileDraw> draws;
  if (seat < 0 || seat > 3) {
    return draws;
  }
  Player &pl = custom[seat];
  const int first = pl.first;
  const int last = std::min(first + count, kHandEntries) - 1;
  // Reset before the range check, so an empty hand also ends with a count of 0.
  pl.specialCount = 0;
  if (count <= 0 || first < 0 || first > last) {
    return draws;
  }
  auto &hand = pl.hand;

  // The codes as they stood before sorting; the redraw loop compares against them to find the
  // entries that changed.
  std::array<std::int16_t, kHandEntries> before{};
  for (int i = first; i <= last; ++i) {
    before[i] = hand[i].tile;
  }
  std::int16_t special = 0;
  for (int i = first; i <= last; ++i) {
    special += IsSpecial(hand[i].tile, SpecialTile) ? 1 : 0;
  }
  pl.specialCount = special;

  for (int i = first; i < last; ++i) {
    for (int j = i + 1; j <= last; ++j) {
      if (GoesAfter(hand[i].tile, hand[j].tile)) {
        std::swap(hand[i].tile, hand[j].tile);
      }
    }
  }

  // Every copy of the special tile first. After the sort the copies stand
  // together from the first one, so the tiles before them move up by their
  // number and stay inside the concealed block.
  for (int p = first; special > 0 && p <= last; ++p) {
    if (!IsSpecial(hand[p].tile, SpecialTile)) {
      continue;
    }
    // Runs from the right so that no tile is overwritten before it has moved. With special 0x42,
    // the codes 81 41 42 42 become 81 41 81 41 here, then 42 42 81 41 once the front is filled.
    for (int i = p - 1; i >= first; --i) {
      hand[i + special].tile = hand[i].tile;
    }
    for (int i = first; i < first + special; ++i) {
      hand[i].tile = SpecialTile;
    }
    break;
  }

  const bool ownHand = seat == 0;
  const int block = ownHand ? kOwnHandBlock : seat;
  for (int i = first; i <= last; ++i) {
    // Only the own hand can skip unchanged entries; for the other seats each entry with a picture
    // and a valid tile is returned.
    if (ownHand && SpecialTile > 0 && hand[i].tile == before[i]) {
      continue;
    }
    const int pic = PicIndex(block, hand[i].tile);
    if (hand[i].img >= 0 && pic >= 0) {
      draws.push_back({hand[i].img, pic});
    }
  }
  return draws;
}

void SortTileCodes(std::span<std::int16_t> codes, int n) {
  n = std::clamp(n, 0, static_cast<int>(codes.size()));
  for (int i = 0; i + 1 < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      if (GoesAfter(codes[i], codes[j])) {
        std::swap(codes[i], codes[j]);
      }
    }
  }
}

int FindHandByImage(const Player &own, int img) {
  const int last = std::min(own.first + own.count, kHandEntries) - 1;
  // The range is held inside the array at both ends, so a negative first or an oversized count
  // cannot index outside the hand.
  for (int i = std::max<int>(own.first, 0); i <= last; ++i) {
    if (own.hand[i].img == img) {
      return i;
    }
  }
  return -1;
}

bool IsHandImage(const Player &own, int img) { return FindHandByImage(own, img) >= 0; }

std::int64_t MinPositiveSeatValue(const std::array<std::int64_t, 4> &SeatWealth) {
  std::int64_t m = 0;
  for (std::int64_t v : SeatWealth) {
    // m stays 0 until a positive value is found: 0, 300, -5, 120 sets it to 300, then 120.
    if (v > 0 && (m == 0 || v < m)) {
      m = v;
    }
  }
  return m;
}

}  // namespace mj
