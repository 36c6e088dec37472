// A watching client's deal, draws and discards.
#include "watch/watch_round.h"

#include "support/category_log.h"
#include "support/tile_steps.h"
#include "table/wall.h"
#include "watch_fixture.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

using testing::kSeatAt;
using testing::WatchTable;

std::size_t I(int i) { return static_cast<std::size_t>(i); }

// ------------------------------------------------------------ deal, draws

TEST(DealTilesWatch, PacketsTakeTheFrontAndWrapPast107) {
  WatchTable f;
  f.d.table.WallFront = 106;
  f.d.GangDraw = 0;  // a packet never takes the tail
  DealTilesWatch(f.d, 1, 4, {0x121, 0x22, 0x23, 0x24});
  const Player &c = f.seat(0);
  EXPECT_EQ(c.count, 4);
  EXPECT_EQ(f.d.table.WallFront, 2);
  EXPECT_EQ(f.d.GangDraw, -1);
  const std::array<int, 4> imgs{106, 107, 0, 1};
  for (int j = 0; j < 4; ++j) {
    const HandEntry &e = c.hand[I(4 + j)];
    EXPECT_EQ(e.img, imgs[I(j)]);
    EXPECT_EQ(e.state, StateInHand);
    EXPECT_EQ(e.tile, (0x21 + j) & 0xFF);  // the code's low byte
    const TilePicture &p = f.pic(e.img);
    EXPECT_EQ(p.rect, QRectF(50 + 48 * (4 + j), 574, 48, 78)) << j;  // no half-tile gap in a packet
    EXPECT_EQ(p.face, 7);
    EXPECT_TRUE(p.visible);
  }
  // The other seats' entries keep their codes: the watcher does not know them.
  f.seat(2).hand[4].tile = 0x99;
  DealTilesWatch(f.d, 4, 4, {0x21, 0x22, 0x23, 0x24});
  EXPECT_EQ(f.seat(2).hand[4].tile, 0x99);
  EXPECT_EQ(f.seat(2).count, 4);
}

TEST(DealTilesWatch, KongDrawsComeFromTheTail) {
  struct Case {
    int wallBack;
    std::vector<int> taken;
    int backAfter;
  };
  for (const Case &c : {Case{0, {0, 1, 106, 107, 104}, 105}, Case{61, {61}, 58}, Case{106, {106, 107, 104}, 105}}) {
    WatchTable f;
    f.d.table.WallBack = static_cast<std::int16_t>(c.wallBack);
    for (std::size_t i = 0; i < c.taken.size(); ++i) {
      f.d.GangDraw = 0;
      DealTilesWatch(f.d, 2, 1, {});
      EXPECT_EQ(f.seat(3).hand[I(4 + static_cast<int>(i))].img, c.taken[i]) << c.wallBack << " draw " << i;
      EXPECT_EQ(f.d.GangDraw, -1);
    }
    EXPECT_EQ(f.d.table.WallBack, c.backAfter);
    EXPECT_EQ(f.d.table.WallFront, 10);
    EXPECT_EQ(f.d.table.TailTakeCount, static_cast<int>(c.taken.size()));
  }
}

TEST(DealTilesWatch, TopSeatsTailDrawThenTheFrontAgain) {
  WatchTable f;
  f.d.table.WallBack = 50;
  f.d.GangDraw = 0;
  DealTilesWatch(f.d, 4, 1, {0, 0, 0, 0x21});
  EXPECT_EQ(f.seat(2).hand[4].img, 50);
  EXPECT_EQ(f.pic(50).rect, QRectF(820 - 36 * 4, 120, 36, 50));
  EXPECT_EQ(f.pic(50).face, 79);
  EXPECT_EQ(f.d.GangDraw, -1);
  DealTilesWatch(f.d, 4, 1, {0, 0, 0, 0x21});
  EXPECT_EQ(f.seat(2).hand[5].img, 10);
  EXPECT_EQ(f.d.table.WallBack, 51);
}

TEST(DealTilesWatch, BottomSeatsHalfTileGap) {
  struct Case {
    int gangDraw;
    int special;
    double gap;
    bool closes;
  };
  for (const Case &c : {Case{0, -1, 24, false}, Case{-1, -1, 0, false}, Case{-1, 0x23, 24, true}}) {
    WatchTable f;
    f.d.SpecialTile = static_cast<std::int16_t>(c.special);
    f.Deal(0, 2);
    f.d.table.tiles.Move(f.seat(0).hand[5].img, 999, 999, 48, 78);  // a tile out of its row
    f.d.GangDraw = static_cast<std::int16_t>(c.gangDraw);
    DealTilesWatch(f.d, 1, 1, {0, 0, 0, 0x125});
    const HandEntry &e = f.seat(0).hand[6];
    EXPECT_EQ(e.tile, 0x25);
    EXPECT_EQ(f.pic(e.img).rect.left(), 50 + 48 * 6 + c.gap) << c.gangDraw << " " << c.special;
    EXPECT_EQ(f.entryPic(0, 5).rect.left(), c.closes ? 50 + 48 * 5 : 999);
  }
}

