/*
 * Checks how the player's own hand is rearranged once a claim is confirmed: three tiles become a
 * meld, a kong's fourth tile is placed, and the concealed row closes up behind them. A test sets
 * the scale and row origin, fills the row, sends a claim, puts the claimed entry numbers into
 * d.claim and then feeds the confirmation to ShowPlayerOperation. The confirmation lists tile
 * codes but no entries, so d.claim has to be filled before it. Results are read back from the one
 * ClientData: hand entries, counters, picture rectangles and faces, and the list of stacking
 * moves. The last tests cover refused confirmations and wins.
 */
#include "hands/own_melds.h"

#include "hands/claim_choosers.h"
#include "hands/claim_senders.h"
#include "hands/claim_state.h"
#include "hands/player_operation.h"
#include "session/hand_helpers.h"
#include "support/own_hand_setup.h"
#include "support/tile_steps.h"
#include "table/deal.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace mj {
namespace {

using testing_support::kFirstPicture;
using testing_support::RecordingTileSteps;
using testing_support::SetOwnRow;
using testing_support::SetUpTable;
using testing_support::TakeSent;

// A negative number turns into a huge index here, so callers have to rule out entries without a
// picture first.
std::size_t I(int i) { return static_cast<std::size_t>(i); }

// Records which players the operation code reports, keeping MarkWinner and Announce apart so that
// a test can tell which of the two a win went through.
class Winners : public OperationView {
 public:
  std::vector<int> marked;
  std::vector<int> others;
  void MarkWinner(int p) override { marked.push_back(p); }
  int raised = 0;
  void Announce(int p, int, const QString &) override { others.push_back(p); }
  void RaiseWord() override { ++raised; }
};

class OwnMeldsTest : public testing::Test {
 protected:
  ClientData d;
  Winners view;
  // The own row origin of the worked examples at scale 1, or its scaled
  // twin.
  void Table(double scale = 1.0) {
    SetUpTable(d, scale);
    // The small origin is the large one times 0.78125 with the fraction dropped: 50 gives 39 and
    // 574 gives 448.
    d.custom[0].x0 = static_cast<std::int16_t>(scale == 1.0 ? 50 : 39);
    d.custom[0].y0 = static_cast<std::int16_t>(scale == 1.0 ? 574 : 448);
    d.session.CurTileImg = 100;
    // Picture 100 plays the claimed discard. It starts in the middle at 36 x 50, so a move into a
    // meld or beside the row shows in both its place and its size.
    d.table.tiles.Move(100, 494, 359, 36, 50);
  }
  const TilePicture &Pic(int img) const { return d.table.tiles.pic[I(img)]; }
  int Img(int entry) const { return d.custom[0].hand[I(entry)].img; }
  // Confirms for the own seat only. The entries to take come from d.claim, so ChiPair or
  // GangCand(0) is filled before a chow or kong is confirmed.
  void Confirm(std::int16_t op, MeldTiles tiles) { ShowPlayerOperation(d, op, d.custom[0].seat, tiles, 1, view); }
  void ExpectRowInPlace(int from, int to) {
    const Player &me = d.custom[0];
    const int w = HandTileSize(d.table.scale, 0).width();
    for (int i = from; i <= to; ++i) {
      // A tile's place depends on its entry number, not on its rank among the concealed tiles. At
      // scale 1 entry 7 stands at 50 + 7 * 48 = 386 even when it is the first one left in the row.
      EXPECT_DOUBLE_EQ(Pic(Img(i)).rect.left(), me.x0 + i * w) << "entry " << i;
      EXPECT_DOUBLE_EQ(Pic(Img(i)).rect.top(), me.y0) << "entry " << i;
    }
  }
  // Both ends are included.
  std::vector<int> Imgs(int from, int to) const {
    std::vector<int> out;
    for (int i = from; i <= to; ++i) out.push_back(Img(i));
    return out;
  }
};

TEST_F(OwnMeldsTest, AChowIsLaidOutAndTheRowClosesUpAtBothScales) {
  for (const double scale : {1.0, 0.78125}) {
    Table(scale);
    // Thirteen tiles fill entries 4-16. The chow takes 0x22 at entry 6 and 0x24 at entry 9, so the
    // row has two separate holes to close.
    SetOwnRow(d, {0x81, 0x82, 0x22, 0x83, 0x84, 0x24, 0x85, 0x86, 0x87, 0x88, 0x89, 0x41, 0x42});
    d.table.CurTile = 0x23;
    ASSERT_TRUE(SendChi(d, 6, 9));
    TakeSent(d);
    d.claim.ChiPair = {6, 9, 0, 0, 0, 0};
    Confirm(OpChi, {0x22, 0x23, 0x24});

    const int M = scale == 1.0 ? 45 : 35;
    const int N = scale == 1.0 ? 60 : 47;
    // At scale 1 this is 45 - 2 = 43, which gives the lefts 50 + 2 * 43 = 136, 179 and 222. At the
    // small scale it is 35 - 1.5625 = 33.4375, so the places are not whole numbers.
    const double step = M - 2 * scale;  // each meld tile overlaps its neighbour
    const Player &me = d.custom[0];
    const std::vector<int> meld{kFirstPicture + 6, kFirstPicture + 9, 100};
    for (int s = 0; s < 3; ++s) {
      const TilePicture &p = Pic(meld[I(s)]);
      EXPECT_EQ(p.rect, QRectF(me.x0 + (s + 2) * step, me.y0 + N / 3.0, M, N)) << s << " at " << scale;
      // Faces follow the listed tiles slot by slot, not the tile a picture showed before. The
      // picture from entry 9 held 0x24 and now shows 0x23, while the discard's picture shows 0x24.
      EXPECT_EQ(p.face, PicIndex(0, 0x22 + s));
    }
    if (scale == 1.0) {
      // The worked meld: Left 136, 179 and 222, Top 594.
      EXPECT_EQ(Pic(meld[0]).rect.topLeft(), QPointF(136, 594));
      EXPECT_EQ(Pic(meld[2]).rect.topLeft(), QPointF(222, 594));
    }
    // Entries 7-17 hold the former 4, 5, 7, 8 and 10-16, each in its place.
    std::vector<int> expected{44, 45, 47, 48};
    for (int i = 10; i <= 16; ++i) expected.push_back(kFirstPicture + i);
    EXPECT_EQ(Imgs(7, 17), expected);
    ExpectRowInPlace(7, 17);
    // Eleven tiles from entry 7 end at entry 17. The row moves right to make room for the meld
    // instead of staying at entry 4.
    EXPECT_EQ(me.first, 7);
    EXPECT_EQ(me.count, 11);
    EXPECT_EQ(me.meldEnd, 6);
    // The own side has to be back at the standing size after the meld was drawn at the meld size,
    // here 48 x 78 against 45 x 60.
    EXPECT_EQ(d.table.TileW[0], scale == 1.0 ? 48 : 38);
    EXPECT_EQ(d.table.TileH[0], scale == 1.0 ? 78 : 61);
    EXPECT_EQ(d.table.TileW[1], scale == 1.0 ? 45 : 35);  // the other sides keep the meld sizes
    // The meld's pictures come to the front.
    for (int img : meld) {
      EXPECT_NE(std::find(d.table.tiles.zops.begin(), d.table.tiles.zops.end(), ZOp{img, true}),
                d.table.tiles.zops.end()) << img;
    }
    // Both scales run on the same ClientData. Stacking moves left from the first round could
    // satisfy the search above in the second, and the operation count would no longer start from
    // zero.
    d.table.tiles.zops.clear();
    EXPECT_EQ(d.claim.OpCount, 1);
    d.claim.OpCount = 0;
  }
}

TEST_F(OwnMeldsTest, AChowListedWithItsClaimedTileLastShowsAsARun) {
  Table();
  SetOwnRow(d, {0x22, 0x24, 0x45, 0x46});
  d.table.CurTile = 0x23;
  ASSERT_TRUE(SendChi(d, 4, 5));
  d.claim.ChiPair = {4, 5, 0, 0, 0, 0};
  // As the sender wrote it: the two own tiles, then the claimed one.
  Confirm(OpChi, {0x22, 0x24, 0x23});
  const std::vector<int> meld{kFirstPicture + 4, kFirstPicture + 5, 100};
  std::vector<std::pair<double, int>> shown;
  for (int img : meld) shown.push_back({Pic(img).rect.left(), Pic(img).face});
  // Sorting by left edge compares what the player sees from left to right, whichever picture
  // landed in which slot.
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (std::vector<std::pair<double, int>>{
                       {136, PicIndex(0, 0x22)}, {179, PicIndex(0, 0x23)}, {222, PicIndex(0, 0x24)}}));
  // The entries keep the codes the sender wrote.
  EXPECT_EQ(d.custom[0].hand[3].tile, 0x23);
}

