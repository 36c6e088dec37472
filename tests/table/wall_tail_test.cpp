#include "table/wall_tail.h"

#include "support/tile_steps.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

using testing_support::SetUpTable;

std::size_t I(int i) { return static_cast<std::size_t>(i); }

class WallTailTest : public testing::Test {
 protected:
  ClientData d;
  TableState &t = d.table;
  std::array<TilePicture, kTablePictures> before;
  void Lay(double scale, int back) {
    SetUpTable(d, scale);
    t.WallBack = static_cast<std::int16_t>(back);
    before = t.tiles.pic;
  }
  QRectF R(int img) const { return t.tiles.pic[I(img)].rect; }
  QRectF Before(int img) const { return before[I(img)].rect; }
};

TEST_F(WallTailTest, TheFirstCallReLaysFivePairsAndPutsTheSpecialTileOnTheTail) {
  for (double scale : {1.0, 0.78125}) {
    SCOPED_TRACE(scale);
    d = ClientData{};
    Lay(scale, 15);  // bottom side: positions rise leftwards
    TakeWallTailTiles(t, 1, 0x45, 120);
    EXPECT_EQ(t.TailTakeCount, 1);
    std::vector<ZOp> z;
    for (int P : {7, 9, 11, 13, 15}) {
      SCOPED_TRACE(P);
      EXPECT_DOUBLE_EQ(R(P).left(), Before(P).left() - Before(P).width());
      EXPECT_DOUBLE_EQ(R(P).top(), Before(P).top());
      EXPECT_DOUBLE_EQ(R(P + 1).left(), R(P).left());
      EXPECT_DOUBLE_EQ(R(P + 1).top(), R(P).top() + 22 * scale);
      EXPECT_EQ(R(P).size(), Before(P).size());
      z.push_back({P, true});
      z.push_back({P + 1, false});
    }
    z.push_back({120, true});
    EXPECT_EQ(t.tiles.zops, z);
    const QSize size = DiscardTileSize(t.scale, 0);
    EXPECT_EQ(R(120), QRectF(R(15).left(), R(15).top() - 22 * scale, size.width(), size.height()));
    EXPECT_EQ(t.tiles.pic[120].face, 22);
    EXPECT_TRUE(t.tiles.pic[120].visible);
  }
}

TEST_F(WallTailTest, LaterCallsReLayOnePairOnOddCallsOnly) {
  Lay(1.0, 15);
  TakeWallTailTiles(t, 1, 0x45, 120);
  t.WallBack = 16;
  before = t.tiles.pic;
  t.tiles.zops.clear();
  TakeWallTailTiles(t, 1, 0x45, 120);  // second: the special tile only
  EXPECT_EQ(t.tiles.zops, (std::vector<ZOp>{{120, true}}));
  for (int p = 0; p < kWallTiles; ++p) EXPECT_EQ(R(p), Before(p)) << p;
  EXPECT_DOUBLE_EQ(R(120).left(), R(16).left());

  t.WallBack = 13;
  before = t.tiles.pic;
  t.tiles.zops.clear();
  TakeWallTailTiles(t, 1, 0x45, 120);  // third: the pair at WallBack - 8
  EXPECT_EQ(t.tiles.zops, (std::vector<ZOp>{{5, true}, {6, false}, {120, true}}));
  EXPECT_DOUBLE_EQ(R(5).left(), Before(5).left() - 36);
  EXPECT_EQ(t.TailTakeCount, 3);
}

TEST_F(WallTailTest, PairsWrapThrough107AndEachUsesItsOwnSide) {
  Lay(1.0, 3);
  TakeWallTailTiles(t, 1, 0x81, 121);
  // 103, 105 and 107 lie on the right side (rising downwards): 15 lower and
  // 4 to the right, the next picture 20 below; 107's partner is 0.
  for (int P : {103, 105, 107}) {
    SCOPED_TRACE(P);
    EXPECT_DOUBLE_EQ(R(P).top(), Before(P).top() + 15);
    EXPECT_DOUBLE_EQ(R(P).left(), Before(P).left() + 4);
    const int Q = (P + 1) % 108;
    EXPECT_DOUBLE_EQ(R(Q).top(), R(P).top() + 20);
    EXPECT_DOUBLE_EQ(R(Q).left(), R(P).left());
  }
  EXPECT_DOUBLE_EQ(R(1).left(), Before(1).left() - 36);
  EXPECT_DOUBLE_EQ(R(3).left(), Before(3).left() - 36);
  EXPECT_EQ(t.tiles.zops.front(), (ZOp{1, true}));  // the right side keeps its order
  EXPECT_EQ(t.tiles.pic[121].face, 27);             // the tail's side: 0
}

TEST_F(WallTailTest, LeftSideStepsUpAndRight) {
  Lay(0.78125, 41);
  TakeWallTailTiles(t, 1, 0x21, 122);
  EXPECT_DOUBLE_EQ(R(33).top(), Before(33).top() - 15 * 0.78125);
  EXPECT_DOUBLE_EQ(R(33).left(), Before(33).left() + 4 * 0.78125);
  EXPECT_DOUBLE_EQ(R(34).top(), R(33).top() + 20 * 0.78125);
  EXPECT_EQ(R(122).size(), QSizeF(38, 27));
  EXPECT_EQ(t.tiles.pic[122].face, 36 + 9);
}

TEST_F(WallTailTest, AnUnknownSpecialTileIsNotShown) {
  Lay(1.0, 15);
  t.tiles.pic[120].rect = QRectF(1, 2, 3, 4);
  TakeWallTailTiles(t, 1, 0x0A, 120);
  EXPECT_EQ(t.TailTakeCount, 1);
  EXPECT_EQ(R(120), QRectF(1, 2, 3, 4));
  EXPECT_FALSE(t.tiles.pic[120].visible);
}

}  // namespace
}  // namespace mj
