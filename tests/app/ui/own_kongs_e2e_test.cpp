// The client, in this process, makes its own kongs against the stand-in: a
// concealed kong through the gang button at its first turn, an exposed kong
// on another seat's discard, a peng, and then the added kong of the tile it
// drew onto that peng, with the gang button on a prompt that offers both
// gang and bu. After every kong the replacement draw joins the hand, the
// hand takes clicks again, and the player's next discard is the tile the
// test clicked; the script fails at the first frame that differs.
#include "app/client_app.h"
#include "session/hand_helpers.h"
#include "support/client_on_standin.h"
#include "support/standin_scripts.h"
#include "support/table_clicks.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

using test::Click;
using test::PumpUntil;

// Eve sits at seat 1 and is the banker, dealt as kEveBankerDealt says.
// Prompts give 30 seconds so that none runs out while the test clicks.
const char *kKongs = R"(

# The concealed kong of 1 tiao, through the gang button.
send 6 seat=1 aux=5 v=33,0,0,0 @16=1,0x21 @100=30
expect 7 seat=1 aux=5 v=32,0x2021,0x2021,0x2021 @16=1 tag=held timeout=20000
send 7 seat=1 v=32,0x21,0x21,0x21 @16=1
send 5 seat=1 v=0,1,0,0x47
send 6 seat=1 aux=6 v=1,0,0,0 @100=30
expect 7 seat=1 aux=6 v=1,0,0,0 tag=held timeout=20000
expect 2 seat=1 aux=6 v=0,0,0,0x4049 tag=held timeout=5000
send 2 seat=1 v=0,0,0,0x49

# The exposed kong of 3 tong on seat 2's discard.
send 5 seat=2 v=0,1,0,0
send 2 seat=2 v=0,0,0,0x83
send 6 seat=1 aux=7 v=25,0,0,0 @16=1,0x83 @100=30
expect 7 seat=1 aux=7 v=16,0x2083,0x2083,0x2083 @16=1 tag=held timeout=20000
send 7 seat=1 v=16,0x83,0x83,0x83 @16=1
send 5 seat=1 v=0,1,0,0x29
send 6 seat=1 aux=8 v=1,0,0,0 @100=30
expect 7 seat=1 aux=8 v=1,0,0,0 tag=held timeout=20000
expect 2 seat=1 aux=8 v=0,0,0,0x4088 tag=held timeout=5000
send 2 seat=1 v=0,0,0,0x88

# A peng of 5 wan on seat 2's discard.
send 5 seat=2 v=0,1,0,0
send 2 seat=2 v=0,0,0,0x45
send 6 seat=1 aux=9 v=9,0,0,0 @100=30
expect 7 seat=1 aux=9 v=8,0x2045,0x2045,0x2045 @16=0 tag=held timeout=20000
send 7 seat=1 v=8,0x45,0x45,0x45
send 6 seat=1 aux=10 v=1,0,0,0 @100=30
expect 7 seat=1 aux=10 v=1,0,0,0 tag=held timeout=20000
expect 2 seat=1 aux=10 v=0,0,0,0x4047 tag=held timeout=5000
send 2 seat=1 v=0,0,0,0x47

# The drawn 5 wan added to the peng: the prompt offers gang and bu; the
# player takes the gang button.
send 5 seat=2 v=0,1,0,0
send 2 seat=2 v=0,0,0,0x81
send 5 seat=1 v=0,1,0,0x45
send 6 seat=1 aux=11 v=65,0,0,0 @16=1,0x45 @100=30
expect 7 seat=1 aux=11 v=64,0,0,0x2045 @16=1 tag=held timeout=20000
send 7 seat=1 v=64,0,0,0x45 @16=1
send 5 seat=1 v=0,1,0,0x25
send 6 seat=1 aux=12 v=1,0,0,0 @100=30
expect 7 seat=1 aux=12 v=1,0,0,0 tag=held timeout=20000
expect 2 seat=1 aux=12 v=0,0,0,0x4029 tag=held timeout=5000
send 2 seat=1 v=0,0,0,0x29
wait 1500
)";

class OwnKongs : public testing::Test {
 protected:
  test::ClientOnStandin run;
  ClientData &d() { return run.client.data(); }
  TableSurface &t() { return run.client.form().surface(); }
  const Player &me() { return run.client.data().custom[0]; }