// The pair sits at entries 5 and 6, so pictures 45 and 46 join the discard in the meld. The tiles
// on both sides of the hole, 44 and then 47 and 48, close up in their old order.
TEST_F(OwnMeldsTest, APengTakesThePairAndTheRowClosesUp) {
  Table();
  SetOwnRow(d, {0x81, 0x45, 0x45, 0x46, 0x47});
  d.table.CurTile = 0x45;
  ASSERT_TRUE(SendPeng(d, 0x45));
  Confirm(OpPeng, {0x45, 0x45, 0x45});
  EXPECT_EQ(Imgs(1, 3), (std::vector<int>{45, 46, 100}));
  EXPECT_EQ(Imgs(7, 9), (std::vector<int>{44, 47, 48}));
  ExpectRowInPlace(7, 9);
  EXPECT_EQ(d.custom[0].count, 3);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(d.custom[0].hand[I(k)].state, StatePeng);
  for (int img : Imgs(1, 3)) {
    EXPECT_NE(std::find(d.table.tiles.zops.begin(), d.table.tiles.zops.end(), ZOp{img, true}),
              d.table.tiles.zops.end()) << img;
  }
  EXPECT_EQ(QSize(d.table.TileW[0], d.table.TileH[0]), QSize(48, 78));
}

// With three copies at entries 4-6, the peng takes 4 and 5. Picture 46 stays concealed and becomes
// the first tile of the row, at entry 7.
TEST_F(OwnMeldsTest, APengOnAThirdCopyTakesTheFirstPairAndKeepsTheThird) {
  Table();
  SetOwnRow(d, {0x45, 0x45, 0x45, 0x46});
  d.table.CurTile = 0x45;
  ASSERT_TRUE(SendPeng(d, 0x45));
  Confirm(OpPeng, {0x45, 0x45, 0x45});
  EXPECT_EQ(Imgs(1, 3), (std::vector<int>{44, 45, 100}));
  EXPECT_EQ(Imgs(7, 8), (std::vector<int>{46, 47}));
  ExpectRowInPlace(7, 8);
}