TEST(DealTilesWatch, SidesSizesAndOrderAtBothScales) {
  WatchTable f;
  f.Deal(1, 5);
  f.Deal(3, 5);
  EXPECT_EQ(f.entryPic(3, 4).rect, QRectF(945 - 25, 530 - 87.5, 35, 66));
  EXPECT_EQ(f.entryPic(1, 4).rect, QRectF(150 - 20, 170 + 70, 35, 66));
  EXPECT_EQ(f.entryPic(1, 4).face, 43);
  EXPECT_EQ(f.entryPic(3, 4).face, 115);
  const std::vector<ZOp> z = f.TakeZOps();
  ASSERT_EQ(z.size(), 10u);
  EXPECT_EQ(z[4], (ZOp{f.seat(1).hand[8].img, true}));   // the left column: each in front
  EXPECT_EQ(z[9], (ZOp{f.seat(3).hand[8].img, false}));  // the right column: each behind

  WatchTable s(0.78125);
  s.Deal(0, 1);
  EXPECT_EQ(s.d.table.TileW, (std::array<std::int16_t, 4>{38, 27, 28, 27}));
  EXPECT_EQ(s.d.table.TileH, (std::array<std::int16_t, 4>{61, 52, 39, 52}));
}

TEST(DealTilesWatch, LeftSeatKeepsTheBottomSeatsSpecialPileInFront) {
  WatchTable f;
  f.seat(0).meldCount2 = 2;
  f.d.MeldImg[0][4] = 90;
  f.d.MeldImg[0][5] = 91;
  f.Deal(1, 1);
  const std::vector<ZOp> z = f.TakeZOps();
  EXPECT_EQ(z, (std::vector<ZOp>{{10, true}, {90, true}, {91, true}}));
}

TEST(DealTilesWatch, AnEntryPast17IsNeitherPlacedNorCounted) {
  WatchTable f;
  f.Deal(2, 14);
  EXPECT_EQ(f.seat(2).count, 14);
  const auto hand = f.seat(2).hand;
  const int front = f.d.table.WallFront;
  f.Deal(2, 1);
  EXPECT_EQ(f.seat(2).count, 14);
  EXPECT_EQ(f.seat(2).hand, hand);
  EXPECT_EQ(f.d.table.WallFront, front + 1);  // the wall still moves on
  EXPECT_FALSE(f.pic(front).visible);
  // A packet that would cross the end places what fits.
  WatchTable g;
  g.Deal(1, 12);
  DealTilesWatch(g.d, 8, 4, {});
  EXPECT_EQ(g.seat(1).count, 14);
  EXPECT_EQ(g.d.table.WallFront, 10 + 16);
}

TEST(DealTilesWatch, ATakeFromTheTailLeavesTheRestOfTheWallInLine) {
  ClientData d;
  testing_support::SetUpTable(d);
  d.commands.SpecialTile2 = 0x29;
  d.table.WallFront = 28;
  d.table.WallBack = 26;
  DealTilesWatch(d, 1, 4, {0x21, 0x22, 0x23, 0x24});  // pictures 28-31
  // A seat layout used 32 to 39; 35 is its face-up tile on the tail.
  d.table.WallFront = 40;
  d.table.TailCount = 35;
  const auto before = d.table.tiles.pic;
  d.table.tiles.zops.clear();
  for (int take = 0; take < 2; ++take) {
    d.GangDraw = 0;
    DealTilesWatch(d, 2, 1, {});  // the tail: pictures 26, then 27
  }
  const auto &pic = d.table.tiles.pic;
  EXPECT_EQ(d.custom[3].hand[4].img, 26);
  EXPECT_EQ(d.custom[3].hand[5].img, 27);
  EXPECT_EQ(pic[26].face, 36 * 3 + 7);
  // Every other picture keeps its place: the stacks before the tail stay
  // in line, the bottom seat's tiles in its hand.
  for (int i = 0; i < kWallTiles; ++i) {
    if (i != 26 && i != 27 && i != 35) EXPECT_EQ(pic[I(i)].rect, before[I(i)].rect) << i;
  }
  // The face-up tile lies on the new tail stack (24, 25), raised over it.
  EXPECT_EQ(d.table.WallBack, 24);
  EXPECT_EQ(pic[35].face, 9 + 9 - 1);
  EXPECT_EQ(pic[35].rect.left(), pic[24].rect.left());
  EXPECT_EQ(pic[35].rect.top(), pic[24].rect.top() - 22);

  // After a new wall the old face-up picture is a wall or hand tile again:
  // it is left where it is.
  for (const int tail : {29, 60}) {
    ClientData e;
    testing_support::SetUpTable(e);
    e.commands.SpecialTile2 = 0x29;
    e.table.WallFront = 28;
    e.table.WallBack = 26;
    e.table.TailCount = static_cast<std::int16_t>(tail);
    DealTilesWatch(e, 1, 4, {0x21, 0x22, 0x23, 0x24});
    const TilePicture was = e.table.tiles.pic[I(tail)];
    e.GangDraw = 0;
    DealTilesWatch(e, 2, 1, {});
    EXPECT_EQ(e.table.tiles.pic[I(tail)], was) << tail;
  }
}

