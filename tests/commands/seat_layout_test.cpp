// Command 40: a round in progress laid out from four seat frames.
#include "commands/seat_layout.h"

#include "session/hand_helpers.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

// A frame for seat bit 'seat' with meld tiles (tag &H20), then concealed
// tiles (tag &H10).
Frame LayoutFrame(int seat, std::vector<int> melds, std::vector<int> concealed, int discards = 0, int front = 0,
                  int tail = 0) {
  Frame f{};
  f[3] = 40;
  f[6] = static_cast<std::uint8_t>(seat);
  f[7] = static_cast<std::uint8_t>(discards);
  f[11] = static_cast<std::uint8_t>(front);
  f[15] = static_cast<std::uint8_t>(tail);
  int i = 0;
  for (int t : melds) {
    f[static_cast<std::size_t>(16 + 2 * i)] = 0x2F;  // the low bits are ignored
    f[static_cast<std::size_t>(17 + 2 * i++)] = static_cast<std::uint8_t>(t);
  }
  for (int t : concealed) {
    f[static_cast<std::size_t>(16 + 2 * i)] = 0x10;
    f[static_cast<std::size_t>(17 + 2 * i++)] = static_cast<std::uint8_t>(t);
  }
  return f;
}

struct Layout {
  ClientData d;
  Layout() {
    d.custom[0].seat = 1;  // bit 1 at the bottom, 8 left, 4 top, 2 right
    for (Player &c : d.custom) {
      c.x0 = 300;
      c.y0 = 500;
    }
    d.table.WallFront = 10;
    d.table.WallBack = 8;
  }
  SeatLayoutResult Lay(const Frame &f) { return LayOutSeat(d, *DecodeSeatLayout(f)); }
};

TEST(SeatLayout, PilesTakeTheirTilesOutOfTheMelds) {
  Layout f;
  f.d.SpecialTile = 0x24;
  f.Lay(LayoutFrame(1, {0x15, 0x24, 0x15, 0x25}, {}));
  const Player &c = f.d.custom[0];
  EXPECT_EQ(c.meldCount, 2);
  EXPECT_EQ(c.meldCount2, 1);
  EXPECT_EQ(c.first, kFirstConcealed + 1);
  EXPECT_EQ(c.meldEnd, 5);
  EXPECT_EQ(c.hand[4].tile, 0x25);
  const auto &pic = f.d.table.tiles.pic;
  EXPECT_EQ(f.d.MeldImg[0][0], 10);
  EXPECT_EQ(f.d.MeldImg[0][1], 12);
  EXPECT_EQ(f.d.MeldImg[0][4], 11);
  EXPECT_EQ(pic[10].rect.top(), 500);
  EXPECT_EQ(pic[12].rect.top(), 500 - 18);
  EXPECT_EQ(pic[10].face, 4);
  EXPECT_EQ(pic[11].rect.left(), 300 + 45 - 2);  // the second pile beside the first
  EXPECT_EQ(f.d.table.ImgCursor, 4);
}

TEST(SeatLayout, NoSpecialTileNoSecondPileAndAFifthPileTileIsDropped) {
  Layout f;
  f.d.SpecialTile = -1;
  f.Lay(LayoutFrame(1, {0x15, 0x15, 0x15, 0x15, 0x15, 0x24}, {}));
  const Player &c = f.d.custom[0];
  EXPECT_EQ(c.meldCount, 4);
  EXPECT_EQ(c.meldCount2, 0);
  EXPECT_EQ(c.meldEnd, 5);  // only &H24 is a meld tile
  EXPECT_EQ(f.d.table.ImgCursor, 5);
  EXPECT_EQ(f.d.MeldImg[0][4], 0);  // the second pile's slots untouched
}

TEST(SeatLayout, EqualTilesArePengsAndAKongsFourthLiesOnItsSecond) {
  Layout f;
  f.d.table.WallFront = 102;  // the kong's fourth picture is 0, its second's 106
  f.Lay(LayoutFrame(1, {0x23, 0x23, 0x23, 0x23, 0x31, 0x32, 0x33}, {}));
  const Player &c = f.d.custom[0];
  // The sorted list puts circles (&H3x) first; the kong follows them.
  for (int e = 4; e < 7; ++e) EXPECT_EQ(c.hand[static_cast<std::size_t>(e)].state, StateFree) << e;
  for (int e = 7; e < 11; ++e) EXPECT_EQ(c.hand[static_cast<std::size_t>(e)].state, StatePeng) << e;
  const auto &pic = f.d.table.tiles.pic;
  EXPECT_EQ(c.hand[10].img, 0);
  EXPECT_EQ(pic[0].rect.left(), pic[106].rect.left());
  EXPECT_EQ(pic[0].rect.top(), pic[106].rect.top() - 17);
  EXPECT_EQ(c.hand[4].tile, 0x31);
}

TEST(SeatLayout, ConcealedTilesFaceDownInTheirOrderAndOverflowIsDropped) {
  Layout f;
  std::vector<int> fifteen(15, 0x21);
  fifteen[0] = 0x29;
  f.Lay(LayoutFrame(2, {}, fifteen));  // seat bit 2: position 3
  const Player &c = f.d.custom[3];
  EXPECT_EQ(c.count, 14);
  EXPECT_EQ(c.hand[4].tile, 0x29);
  EXPECT_EQ(f.d.table.tiles.pic[c.hand[4].img].face, 115);
  // Concealed sizes are left behind.
  EXPECT_EQ(f.d.table.TileW[3], 35);
}

