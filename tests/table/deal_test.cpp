/*
 * Runs DealTiles on a table prepared by SetUpTable and checks what each call leaves in the hands,
 * the pictures, the wall and the kong-draw state. A hand entry names its picture by index, so many
 * checks go from custom[pos].hand through img to table.tiles.pic. RecordingTileSteps lists the
 * waits, and its onWait hook lets a case look at the table in the middle of a deal. State carries
 * over from one Deal to the next, so the cases that loop over scales or seats begin each round
 * with a fresh ClientData and SetUpTable.
 */
#include "table/deal.h"

#include "session/hand_helpers.h"
#include "support/tile_steps.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

using testing_support::RecordingTileSteps;
using testing_support::SetUpTable;

std::size_t I(int i) { return static_cast<std::size_t>(i); }

class DealTest : public testing::Test {
 protected:
  ClientData d;
  RecordingTileSteps ports;
  // DealTiles is given the seat, not the table position, so the position is looked up in custom
  // first. A packet of four fills the array, a single draw uses its fourth element, a kong pair
  // the third and fourth. Other seats' ordinary draws pass zeros.
  void Deal(int pos, int count, std::array<std::int16_t, 4> tiles = {0, 0, 0, 0}) {
    DealTiles(d, ports, d.custom[I(pos)].seat, count, tiles);
  }
  const TilePicture &Pic(int img) const { return d.table.tiles.pic[I(img)]; }
};

TEST_F(DealTest, OwnDealPacketLiesFaceUpInTheRowAtBothScales) {
  struct Case {
    double scale;
    double x0, y0, w, h;
  };
  for (const Case &c : {Case{1.0, 50, 574, 48, 78}, Case{0.78125, 39, 448, 38, 61}}) {
    SCOPED_TRACE(c.scale);
    d = ClientData{};
    SetUpTable(d, c.scale);
    // The wall's picture indexes wrap after 107, so a packet starting at 106 takes 106, 107, 0 and
    // 1 and leaves WallFront at 2.
    d.table.WallFront = 106;
    Deal(0, 4, {0x45, 0x23, 0x88, 0x29});
    const Player &me = d.custom[0];
    EXPECT_EQ(me.count, 4);
    const int imgs[4] = {106, 107, 0, 1};
    // A face is the start of a block of 36 plus the tile's place in it; the own hand's block
    // starts at 4 x 36 = 144. Within a block 0x2r is 8 + r, 0x4r is 17 + r and 0x8r is 26 + r, so
    // 0x45 gives 22 and 0x88 gives 34.
    const int faces[4] = {144 + 22, 144 + 11, 144 + 34, 144 + 17};
    for (int i = 0; i < 4; ++i) {
      const HandEntry &e = me.hand[I(4 + i)];
      EXPECT_EQ(e.state, StateInHand);
      EXPECT_EQ(e.img, imgs[i]);
      EXPECT_EQ(Pic(imgs[i]).rect, QRectF(c.x0 + (4 + i) * c.w, c.y0, c.w, c.h)) << i;
      EXPECT_EQ(Pic(imgs[i]).face, faces[i]);
      EXPECT_TRUE(Pic(imgs[i]).visible);
      EXPECT_EQ(d.table.WallPresent[I(imgs[i])], 0);
    }
    EXPECT_EQ(me.hand[7].tile, 0x29);
    EXPECT_EQ(d.table.WallFront, 2);
    EXPECT_TRUE(ports.waits.empty());
  }
}

TEST_F(DealTest, ANonBankersThirteenthTileTurnsTheHandFaceDownForASecondThenSortsIt) {
  SetUpTable(d);
  Deal(0, 4, {0x27, 0x45, 0x23, 0x88});
  Deal(0, 4, {0x81, 0x21, 0x41, 0x29});
  Deal(0, 4, {0x44, 0x44, 0x82, 0x22});
  std::vector<int> facesAtWait;
  // The hand lies face down only during the pause, so its faces must be read from inside the wait.
  // Entries 4 to 16 are the thirteen tiles.
  ports.onWait = [&] {
    for (int k = 4; k <= 16; ++k) facesAtWait.push_back(Pic(d.custom[0].hand[I(k)].img).face);
  };
  Deal(0, 1, {0, 0, 0, 0x43});
  EXPECT_EQ(ports.waits, std::vector<double>{1.0});
  EXPECT_EQ(facesAtWait, std::vector<int>(13, 7));
  const Player &me = d.custom[0];
  std::vector<int> tiles;
  for (int k = 4; k <= 16; ++k) {
    tiles.push_back(me.hand[I(k)].tile);
    EXPECT_EQ(Pic(me.hand[I(k)].img).face, PicIndex(kOwnHandBlock, me.hand[I(k)].tile));
  }
  // Suit 8 comes first, then 4, then 2, each by rising rank; plain numeric order would start with
  // 0x21.
  EXPECT_EQ(tiles, (std::vector<int>{0x81, 0x82, 0x88, 0x41, 0x43, 0x44, 0x44, 0x45, 0x21, 0x22, 0x23, 0x27, 0x29}));
  // The 13th tile stands in the row without a gap.
  EXPECT_EQ(Pic(me.hand[16].img).rect.left(), 50 + 16 * 48);
  EXPECT_EQ(d.table.DrawCount, 1);
}

