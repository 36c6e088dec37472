// The countdown's automatic answer: the pass, then the discard of the last
// concealed tile when the hand holds the extra tile.
#include "hands/claim_state.h"
#include "hands/own_hand.h"
#include "hands/timeout_action.h"
#include "support/tile_steps.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

using testing_support::SetUpTable;
using testing_support::TakeSent;

// opSent and noAutoDiscard are the prompt's state before the timeout; pass and discard say which
// frames must come out. The pass depends on opSent alone, the discard on the number of tiles and
// noAutoDiscard.
struct Case {
  const char *what;
  int tiles;
  std::int16_t opSent;
  std::uint8_t noAutoDiscard;
  bool pass, discard;
};

// Fills the concealed row from me.first on, so SetUpTable has to run before it. Tile codes run
// from 0x21 to 0x29 and then repeat, while pictures stay distinct from 108 on: the 14th tile is
// 0x25 with picture 121.
void GiveTiles(ClientData &d, int n) {
  Player &me = d.custom[0];
  me.count = static_cast<std::int16_t>(n);
  for (int i = 0; i < n; ++i) {
    me.hand[static_cast<std::size_t>(me.first + i)] =
        HandEntry{StateInHand, static_cast<std::int16_t>(0x21 + i % 9), static_cast<std::int16_t>(108 + i)};
    d.table.tiles.Move(108 + i, 100 + 48 * i, 650, 48, 78);
    d.table.tiles.SetVisible(108 + i, true);
  }
}

// A hand holds the extra tile when its count is 3n + 2: 14 = 3 * 4 + 2 and 11 = 3 * 3 + 2 discard,
// 13 = 3 * 4 + 1 does not.
TEST(TimeoutAction, FramesByPromptState) {
  const Case cases[] = {
      {"own turn, nothing sent yet", 14, 0, 0, true, true},
      {"already answered: discard only", 14, -1, 0, false, true},
      {"no automatic discard", 14, 0, 1, true, false},
      {"13 tiles: pass only", 13, 0, 0, true, false},
      {"11 tiles after a meld", 11, 0, 0, true, true},
      {"answered and 13 tiles: nothing", 13, -1, 0, false, false},
  };
  for (const Case &c : cases) {
    ClientData d;
    SetUpTable(d);
    d.ActionTag = 17;
    GiveTiles(d, c.tiles);
    d.claim.OpSent = c.opSent;
    d.claim.NoAutoDiscard = c.noAutoDiscard;
    d.MyTurn = -1;
    // Set to a value other than 0 so that its clearing is visible; it happens only together with a
    // discard.
    d.table.LastTileByte = 2;
    const TimeoutResult r = TimeoutAction(d);
    EXPECT_EQ(d.table.LastTileByte, c.discard ? 0 : 2) << c.what;
    EXPECT_EQ(r, (TimeoutResult{c.pass, c.discard})) << c.what;
    const std::vector<Frame> sent = TakeSent(d);
    std::size_t i = 0;
    // The index moves on with each frame found, which fixes the order, pass before discard, and
    // lets the final size check catch any extra frame.
    if (c.pass) {
      ASSERT_GT(sent.size(), i) << c.what;
      EXPECT_EQ(sent[i][3], 7) << c.what;
      EXPECT_EQ(sent[i][6], 1) << c.what;
      EXPECT_EQ(sent[i][7], 17) << c.what;
      EXPECT_EQ(sent[i][9], OpPass) << c.what;
      for (int b = 10; b < 16; ++b) EXPECT_EQ(sent[i][static_cast<std::size_t>(b)], 0) << c.what;
      ++i;
    }
    if (c.discard) {
      ASSERT_GT(sent.size(), i) << c.what;
      const HandEntry &last = d.custom[0].hand[static_cast<std::size_t>(d.custom[0].first + c.tiles - 1)];
      // The discard sends the low 12 bits of the tile code joined with the discard flag, high byte
      // first in 14 and 15.
      const int v = (last.tile & 0xFFF) | TileDiscardFlag;
      EXPECT_EQ(sent[i][3], 2) << c.what;
      EXPECT_EQ(sent[i][7], 17) << c.what;
      for (int b = 8; b < 14; ++b) EXPECT_EQ(sent[i][static_cast<std::size_t>(b)], 0) << c.what;
      EXPECT_EQ(sent[i][14], v >> 8) << c.what;
      EXPECT_EQ(sent[i][15], v & 0xFF) << c.what;
      ++i;
      EXPECT_EQ(d.MyTurn, 0) << c.what;
      EXPECT_EQ(d.claim.isMyClickMJ, last.tile & 0xFF) << c.what;
      EXPECT_EQ(d.session.CurTileImg, last.img) << c.what;
    } else {
      EXPECT_EQ(d.MyTurn, -1) << c.what;
      EXPECT_EQ(d.claim.isMyClickMJ, 0) << c.what;
    }
    EXPECT_EQ(sent.size(), i) << c.what;
    // Holds in every case: a pass sets it, and without a pass it was -1 already.
    EXPECT_EQ(d.claim.OpSent, -1) << c.what;
    EXPECT_EQ(d.custom[0].count, c.tiles) << c.what;  // the server's discard lowers it
  }
}

TEST(TimeoutAction, DiscardedTileLiesInTheMiddleFaceUp) {
  for (double scale : {1.0, 0.78125}) {
    ClientData d;
    SetUpTable(d, scale);
    GiveTiles(d, 14);
    // The row starts at entry 4, so the last of 14 tiles is entry 17.
    const HandEntry last = d.custom[0].hand[17];
    const QRectF before = d.table.tiles.pic[static_cast<std::size_t>(last.img)].rect;
    TimeoutAction(d);
    // At scale 0.78125 this gives 28.125, so 28, and 39.0625, so 39.
    const int w = static_cast<int>(std::nearbyint(36 * scale));
    const int h = static_cast<int>(std::nearbyint(50 * scale));
    EXPECT_EQ(d.table.TileW[0], w);
    EXPECT_EQ(d.table.TileH[0], h);
    const TilePicture &p = d.table.tiles.pic[static_cast<std::size_t>(last.img)];
    EXPECT_EQ(p.face, PicIndex(0, last.tile));
    EXPECT_TRUE(p.visible);
    const QSizeF table = d.table.tiles.surface;
    // The corner is worked out from the tile's size in the hand, taken before the call, while the
    // new size applies to the rectangle only.
    EXPECT_EQ(p.rect, QRectF((table.width() - before.width()) / 2, (table.height() - before.height()) / 2, w, h));
    ASSERT_FALSE(d.table.tiles.zops.empty());
    EXPECT_EQ(d.table.tiles.zops.back(), (ZOp{last.img, false}));
    // The rest of the hand is left as it was.
    EXPECT_EQ(d.custom[0].hand[16].img, 108 + 12);
  }
}

}  // namespace
}  // namespace mj
