#include "hands/other_melds.h"

#include "commands/birds.h"
#include "commands/records.h"
#include "hands/claim_state.h"
#include "hands/lay_down.h"
#include "hands/player_operation.h"
#include "session/hand_helpers.h"
#include "support/tile_steps.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

using testing_support::SetUpTable;

std::size_t I(int i) { return static_cast<std::size_t>(i); }

class Announcements : public OperationView {
 public:
  std::vector<std::tuple<int, int, QString>> said;
  std::vector<int> marked;
  int raised = 0;
  void MarkWinner(int p) override { marked.push_back(p); }
  void Announce(int p, int column, const QString &voice) override { said.emplace_back(p, column, voice); }
  void RaiseWord() override { ++raised; }
};

// Position p's concealed row: count face-down tiles from entry 4, pictures
// 60 + 14 p + k.
void FaceDownRow(ClientData &d, int p, int count, std::vector<int> tiles = {}) {
  Player &pl = d.custom[I(p)];
  pl.first = 4;
  pl.meldEnd = 4;
  pl.count = static_cast<std::int16_t>(count);
  for (int k = 0; k < count; ++k) {
    const int img = 60 + 14 * (p - 1) + k;
    const int tile = k < static_cast<int>(tiles.size()) ? tiles[I(k)] : 0;
    pl.hand[I(4 + k)] = HandEntry{StateInHand, static_cast<std::int16_t>(tile), static_cast<std::int16_t>(img)};
    d.table.tiles.Move(img, pl.x0, pl.y0 + 10 * k, 35, 66);
  }
}

class OtherMeldsTest : public testing::Test {
 protected:
  ClientData d;
  Announcements view;
  void SetUp() override {
    SetUpTable(d);
    const QPoint origin[4] = {{50, 574}, {150, 170}, {820, 120}, {945, 530}};
    for (int p = 0; p < 4; ++p) {
      d.custom[I(p)].x0 = static_cast<std::int16_t>(origin[p].x());
      d.custom[I(p)].y0 = static_cast<std::int16_t>(origin[p].y());
    }
    d.session.CurTileImg = 120;
    d.table.tiles.Move(120, 494, 359, 36, 50);
    for (int p = 1; p <= 3; ++p) FaceDownRow(d, p, 13);
  }
};

TEST_F(OtherMeldsTest, TheFirstMeldOfEachSideLiesAtItsSlots) {
  const std::vector<std::vector<QPointF>> want = {
      {{140, 206}, {135, 224}, {130, 242}},
      {{752, 120}, {718, 120}, {684, 120}},
      {{925, 494}, {920, 476}, {915, 458}},
  };
  for (int p = 1; p <= 3; ++p) {
    d.session.CurTileImg = 120;
    ShowPlayerOperation(d, OpPeng, d.custom[I(p)].seat, {0x45, 0x45, 0x45}, 0, view);
    const Player &pl = d.custom[I(p)];
    EXPECT_EQ(pl.count, 11);
    EXPECT_EQ(pl.first, 7);
    EXPECT_EQ(pl.meldEnd, 7);
    for (int s = 0; s < 3; ++s) {
      const HandEntry &e = pl.hand[I(2 + s)];
      EXPECT_EQ(e.state, StatePeng);
      EXPECT_EQ(e.tile, 0x45);
      const TilePicture &pic = d.table.tiles.pic[I(e.img)];
      EXPECT_EQ(pic.rect.topLeft(), want[I(p - 1)][I(s)]) << p << " slot " << s;
      EXPECT_EQ(pic.face, PicIndex(p, 0x45));
    }
    EXPECT_EQ(pl.hand[I(4)].img, 120);  // the claimed discard
    EXPECT_EQ(std::get<1>(view.said.back()), 2);
    EXPECT_TRUE(std::get<2>(view.said.back()).endsWith(QStringLiteral("02")));
    EXPECT_EQ(d.session.WordSeat, p - 1);
    EXPECT_TRUE(d.session.WordOn);
    // The word is brought to the front after the meld's pictures moved.
    EXPECT_EQ(view.raised, p);
    // Position 2's last face-down tile closes the row.
    if (p == 2) {
      const int last = pl.first + pl.count - 1;
      EXPECT_DOUBLE_EQ(d.table.tiles.pic[I(pl.hand[I(last)].img)].rect.left(), 820 - (last + 1.2) * 34);
    }
  }
  // The other sides keep the meld sizes.
  EXPECT_EQ(d.table.TileW, (std::array<std::int16_t, 4>{45, 45, 34, 45}));
}

