/*
 * Checks DaPai, which carries out an announced discard: it speaks the tile, lays its picture in
 * the middle of the table and takes it out of the seat's hand. For another seat the last picture
 * of the hand is used and turned up. For the own seat the result depends on claim.isMyClickMJ, the
 * tile already moved out by a click, or 0 if there was none. DaPai leaves the tile in CurTile, its
 * side in LastTileByte and its picture in CurTileImg.
 */
#include "table/discard_display.h"

#include "session/hand_helpers.h"
#include "support/tile_steps.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

using testing_support::RecordingTileSteps;
using testing_support::SetUpTable;

std::size_t I(int i) { return static_cast<std::size_t>(i); }

class DaPaiTest : public testing::Test {
 protected:
  ClientData d;
  RecordingTileSteps ports;
  // The own hand from entry 4 on, pictures 60 + entry, laid in the row.
  void OwnHand(const std::vector<int> &tiles, double scale = 1.0) {
    SetUpTable(d, scale);
    Player &me = d.custom[0];
    const QSize hand = HandTileSize(d.table.scale, 0);
    // Entry k gets picture 60 + k, so a picture number tells which entry it came from: the second
    // tile is entry 5 with picture 65.
    for (std::size_t i = 0; i < tiles.size(); ++i) {
      const int k = 4 + static_cast<int>(i);
      me.hand[I(k)] = HandEntry{StateInHand, static_cast<std::int16_t>(tiles[i]), static_cast<std::int16_t>(60 + k)};
      d.table.tiles.Move(60 + k, me.x0 + k * hand.width(), me.y0, hand.width(), hand.height());
      d.table.tiles.ShowFace(60 + k, PicIndex(kOwnHandBlock, tiles[i]));
    }
    me.count = static_cast<std::int16_t>(tiles.size());
  }
  std::vector<int> OwnTiles() const {
    std::vector<int> out;
    const Player &me = d.custom[0];
    // Only the entries from first on that count covers belong to the hand; a copy left behind the
    // last one is not reported.
    for (int k = me.first; k < me.first + me.count; ++k) out.push_back(me.hand[I(k)].tile);
    return out;
  }
  const TilePicture &Pic(int img) const { return d.table.tiles.pic[I(img)]; }
};

TEST_F(DaPaiTest, AnotherSeatsDiscardTurnsItsLastPictureFaceUpInTheMiddle) {
  struct Case {
    int pos;
    QRectF middle;
    int face;
    bool front;
  };
  // The hand pictures' sizes before the move decide the place.
  const Case cases[] = {
      {1, QRectF((1024 - 35) / 2.0, (768 - 66) / 2.0, 48, 35), 36 + 22, true},
      {2, QRectF((1024 - 36) / 2.0, (768 - 50) / 2.0, 30, 36), 72 + 22, true},
      {3, QRectF((1024 - 35) / 2.0, (768 - 66) / 2.0, 48, 35), 108 + 22, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.pos);
    d = ClientData{};
    SetUpTable(d);
    Player &pl = d.custom[I(c.pos)];
    pl.count = 13;
    // First 4 plus thirteen tiles makes entry 16 the last. It is given no tile code, as the face
    // comes from the announced tile.
    pl.hand[16].img = 77;
    const QSize hand = HandTileSize(d.table.scale, c.pos);
    d.table.tiles.Move(77, 10, 10, hand.width(), hand.height());
    DaPai(d, ports, pl.seat, 0x45);
    // The place is worked out from the standing tile, (1024 - 35) / 2 = 494.5 across for sides 1
    // and 3, and the picture then takes the discard size without being centred again.
    EXPECT_EQ(Pic(77).rect, c.middle);
    EXPECT_EQ(Pic(77).face, c.face);
    EXPECT_EQ(d.table.tiles.zops, (std::vector<ZOp>{{77, c.front}}));
    EXPECT_EQ(pl.count, 12);
    EXPECT_EQ(d.table.CurTile, 0x45);
    EXPECT_EQ(d.table.LastTileByte, c.pos);
    EXPECT_EQ(d.session.CurTileImg, 77);
    EXPECT_EQ(QSize(d.table.TileW[I(c.pos)], d.table.TileH[I(c.pos)]), DiscardTileSize(d.table.scale, c.pos));
  }
}

TEST_F(DaPaiTest, OwnDiscardAfterAClickOnTheSameTileOnlyLowersTheCount) {
  OwnHand({0x21, 0x45, 0x46});
  // The click has already moved the picture and closed the row, so DaPai must not move anything a
  // second time. It lowers the count from 3 to 2 and clears the click.
  d.claim.isMyClickMJ = 0x45;
  const auto before = d.table.tiles.pic;
  DaPai(d, ports, d.custom[0].seat, 0x45);
  EXPECT_EQ(d.custom[0].count, 2);
  EXPECT_EQ(d.claim.isMyClickMJ, 0);
  EXPECT_EQ(d.table.tiles.pic, before);
}

