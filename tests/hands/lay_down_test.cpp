// Hands laid down face up: an opening-hand win's tiles, the own hand when
// every other hand is revealed (seated and watching), and the winning
// discard at the end of the opposite and the right seat's rows.
#include "hands/lay_down.h"

#include "session/client_data.h"
#include "session/hand_helpers.h"
#include "support/tile_steps.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace mj {
namespace {

using testing_support::SetUpTable;

std::size_t I(int i) { return static_cast<std::size_t>(i); }

class LayDownTest : public testing::Test {
 protected:
  ClientData d;
  void SetUp() override {
    d = ClientData{};
    SetUpTable(d);
    d.HuSeat = -1;
    const QPoint origin[4] = {{50, 574}, {150, 170}, {820, 120}, {945, 530}};
    for (int p = 0; p < 4; ++p) {
      d.custom[I(p)].x0 = static_cast<std::int16_t>(origin[p].x());
      d.custom[I(p)].y0 = static_cast<std::int16_t>(origin[p].y());
    }
  }
  // Position p's concealed row from entry 4: the given codes, pictures
  // 40 + 14 p + k standing face down at 30 x 50, 10 pixels apart.
  void Row(int p, const std::vector<int> &tiles) {
    Player &pl = d.custom[I(p)];
    pl.first = 4;
    pl.count = static_cast<std::int16_t>(tiles.size());
    for (std::size_t k = 0; k < tiles.size(); ++k) {
      const int img = Img(p, static_cast<int>(k));
      pl.hand[4 + k] = HandEntry{StateInHand, static_cast<std::int16_t>(tiles[k]), static_cast<std::int16_t>(img)};
      d.table.tiles.Move(img, pl.x0 + 10.0 * static_cast<double>(k), pl.y0, 30, 50);
      d.table.tiles.ShowFace(img, 36 * p + 7);
    }
  }
  static int Img(int p, int k) { return 40 + 14 * p + k; }
  const TilePicture &Pic(int img) const { return d.table.tiles.pic[I(img)]; }
  // Reveals position p's row: its codes as the shown-hand frames bring
  // them, four a frame from value 3 down.
  void Reveal(int p, const std::vector<int> &tiles) {
    for (std::size_t i = 0; i < tiles.size(); i += 4) {
      std::array<std::int16_t, 4> f{};
      for (std::size_t j = 0; j < 4 && i + j < tiles.size(); ++j) f[3 - j] = static_cast<std::int16_t>(tiles[i + j]);
      LayDownSeatTiles(d, d.custom[I(p)].seat, f);
    }
  }
};

TEST_F(LayDownTest, AnOpeningHandShowsItsTilesLyingOnTheSeatsFirstPictures) {
  const std::array<std::int16_t, 14> tiles{0x81, 0x83, 0x41, 0x43, 0x21, 0x29};
  for (const int pos : {0, 2}) {
    SCOPED_TRACE(pos);
    Row(pos, {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11});
    LayDownOpeningHand(d, pos, 6, tiles);
    const QSizeF lying = pos == 0 ? QSizeF(48, 60) : QSizeF(36, 39);
    for (int i = 0; i < 8; ++i) {
      const TilePicture &p = Pic(Img(pos, i));
      EXPECT_EQ(p.rect.topLeft(), QPointF(d.custom[I(pos)].x0 + 10 * i, d.custom[I(pos)].y0)) << i;
      if (i < 6) {
        // Side 0 shows the lying faces (9-35), not the upright ones.
        EXPECT_EQ(p.face, PicIndex(pos, tiles[I(i)])) << i;
        EXPECT_EQ(p.rect.size(), lying) << i;
      } else {
        EXPECT_EQ(p.face, 36 * pos + 7) << i;
        EXPECT_EQ(p.rect.size(), QSizeF(30, 50)) << i;
      }
    }
    // The hand entries keep their codes and count.
    EXPECT_EQ(d.custom[I(pos)].hand[4].tile, 0x11);
    EXPECT_EQ(d.custom[I(pos)].count, 8);
  }
  EXPECT_EQ(d.table.TileW, (std::array<std::int16_t, 4>{48, 45, 36, 45}));
  EXPECT_EQ(d.table.TileH, (std::array<std::int16_t, 4>{60, 35, 39, 35}));

  // At the small scale the lying size is scaled and rounded.
  SetUpTable(d, 0.78125);
  Row(1, {0x11, 0x11});
  LayDownOpeningHand(d, 1, 2, tiles);
  EXPECT_EQ(Pic(Img(1, 0)).rect.size(), QSizeF(35, 27));
}

TEST_F(LayDownTest, TheOwnHandShowsItsFacesWhenSeatedAndIsSortedAndLaidWhenWatching) {
  const std::vector<int> own{0x45, 0x21, 0x83};
  for (const bool watching : {false, true}) {
    SCOPED_TRACE(watching);
    SetUp();
    d.IsWatching = watching ? -1 : 0;
    Row(0, own);
    for (int p = 1; p <= 3; ++p) Row(p, {0x11});
    for (int p = 1; p <= 3; ++p) Reveal(p, {0x22});
    const Player &me = d.custom[0];
    if (!watching) {
      // In the row's order, the lying faces, the standing size kept.
      for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(me.hand[I(4 + k)].tile, own[I(k)]);
        EXPECT_EQ(Pic(Img(0, k)).face, PicIndex(0, own[I(k)])) << k;
        EXPECT_EQ(Pic(Img(0, k)).rect.size(), QSizeF(30, 50)) << k;
      }
    } else {
      // Sorted (circles, characters, bamboo), resized to the lying size.
      const std::vector<int> sorted{0x83, 0x45, 0x21};
      for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(me.hand[I(4 + k)].tile, sorted[I(k)]) << k;
        const TilePicture &p = Pic(me.hand[I(4 + k)].img);
        EXPECT_EQ(p.face % 36, PicIndex(0, sorted[I(k)])) << k;
        EXPECT_EQ(p.rect.size(), QSizeF(48, 60)) << k;
      }
    }
  }
}

