/*
 * Checks the small helpers for seats and tiles and the sorting of a hand. The first tests run
 * tables of inputs through the functions that turn seat bits into table positions and tile codes
 * into picture indexes. The sorting tests build on those numbers: Deal lays tiles and picture ids
 * into a seat's concealed block, SortHand reorders it in place, and the result is checked in the
 * hand entries and in the returned pairs of picture id and picture index.
 */
#include "session/hand_helpers.h"

#include <gtest/gtest.h>

#include <vector>

namespace mj {
namespace {

TEST(SeatBits, BitIndexAndBitMask) {
  // BitIndex takes the highest set bit: 6 is binary 110 and yields 2. An input of 0 yields 0 too,
  // so the result alone does not tell 0 from 1.
  const std::pair<int, int> index[] = {{0, 0}, {1, 0}, {2, 1}, {4, 2}, {8, 3}, {15, 3}, {6, 2}, {255, 7}};
  for (auto [b, n] : index) {
    EXPECT_EQ(BitIndex(static_cast<std::uint8_t>(b)), n) << b;
  }
  const std::pair<int, int> mask[] = {{0, 1}, {1, 2}, {2, 4}, {3, 8}, {7, 128}, {8, 0}, {-1, 0}};
  for (auto [n, b] : mask) {
    EXPECT_EQ(BitMask(n), b) << n;
  }
}

TEST(SeatBits, TablePosition) {
  struct Case {
    int own, seat, pos;
  };
  // The watched or own seat bit 4: seat 8 right, 1 top, 2 left.
  const Case cases[] = {{4, 8, 3}, {4, 1, 2}, {4, 2, 1}, {4, 4, 0}, {1, 8, 1}, {1, 2, 3}, {8, 1, 3}};
  // The position is the own bit index minus the seat's, modulo 4: own 4 and seat 8 give 2 - 3 =
  // -1, which wraps to 3.
  for (const Case &c : cases) {
    EXPECT_EQ(TablePosition(static_cast<std::uint8_t>(c.own), static_cast<std::uint8_t>(c.seat)), c.pos)
        << c.own << " " << c.seat;
  }
}

TEST(Tiles, PicIndex) {
  struct Case {
    int block, tile, index;
  };
  // A block spans 36 indexes, and 0x21 has offset 9: block 4 gives 4 * 36 + 9 = 153, block 2 gives
  // 81. Unknown codes, blocks outside 0 to 4 and codes with higher bits set give -1.
  const Case cases[] = {
      {4, 0x83, 173}, {4, 0x21, 153}, {4, 0x29, 161}, {4, 0x45, 166}, {2, 0x21, 81}, {0, 0x89, 35},
      {0, 0x20, -1},  {0, 0x11, -1},  {0, 0x2A, -1},  {5, 0x21, -1},  {-1, 0x21, -1}, {1, 0x4021, -1},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(PicIndex(c.block, c.tile), c.index) << c.block << " " << c.tile;
  }
}

class SortHandTest : public ::testing::Test {
 protected:
  std::array<Player, 4> custom{};