  std::vector<int> Row() {
    std::vector<int> out;
    for (int i = me().first; i < me().first + me().count; ++i) out.push_back(me().hand[static_cast<std::size_t>(i)].tile);
    return out;
  }
  std::string Log() { return run.server.lines.join('\n').toStdString(); }

  // Waits for the prompt's claim button and clicks it.
  void ClickClaim(int index) {
    ASSERT_TRUE(test::ClickClaimWhenLit(run.client, index)) << "claim button " << index << "\n" << Log();
  }

  // Waits for the own discard turn with 'count' concealed tiles, checks
  // that every own tile takes clicks, and clicks the tile 'tile'.
  void Discard(int count, int tile) {
    ASSERT_TRUE(PumpUntil([&] { return d().MyTurn != 0 && me().count == count; }, 20000))
        << "turn with " << count << " tiles; holding " << me().count << "\n" << Log();
    int img = -1;
    for (int i = me().first; i < me().first + me().count; ++i) {
      const HandEntry &e = me().hand[static_cast<std::size_t>(i)];
      EXPECT_TRUE(t().MJ_Image(e.img)->isEnabled()) << "entry " << i;
      EXPECT_TRUE(t().MJ_Image(e.img)->isVisibleTo(&t())) << "entry " << i;
      if (e.tile == tile) img = e.img;
    }
    ASSERT_GE(img, 0) << "no " << tile << " in the hand";
    Click(t().MJ_Image(img));
  }
};

TEST_F(OwnKongs, ConcealedExposedAndAddedKongsAndThePlayGoesOn) {
  const QString script =
      QString::fromUtf8(test::kSeatedEve) + QString::fromUtf8(test::kEveBankerDealt) + QString::fromUtf8(kKongs);
  ASSERT_TRUE(run.Start(script, QStringLiteral("eve"), QStringLiteral("t")));
  test::StandinProcess &server = run.server;

  ClickClaim(2);
  ASSERT_NO_FATAL_FAILURE(Discard(11, 0x49));
  EXPECT_EQ(me().first, 7);
  // The kong's three backs and its face-up fourth tile.
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(d().table.tiles.pic[static_cast<std::size_t>(me().hand[static_cast<std::size_t>(k)].img)].face, 8);

  ClickClaim(2);
  ASSERT_NO_FATAL_FAILURE(Discard(8, 0x88));
  EXPECT_EQ(me().first, 10);

  ClickClaim(1);
  ASSERT_NO_FATAL_FAILURE(Discard(5, 0x47));
  EXPECT_EQ(me().first, 13);

  // The added kong of the drawn tile, the row's last entry (17).
  ClickClaim(2);
  EXPECT_EQ(me().hand[17].tile, 0x45);
  ASSERT_NO_FATAL_FAILURE(Discard(5, 0x29));
  ASSERT_TRUE(server.WaitLine(QStringLiteral("DONE"), 20000)) << Log();
  EXPECT_LT(server.IndexOf(QStringLiteral("FAIL")), 0) << Log();

  // The hand after the last discard: four tiles in order, the added tile
  // shown face up on its peng, nothing locked or raised.
  ASSERT_TRUE(PumpUntil([&] { return me().count == 4; }, 5000));
  EXPECT_EQ(Row(), (std::vector<int>{0x25, 0x26, 0x27, 0x28}));
  EXPECT_EQ(me().first, 13);
  EXPECT_EQ(me().meldEnd, 12);
  for (int i = me().first; i < me().first + me().count; ++i) {
    const TilePicture &p = d().table.tiles.pic[static_cast<std::size_t>(me().hand[static_cast<std::size_t>(i)].img)];
    EXPECT_EQ(p.rect.top(), me().y0) << "entry " << i;
    EXPECT_TRUE(p.enabled) << "entry " << i;
  }
  const auto pic = [&](int entry) -> const TilePicture & {
    return d().table.tiles.pic[static_cast<std::size_t>(me().hand[static_cast<std::size_t>(entry)].img)];
  };
  // The peng of 5 wan in slots 7-9 and its added tile, kept in entry 10,
  // above its middle tile.
  const TilePicture &added = pic(10);
  EXPECT_EQ(me().hand[10].tile, 0x45);
  EXPECT_EQ(added.face, PicIndex(0, 0x45));
  EXPECT_TRUE(added.visible);
  EXPECT_EQ(added.rect.left(), pic(8).rect.left());
  EXPECT_LT(added.rect.top(), pic(8).rect.top());
}

}  // namespace
}  // namespace mj