TEST_F(OwnMeldsTest, AnExposedKongTakesTheDiscardAsItsFourthTile) {
  Table();
  SetOwnRow(d, {0x21, 0x45, 0x45, 0x45, 0x81, 0x82});
  d.table.CurTile = 0x45;
  // The claim names the first of three equal neighbours: entry 5 stands for entries 5, 6 and 7.
  ASSERT_TRUE(SendExposedGang(d, 5));
  d.claim.GangCand[0] = 5;
  Confirm(OpExposedGang, {0x45, 0x45, 0x45});
  for (int s = 0; s < 3; ++s) {
    // The top is 574 + 60 / 3 = 594. The fourth tile checked below lies 18 higher, at 576.
    EXPECT_EQ(Pic(kFirstPicture + 5 + s).rect, QRectF(136 + 43 * s, 594, 45, 60)) << s;
    EXPECT_EQ(Pic(kFirstPicture + 5 + s).face, PicIndex(0, 0x45));
  }
  // The fourth tile over the middle slot: Left 179, Top 576, in front.
  EXPECT_EQ(Pic(100).rect, QRectF(179, 576, 45, 60));
  EXPECT_EQ(Pic(100).face, PicIndex(0, 0x45));
  EXPECT_EQ(d.table.tiles.zops.back(), (ZOp{100, true}));
  EXPECT_EQ(Imgs(7, 9), (std::vector<int>{44, 48, 49}));
  ExpectRowInPlace(7, 9);
  const Player &me = d.custom[0];
  EXPECT_EQ(me.count, 3);
  EXPECT_EQ(me.first, 7);
  EXPECT_EQ(me.meldEnd, 6);
  EXPECT_EQ(d.GangDraw, 0);
  EXPECT_EQ(d.table.AfterGang, -1);
  EXPECT_EQ(QSize(d.table.TileW[0], d.table.TileH[0]), QSize(48, 78));
  // The three slots keep their place in the stacking.
  for (const ZOp &z : d.table.tiles.zops) EXPECT_EQ(z.image, 100);
}