TEST(SeatLayout, HandEntriesPastTheLastAreDropped) {
  Layout f;
  std::vector<int> melds{0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x31, 0x32, 0x33};
  f.Lay(LayoutFrame(1, melds, {0x41, 0x42, 0x43, 0x44}));
  const Player &c = f.d.custom[0];
  EXPECT_EQ(c.meldEnd, 16);
  EXPECT_EQ(c.count, 2);  // entries 16 and 17
  EXPECT_EQ(f.d.table.ImgCursor, 14);
}

TEST(SeatLayout, AnEmptyFrameCountsAndSetsWatchReady) {
  Layout f;
  const auto r = f.Lay(LayoutFrame(4, {}, {}, 7));
  EXPECT_FALSE(r.completed);
  EXPECT_EQ(f.d.ProfileCount, 1);
  EXPECT_EQ(f.d.table.SeatLayoutMode[2], 7);
  EXPECT_EQ(f.d.custom[2].first, kFirstConcealed);
  EXPECT_EQ(f.d.table.WatchReady, -1);
}

TEST(SeatLayout, TheGroupKeepsTheLargestFrontAndSmallestTail) {
  Layout f;
  f.Lay(LayoutFrame(1, {}, {}, 0, 20, 100));
  f.Lay(LayoutFrame(2, {}, {}, 0, 30, 90));
  f.Lay(LayoutFrame(4, {}, {}, 0, 25, 95));
  EXPECT_EQ(f.d.table.WallFrontSaved, 30);
  EXPECT_EQ(f.d.table.WallBackSaved, 90);
}

TEST(SeatLayout, FourthFrameShowsTheWallTailAndDiscards) {
  struct Case {
    int front, back, tail;
    int wallBack;           // after
    int hidden;             // -1: none
    std::vector<int> shown;  // some positions shown as backs
  };
  // F is the old front + 10; the tail tile takes the picture at the old
  // front, the discards the next two.
  for (const Case &c : {Case{10, 8, 107, 8, -1, {20, 50, 107, 0, 8, 9}},  // 108 on: back where it was
                        Case{10, 8, 106, 9, 8, {20, 107, 0, 9}},         // 109 on: the one before hidden
                        Case{90, 10, 103, 6, -1, {100, 107, 0, 6, 7}}}) {  // wrapping from F
    Layout f;
    f.d.table.WallFront = static_cast<std::int16_t>(c.front);
    f.d.table.WallBack = static_cast<std::int16_t>(c.back);
    f.d.SpecialTile = 0x25;
    f.d.commands.SpecialTile2 = 0x26;
    SeatLayoutResult r;
    for (int seat : {1, 2, 4, 8}) r = f.Lay(LayoutFrame(seat, {}, {}, seat == 1 ? 2 : 0, 10, c.tail));
    ASSERT_TRUE(r.completed);
    EXPECT_EQ(r.uprightFace, PicIndex(kOwnHandBlock, 0x25));
    EXPECT_EQ(f.d.ProfileCount, 0);
    EXPECT_EQ(f.d.table.WallBack, c.wallBack) << c.tail;
    const auto &pic = f.d.table.tiles.pic;
    for (int j : c.shown) {
      EXPECT_TRUE(pic[static_cast<std::size_t>(j)].visible) << c.tail << " " << j;
      EXPECT_EQ(pic[static_cast<std::size_t>(j)].face, 8 + 36 * (j / 34)) << j;
    }
    if (c.hidden >= 0) {
      EXPECT_FALSE(pic[static_cast<std::size_t>(c.hidden)].visible) << c.tail;
    }
    // The tail tile in the next picture, then the two discards.
    EXPECT_EQ(f.d.table.TailCount, c.front);
    EXPECT_EQ(f.d.table.ImgCursor, 3);
    EXPECT_EQ(f.d.table.WallFront, (c.front + 10) % 108);
  }
}

TEST(SeatLayout, AFifthFrameStartsANewGroup) {
  Layout f;
  for (int seat : {1, 2, 4, 8}) f.Lay(LayoutFrame(seat, {}, {}, 0, 5, 107));
  f.Lay(LayoutFrame(1, {0x21}, {}, 0, 3, 50));
  EXPECT_EQ(f.d.ProfileCount, 1);
  EXPECT_EQ(f.d.table.WallFrontSaved, 3);
  EXPECT_EQ(f.d.table.WallBackSaved, 50);
  EXPECT_EQ(f.d.table.ImgCursor, 1);  // taken again from the front
}

TEST(SeatLayout, AFrameWithoutASeatBitIsRefused) {
  EXPECT_FALSE(DecodeSeatLayout(LayoutFrame(3, {}, {})).has_value());
  EXPECT_FALSE(DecodeSeatLayout(LayoutFrame(0, {}, {})).has_value());
  EXPECT_TRUE(DecodeSeatLayout(LayoutFrame(0x18, {}, {})).has_value());  // only the low four bits count
}

}  // namespace
}  // namespace mj