TEST_F(OtherMeldsTest, KongsOfAnotherSeat) {
  ShowPlayerOperation(d, OpConcealedGang, d.custom[2].seat, {0x45, 0x45, 0x45}, 1, view);
  const Player &pl = d.custom[2];
  EXPECT_EQ(pl.count, 9);
  EXPECT_EQ(pl.first, 7);
  EXPECT_EQ(pl.meldEnd, 7);
  for (int k = 2; k <= 4; ++k) EXPECT_EQ(d.table.tiles.pic[I(pl.hand[I(k)].img)].face, 80);  // backs
  const int fourth = d.session.CurTileImg;
  EXPECT_EQ(d.table.tiles.pic[I(fourth)].face, 80);
  EXPECT_EQ(d.table.tiles.pic[I(fourth)].rect.topLeft(), QPointF(820 - 3 * 34, 120 - 18));
  EXPECT_EQ(d.GangDraw, 0);
  EXPECT_EQ(std::get<1>(view.said.back()), 4);
}

// The picture of position p's entry k.
const TilePicture &PicOf(const ClientData &d, int p, int k) {
  return d.table.tiles.pic[I(d.custom[I(p)].hand[I(k)].img)];
}

// Where a zops entry for img stands last (-1 when none).
int LastZ(const TilePictures &tp, int img, bool front) {
  for (int i = static_cast<int>(tp.zops.size()) - 1; i >= 0; --i) {
    if (tp.zops[I(i)] == ZOp{img, front}) return i;
  }
  return -1;
}

TEST_F(OtherMeldsTest, ThePengsLastFaceDownTileClosesTheSideColumns) {
  // The side columns lean: the last face-down tile steps 5 pixels sideways
  // from the one before it and 0.65 of the side's tile width along.
  const struct {
    int p;
    QPointF want;
  } cases[] = {{1, {150 - 5, 170 + 12 * 10 + 45 * 1.3 * 0.5}}, {3, {945 - 5, 530 + 12 * 10 - 45 * 1.3 * 0.5}}};
  for (const auto &c : cases) {
    d.session.CurTileImg = 120;
    const int moved = d.custom[I(c.p)].hand[6].img;  // the entry the slots would swallow
    ShowPlayerOperation(d, OpPeng, d.custom[I(c.p)].seat, {0x45, 0x45, 0x45}, 0, view);
    const Player &pl = d.custom[I(c.p)];
    ASSERT_EQ(pl.first + pl.count - 1, 17);
    EXPECT_EQ(pl.hand[17].img, moved);
    EXPECT_EQ(PicOf(d, c.p, 17).rect, QRectF(c.want, QSizeF(35, 66))) << c.p;  // its own size kept
  }
}