// A kong's pictures show the last tile the server lists, whatever it puts
// before it.
TEST_F(OwnMeldsTest, AKongShowsTheLastListedTile) {
  for (const std::int16_t op : {OpExposedGang, OpConcealedGang}) {
    d = ClientData{};
    Table();
    d.table.CurTile = 0x45;
    if (op == OpExposedGang) {
      SetOwnRow(d, {0x21, 0x45, 0x45, 0x45, 0x81, 0x82});
      ASSERT_TRUE(SendExposedGang(d, 5));
    } else {
      SetOwnRow(d, {0x21, 0x45, 0x45, 0x45, 0x45, 0x81, 0x82});
      ASSERT_TRUE(SendConcealedGang(d, 5));
    }
    d.claim.GangCand[0] = 5;
    Confirm(op, {0, 0, 0x45});
    // Only the exposed kong shows faces in its three slots. A concealed one shows backs there, so
    // its listed tile can be read from the fourth picture alone.
    if (op == OpExposedGang) {
      for (int img : Imgs(1, 3)) EXPECT_EQ(Pic(img).face, PicIndex(0, 0x45)) << img;
    }
    EXPECT_EQ(Pic(d.session.CurTileImg).face, PicIndex(0, 0x45)) << op;
  }
}

TEST_F(OwnMeldsTest, AConcealedKongShowsBacksAndItsFourthTileFromTheRow) {
  Table(0.78125);
  SetOwnRow(d, {0x21, 0x45, 0x45, 0x45, 0x45, 0x81, 0x82});
  ASSERT_TRUE(SendConcealedGang(d, 5));
  d.claim.GangCand[0] = 5;
  Confirm(OpConcealedGang, {0x45, 0x45, 0x45});
  for (int s = 0; s < 3; ++s) EXPECT_EQ(Pic(kFirstPicture + 5 + s).face, 8);
  // No discard is involved, so the last of the four own tiles, from entry 8, becomes the current
  // picture in place of 100.
  EXPECT_EQ(d.session.CurTileImg, kFirstPicture + 8);
  const Player &me = d.custom[0];
  // The rise of 18 scales to 14.0625, while the meld offset is a third of the rounded height 47.
  // The top is therefore 448 - 14.0625 + 15.67, about 449.6.
  EXPECT_EQ(Pic(kFirstPicture + 8).rect, QRectF(Pic(kFirstPicture + 6).rect.left(), 448 - 18 * 0.78125 + 47 / 3.0, 35, 47));
  EXPECT_EQ(Pic(kFirstPicture + 8).face, PicIndex(0, 0x45));
  EXPECT_EQ(Imgs(7, 9), (std::vector<int>{44, 49, 50}));
  ExpectRowInPlace(7, 9);
  EXPECT_EQ(me.count, 3);
  EXPECT_EQ(me.first, 7);
  EXPECT_EQ(me.meldEnd, 6);
  EXPECT_EQ(QSize(d.table.TileW[0], d.table.TileH[0]), QSize(38, 61));
  // The backs keep their place in the stacking; only the fourth tile comes
  // to the front.
  for (const ZOp &z : d.table.tiles.zops) EXPECT_EQ(z.image, kFirstPicture + 8);
}

