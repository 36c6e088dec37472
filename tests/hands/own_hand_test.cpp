#include "hands/own_hand.h"

#include "session/hand_helpers.h"
#include "support/tile_steps.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

using testing_support::SetUpTable;
using testing_support::TakeSent;

std::size_t I(int i) { return static_cast<std::size_t>(i); }

class OwnHandTest : public testing::Test {
 protected:
  ClientData d;
  void SetUp() override { Hand({0x81, 0x45, 0x21, 0x22, 0x23}, 4); }
  // Own seat bit 'seat', concealed tiles from entry 4, pictures 10 + entry.
  void Hand(const std::vector<int> &tiles, std::uint8_t seat) {
    d = ClientData{};
    SetUpTable(d, 1.0, seat);
    d.ActionTag = 3;
    d.session.LoggedIn = -1;
    d.session.CountdownStart = 8;
    d.table.ButtonFlags[2] = true;
    Player &me = d.custom[0];
    for (std::size_t i = 0; i < tiles.size(); ++i) {
      const int k = 4 + static_cast<int>(i);
      me.hand[I(k)] = HandEntry{StateInHand, static_cast<std::int16_t>(tiles[i]), static_cast<std::int16_t>(10 + k)};
      d.table.tiles.Move(10 + k, me.x0 + k * 48, me.y0, 48, 78);
      d.table.tiles.ShowFace(10 + k, PicIndex(kOwnHandBlock, tiles[i]));
    }
    me.count = static_cast<std::int16_t>(tiles.size());
    d.MyTurn = -1;
  }
  const TilePicture &Pic(int img) const { return d.table.tiles.pic[I(img)]; }
};

TEST_F(OwnHandTest, AClickOnTheOwnTurnPassesThenDiscards) {
  d.session.CountdownOn = true;
  d.session.CountdownSecs = 3;
  d.session.TimeoutCount = 2;
  d.table.LastTileByte = 2;
  const TilePressResult r = PressTilePicture(d, 15, false, true);  // entry 5: 0x45
  EXPECT_TRUE(r.discarded && r.passSent && r.closeClaimButtons && r.hideCountdown);
  const std::vector<Frame> sent = TakeSent(d);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0][3], 7);
  EXPECT_EQ(sent[0][9], 1);
  // The discard: byte 3 = 2, byte 6 = the seat bit 4, byte 7 = ActionTag 3,
  // bytes 8-13 = 0, bytes 14-15 = &H40 &H45, byte 16 = 0.
  const Frame &f = sent[1];
  EXPECT_EQ((std::vector<int>{f[3], f[6], f[7], f[8], f[9], f[10], f[11], f[12], f[13], f[14], f[15], f[16]}),
            (std::vector<int>{2, 4, 3, 0, 0, 0, 0, 0, 0, 0x40, 0x45, 0}));
  EXPECT_EQ(d.claim.OpSent, -1);
  EXPECT_EQ(d.session.PromptPhase, 2);
  EXPECT_EQ(d.session.TimeoutCount, 0);  // the player answered: no run of timeouts
  EXPECT_EQ(d.MyTurn, 0);
  EXPECT_FALSE(d.session.CountdownOn);
  EXPECT_EQ(d.session.CountdownSecs, 8);
  EXPECT_EQ(d.claim.isMyClickMJ, 0x45);
  EXPECT_EQ(d.session.CurTileImg, 15);
  EXPECT_EQ(d.table.LastTileByte, 0);
  // The clicked tile lies face up in the middle, the ones to its right slid
  // one place left, the count stays.
  EXPECT_EQ(Pic(15).rect, QRectF(488, 345, 36, 50));
  EXPECT_EQ(Pic(15).face, PicIndex(0, 0x45));
  const Player &me = d.custom[0];
  EXPECT_EQ(me.count, 5);
  std::vector<int> tiles;
  for (int k = 4; k <= 7; ++k) {
    tiles.push_back(me.hand[I(k)].tile);
    EXPECT_EQ(Pic(me.hand[I(k)].img).rect.left(), 50 + k * 48) << k;
  }
  EXPECT_EQ(tiles, (std::vector<int>{0x81, 0x21, 0x22, 0x23}));
  EXPECT_EQ(me.hand[8].tile, 0x23);  // a copy until the count drops
  EXPECT_EQ(QSize(d.table.TileW[0], d.table.TileH[0]), QSize(48, 78));
}

TEST_F(OwnHandTest, WithThePromptAnsweredOnlyTheDiscardGoes) {
  d.claim.OpSent = -1;
  PressTilePicture(d, 18, true, false);  // any button; the last tile moves no other
  const std::vector<Frame> sent = TakeSent(d);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][3], 2);
  EXPECT_EQ(Pic(14).rect.left(), 50 + 4 * 48);
  EXPECT_EQ(Pic(17).rect.left(), 50 + 7 * 48);
}

