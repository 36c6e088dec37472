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

// Every take, the first one too, leaves the wall's pictures where the wall
// build put them, and lays the special tile's face on the tail stack in
// the size of its side, raised by that side's stack offset.
TEST_F(WallTailTest, TheWallStaysInLineAndTheSpecialTileLiesOnTheTail) {
  struct Case {
    double scale;
    int back;   // the tail after the take
    int side;   // its wall side
    double up;  // the stack offset of that side
  };
  for (const Case &c : {Case{1.0, 15, 0, 22}, Case{0.78125, 15, 0, 22}, Case{1.0, 41, 1, 20}, Case{0.78125, 60, 2, 16},
                        Case{1.0, 103, 3, 20}}) {
    SCOPED_TRACE(c.back);
    SCOPED_TRACE(c.scale);
    d = ClientData{};
    Lay(c.scale, c.back);
    for (int take = 1; take <= 3; ++take) {
      t.tiles.zops.clear();
      TakeWallTailTiles(t, 1, 0x45, 120);
      EXPECT_EQ(t.TailTakeCount, take);
      for (int p = 0; p < kWallTiles; ++p) EXPECT_EQ(R(p), Before(p)) << p;
      EXPECT_EQ(t.tiles.zops, (std::vector<ZOp>{{120, true}}));
    }
    const QSize size = DiscardTileSize(t.scale, c.side);
    EXPECT_EQ(R(120), QRectF(R(c.back).left(), R(c.back).top() - c.up * c.scale, size.width(), size.height()));
    EXPECT_EQ(t.tiles.pic[120].face, 36 * c.side + 22);  // 5 wan
    EXPECT_TRUE(t.tiles.pic[120].visible);
  }
}

TEST_F(WallTailTest, AnUnknownSpecialTileIsNotShown) {
  Lay(1.0, 15);
  t.tiles.pic[120].rect = QRectF(1, 2, 3, 4);
  TakeWallTailTiles(t, 1, 0x0A, 120);
  EXPECT_EQ(t.TailTakeCount, 1);
  EXPECT_EQ(R(120), QRectF(1, 2, 3, 4));
  EXPECT_FALSE(t.tiles.pic[120].visible);
}

TEST_F(WallTailTest, ATailPointerOffTheWallTakesNothing) {
  for (const int back : {-1, 108}) {
    SCOPED_TRACE(back);
    Lay(1.0, 15);
    t.WallBack = static_cast<std::int16_t>(back);
    t.tiles.pic[120].rect = QRectF(1, 2, 3, 4);
    TakeWallTailTiles(t, 1, 0x11, 120);
    EXPECT_EQ(t.TailTakeCount, 0);
    EXPECT_EQ(R(120), QRectF(1, 2, 3, 4));
  }
}

}  // namespace
}  // namespace mj