TEST_F(OwnMeldsTest, AnAddedKongMakesItsTileTheCurrentTileAndStandsOnItsPeng) {
  // pile: -1 for a plain tile, else the special tiles already set aside.
  for (const int pile : {-1, 0, 1}) {
    const bool special = pile >= 0;
    Table();
    Player &me = d.custom[0];
    me.meldCount2 = static_cast<std::int16_t>(special ? pile : 0);
    const int tile = special ? 0x81 : 0x29;
    // The special tile takes another path than a plain one: it is set aside on a pile of its own
    // and does not go on top of the peng of 0x29.
    d.SpecialTile = special ? 0x81 : -1;
    SetOwnRow(d, {0x21, tile, 0x45, 0x46}, 7, 6);
    for (int k = 1; k <= 3; ++k) {
      me.hand[I(k)] = HandEntry{StatePeng, 0x29, static_cast<std::int16_t>(20 + k)};
      d.table.tiles.Move(20 + k, 136 + 43 * (k - 1), 594, 45, 60);
    }
    ASSERT_TRUE(SendAddedGang(d, 8));
    d.claim.GangCand[0] = 8;
    Confirm(OpAddedGang, {0, 0, static_cast<std::int16_t>(tile)});
    EXPECT_EQ(d.table.CurTile, tile);
    EXPECT_EQ(d.session.CurTileImg, kFirstPicture + 8);
    // The kong takes one tile out of entry 8, so only the tiles to its right move down. Entry 7
    // and the start of the row stay as they were.
    EXPECT_EQ(Imgs(8, 9), (std::vector<int>{kFirstPicture + 9, kFirstPicture + 10}));
    ExpectRowInPlace(7, 9);
    EXPECT_EQ(me.count, 3);
    EXPECT_EQ(me.first, 7);
    EXPECT_EQ(me.meldEnd, 6);
    const TilePicture &a = Pic(kFirstPicture + 8);
    EXPECT_EQ(a.face, PicIndex(0, tile));
    if (special) {
      // The pile grows upwards by 18 for each tile already there: the first lies at 574 + 19.5 =
      // 593.5, the second at 575.5. The left edge is 93 both times.
      EXPECT_EQ(a.rect, QRectF(50 + 48 - 5, 574 - 18 * pile + 78 / 4.0, 45, 60)) << pile;
      // The pile's pictures are kept from slot 4 on, indexed by the count before this tile was
      // added.
      EXPECT_EQ(d.MeldImg[0][I(4 + pile)], kFirstPicture + 8);
      EXPECT_EQ(me.meldCount2, pile + 1);
    } else {
      // The offset is a quarter of the standing height, 78 / 4 = 19.5, giving 575.5. An exposed
      // kong uses a third of the meld height and ends at 576.
      EXPECT_EQ(a.rect, QRectF(179, 574 - 18 + 78 / 4.0, 45, 60));
    }
  }
}