TEST_F(LayDownTest, TheWinningDiscardEndsTheWinnersRow) {
  const std::vector<int> thirteen{0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x41, 0x42, 0x43, 0x81, 0x81};
  for (const int k : {1, 2, 3}) {
    SCOPED_TRACE(k);
    SetUp();
    for (int p = 1; p <= 3; ++p) Row(p, p == k ? thirteen : std::vector<int>{0x11});
    d.HuSeat = static_cast<std::int16_t>(k);
    d.table.CurTile = 0x81;
    d.session.CurTileImg = 120;
    d.table.tiles.Move(120, 494, 359, 36, 50);
    for (int p = 1; p <= 3; ++p) Reveal(p, p == k ? thirteen : std::vector<int>{0x22});
    const Player &o = d.custom[I(k)];
    const TilePicture &last = Pic(o.hand[16].img);
    const TilePicture &win = Pic(120);
    EXPECT_EQ(win.face, PicIndex(k, 0x81));
    const std::vector<ZOp> &z = d.table.tiles.zops;
    if (k == 1) {
      EXPECT_EQ(win.rect, QRectF(last.rect.left() - 5, last.rect.top() + 35 - 13, 45, 35));
      ASSERT_FALSE(z.empty());
      EXPECT_EQ(z.back(), (ZOp{120, true}));  // in front of the last revealed tile
    } else if (k == 2) {
      EXPECT_EQ(win.rect, QRectF(820 - (4 + 13) * 36 - 5, 120, 36, 39));
      EXPECT_TRUE(std::none_of(z.begin(), z.end(), [](const ZOp &op) { return op.image == 120; }));
    } else {
      EXPECT_EQ(win.rect, QRectF(last.rect.left() - 5, last.rect.top() - 35 + 13, 45, 35));
      ASSERT_FALSE(z.empty());
      EXPECT_EQ(z.back(), (ZOp{120, false}));  // behind the last revealed tile
    }
  }
  // With the winning tile among fourteen revealed ones nothing moves.
  SetUp();
  std::vector<int> fourteen = thirteen;
  fourteen.push_back(0x81);
  for (int p = 1; p <= 3; ++p) Row(p, p == 3 ? fourteen : std::vector<int>{0x11});
  d.HuSeat = 3;
  d.session.CurTileImg = 120;
  d.table.tiles.Move(120, 494, 359, 36, 50);
  for (int p = 1; p <= 3; ++p) Reveal(p, p == 3 ? fourteen : std::vector<int>{0x22});
  EXPECT_EQ(Pic(120).rect, QRectF(494, 359, 36, 50));
}

// The own seat's frame changes nothing but the sizes; the last revealed
// tile of a seat stays at the end of its row while the others are sorted.
TEST_F(LayDownTest, TheOwnFrameStoresNothingAndTheLastRevealedTileStaysLast) {
  Row(0, {0x41, 0x42, 0x43, 0x44, 0x45});
  for (int p = 1; p <= 3; ++p) Row(p, p == 1 ? std::vector<int>{0x11, 0x11, 0x11, 0x11} : std::vector<int>{0x11});
  d.table.TileW[2] = 1;
  LayDownSeatTiles(d, d.custom[0].seat, {0x21, 0x22, 0x23, 0x24});
  EXPECT_EQ(d.table.TileW[2], 36);
  EXPECT_EQ(d.custom[0].count, 5);
  for (int j = 0; j < 5; ++j) EXPECT_EQ(d.custom[0].hand[I(4 + j)].tile, 0x41 + j) << j;
  for (const auto &row : d.LaidTiles) EXPECT_TRUE(std::all_of(row.begin(), row.end(), [](int t) { return t == 0; }));
  EXPECT_EQ(d.custom[1].count, 4);
  Reveal(1, {0x29, 0x28, 0x27, 0x21});
  for (int p = 2; p <= 3; ++p) Reveal(p, {0x22});
  const Player &left = d.custom[1];
  const std::vector<int> want{0x27, 0x28, 0x29, 0x21};
  for (int j = 0; j < 4; ++j) {
    EXPECT_EQ(left.hand[I(4 + j)].tile, want[I(j)]) << j;
    EXPECT_EQ(Pic(left.hand[I(4 + j)].img).face, PicIndex(1, want[I(j)])) << j;
  }
}

}  // namespace
}  // namespace mj