// A seat layout laid the face-up tile on the old wall's tail; a new round's
// wall has none. A kong's draw from the tail then moves no picture and logs
// nothing, whether the layout's picture now stands in a hand or was
// discarded from one (its hand entry taken by the next draw).
TEST(DealTilesWatch, ANewWallHasNoFaceUpTileToMoveOnATakeFromTheTail) {
  for (const bool discarded : {false, true}) {
    SCOPED_TRACE(discarded);
    WatchTable f;
    f.d.commands.SpecialTile2 = 0x29;
    f.d.table.TailCount = 12;
    // The next round: a new wall, its front at 10 and its tail at 8.
    ResetWallRoundState(f.d.table);
    f.d.table.WallFront = 10;
    f.d.table.WallBack = 8;
    f.Deal(3, 3);  // pictures 10, 11, 12 to seat 2
    if (discarded) {
      DaPaiWatch(f.d, f.ports, 2, 0x21);  // picture 12 to seat 2's discards
      f.Deal(3, 1);                      // picture 13 into its hand entry
    }
    const TilePicture was = f.pic(12);
    const test::CategoryLog tailLog("mj.table.tail");
    f.d.GangDraw = 0;
    DealTilesWatch(f.d, 4, 1, {});  // the tail: picture 8
    EXPECT_EQ(f.seat(2).hand[4].img, 8);
    EXPECT_EQ(f.d.table.TailTakeCount, 1);
    EXPECT_EQ(f.pic(12), was);
    EXPECT_TRUE(tailLog.lines().isEmpty()) << tailLog.lines().join(QLatin1Char('\n')).toStdString();
  }
}

// ------------------------------------------------------------ discards

TEST(DaPaiWatch, NinthDiscardStartsTheSecondRowOnEverySide) {
  struct Case {
    int p;
    int dx, dy;
  };
  for (const Case c : {Case{0, 0, -32}, Case{1, 43, 0}, Case{2, 0, 22}, Case{3, -43, 0}}) {
    WatchTable f;
    f.Deal(c.p, 9);
    const Player &s = f.seat(c.p);
    for (int i = 0; i < 9; ++i) DaPaiWatch(f.d, f.ports, kSeatAt[I(c.p)], 0x21);
    const int ninth = f.d.session.CurTileImg;
    EXPECT_EQ(f.pic(ninth).rect.topLeft(), QPointF(s.x2 + c.dx, s.y2 + c.dy)) << c.p;
    EXPECT_EQ(f.d.table.DealStep, s.x2 + c.dx);
    EXPECT_EQ(f.d.table.WallBound, s.y2 + c.dy);
    EXPECT_EQ(s.count, 0);
    EXPECT_TRUE(f.ports.waits.empty());  // no seat layout yet: no pause
  }
}

TEST(DaPaiWatch, EnlargedInTheMiddleForASecondOnceTheLayoutArrived) {
  WatchTable f;
  f.d.table.WatchReady = -1;
  f.Deal(2, 3);
  const int img = f.seat(2).hand[6].img;
  QRectF during;
  std::vector<ZOp> stackedDuring;
  f.ports.onWait = [&] {
    during = f.pic(img).rect;
    stackedDuring = f.d.table.tiles.zops;
  };
  DaPaiWatch(f.d, f.ports, 4, 0x23);
  EXPECT_EQ(f.ports.waits, std::vector<double>{1.0});
  EXPECT_EQ(during, QRectF((1024 - 36) / 2.0, (768 - 43.2) / 2.0, 36, 43.2));
  // The top seat's discard is in front while it is shown enlarged.
  ASSERT_FALSE(stackedDuring.empty());
  EXPECT_EQ(stackedDuring.back(), (ZOp{img, true}));
  EXPECT_EQ(f.pic(img).rect, QRectF(635, 238, 30, 36));
  EXPECT_EQ(f.pic(img).face, 83);
  EXPECT_EQ(f.d.session.CurTileImg, img);
  EXPECT_EQ(f.d.table.CurTile, 0x23);
  EXPECT_EQ(f.d.table.LastTileByte, 2);
  EXPECT_EQ(f.seat(2).count, 2);
  // The hand-tile size of the side comes back, 37 wide at the top.
  EXPECT_EQ(f.d.table.TileW[2], 37);
  EXPECT_EQ(f.d.table.TileH[2], 50);
  // The tail's face-up tile stays on top of everything.
  EXPECT_EQ(f.d.table.tiles.zops.back(), (ZOp{120, true}));
}