// A kong chosen with the gang button locks the concealed tiles until the
// replacement draw; its meld is never drawn disabled (pale) for that.
TEST_F(OwnMeldsTest, AKongChosenWithTheGangButtonIsNotDrawnDisabled) {
  struct Case {
    const char *what;
    std::int16_t op;
  };
  for (const Case c : {Case{"exposed", OpExposedGang}, Case{"concealed", OpConcealedGang}, Case{"added", OpAddedGang}}) {
    SCOPED_TRACE(c.what);
    d = ClientData{};
    Table();
    Player &me = d.custom[0];
    MeldTiles tiles{0x45, 0x45, 0x45};
    int fourth = 100;  // the claimed discard's picture
    if (c.op == OpExposedGang) {
      SetOwnRow(d, {0x21, 0x45, 0x45, 0x45, 0x81, 0x82});
      d.table.CurTile = 0x45;
      // The lock comes before the claim is sent, as with the button, so the pictures that go into
      // the meld are disabled when the confirmation arrives.
      DisableOwnHand(d);
      ASSERT_TRUE(SendExposedGang(d, 5));
      d.claim.GangCand[0] = 5;
    } else if (c.op == OpConcealedGang) {
      SetOwnRow(d, {0x21, 0x45, 0x45, 0x45, 0x45, 0x81, 0x82});
      DisableOwnHand(d);
      ASSERT_TRUE(SendConcealedGang(d, 5));
      d.claim.GangCand[0] = 5;
      fourth = kFirstPicture + 8;
    } else {
      SetOwnRow(d, {0x21, 0x29, 0x45, 0x46}, 7, 6);
      for (int k = 1; k <= 3; ++k) {
        me.hand[I(k)] = HandEntry{StatePeng, 0x29, static_cast<std::int16_t>(20 + k)};
        d.table.tiles.Move(20 + k, 136 + 43 * (k - 1), 594, 45, 60);
      }
      DisableOwnHand(d);
      ASSERT_TRUE(SendAddedGang(d, 8));
      d.claim.GangCand[0] = 8;
      tiles = {0, 0, 0x29};
      fourth = kFirstPicture + 8;
    }
    // Without this check the test could pass on a row that was never locked. In the added case the
    // row starts at entry 7, so picture 48 is the one that counts.
    ASSERT_FALSE(Pic(kFirstPicture + 5).enabled && Pic(kFirstPicture + 8).enabled) << "the row is locked";
    TakeSent(d);
    Confirm(c.op, tiles);
    for (int i = 1; i <= me.meldEnd; ++i) {
      // The meld range runs to entry 6 though one meld fills only 1-3. Entries without a picture
      // hold a negative number, which must not reach Pic.
      if (me.hand[I(i)].img >= 0) {
        EXPECT_TRUE(Pic(me.hand[I(i)].img).enabled) << "meld entry " << i;
      }
    }
    EXPECT_TRUE(Pic(fourth).enabled) << "the kong's fourth tile";
  }
}