TEST_F(OtherMeldsTest, TheExposedKongsFourthTileStandsOnTheMiddleSlotOfTheSideColumns) {
  // The fourth tile rises 9 and leans 22 towards the table's middle.
  const struct {
    int p;
    QPointF middle, fourth;
  } cases[] = {{1, {150 - 15, 170 + 3 * 18}, {22, -9}}, {3, {945 - 15 - 10, 530 - 3 * 18}, {-22, -9}}};
  for (const auto &c : cases) {
    d.session.CurTileImg = 120;
    d.table.tiles.zops.clear();
    ShowPlayerOperation(d, OpExposedGang, d.custom[I(c.p)].seat, {0x45, 0x45, 0x45}, 1, view);
    const Player &pl = d.custom[I(c.p)];
    EXPECT_EQ(pl.count, 10);
    EXPECT_EQ(pl.first, 7);
    EXPECT_EQ(pl.meldEnd, 7);
    EXPECT_EQ(PicOf(d, c.p, 3).rect.topLeft(), c.middle) << c.p;
    const TilePicture &fourth = d.table.tiles.pic[120];
    EXPECT_EQ(fourth.rect, QRectF(c.middle + c.fourth, QSizeF(45, 35))) << c.p;
    EXPECT_EQ(fourth.face, PicIndex(c.p, 0x45));
    for (int k = 2; k <= 4; ++k) EXPECT_EQ(PicOf(d, c.p, k).face, PicIndex(c.p, 0x45)) << c.p << " slot " << k;
    // In front of the slots, which the right column sends to the back.
    const TilePictures &tp = d.table.tiles;
    const int front = LastZ(tp, 120, true);
    ASSERT_GE(front, 0) << c.p;
    for (int k = 2; k <= 4; ++k) {
      const int img = pl.hand[I(k)].img;
      EXPECT_LT(std::max(LastZ(tp, img, true), LastZ(tp, img, false)), front) << c.p << " slot " << k;
    }
    d.table.CurTile = 0;
    SetUp();
  }
}

TEST_F(OtherMeldsTest, AnAddedKongStandsOnItsPengAtEverySide) {
  // m = 3, the first peng's middle slot; on the side columns the tile rises
  // 9 and leans 22 towards the table's middle, as a kong's fourth.
  const std::vector<QPointF> want = {
      {150 - 5 * 3 + 22, 170 + 3 * (35 - 17) - 9},
      {820 - 3 * 34, 120 - 18},
      {945 - 15 - 10 - 22, 530 - 3 * (35 - 17) - 9},
  };
  for (int p = 1; p <= 3; ++p) {
    d.session.CurTileImg = 120;
    ShowPlayerOperation(d, OpPeng, d.custom[I(p)].seat, {0x45, 0x45, 0x45}, 0, view);
    const Player &pl = d.custom[I(p)];
    const int lastImg = pl.hand[I(pl.first + pl.count - 1)].img;
    d.table.tiles.Move(lastImg, 1, 2, 35, 66);
    ShowPlayerOperation(d, OpAddedGang, pl.seat, {0, 0, 0x45}, 1, view);
    EXPECT_EQ(pl.count, 10) << p;
    EXPECT_EQ(pl.first, 7) << p;
    EXPECT_EQ(pl.meldEnd, 7) << p;
    EXPECT_EQ(pl.hand[5].img, lastImg) << p;  // the scratch slot after the peng
    EXPECT_EQ(d.session.CurTileImg, lastImg) << p;
    EXPECT_EQ(d.table.CurTile, 0x45) << p;
    const TilePicture &a = d.table.tiles.pic[I(lastImg)];
    EXPECT_EQ(a.rect.topLeft(), want[I(p - 1)]) << p;
    EXPECT_EQ(a.rect.size(), QSizeF(d.table.TileW[I(p)], d.table.TileH[I(p)])) << p;
    EXPECT_EQ(a.face, PicIndex(p, 0x45)) << p;
    EXPECT_TRUE(a.visible) << p;
    EXPECT_EQ(std::get<1>(view.said.back()), 7) << p;  // 开杠
  }
  // An added kong whose tile matches no peng leaves the tile where the last
  // concealed one stood, shown again at meld size.
  const Player &left = d.custom[1];
  const int lastImg = left.hand[I(left.first + left.count - 1)].img;
  const QPointF at = d.table.tiles.pic[I(lastImg)].rect.topLeft();
  ShowPlayerOperation(d, OpAddedGang, left.seat, {0, 0, 0x29}, 1, view);
  EXPECT_EQ(d.table.tiles.pic[I(lastImg)].rect, QRectF(at, QSizeF(45, 35)));
  EXPECT_TRUE(d.table.tiles.pic[I(lastImg)].visible);
}