TEST_F(OwnHandTest, OffTheDiscardTurnTheClickedTileIsShownButNotSent) {
  // The turn flag is set while the hand holds no extra tile: the click
  // answers the prompt and shows the tile in the middle, the discard itself
  // is not sent.
  Hand({0x81, 0x45, 0x21, 0x22}, 4);
  const TilePressResult r = PressTilePicture(d, 15, false, true);
  EXPECT_TRUE(r.discarded);
  const std::vector<Frame> sent = TakeSent(d);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][3], 7);
  EXPECT_EQ(Pic(15).rect, QRectF(488, 345, 36, 50));
  EXPECT_EQ(d.claim.isMyClickMJ, 0x45);
  EXPECT_EQ(d.MyTurn, 0);  // the turn is over all the same
}

TEST_F(OwnHandTest, ClicksThatDoNothing) {
  struct Case {
    const char *name;
    std::function<void(ClientData &)> set;
    bool zhahu;
  };
  const Case cases[] = {
      {"not the own turn", [](ClientData &x) { x.MyTurn = 0; }, false},
      {"the countdown ran out", [](ClientData &x) { x.session.PromptPhase = 3; }, false},
      {"not logged in, the notice goes", [](ClientData &x) {
         x.session.LoggedIn = 0;
         x.session.ZhahuShown = -1;
       },
       true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    c.set(d);
    const auto before = d.table.tiles.pic;
    const TilePressResult r = PressTilePicture(d, 15, false, true);
    EXPECT_FALSE(r.discarded);
    EXPECT_EQ(r.hideZhahu, c.zhahu);
    EXPECT_TRUE(TakeSent(d).empty());
    EXPECT_EQ(d.table.tiles.pic, before);
  }
}

TEST_F(OwnHandTest, ARightClickElsewherePassesOnce) {
  // A claim on another seat's discard: the countdown stops too.
  Hand({0x81, 0x45, 0x21, 0x22}, 1);
  d.MyTurn = 0;
  d.session.CountdownOn = true;
  TilePressResult r = PressTilePicture(d, 99, true, true);
  EXPECT_TRUE(r.passSent && r.closeClaimButtons && r.hideCountdown);
  EXPECT_FALSE(d.session.CountdownOn);
  EXPECT_EQ(TakeSent(d).size(), 1u);
  r = PressTilePicture(d, 99, true, true);
  EXPECT_FALSE(r.passSent);
  EXPECT_TRUE(TakeSent(d).empty());

  // On the own turn the countdown runs on and the turn stays.
  SetUp();
  d.session.CountdownOn = true;
  r = PressTilePicture(d, 99, true, true);
  EXPECT_TRUE(r.passSent);
  EXPECT_FALSE(r.hideCountdown);
  EXPECT_TRUE(d.session.CountdownOn);
  EXPECT_EQ(d.MyTurn, -1);

  // A left click, or no pass button shown: nothing.
  SetUp();
  EXPECT_FALSE(PressTilePicture(d, 99, false, true).passSent);
  EXPECT_FALSE(PressTilePicture(d, 99, true, false).passSent);
}

TEST_F(OwnHandTest, HoverRaisesOneOwnTile) {
  EXPECT_TRUE(HoverTilePicture(d, 15));
  EXPECT_EQ(Pic(15).rect.top(), 564);
  EXPECT_TRUE(HoverTilePicture(d, 16));
  EXPECT_EQ(Pic(15).rect.top(), 574);
  EXPECT_EQ(Pic(16).rect.top(), 564);
  EXPECT_TRUE(HoverTilePicture(d, 16));  // already raised: stays
  EXPECT_EQ(Pic(16).rect.top(), 564);
  d.table.tiles.Move(99, 488, 345, 36, 50);
  EXPECT_FALSE(HoverTilePicture(d, 99));  // the discard in the middle
  // The last own tile clicked: its entry keeps the picture until the count
  // drops, yet in the middle it is no tile of the row.
  PressTilePicture(d, 18, false, true);
  EXPECT_FALSE(HoverTilePicture(d, 18));
  EXPECT_EQ(Pic(18).rect, QRectF(488, 345, 36, 50));

  d.IsWatching = -1;
  EXPECT_FALSE(HoverTilePicture(d, 17));
  EXPECT_EQ(Pic(17).rect.top(), 574);
  d.IsWatching = 0;
  d.table.ButtonFlags[2] = false;
  EXPECT_FALSE(HoverTilePicture(d, 17));
  EXPECT_EQ(Pic(17).rect.top(), 574);
}

}  // namespace
}  // namespace mj