// A concealed or added kong is made on the own turn, the drawn tile being
// the row's last entry, so the row ends at the hand's last entry (17). The
// confirmation lays the kong out, and the replacement draw from the tail
// then fits the hand again.
TEST_F(OwnMeldsTest, KongsOnTheOwnTurnWithAFullRowAreLaidOutAndTheReplacementDrawFits) {
  struct Case {
    const char *what;
    std::int16_t op;
    std::vector<int> row;  // entries first .. 17
    int first;
    int cand;  // GangCand(0)
    int count, firstAfter, meldEndAfter;
  };
  // Eleven codes for entries 7-17; the peng at entries 1-3 brings the hand to fourteen tiles.
  const std::vector<int> thirteen{0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x41, 0x42, 0x43, 0x81, 0x82};
  std::vector<int> banker{0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x41, 0x42, 0x43, 0x81};
  banker.insert(banker.end(), {0x89, 0x89, 0x89, 0x89});
  std::vector<int> drawnAdds = thirteen;
  drawnAdds.back() = 0x29;  // the drawn tile at entry 17 completes the peng of 0x29
  std::vector<int> firstAdds = thirteen;
  firstAdds.front() = 0x29;  // the added tile opens the row
  const Case cases[] = {
      {"concealed kong of the drawn four", OpConcealedGang, banker, 4, 14, 10, 7, 6},
      {"added kong of the drawn tile", OpAddedGang, drawnAdds, 7, 17, 10, 7, 6},
      {"added kong of the row's first tile", OpAddedGang, firstAdds, 7, 7, 10, 7, 6},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    d = ClientData{};
    Table();
    Player &me = d.custom[0];
    const bool added = c.op == OpAddedGang;
    SetOwnRow(d, c.row, c.first, c.first - 1);
    // Guards the setup: the row has to reach the hand's last entry, or the case would not test a
    // full row.
    ASSERT_EQ(me.first + me.count, kHandEntries);
    if (added) {
      for (int k = 1; k <= 3; ++k) {
        me.hand[I(k)] = HandEntry{StatePeng, 0x29, static_cast<std::int16_t>(20 + k)};
        d.table.tiles.Move(20 + k, 136 + 43 * (k - 1), 594, 45, 60);
      }
      ASSERT_TRUE(SendAddedGang(d, c.cand));
    } else {
      ASSERT_TRUE(SendConcealedGang(d, c.cand));
    }
    TakeSent(d);
    d.claim.GangCand[0] = static_cast<std::int16_t>(c.cand);
    // Collected before the confirmation, which renumbers the entries. An added kong removes one
    // tile, a concealed one the four from the candidate on.
    const std::vector<int> kept = [&] {
      std::vector<int> out;
      for (int i = c.first; i < kHandEntries; ++i) {
        if (added ? i != c.cand : (i < c.cand || i > c.cand + 3)) out.push_back(Img(i));
      }
      return out;
    }();
    // The candidate is an entry number, while the row list starts at zero: entry 14 in a row from
    // 4 is item 10, the first 0x89.
    const int tile = c.row[I(c.cand - c.first)];
    const auto code = static_cast<std::int16_t>(tile);
    Confirm(c.op, {static_cast<std::int16_t>(added ? 0 : code), static_cast<std::int16_t>(added ? 0 : code), code});
    EXPECT_EQ(me.count, c.count);
    EXPECT_EQ(me.first, c.firstAfter);
    EXPECT_EQ(me.meldEnd, c.meldEndAfter);
    EXPECT_EQ(Imgs(me.first, me.first + me.count - 1), kept);
    ExpectRowInPlace(me.first, me.first + me.count - 1);
    // Pictures keep the number of their former entry. The added tile is the candidate itself; a
    // concealed kong's fourth tile came from three entries further on, 17 for candidate 14.
    const TilePicture &fourth = Pic(kFirstPicture + c.cand + (added ? 0 : 3));
    EXPECT_EQ(fourth.face, PicIndex(0, tile));
    EXPECT_EQ(fourth.rect.left(), added ? 179 : Pic(kFirstPicture + c.cand + 1).rect.left());
    if (added) {
      EXPECT_EQ(d.table.CurTile, tile);
    }

    // The replacement draw from the wall's tail joins the row's end.
    RecordingTileSteps ports;
    ASSERT_EQ(d.GangDraw, 0);
    DealTiles(d, ports, me.seat, 1, {0, 1, 0, 0x45});
    EXPECT_EQ(me.count, c.count + 1);
    // Ten tiles at entries 7-16 leave just entry 17 free, and the replacement takes it. A row left
    // one tile too long would have no entry for the draw.
    EXPECT_EQ(me.first + me.count, kHandEntries);
    EXPECT_EQ(me.hand[17].tile, 0x45);
    EXPECT_EQ(Pic(me.hand[17].img).face, PicIndex(kOwnHandBlock, 0x45));
  }
}