TEST_F(DealTest, TheBankersFourteenthIsSetApartThenTheHandTurnsAndSorts) {
  SetUpTable(d, 0.78125);
  d.custom[0].isBanker = -1;
  for (int i = 0; i < 3; ++i) Deal(0, 4, {0x21, 0x22, 0x23, 0x24});
  Deal(0, 1, {0, 0, 0, 0x29});
  EXPECT_TRUE(ports.waits.empty());  // the banker's 13th completes nothing
  // With four draws counted, the fourteenth tile makes it five and still turns the hand. The draw
  // at the end of this case starts from five and does not.
  d.table.DrawCount = 4;
  double leftAtWait = 0;
  ports.onWait = [&] { leftAtWait = Pic(d.custom[0].hand[17].img).rect.left(); };
  Deal(0, 1, {0, 0, 0, 0x81});
  EXPECT_EQ(ports.waits, std::vector<double>{1.0});
  // Entry 17 leaves a gap of half a tile: 39 + 17 x 38 + 19 = 704. The value was read during the
  // wait, so the tile is set apart before the hand is sorted.
  EXPECT_DOUBLE_EQ(leftAtWait, 39 + 17 * 38 + 19);
  EXPECT_EQ(d.custom[0].count, 14);
  EXPECT_EQ(d.custom[0].hand[4].tile, 0x81);  // the tile set apart takes part in the sort
  // The pictures keep their places: the one set apart now shows the last
  // tile in the sorted order, here the 9 tiao drawn first, and the 14th
  // drawn stands at the row's start.
  const HandEntry &apart = d.custom[0].hand[17];
  EXPECT_EQ(apart.tile, 0x29);
  EXPECT_DOUBLE_EQ(Pic(apart.img).rect.left(), 39 + 17 * 38 + 19);
  EXPECT_EQ(Pic(apart.img).face, PicIndex(kOwnHandBlock, 0x29));
  EXPECT_EQ(Pic(d.custom[0].hand[4].img).face, PicIndex(kOwnHandBlock, 0x81));
  EXPECT_DOUBLE_EQ(Pic(d.custom[0].hand[4].img).rect.left(), 39 + 4 * 38);
  EXPECT_EQ(d.table.DrawCount, 5);
  // From the fifth draw on no hand turns.
  d.custom[0].count = 13;
  Deal(0, 1, {0, 0, 0, 0x82});
  EXPECT_EQ(ports.waits.size(), 1u);
}

TEST_F(DealTest, AReplacementDrawComesFromTheTailSetApart) {
  SetUpTable(d);
  d.table.WallFront = 10;
  d.table.WallBack = 8;
  for (int i = 0; i < 3; ++i) Deal(0, 4, {0x21, 0x22, 0x23, 0x24});
  d.custom[0].count = 10;  // three melds' worth below
  // This state sends the draw to WallBack instead of WallFront. The draw uses it up, leaving
  // GangDraw at -1 and AfterGang at 0.
  d.GangDraw = 0;
  d.table.AfterGang = -1;
  Deal(0, 1, {0, 0, 0, 0x46});
  const HandEntry &e = d.custom[0].hand[14];
  EXPECT_EQ(e.img, 8);
  EXPECT_EQ(Pic(8).rect, QRectF(50 + 14 * 48 + 24, 574, 48, 78));
  EXPECT_EQ(d.table.WallBack, 9);
  EXPECT_EQ(d.GangDraw, -1);
  EXPECT_EQ(d.table.AfterGang, 0);
}