  // Fills the concealed block of a seat from entry 4, pictures 10, 11, ...
  void Deal(int seat, std::vector<int> tiles) {
    // The hand has 18 entries and the block starts at 4, so at most 14 tiles may be dealt.
    Player &p = custom[seat];
    p.first = 4;
    p.count = static_cast<std::int16_t>(tiles.size());
    for (size_t i = 0; i < tiles.size(); ++i) {
      p.hand[4 + i].tile = static_cast<std::int16_t>(tiles[i]);
      p.hand[4 + i].img = static_cast<std::int16_t>(10 + i);
    }
  }
  std::vector<int> Tiles(int seat, int from, int to) const {
    std::vector<int> out;
    for (int i = from; i <= to; ++i) {
      out.push_back(custom[seat].hand[i].tile);
    }
    return out;
  }
};

TEST_F(SortHandTest, OwnHandWithoutSpecialTile) {
  Deal(0, {0x83, 0x21, 0x45, 0x21, 0x29});
  const auto draws = SortHand(custom, 0, 5, -1);
  // Groups run from the high digit 8 down to 2, while tiles rise within a group.
  EXPECT_EQ(Tiles(0, 4, 8), (std::vector<int>{0x83, 0x45, 0x21, 0x21, 0x29}));
  EXPECT_EQ(draws, (std::vector<HandTileDraw>{{10, 173}, {11, 166}, {12, 153}, {13, 153}, {14, 161}}));
  EXPECT_EQ(custom[0].specialCount, 0);
}

TEST_F(SortHandTest, SpecialTileFirstAndUnchangedEntriesKeepTheirPictures) {
  Deal(0, {0x83, 0x21, 0x45, 0x21, 0x29});
  const auto draws = SortHand(custom, 0, 5, 0x21);
  // The copies of the special tile go in front; the rest keeps its sorted order. Draws come from
  // comparing each entry with the tile it held before the call.
  EXPECT_EQ(Tiles(0, 4, 8), (std::vector<int>{0x21, 0x21, 0x83, 0x45, 0x29}));
  EXPECT_EQ(custom[0].specialCount, 2);
  // Entries 5 and 8 did not change.
  EXPECT_EQ(draws, (std::vector<HandTileDraw>{{10, 153}, {12, 173}, {13, 166}}));
}

TEST_F(SortHandTest, OtherSeatDrawsFromItsOwnBlockEveryEntry) {
  Deal(2, {0x83, 0x21, 0x45, 0x21, 0x29});
  const auto draws = SortHand(custom, 2, 5, 0x21);
  EXPECT_EQ(Tiles(2, 4, 8), (std::vector<int>{0x21, 0x21, 0x83, 0x45, 0x29}));
  // Seat 2 uses block 2, so 0x21 becomes 72 + 9 = 81, where seat 0 uses block 4. Entries 5 and 8
  // are listed here although their tiles are the same as before.
  EXPECT_EQ(draws, (std::vector<HandTileDraw>{{10, 81}, {11, 81}, {12, 101}, {13, 94}, {14, 89}}));
}

TEST_F(SortHandTest, StatesAndPicturesStayWithTheirEntries) {
  Deal(0, {0x29, 0x21});
  custom[0].hand[1] = {StatePeng, 0x85, 30};  // a meld below first is never touched
  custom[0].hand[5].state = 7;
  SortHand(custom, 0, 2, -1);
  EXPECT_EQ(Tiles(0, 4, 5), (std::vector<int>{0x21, 0x29}));
  // Sorting moves tile codes between entries; the picture id and the state belong to the position.
  EXPECT_EQ(custom[0].hand[4].img, 10);
  EXPECT_EQ(custom[0].hand[5].state, 7);
  EXPECT_EQ(custom[0].hand[1].tile, 0x85);
}

TEST_F(SortHandTest, NothingToSortOrOutsideTheHand) {
  Deal(0, {0x29, 0x21});
  custom[0].specialCount = 3;
  // A count of 0 still resets specialCount, so a stale 3 does not survive.
  EXPECT_TRUE(SortHand(custom, 0, 0, 0x21).empty());
  EXPECT_EQ(custom[0].specialCount, 0);
  EXPECT_EQ(Tiles(0, 4, 5), (std::vector<int>{0x29, 0x21}));
  EXPECT_TRUE(SortHand(custom, 4, 2, -1).empty());
  EXPECT_TRUE(SortHand(custom, -1, 2, -1).empty());

  // A block reaching past the 18 entries is sorted up to the last entry.
  Player &p = custom[1];
  p.first = 16;
  p.hand[16] = {0, 0x29, 40};
  p.hand[17] = {0, 0x21, 41};
  EXPECT_EQ(SortHand(custom, 1, 5, -1), (std::vector<HandTileDraw>{{40, 45}, {41, 53}}));
  p.first = -3;
  EXPECT_TRUE(SortHand(custom, 1, 2, -1).empty());
}

TEST_F(SortHandTest, EntriesWithoutPictureOrTileAreNotDrawn) {
  Deal(3, {0x00, 0x21, 0x29});
  custom[3].hand[5].img = -1;
  const auto draws = SortHand(custom, 3, 3, -1);
  EXPECT_EQ(Tiles(3, 4, 6), (std::vector<int>{0x21, 0x29, 0x00}));
  // Entry 5 has no picture and entry 6 holds 0x00, which has no picture index, so one draw is
  // left: 3 * 36 + 9 = 117.
  EXPECT_EQ(draws, (std::vector<HandTileDraw>{{10, 117}}));
}

TEST_F(SortHandTest, OneSpecialTileBehindSeveralOthersMovesThemAllUpInOrder) {
  Deal(1, {0x29, 0x45, 0x83, 0x41});
  SortHand(custom, 1, 4, 0x29);
  EXPECT_EQ(custom[1].specialCount, 1);
  EXPECT_EQ(Tiles(1, 4, 7), (std::vector<int>{0x29, 0x83, 0x41, 0x45}));
}

TEST_F(SortHandTest, SpecialTileWithFlagBitsStaysInsideTheBlock) {
  // Codes equal to the special tile in their low byte count as copies and
  // move together, never past the concealed block.
  Deal(0, {0x121, 0x83, 0x21});
  custom[0].hand[7].tile = 0x55;  // the entry after the block
  SortHand(custom, 0, 3, 0x21);
  EXPECT_EQ(custom[0].specialCount, 2);
  // Both copies end up as plain 0x21; the extra bit of 0x121 is gone after the move.
  EXPECT_EQ(Tiles(0, 4, 7), (std::vector<int>{0x21, 0x21, 0x83, 0x55}));
}

TEST(HandImage, OnlyConcealedEntriesCount) {
  Player own;
  own.first = 4;
  own.count = 3;
  own.hand[1].img = 30;  // a meld
  own.hand[4].img = 20;
  own.hand[5].img = 21;
  own.hand[6].img = 22;
  own.hand[7].img = 23;  // past the concealed block
  struct Case {
    int img, index;
  };
  const Case cases[] = {{21, 5}, {20, 4}, {22, 6}, {30, -1}, {23, -1}, {-1, -1}, {99, -1}};
  for (const Case &c : cases) {
    EXPECT_EQ(FindHandByImage(own, c.img), c.index) << c.img;
    EXPECT_EQ(IsHandImage(own, c.img), c.index >= 0) << c.img;
  }
  // Entry 4 still carries picture 20, but an empty block makes it no match.
  own.count = 0;
  EXPECT_FALSE(IsHandImage(own, 20));
  own.count = 40;  // never beyond the 18 entries
  EXPECT_EQ(FindHandByImage(own, 999), -1);
}

TEST(SeatWealth, MinPositiveSeatValue) {
  struct Case {
    std::array<std::int64_t, 4> values;
    std::int64_t min;
  };
  // Zero and negative values are skipped, and 0 is the answer when no value is positive. The last
  // case needs more than 32 signed bits.
  const Case cases[] = {{{0, 3, 2, 0}, 2}, {{0, 0, 0, 0}, 0}, {{5, 0, 0, 0}, 5}, {{-1, 4, 0, 3}, 3}, {{7, 7, 9, 8}, 7}, {{4294967295LL, 0, 0, 0}, 4294967295LL}};
  for (const Case &c : cases) {
    EXPECT_EQ(MinPositiveSeatValue(c.values), c.min);
  }
}

}  // namespace
}  // namespace mj