// A chow's slots may carry the added tile's code (copied from the row); only
// a peng's marked slots take the fourth tile.
TEST_F(OtherMeldsTest, AnAddedKongPassesOverAChowHoldingItsCode) {
  FaceDownRow(d, 2, 10, {0x45, 0x45, 0x45});
  d.session.CurTileImg = 120;
  ShowPlayerOperation(d, OpChi, d.custom[2].seat, {0x44, 0x45, 0x46}, 0, view);
  d.table.tiles.Move(121, 494, 359, 36, 50);
  d.session.CurTileImg = 121;
  ShowPlayerOperation(d, OpPeng, d.custom[2].seat, {0x45, 0x45, 0x45}, 0, view);
  const Player &pl = d.custom[2];
  ASSERT_EQ(pl.meldEnd, 10);
  ASSERT_EQ(pl.hand[2].tile, 0x45);
  const int lastImg = pl.hand[I(pl.first + pl.count - 1)].img;
  ShowPlayerOperation(d, OpAddedGang, pl.seat, {0, 0, 0x45}, 1, view);
  // m = 6, the second meld's middle slot.
  EXPECT_EQ(d.table.tiles.pic[I(lastImg)].rect.topLeft(), QPointF(820 - 6 * 34, 120 - 18));
}

TEST_F(OtherMeldsTest, TheWordBubbleAnchorsBesideEachSeat) {
  // Unequal scales show which term takes which: position 2 steps left by
  // 60 x ScaleY from its avatar.
  const double sx = 0.8;
  const double sy = 0.6;
  const QRectF tou2(400, 20, 100, 90);
  EXPECT_EQ(SpeakAnchor(1, sx, sy, tou2), QPointF(8 * sx + 150, 330 * sy));
  EXPECT_EQ(SpeakAnchor(2, sx, sy, tou2), QPointF(400 + 80 - 60 * sy, 20 + 72 + 65 * sy));
  EXPECT_EQ(SpeakAnchor(3, sx, sy, tou2), QPointF(936 * sx - 150, 330 * sy));
  // The word's corner: 0.17 and 0.24 of the 81-pixel anchor.
  EXPECT_EQ(WordsPlace(QPointF(10, 20)), QPointF(10 + 0.17 * 81, 20 + 0.24 * 81));
}

TEST_F(OtherMeldsTest, TheZOrderPassRaisesTheLeftColumnAndLowersTheRight) {
  // After every announcement, whatever its operation or seat.
  for (const std::int16_t op : {OpPass, OpHu, OpPeng}) {
    d.table.tiles.zops.clear();
    d.session.CurTileImg = 120;
    ShowPlayerOperation(d, op, d.custom[2].seat, {0x45, 0x45, 0x45}, 0, view);
    std::vector<ZOp> want;
    for (int p : {1, 3}) {
      const Player &pl = d.custom[I(p)];
      for (int j = pl.first; j < pl.first + pl.count; ++j) want.push_back({pl.hand[I(j)].img, p == 1});
    }
    const std::vector<ZOp> &z = d.table.tiles.zops;
    ASSERT_GE(z.size(), want.size()) << op;
    EXPECT_EQ(std::vector<ZOp>(z.end() - static_cast<std::ptrdiff_t>(want.size()), z.end()), want) << op;
  }
}