TEST_F(DealTest, OtherSeatsSlotsGapsAndStacking) {
  struct Case {
    double scale;
    int pos;
    QRectF fifth;      // entry 4 of a deal packet
    QRectF gapped14;   // entry 17, a drawn 14th tile set apart
    int face;
  };
  // At full scale entry k lies at (150 - 5k, 170 + 35k / 2) on side 1, at 820 - 36k across on side
  // 2, and at (945 - 5(k + 1), 530 - 35(k + 1) / 2) on side 3. For k = 4 that gives (130, 240),
  // 676 and (920, 442.5). A tile set apart moves 10 further along the row, 7.8125 at the smaller
  // scale. The faces are each side's block plus 7, the face-down picture.
  const Case cases[] = {
      {1.0, 1, QRectF(130, 240, 35, 66), QRectF(65, 477.5, 35, 66), 43},
      {1.0, 2, QRectF(676, 120, 36, 50), QRectF(820 - 36 * 17 - 10, 120, 36, 50), 79},
      {1.0, 3, QRectF(920, 442.5, 35, 66), QRectF(945 - 90, 530 - 35 * 9 - 10, 35, 66), 115},
      {0.78125, 1, QRectF(117 - 15.625, 187, 27, 52), QRectF(117 - 5 * 0.78125 * 17, 133 + 27 * 17 / 2.0 + 7.8125, 27, 52), 43},
      {0.78125, 3, QRectF(738 - 5 * 0.78125 * 5, 414 - 27 * 5 / 2.0, 27, 52), QRectF(738 - 5 * 0.78125 * 18, 414 - 27 * 9 - 7.8125, 27, 52), 115},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.scale << " side " << c.pos);
    d = ClientData{};
    SetUpTable(d, c.scale);
    d.table.WallFront = 20;
    Deal(c.pos, 4);
    EXPECT_EQ(Pic(20).rect, c.fifth);
    EXPECT_EQ(Pic(20).face, c.face);
    // Side 1 runs down the screen and each tile covers part of the one before, so it goes to the
    // front; side 3 runs up, so each goes to the back. Tiles on side 2 are 36 wide and 36 apart,
    // and need no step.
    const std::vector<ZOp> expected = c.pos == 1   ? std::vector<ZOp>{{20, true}, {21, true}, {22, true}, {23, true}}
                                      : c.pos == 3 ? std::vector<ZOp>{{20, false}, {21, false}, {22, false}, {23, false}}
                                                   : std::vector<ZOp>{};
    EXPECT_EQ(d.table.tiles.zops, expected);
    EXPECT_EQ(d.custom[I(c.pos)].hand[4].img, 20);
    EXPECT_EQ(d.custom[I(c.pos)].hand[4].state, StateInHand);
    d.custom[I(c.pos)].count = 13;
    d.table.WallFront = 30;
    Deal(c.pos, 1);
    EXPECT_EQ(Pic(30).rect, c.gapped14);
    EXPECT_EQ(d.custom[I(c.pos)].count, 14);
  }
}

TEST_F(DealTest, ASeatWithMeldsShowsItsDrawnTileSetApartOnlyWithASpecialTile) {
  SetUpTable(d);
  // First 7 plus ten tiles puts the draw at entry 17 again, but now at 820 - 612 = 208, without
  // the gap. Only with SpecialTile set does it move on to 198.
  d.custom[2].first = 7;
  d.custom[2].count = 10;
  d.table.WallFront = 20;
  Deal(2, 1);
  EXPECT_EQ(Pic(20).rect.left(), 820 - 36 * 17);
  d.custom[2].count = 10;
  d.SpecialTile = 0x45;
  Deal(2, 1);
  EXPECT_EQ(Pic(21).rect.left(), 820 - 36 * 17 - 10);
}

TEST_F(DealTest, KongDrawTilesLieFaceUpInTheMiddlePerSide) {
  // The own pair is centred by its own height, (768 - 78) / 2 = 345. The other sides are centred
  // by the wall picture's size: (1024 - 48) / 2 = 488 and (768 - 35) / 2 = 366.5. That holds for
  // side 2 as well, whose tiles end up 30 x 36 but lie 48 apart.
  struct Case {
    int pos;
    QRectF first, second;
  };
  // Wall positions 40 and 41 lie on the left side (48 x 35) before the move.
  const Case cases[] = {
      {0, QRectF(464, 345, 48, 78), QRectF(560, 345, 48, 78)},
      {1, QRectF(488, 366.5, 48, 35), QRectF(488, 331.5, 48, 35)},
      {2, QRectF(488, 366.5, 30, 36), QRectF(440, 366.5, 30, 36)},
      {3, QRectF(488, 366.5, 48, 35), QRectF(488, 331.5, 48, 35)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.pos);
    d = ClientData{};
    SetUpTable(d);
    d.custom[I(c.pos)].count = 13;
    d.table.WallFront = 10;
    d.table.WallBack = 40;
    d.table.DiceVal = 1;
    d.GangDraw = 0;
    d.table.AfterGang = -1;
    // Only the low byte of a code names the tile, so 0x146 is kept and shown as 0x46.
    Deal(c.pos, 2, {0, 0, 0x45, 0x146});
    EXPECT_EQ(Pic(40).rect, c.first);
    EXPECT_EQ(Pic(41).rect, c.second);
    EXPECT_EQ(Pic(40).face, 36 * c.pos + 22);
    EXPECT_EQ(Pic(41).face, 36 * c.pos + 23);
    // The pair does not join the hand. LastTileByte keeps its side and WallBreak its pictures, so
    // that the next draw can file them.
    EXPECT_EQ(d.custom[I(c.pos)].count, 13);
    EXPECT_EQ(d.table.LastTileByte, c.pos);
    EXPECT_EQ(d.table.WallBreak, (std::array<std::int16_t, 2>{40, 41}));
    EXPECT_EQ(d.table.GangDrawTiles, (std::array<std::int16_t, 2>{0x45, 0x46}));
    EXPECT_EQ(d.table.WallBack, 38);
    EXPECT_EQ(d.GangDraw, -1);
    // Another seat's side keeps the kong-draw size until the next call.
    const QSize kept = c.pos == 0 ? QSize(48, 78) : DiscardTileSize(d.table.scale, c.pos);
    EXPECT_EQ(QSize(d.table.TileW[I(c.pos)], d.table.TileH[I(c.pos)]), kept);
  }
}