TEST_F(DaPaiTest, OwnDiscardOfAnotherTileThanClickedExchangesThem) {
  // The click moved 0x21 out (its picture 99 in the middle); the row closed
  // up and the last entry still holds a copy.
  OwnHand({0x45, 0x46, 0x29, 0x29});
  d.claim.isMyClickMJ = 0x21;
  d.session.CurTileImg = 99;
  DaPai(d, ports, d.custom[0].seat, 0x46);
  EXPECT_EQ(Pic(99).face, PicIndex(0, 0x46));
  EXPECT_EQ(d.custom[0].count, 3);
  // The picture in the middle becomes 0x46, and the clicked 0x21 returns to entry 5, where 0x46
  // stood. The row is not sorted again, and the copy in the fourth place drops out with the count.
  EXPECT_EQ(OwnTiles(), (std::vector<int>{0x45, 0x21, 0x29}));
  EXPECT_EQ(Pic(d.custom[0].hand[5].img).face, PicIndex(kOwnHandBlock, 0x21));
  EXPECT_EQ(QSize(d.table.TileW[0], d.table.TileH[0]), QSize(48, 78));
  EXPECT_EQ(d.claim.isMyClickMJ, 0);
}

TEST_F(DaPaiTest, OwnDiscardWithoutAClickTakesTheNearerOfTwoEqualTiles) {
  struct Case {
    double scale;
    QRectF middle;
    double step;
  };
  const Case cases[] = {{1.0, QRectF(488, 345, 36, 50), 48}, {0.78125, QRectF((800 - 38) / 2.0, (600 - 61) / 2.0, 28, 39), 38}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.scale);
    d = ClientData{};
    OwnHand({0x81, 0x45, 0x45, 0x21, 0x22}, c.scale);
    DaPai(d, ports, d.custom[0].seat, 0x45);
    // Entries 5 and 6 both hold 0x45 and the lower one is taken. Its picture is centred at hand
    // size, (1024 - 48) / 2 = 488, and then shrinks to 36 x 50.
    EXPECT_EQ(d.session.CurTileImg, 65);  // entry 5, the first 0x45
    EXPECT_EQ(Pic(65).rect, c.middle);
    EXPECT_EQ(Pic(65).face, PicIndex(0, 0x45));
    EXPECT_EQ(d.table.tiles.zops, (std::vector<ZOp>{{65, false}}));
    EXPECT_EQ(d.custom[0].count, 4);
    EXPECT_EQ(OwnTiles(), (std::vector<int>{0x81, 0x45, 0x21, 0x22}));
    // The entries behind moved one place to the left.
    const Player &me = d.custom[0];
    for (int k = 5; k <= 7; ++k) EXPECT_DOUBLE_EQ(Pic(me.hand[I(k)].img).rect.left(), me.x0 + k * c.step) << k;
    // Entries move together with their pictures, so entry 5 now holds picture 66, which was in
    // entry 6.
    EXPECT_EQ(me.hand[5].img, 66);
  }
}

TEST_F(DaPaiTest, ADiscardTheHandDoesNotHoldChangesNothing) {
  OwnHand({0x21, 0x22});
  d.claim.isMyClickMJ = 0x29;
  const auto before = d.table.tiles.pic;
  DaPai(d, ports, d.custom[0].seat, 0x45);
  EXPECT_EQ(d.custom[0].count, 2);
  EXPECT_EQ(d.table.tiles.pic, before);
  // The click is cleared even when the announced tile is not found, so it cannot affect a later
  // discard.
  EXPECT_EQ(d.claim.isMyClickMJ, 0);
  // A code that is no tile: no voice, no move.
  DaPai(d, ports, d.custom[1].seat, 0x4A);
  EXPECT_EQ(d.custom[1].count, 0);
  // The one voice belongs to the first call: a valid tile is spoken even if the hand does not hold
  // it.
  EXPECT_EQ(ports.voices.size(), 1u);
}

TEST_F(DaPaiTest, VoicesOfAFewTiles) {
  UserDetail who;
  who.voiceLang = QStringLiteral("0");
  who.voiceKind = QStringLiteral("1");
  who.sex = 1;
  who.voiceNo = 12;
  // After the v come the digits 0, 1, 1 and the voice number 12, then suit and rank. Suit 8 is
  // spoken as digit 4 and suit 4 as digit 8, while suit 2 keeps its digit. A code that is no tile
  // gives an empty string.
  EXPECT_EQ(DiscardVoiceCode(who, 0x88), QStringLiteral("v0111248"));
  EXPECT_EQ(DiscardVoiceCode(who, 0x48), QStringLiteral("v0111288"));  // suit digit 8, rank 8
  EXPECT_EQ(DiscardVoiceCode(who, 0x23), QStringLiteral("v0111223"));
  EXPECT_EQ(DiscardVoiceCode(who, 0x0A), QString());

  SetUpTable(d);
  d.Detail[2] = who;
  d.custom[2].count = 1;
  d.custom[2].hand[4].img = 70;
  DaPai(d, ports, d.custom[2].seat, 0x88);
  EXPECT_EQ(ports.voices, std::vector<QString>{QStringLiteral("v0111248")});
  EXPECT_EQ(ports.waits, std::vector<double>{0.05});
  // With the sound off no voice is added, but the discard is still carried out: the tile is
  // recorded and the count falls.
  ports.soundOn = false;
  d.custom[2].count = 1;
  DaPai(d, ports, d.custom[2].seat, 0x23);
  EXPECT_EQ(ports.voices.size(), 1u);
  EXPECT_EQ(d.table.CurTile, 0x23);
  EXPECT_EQ(d.custom[2].count, 0);
}

}  // namespace
}  // namespace mj