// Only an operation above the pass places the bubble; every announcement of
// another seat restarts the word's clock at its seat.
TEST_F(OtherMeldsTest, APassOfAnotherSeatPlacesNoBubbleButRestartsTheWord) {
  struct Case {
    std::int16_t op;
    int seatPos;
    int column;
  };
  for (const Case &c : {Case{OpPass, 3, -2}, Case{0, 1, -2}, Case{2, 2, -1}, Case{OpHu, 1, 8}}) {
    view.said.clear();
    d.session.WordOn = false;
    d.session.WordTick = 7;
    d.session.WordSeat = -1;
    ShowPlayerOperation(d, c.op, d.custom[I(c.seatPos)].seat, {0, 0, 0}, 0, view);
    ASSERT_EQ(view.said.size(), 1u) << c.op;
    EXPECT_EQ(std::get<0>(view.said[0]), c.seatPos) << c.op;
    EXPECT_EQ(std::get<1>(view.said[0]), c.column) << c.op;
    EXPECT_TRUE(d.session.WordOn) << c.op;
    EXPECT_EQ(d.session.WordTick, 0) << c.op;
    EXPECT_EQ(d.session.WordSeat, c.seatPos - 1) << c.op;
  }
}

TEST_F(OtherMeldsTest, WordsAndVoicesOfTheOperations) {
  const MeldTiles special{0, 0, 0x81};
  const MeldTiles plain{0, 0, 0x45};
  struct Case {
    std::int16_t op;
    std::uint8_t kind;
    MeldTiles tiles;
    ClaimWord word;
  };
  const std::vector<Case> cases = {
      {OpChi, 0, plain, {1, "01"}},          {OpPeng, 0, plain, {2, "02"}},
      {OpExposedGang, 1, plain, {3, "03"}},  {OpExposedGang, 0, plain, {0, "05"}},
      {OpConcealedGang, 1, plain, {4, "04"}}, {OpConcealedGang, 2, plain, {0, "05"}},
      {OpAddedGang, 1, special, {6, "05"}},  {OpAddedGang, 0, special, {0, "05"}},
      {OpAddedGang, 1, plain, {7, "03"}},    {OpAddedGang, 0, plain, {0, "05"}},
      {OpHu, 0, plain, {8, "09"}},           {OpPass, 0, plain, {}},
      {2, 0, plain, {}},
  };
  for (const Case &c : cases) EXPECT_EQ(WordOfOperation(c.op, c.kind, c.tiles, 0x81), c.word) << c.op << int(c.kind);
}

TEST_F(OtherMeldsTest, AnAddedKongOfTheSpecialTileGoesOnThePile) {
  d.SpecialTile = 0x81;
  for (int n = 0; n < 5; ++n) ShowPlayerOperation(d, OpAddedGang, d.custom[1].seat, {0, 0, 0x81}, 1, view);
  const Player &pl = d.custom[1];
  EXPECT_EQ(pl.meldCount2, 4);  // a fifth is not placed
  const TilePicture &first = d.table.tiles.pic[I(d.MeldImg[1][4])];
  const TilePicture &second = d.table.tiles.pic[I(d.MeldImg[1][5])];
  EXPECT_EQ(first.rect.topLeft(), QPointF(145, 170 + (35 - 17)));
  EXPECT_DOUBLE_EQ(second.rect.top(), first.rect.top() - 18);
  EXPECT_EQ(d.table.CurTile, 0x81);
}

// Each side's pile: its place, and the left pile behind the column that
// runs down to it, the right one in front.
TEST_F(OtherMeldsTest, EachSidesPileOfSpecialTilesLiesAtItsPlace) {
  d.SpecialTile = 0x81;
  const struct {
    int p;
    QPointF at;
    bool front;
  } cases[] = {{1, {150 - 5, 170 + (35 - 17)}, false}, {2, {820 - 34, 120}, true}, {3, {945 - 15, 530 - (35 - 17)}, true}};
  for (const auto &c : cases) {
    d.table.tiles.zops.clear();
    ShowPlayerOperation(d, OpAddedGang, d.custom[I(c.p)].seat, {0, 0, 0x81}, 1, view);
    const int a = d.MeldImg[I(c.p)][4];
    const TilePicture &pic = d.table.tiles.pic[I(a)];
    EXPECT_EQ(pic.rect, QRectF(c.at, QSizeF(d.table.TileW[I(c.p)], d.table.TileH[I(c.p)]))) << c.p;
    EXPECT_EQ(pic.face, PicIndex(c.p, 0x81)) << c.p;
    EXPECT_TRUE(pic.visible) << c.p;
    // The tile's last step in the stacking, before the side columns' pass.
    int last = -1;
    for (int i = 0; i < static_cast<int>(d.table.tiles.zops.size()); ++i) {
      if (d.table.tiles.zops[I(i)].image == a) last = i;
    }
    ASSERT_GE(last, 0) << c.p;
    EXPECT_EQ(d.table.tiles.zops[I(last)].front, c.front) << c.p;
  }
}

