// The seat layout's services: sorting, the tail tile, the discards.
#include "watch/seat_layout_tiles.h"

#include "session/hand_helpers.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

// The sort key is the low eight bits: the high nibble orders suits downwards and the low nibble
// orders ranks upwards, so 0x81 comes before 0x41, and 0x21 before 0x22. Only the first n entries
// are sorted, so an n of 0 or 1 leaves the list as it was.
TEST(SortTileCodes, SuitsHighToLowRanksLowToHigh) {
  struct Case {
    std::vector<std::int16_t> in;
    int n;
    std::vector<std::int16_t> out;
  };
  for (const Case &c : {Case{{0x15, 0x81, 0x42, 0x21, 0x89, 0x41}, 6, {0x81, 0x89, 0x41, 0x42, 0x21, 0x15}},
                        Case{{0x22, 0x21}, 0, {0x22, 0x21}}, Case{{0x22, 0x21}, 1, {0x22, 0x21}},
                        Case{{0x22, 0x21}, 2, {0x21, 0x22}},
                        Case{{0x2045, 0x81}, 2, {0x81, 0x2045}},  // flag bits above bit 7 take no part
                        Case{{0x2045, 0x45}, 2, {0x2045, 0x45}},  // equal keys are never exchanged
                        Case{{0x22, 0x21}, 9, {0x21, 0x22}}}) {   // n past the end is clamped
    std::vector<std::int16_t> a = c.in;
    SortTileCodes(a, c.n);
    EXPECT_EQ(a, c.out) << c.n;
  }
}

TEST(RedrawWallTail, SideSizeAndRaise) {
  struct Case {
    int wallBack;
    std::uint8_t own;
    int side;
  };
  // The side depends on the wall position and on own together: position 27 is on side 0 when own
  // is 1 but on side 1 when own is 2. This is no plain rotation, because position 100 is still on
  // side 3 when own is 2.
  for (const Case c : {Case{30, 1, 1}, Case{27, 1, 0}, Case{27, 2, 1}, Case{100, 2, 3}, Case{60, 1, 2}}) {
    TableState t;
    t.WallBack = static_cast<std::int16_t>(c.wallBack);
    t.tiles.Move(c.wallBack, 200, 300, 10, 10);
    RedrawWallTail(t, c.own, 0x23, 110);
    const TilePicture &p = t.tiles.pic[110];
    static constexpr double kW[4] = {36, 48, 30, 48};
    static constexpr double kH[4] = {50, 35, 36, 35};
    static constexpr double kRaise[4] = {22, 20, 16, 20};
    EXPECT_EQ(p.rect.width(), kW[c.side]) << c.wallBack;
    EXPECT_EQ(p.rect.height(), kH[c.side]) << c.wallBack;
    ASSERT_FALSE(t.tiles.zops.empty());
    EXPECT_EQ(t.tiles.zops.back(), (ZOp{110, true}));  // on top of the stack
    // Picture 110 takes its place from the picture at WallBack: the same left edge, and a top
    // lifted by the side's raise. On side 0 that gives 300 - 22 = 278.
    EXPECT_EQ(p.rect.top(), 300 - kRaise[c.side]);
    EXPECT_EQ(p.rect.left(), 200);
    // Each side has its own block of 36 faces, and 0x23 is number 11 within it, so side 1 shows 36
    // + 11 = 47.
    EXPECT_EQ(p.face, 36 * c.side + 9 * 1 + 3 - 1);
    EXPECT_TRUE(p.visible);
  }
  TableState t;
  t.WallBack = 5;
  RedrawWallTail(t, 1, 0, 110);  // no tile: shown, face untouched
  EXPECT_EQ(t.tiles.pic[110].face, -1);
  EXPECT_TRUE(t.tiles.pic[110].visible);
}

// All four seats start at (400, 400) and pictures are taken from 100 on, so a run of nine wraps
// past 107 to picture 0. WallFrontSaved is the last cursor value that may still be laid; 90 leaves
// ample room for these runs.
struct Discards {
  ClientData d;
  explicit Discards(double scale = 1.0) {
    d.table.scale = {scale, scale};
    d.table.WallFront = 100;
    d.table.WallFrontSaved = 90;
    for (std::size_t p = 0; p < 4; ++p) {
      Player &c = d.custom[p];
      c.x1 = c.x2 = 400;
      c.y1 = c.y2 = 400;
    }
  }
};