TEST(DaPaiWatch, VoiceOnlyWithSoundOnTheSpotAlwaysKept) {
  for (const bool on : {true, false}) {
    WatchTable f;
    f.ports.soundOn = on;
    f.Deal(1, 1);
    DaPaiWatch(f.d, f.ports, 8, 0x43);
    EXPECT_EQ(f.ports.voices, on ? QStringList{"vma1283"} : QStringList{});
    EXPECT_EQ(f.d.table.LastTileByte, 1);
    EXPECT_EQ(f.d.table.DealStep, 287);
    EXPECT_EQ(f.d.table.WallBound, 238);
  }
}

TEST(DaPaiWatch, RightSeatsColumnsAndThe25thDiscard) {
  WatchTable f;
  f.Deal(3, 10);
  for (int i = 0; i < 10; ++i) DaPaiWatch(f.d, f.ports, 2, 0x21);
  EXPECT_EQ(f.d.SeatTileCount, 10);
  const std::vector<ZOp> z = f.TakeZOps();
  // The tenth discard: back, then entries 9 and 8 in front, then the tail tile.
  const std::vector<ZOp> last(z.end() - 4, z.end());
  EXPECT_EQ(last, (std::vector<ZOp>{{f.d.SeatTileList[9], false},
                                    {f.d.SeatTileList[9], true},
                                    {f.d.SeatTileList[8], true},
                                    {120, true}}));
  WatchTable g;
  g.d.SeatTileCount = 24;
  g.Deal(3, 1);
  const auto list = g.d.SeatTileList;
  DaPaiWatch(g.d, g.ports, 2, 0x21);
  EXPECT_EQ(g.d.SeatTileCount, 25);
  EXPECT_EQ(g.d.SeatTileList, list);
  EXPECT_TRUE(g.pic(g.d.session.CurTileImg).visible);
}

TEST(DaPaiWatch, TheLastConcealedEntryBecomesTheDiscard) {
  WatchTable f;
  f.Deal(1, 14);
  const int img17 = f.seat(1).hand[17].img;
  DaPaiWatch(f.d, f.ports, 8, 0x21);
  EXPECT_EQ(f.d.session.CurTileImg, img17);
  EXPECT_EQ(f.seat(1).count, 13);
  // A seat without a concealed tile lays nothing.
  WatchTable g;
  g.seat(3).x1 = 700;
  DaPaiWatch(g.d, g.ports, 2, 0x21);
  EXPECT_EQ(g.d.session.CurTileImg, -1);
  EXPECT_EQ(g.seat(3).count, 0);
  EXPECT_EQ(g.seat(3).x1, 700);
  EXPECT_EQ(g.d.SeatTileCount, 0);
  EXPECT_EQ(g.d.table.LastTileByte, 3);
}

TEST(DaPaiWatch, AClaimedDiscardsSpotIsTakenByTheNextDiscard) {
  WatchTable f;
  f.Deal(3, 3);
  f.Deal(1, 13);
  DaPaiWatch(f.d, f.ports, 2, 0x21);
  const QPointF spot = f.pic(f.d.session.CurTileImg).rect.topLeft();
  ShowPlayerOperationWatch(f.d, f.ports, 8, 8, {0x21, 0x21, 0x21});
  EXPECT_EQ(f.d.SeatTileCount, 0);
  EXPECT_EQ(QPointF(f.seat(3).x1, f.seat(3).y1), spot);
  DaPaiWatch(f.d, f.ports, 2, 0x22);
  EXPECT_EQ(f.pic(f.d.session.CurTileImg).rect.topLeft(), spot);
  EXPECT_EQ(f.d.SeatTileCount, 1);
  EXPECT_EQ(f.d.SeatTileList[0], f.d.session.CurTileImg);
}

}  // namespace
}  // namespace mj