TEST_F(OwnMeldsTest, AConfirmationTheRowDoesNotHoldChangesNothing) {
  Table();
  SetOwnRow(d, {0x81, 0x22, 0x24, 0x45, 0x46});
  ASSERT_TRUE(SendChi(d, 5, 6));
  // Copies, not references, so that they still hold the old state after the confirmations.
  const Player before = d.custom[0];
  const TilePictures pictures = d.table.tiles;
  // A chow whose entries are out of order.
  d.claim.ChiPair = {6, 5, 0, 0, 0, 0};
  Confirm(OpChi, {0x22, 0x23, 0x24});
  // A peng without its pair.
  Confirm(OpPeng, {0x29, 0x29, 0x29});
  EXPECT_EQ(d.custom[0].hand, before.hand);
  EXPECT_EQ(d.custom[0].count, before.count);
  EXPECT_EQ(d.custom[0].first, before.first);
  EXPECT_EQ(d.table.tiles.pic, pictures.pic);
  // A kong whose tiles lie past the row keeps the row and the counters.
  d.claim.GangCand[0] = 7;
  // The four tiles would be entries 7-10, but the row of five ends at entry 8.
  Confirm(OpConcealedGang, {0x45, 0x45, 0x45});
  EXPECT_EQ(d.custom[0].hand, before.hand);
  EXPECT_EQ(d.custom[0].count, before.count);
}

TEST_F(OwnMeldsTest, TheFirstWinMarksTheWinnerAndMovesTheWinningDiscard) {
  Table();
  SetOwnRow(d, {0x21, 0x22, 0x23, 0x24});  // no extra tile: the win is on the discard
  d.table.CurTile = 0x25;
  ShowPlayerOperation(d, OpHu, d.custom[0].seat, {0, 0, 0}, 0, view);
  EXPECT_EQ(d.HuSeat, 0);
  EXPECT_EQ(view.marked, std::vector<int>{0});
  // The discard takes the standing size and the place after the last tile: entry 7 is the last, so
  // its left is 50 + 8 * 48 = 434. Its face comes from CurTile, as the win lists no tiles.
  EXPECT_EQ(Pic(100).rect, QRectF(50 + 7 * 48 + 48, 574, 48, 78));
  EXPECT_EQ(Pic(100).face, PicIndex(0, 0x25));
  // A later win of another seat changes nothing.
  ShowPlayerOperation(d, OpHu, d.custom[2].seat, {0, 0, 0}, 0, view);
  EXPECT_EQ(d.HuSeat, 0);
  EXPECT_EQ(view.marked, std::vector<int>{0});
  // The own win went through MarkWinner without an announcement; the later win of the other seat
  // is announced but not marked.
  EXPECT_EQ(view.others, std::vector<int>{2});
}

TEST_F(OwnMeldsTest, AWinOnADrawnTileOrBesideOpenKongDrawTilesMovesNoPicture) {
  struct Case {
    const char *what;
    std::vector<int> row;
    std::int16_t wallBreak;
  };
  // Five concealed tiles are a hand with its extra tile, four are a hand waiting for one. The
  // second case differs from the win that moves the discard only in the wall break value.
  for (const Case &c : {Case{"self-drawn: the row holds the extra tile", {0x21, 0x22, 0x23, 0x24, 0x25}, -1},
                        Case{"on the discard while kong draw tiles lie open", {0x21, 0x22, 0x23, 0x24}, 12}}) {
    SCOPED_TRACE(c.what);
    // Each case needs a fresh state, because a win recorded by the first would make the second a
    // later win, which marks nobody.
    d = ClientData{};
    view = Winners{};
    Table();
    SetOwnRow(d, c.row);
    d.table.WallBreak[0] = c.wallBreak;
    d.table.CurTile = 0x25;
    const TilePicture before = Pic(100);
    ShowPlayerOperation(d, OpHu, d.custom[0].seat, {0, 0, 0}, 0, view);
    EXPECT_EQ(d.HuSeat, 0);
    EXPECT_EQ(view.marked, std::vector<int>{0});
    EXPECT_EQ(Pic(100).rect, before.rect);
    EXPECT_EQ(Pic(100).face, before.face);
  }
}

}  // namespace
}  // namespace mj