// A row or column holds eight tiles, so nine discards are the fewest that show both the step
// between tiles and the jump to the next row. At the smaller scale the offsets are whole pixels:
// 36 * 0.78125 = 28.125 becomes 28.
TEST(RelayoutAllSeats, StepsAndRowsAtBothScales) {
  struct Case {
    double scale;
    int p;
    int dx, dy;        // per tile
    int rowX, rowY;    // the ninth tile's offset from the start
  };
  for (const Case c : {Case{1.0, 0, 36, 0, 0, -32}, Case{1.0, 1, -5, 18, 43, 0}, Case{1.0, 2, -30, 0, 0, 22},
                       Case{1.0, 3, -5, -18, -43, 0}, Case{0.78125, 0, 28, 0, 0, -25}}) {
    Discards f(c.scale);
    // The entry is the number of discards to lay for that seat.
    f.d.table.SeatLayoutMode[static_cast<std::size_t>(c.p)] = 9;
    RelayoutAllSeats(f.d);
    const auto &pic = f.d.table.tiles.pic;
    const QRectF first = pic[100].rect;
    const QRectF second = pic[101].rect;
    const QRectF ninth = pic[0].rect;  // positions wrap at 108
    EXPECT_EQ(second.left() - first.left(), c.dx) << c.p << " " << c.scale;
    EXPECT_EQ(second.top() - first.top(), c.dy) << c.p;
    EXPECT_EQ(ninth.left() - first.left(), c.rowX) << c.p;
    EXPECT_EQ(ninth.top() - first.top(), c.rowY) << c.p;
    EXPECT_EQ(pic[100].face, 36 * c.p + 8);
    // The cursor counts pictures used, while CurTileImg names the last one laid: (100 + 8) % 108 =
    // 0.
    EXPECT_EQ(f.d.table.ImgCursor, 9);
    EXPECT_EQ(f.d.session.CurTileImg, 0);
    EXPECT_EQ(f.d.table.LastTileByte, c.p);
    // The slot of the last tile laid is kept for a claim to give back.
    EXPECT_EQ(f.d.table.DealStep, ninth.left()) << c.p;
    EXPECT_EQ(f.d.table.WallBound, ninth.top()) << c.p;
    // Each tile comes to the front, then the bottom and right sides send it
    // to the back.
    std::vector<bool> firstTile;
    for (const ZOp &z : f.d.table.tiles.zops) {
      // Only the first two stacking steps of picture 100 matter here; later ones would come from
      // restacking.
      if (z.image == 100 && firstTile.size() < 2) firstTile.push_back(z.front);
    }
    EXPECT_EQ(firstTile, (std::vector<bool>{true, c.p == 1 || c.p == 2})) << c.p;
  }
}

// Seat 0 takes pictures 100 and 101, then seat 1 gets 102 and 103 of its five before the cursor
// passes 3. Finishing seat 0 does not update LastTileByte either.
TEST(RelayoutAllSeats, StopsWhenThePicturesRunOut) {
  Discards f;
  f.d.table.WallFrontSaved = 3;
  f.d.table.LastTileByte = 2;
  f.d.table.SeatLayoutMode = {2, 5, 0, 0};
  RelayoutAllSeats(f.d);
  EXPECT_EQ(f.d.table.ImgCursor, 4);  // pictures 0-3 of the cursor
  EXPECT_EQ(f.d.table.LastTileByte, 2);  // kept: the run did not end
  EXPECT_TRUE(f.d.table.tiles.pic[103].visible);
  EXPECT_FALSE(f.d.table.tiles.pic[104].visible);
}

TEST(RelayoutAllSeats, NothingToLaySetsOnlyTheSizes) {
  Discards f(0.78125);
  RelayoutAllSeats(f.d);
  // Widths are rounded to the nearest pixel, not cut off: 48 * 0.78125 = 37.5 gives 38, and 30 *
  // 0.78125 = 23.4 gives 23.
  EXPECT_EQ(f.d.table.TileW, (std::array<std::int16_t, 4>{28, 38, 23, 38}));
  EXPECT_EQ(f.d.table.ImgCursor, 0);
}

TEST(RelayoutAllSeats, RightColumnsAndThe25thDiscard) {
  Discards f;
  f.d.table.WallFrontSaved = 107;
  f.d.table.SeatLayoutMode = {0, 0, 0, 25};
  RelayoutAllSeats(f.d);
  // The count goes on to 25 although the last tile is not listed, so it is not a bound for reading
  // the list.
  EXPECT_EQ(f.d.SeatTileCount, 25);
  EXPECT_EQ(f.d.SeatTileList[23], (100 + 23) % 108);
  EXPECT_TRUE(f.d.table.tiles.pic[(100 + 24) % 108].visible);  // laid, not listed
}

// List index 8 opens the second column, so the first column, indices 0 to 7, needs no restacking.
TEST(RelayoutAllSeats, NinthRightDiscardRebuildsOnlyItsColumn) {
  Discards f;
  f.d.table.SeatLayoutMode = {0, 0, 0, 9};
  RelayoutAllSeats(f.d);
  const auto &z = f.d.table.tiles.zops;
  ASSERT_FALSE(z.empty());
  EXPECT_EQ(z.back(), (ZOp{f.d.SeatTileList[8], true}));
  EXPECT_NE(z[z.size() - 2], (ZOp{f.d.SeatTileList[7], true}));
}

TEST(RelayoutAllSeats, SeventeenthRightDiscardRaisesTheSecondColumnThenItself) {
  Discards f;
  f.d.table.SeatLayoutMode = {0, 0, 0, 17};
  RelayoutAllSeats(f.d);
  std::vector<ZOp> want;
  // The right side's columns climb the screen, so raising from index 15 down to 8 leaves each
  // lower tile in front of the one above it.
  for (int k = 15; k >= 8; --k) want.push_back({f.d.SeatTileList[static_cast<std::size_t>(k)], true});
  want.push_back({f.d.SeatTileList[16], true});
  const auto &z = f.d.table.tiles.zops;
  ASSERT_GE(z.size(), want.size());
  // Only the tail is compared, because laying each tile has already recorded steps of its own.
  EXPECT_EQ(std::vector<ZOp>(z.end() - static_cast<std::ptrdiff_t>(want.size()), z.end()), want);
}

}  // namespace
}  // namespace mj
