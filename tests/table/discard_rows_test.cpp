/*
 * Checks where discards come to rest. PlaceInDiscardRows puts one picture in the next free slot of
 * a side's area, eight to a row or column, and leaves that place in DealStep and WallBound.
 * FilePendingTiles runs when a seat draws and decides whether the tile still in the middle, or a
 * pair of kong-draw tiles, is to be placed now. It works from CurTileImg, WallBreak, LastTileByte
 * and AfterGang, which the cases set by hand.
 */
#include "table/discard_rows.h"

#include "support/tile_steps.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

using testing_support::RecordingTileSteps;
using testing_support::SetUpTable;

std::size_t I(int i) { return static_cast<std::size_t>(i); }

TEST(DiscardRowsTest, SlotsAndWrapsOfEverySideAtBothScales) {
  struct Case {
    int side;
    double scale;
    QSize size;
    std::array<QPoint, 5> at;  // slots 0, 1, 7, 8 (a new row or column), 9
  };
  // At full scale side 0 fills to the right by 36 and starts a new row 32 higher; side 2 fills to
  // the left by 30, with new rows 22 lower. Side 1 goes down 18 and left 5 per tile, with new
  // columns 43 to the right; side 3 goes up 18 and left 5, with new columns 43 to the left. Slot 7
  // of side 1 is thus (287 - 35, 238 + 126) = (252, 364).
  const Case cases[] = {
      {0, 1.0, {36, 50}, {{{358, 438}, {394, 438}, {610, 438}, {358, 406}, {394, 406}}}},
      {0, 0.78125, {28, 39}, {{{280, 342}, {308, 342}, {476, 342}, {280, 317}, {308, 317}}}},
      {1, 1.0, {48, 35}, {{{287, 238}, {282, 256}, {252, 364}, {330, 238}, {325, 256}}}},
      {1, 0.78125, {38, 27}, {{{224, 186}, {219, 200}, {189, 284}, {258, 186}, {253, 200}}}},
      {2, 1.0, {30, 36}, {{{635, 238}, {605, 238}, {425, 238}, {635, 260}, {605, 260}}}},
      {2, 0.78125, {23, 28}, {{{496, 186}, {473, 186}, {335, 186}, {496, 203}, {473, 203}}}},
      {3, 1.0, {48, 35}, {{{758, 438}, {753, 420}, {723, 312}, {715, 438}, {710, 420}}}},
      {3, 0.78125, {38, 27}, {{{592, 342}, {587, 328}, {557, 244}, {558, 342}, {553, 328}}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "side " << c.side << " scale " << c.scale);
    ClientData d;
    SetUpTable(d, c.scale);
    SetSideSize(d.table, c.side, DiscardTileSize(d.table.scale, c.side));
    std::vector<QPoint> filled;
    for (int i = 0; i < 10; ++i) {
      PlaceInDiscardRows(d, c.side, 100 + i);
      filled.emplace_back(d.table.DealStep, d.table.WallBound);
      EXPECT_EQ(d.table.tiles.pic[I(100 + i)].rect, QRectF(filled.back(), c.size)) << i;
    }
    EXPECT_EQ((std::array<QPoint, 5>{filled[0], filled[1], filled[7], filled[8], filled[9]}), c.at);
    const Player &pl = d.custom[I(c.side)];
    EXPECT_EQ(QPoint(pl.x2, pl.y2), c.at[0]);  // the area's start never moves
  }
}

TEST(DiscardRowsTest, TheRightColumnIsRestackedAndTheListStopsAt24) {
  ClientData d;
  SetUpTable(d);
  SetSideSize(d.table, 3, DiscardTileSize(d.table.scale, 3));
  std::vector<std::vector<ZOp>> steps;
  for (int i = 0; i < 25; ++i) {
    // The steps pile up in zops, so they are emptied first to keep those of one placement apart.
    d.table.tiles.zops.clear();
    PlaceInDiscardRows(d, 3, 100 + i);
    steps.push_back(d.table.tiles.zops);
  }
  // Side 3 fills upwards, so a lower tile must cover the one above it. Raising the newest first
  // and the older ones after it leaves the lowest on top.
  EXPECT_EQ(steps[1], (std::vector<ZOp>{{101, false}, {101, true}, {100, true}}));
  EXPECT_EQ(steps[9], (std::vector<ZOp>{{109, false}, {109, true}, {108, true}}));
  // Picture 116 opens the third column. The full second column is raised from its last tile, 115,
  // down to its first, 108, and the new tile is then laid over them all.
  std::vector<ZOp> seventeenth{{116, false}};
  for (int j = 15; j >= 8; --j) seventeenth.push_back({100 + j, true});
  seventeenth.push_back({116, true});
  EXPECT_EQ(steps[16], seventeenth);
  EXPECT_EQ(d.SeatTileCount, 24);
  EXPECT_EQ(d.SeatTileList[23], 123);
  // The 25th is placed and sent back, nothing more.
  EXPECT_EQ(steps[24], (std::vector<ZOp>{{124, false}}));
  EXPECT_EQ(d.table.tiles.pic[124].rect.topLeft(), QPointF(d.table.DealStep, d.table.WallBound));
}

class PendingTest : public testing::Test {
 protected:
  ClientData d;
  RecordingTileSteps ports;
  void SetUp() override {
    SetUpTable(d);
    d.session.CurTileImg = 50;
    // Read after SetUpTable, so that a case can tell a picture that stayed in place from one that
    // was filed.
    wall50 = At(50);
  }
  QPointF wall50;
  QPointF At(int img) const { return d.table.tiles.pic[I(img)].rect.topLeft(); }
};

TEST_F(PendingTest, TheOwnDiscardMovesOnlyWhenTheNextSeatDraws) {
  d.table.LastTileByte = 0;
  FilePendingTiles(d, ports, d.custom[2].seat, 1);
  // The pause belongs to the single draw and comes even though the own discard stays. Only the
  // seat at position 3, next after the own one, sends it to its first slot; BlinkCount goes to 3
  // only when something moves.
  EXPECT_EQ(ports.waits, std::vector<double>{0.4});
  EXPECT_EQ(d.session.BlinkCount, 0);
  EXPECT_EQ(At(50), wall50);
  FilePendingTiles(d, ports, d.custom[3].seat, 1);
  EXPECT_EQ(At(50), QPointF(358, 438));
  EXPECT_EQ(QSize(d.table.TileW[0], d.table.TileH[0]), QSize(36, 50));
  EXPECT_EQ(d.session.BlinkCount, 3);
}

TEST_F(PendingTest, AnotherSeatsDiscardMovesWhoeverDraws) {
  for (int side = 1; side <= 3; ++side) {
    SCOPED_TRACE(side);
    d.table.LastTileByte = static_cast<std::uint8_t>(side);
    d.session.CurTileImg = static_cast<std::int16_t>(60 + side);
    FilePendingTiles(d, ports, d.custom[0].seat, 4);
    const Player &pl = d.custom[I(side)];
    EXPECT_EQ(At(60 + side), QPointF(pl.x2, pl.y2));
  }
  EXPECT_TRUE(ports.waits.empty());  // no pause without a single draw
}

TEST_F(PendingTest, KongDrawTilesMoveTogetherOnce) {
  // A pair in WallBreak takes precedence over CurTileImg. Both tiles go to side 2, which
  // LastTileByte names, although side 1 draws, and BlinkCount is 3 just as for one tile.
  d.table.WallBreak = {40, 41};
  d.table.LastTileByte = 2;
  FilePendingTiles(d, ports, d.custom[1].seat, 2);
  EXPECT_EQ(At(40), QPointF(635, 238));
  EXPECT_EQ(At(41), QPointF(605, 238));
  EXPECT_EQ(At(50), wall50);  // the older discard stays where it is
  EXPECT_EQ(d.session.BlinkCount, 3);
}

TEST_F(PendingTest, NothingMovesRightAfterAKongOrWithNothingPending) {
  d.table.LastTileByte = 1;
  // AfterGang at -1 holds the discard back although its side and picture are set. The second call
  // has AfterGang cleared but no picture. Neither call pauses, unlike a single draw that merely
  // leaves the own discard lying.
  d.table.AfterGang = -1;
  FilePendingTiles(d, ports, d.custom[1].seat, 1);
  EXPECT_EQ(At(50), wall50);
  d.table.AfterGang = 0;
  d.session.CurTileImg = -1;
  FilePendingTiles(d, ports, d.custom[1].seat, 1);
  EXPECT_TRUE(ports.waits.empty());
  EXPECT_EQ(d.session.BlinkCount, 0);
}

}  // namespace
}  // namespace mj