// A chow of another seat keeps the states and codes its entries brought
// along (only a peng marks its slots), shows its faces in the order given,
// and stacks its slots as the column runs.
TEST_F(OtherMeldsTest, AChowOfAnotherSeatKeepsItsCopiedEntriesAndStacksItsSlots) {
  for (int p : {1, 3}) {
    FaceDownRow(d, p, 13, {0x31, 0x32, 0x33});
    d.session.CurTileImg = 120;
    d.table.tiles.zops.clear();
    ShowPlayerOperation(d, OpChi, d.custom[I(p)].seat, {0x21, 0x22, 0x23}, 0, view);
    const Player &pl = d.custom[I(p)];
    // The slots are copies of entries 4 and 5; the claimed tile's slot is
    // entry 4 itself, which keeps what it held.
    const int copied[3] = {0x31, 0x32, 0x31};
    std::vector<ZOp> want;
    for (int k = 2; k <= 4; ++k) {
      const HandEntry &e = pl.hand[I(k)];
      EXPECT_EQ(e.state, StateInHand) << p << " slot " << k;
      EXPECT_EQ(e.tile, copied[k - 2]) << p << " slot " << k;
      EXPECT_EQ(d.table.tiles.pic[I(e.img)].face, PicIndex(p, 0x21 + (k - 2))) << p << " slot " << k;
      want.push_back({e.img, p == 1});
    }
    EXPECT_EQ(pl.hand[4].img, 120);
    const std::vector<ZOp> &z = d.table.tiles.zops;
    ASSERT_GE(z.size(), want.size()) << p;
    EXPECT_EQ(std::vector<ZOp>(z.begin(), z.begin() + 3), want) << p;
  }
}

TEST_F(OtherMeldsTest, OpeningHandTilesAreSortedAndCountedAsRead) {
  std::array<std::int16_t, 14> t{0x21, 0x83, 0x41, 0x81, 0x29, 0x43};
  SortTileCodes(t, 6);
  EXPECT_EQ((std::vector<int>(t.begin(), t.begin() + 6)), (std::vector<int>{0x81, 0x83, 0x41, 0x43, 0x21, 0x29}));

  Frame f{};
  f[frame_pos::kCmd] = 7;
  f[frame_pos::kSeat] = 4;
  f[16] = 3;
  f[19] = 6;
  f[20] = 0x21;
  f[21] = 0x22;
  auto rec = DecodeOperationDone(f);
  ASSERT_TRUE(rec);
  EXPECT_EQ(rec->shownCount, 2);
  f[19] = 20;
  for (int i = 0; i < 20; ++i) f[I(20 + i)] = 0x21;
  rec = DecodeOperationDone(f);
  ASSERT_TRUE(rec);
  EXPECT_EQ(rec->shownCount, 14);
  // A meld whose tile is no tile is dropped.
  f[16] = 1;
  f[9] = OpPeng;
  f[11] = f[13] = f[15] = 0x2A;
  EXPECT_FALSE(DecodeOperationDone(f));
}