TEST_F(DealTest, TheNextDrawFilesTheKongDrawTilesIntoTheirOwnersRows) {
  SetUpTable(d);
  d.custom[2].count = 10;
  d.table.WallFront = 10;
  d.table.WallBack = 40;
  d.table.DiceVal = 1;
  d.GangDraw = 0;
  d.table.AfterGang = -1;
  Deal(2, 2, {0, 0, 0x45, 0x46});
  EXPECT_TRUE(ports.waits.empty());
  // Side 3 draws, yet the pair goes to side 2, the one LastTileByte names, into the first two
  // slots of its discard area.
  Deal(3, 1);
  EXPECT_EQ(ports.waits, std::vector<double>{0.4});
  EXPECT_EQ(Pic(40).rect, QRectF(635, 238, 30, 36));
  EXPECT_EQ(Pic(41).rect, QRectF(605, 238, 30, 36));
  EXPECT_EQ(d.session.BlinkCount, 3);
  EXPECT_EQ(d.table.WallBreak, (std::array<std::int16_t, 2>{-1, -1}));
  EXPECT_EQ(d.table.GangDrawTiles, (std::array<std::int16_t, 2>{-1, -1}));
  EXPECT_EQ(QSize(d.table.TileW[2], d.table.TileH[2]), QSize(36, 50));  // hand sizes again
  EXPECT_EQ(Pic(10).rect.topLeft(), QPointF(945 - 5 * 5, 530 - 35 * 5 / 2.0));
}

TEST_F(DealTest, BadValuesSkipTheStep) {
  SetUpTable(d);
  d.table.WallFront = 10;
  // One bad code refuses the whole packet, so the valid 0x45 before it must not have moved the
  // count or the wall.
  Deal(0, 4, {0x45, 0x4A, 0x23, 0x24});  // rank 10 is no tile
  EXPECT_EQ(d.custom[0].count, 0);
  EXPECT_EQ(d.table.WallFront, 10);
  Deal(0, 1, {0, 0, 0, 0});
  EXPECT_EQ(d.custom[0].count, 0);

  d.custom[1].count = 12;
  d.custom[1].first = 4;
  Deal(1, 4);  // would reach entry 19
  EXPECT_EQ(d.custom[1].count, 12);
  EXPECT_EQ(d.table.WallFront, 10);

  // Any other count: nothing taken, the kong state reset.
  d.GangDraw = 0;
  d.table.WallBreak = {40, 41};
  Deal(2, 3);
  EXPECT_EQ(d.table.WallFront, 10);
  EXPECT_EQ(d.GangDraw, -1);
  EXPECT_EQ(d.table.WallBreak, (std::array<std::int16_t, 2>{-1, -1}));
}

// Single draws are counted up to five; packets and kong draws are not.
TEST_F(DealTest, SingleDrawsAreCountedUpToFive) {
  SetUpTable(d);
  d.table.WallFront = 20;
  Deal(2, 4);
  EXPECT_EQ(d.table.DrawCount, 0);
  const int counted[] = {1, 2, 3, 4, 5, 5};
  for (int expected : counted) {
    // Putting the count back to thirteen gives each draw the same free entry, so the hand never
    // fills up.
    d.custom[2].count = 13;
    Deal(2, 1);
    EXPECT_EQ(d.table.DrawCount, expected);
  }
}

TEST_F(DealTest, ADrawFromAnEmptyWallTakesNothing) {
  SetUpTable(d);
  d.table.WallPresent.fill(0);
  d.table.WallFront = 10;
  // 0x45 is a valid tile, so the refusal comes from WallPresent alone, even though WallFront still
  // points at 10.
  Deal(0, 1, {0, 0, 0, 0x45});
  Deal(1, 1);
  EXPECT_EQ(d.custom[0].count, 0);
  EXPECT_EQ(d.custom[1].count, 0);
  EXPECT_FALSE(Pic(10).visible);
}

}  // namespace
}  // namespace mj