TEST_F(OtherMeldsTest, BirdsPointFromTheBanker) {
  d.custom[0].isBanker = -1;
  BirdsShow b = PlanBirds(d, 0x21, 0x42);
  EXPECT_EQ(b.marker[0], QPointF(104, 568));
  EXPECT_EQ(b.marker[1], QPointF(770, 112));
  EXPECT_EQ(d.table.BirdSeat, (std::array<std::int16_t, 2>{0, 3}));
  EXPECT_EQ(b.picIndex[0], PicIndex(kOwnHandBlock, 0x21));
  b = PlanBirds(d, 0x25, 0);  // no second bird: the first twice
  EXPECT_EQ(d.table.BirdTiles, (std::array<std::int16_t, 2>{0x25, 0x25}));
  EXPECT_EQ(b.marker[0], b.marker[1]);
  b = PlanBirds(d, 0x2A, 0x21);  // no tile: no face, no marker
  EXPECT_FALSE(b.marked[0]);
  EXPECT_EQ(b.picIndex[0], -1);
  EXPECT_TRUE(b.marked[1]);

  // From every banker position, each marker at its seat's place; the
  // places scale across and down the screen apart (1280 x 1024).
  struct Case {
    int banker;
    int first, second;  // bird tiles
    std::array<int, 2> q;
  };
  const Case cases[] = {{1, 0x21, 0x43, {1, 3}}, {2, 0x85, 0x28, {2, 3}}, {3, 0x42, 0x27, {2, 1}}};
  const QPointF place[4] = {{104, 568}, {144, 112}, {464, 112}, {770, 112}};
  d.table.scale = Scale{1.25, 1024.0 / 768};
  for (const Case &c : cases) {
    for (Player &pl : d.custom) pl.isBanker = 0;
    d.custom[I(c.banker)].isBanker = -1;
    if (c.banker < 3) d.custom[I(c.banker + 1)].isBanker = -1;  // the first banker flag counts
    b = PlanBirds(d, c.first, c.second);
    for (std::size_t k = 0; k < 2; ++k) {
      const QPointF &at = place[c.q[k]];
      EXPECT_EQ(b.marker[k], QPointF(at.x() * 1.25, at.y() * 1024.0 / 768)) << c.banker << " " << k;
      EXPECT_EQ(d.table.BirdSeat[k], c.q[k]) << c.banker << " " << k;
    }
  }
}

TEST_F(OtherMeldsTest, RevealedHandsAreLaidDownOnceAllThreeAreKnown) {
  for (int p = 1; p <= 3; ++p) FaceDownRow(d, p, p == 1 ? 13 : 1);
  d.HuSeat = 1;
  d.table.CurTile = 0x29;
  const std::uint8_t left = d.custom[1].seat;
  const std::array<std::array<std::int16_t, 4>, 4> frames = {{{0x24, 0x23, 0x22, 0x21},
                                                               {0x28, 0x27, 0x26, 0x25},
                                                               {0x43, 0x42, 0x41, 0x21},
                                                               {0x11, 0x11, 0x11, 0x44}}};
  for (const auto &f : frames) LayDownSeatTiles(d, left, f);
  EXPECT_EQ(d.custom[1].count, 0);
  EXPECT_EQ(d.LaidTiles[0][12], 0x44);
  EXPECT_EQ(d.LaidTiles[0][13], 0);  // the fourth frame's other three are dropped
  EXPECT_NE(d.table.tiles.pic[I(60)].face / 36, 1);  // not laid down yet
  LayDownSeatTiles(d, d.custom[2].seat, {0, 0, 0, 0x45});
  LayDownSeatTiles(d, d.custom[3].seat, {0, 0, 0, 0x46});
  const Player &pl = d.custom[1];
  for (int j = 4; j <= 16; ++j) EXPECT_EQ(d.table.tiles.pic[I(pl.hand[I(j)].img)].face / 36, 1) << j;
  // The winning discard at the end of the winner's row, in front.
  const TilePicture &last = d.table.tiles.pic[I(pl.hand[16].img)];
  EXPECT_EQ(d.table.tiles.pic[120].rect, QRectF(last.rect.left() - 5, last.rect.top() + 35 - 13, 45, 35));
  EXPECT_EQ(d.table.tiles.pic[120].face, PicIndex(1, 0x29));
  EXPECT_EQ(d.table.TileW, (std::array<std::int16_t, 4>{48, 45, 36, 45}));
}

}  // namespace
}  // namespace mj
