// The client, in this process, makes its own kongs against the stand-in: a
// concealed kong through the gang button at its first turn, an exposed kong
// on another seat's discard, a peng, and then the added kong of the tile it
// drew onto that peng, with the gang button on a prompt that offers both
// gang and bu. After every kong the replacement draw joins the hand, the
// hand takes clicks again, and the player's next discard is the tile the
// test clicked; the script fails at the first frame that differs. A second
// round makes an exposed kong and a kong added from a tile held in the row
// while a drawn tile stands apart: after each, and after the discards that
// follow, the concealed tiles stand side by side without a gap.
#include "app/client_app.h"
#include "session/hand_helpers.h"
#include "support/client_on_standin.h"
#include "support/standin_scripts.h"
#include "support/table_clicks.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QScreen>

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

// After kSeatedEve: eve is the banker, dealt three 1 tiao, 8 and 9 tiao,
// two 2 tong, 3 tong, and 5, 7, 8 and 9 wan, and draws 6 tiao and 8 tong.
// She discards 6 tiao, pengs bob's 2 tong and discards 8 tong, makes an
// exposed kong of bob's 1 tiao and draws the last 2 tong from the tail,
// which she keeps while discarding 3 tong. Next turn she draws 5 tiao and
// adds the 2 tong from her row to the peng, draws 7 tiao from the tail and
// discards it, then draws and discards 6 tong.
const char *kGapsRound = R"(
send 4 seat=1 v=3,4,2,5
send 1 v=0,12,0,0 @16=1,2,1,2,1,2,8,2,9,2,2,8,2,8,3,8,5,4,7,4,8,4,9,4
send 5 seat=1 v=0,1,0,0x26
send 5 seat=2 v=0,1,0,0
send 5 seat=4 v=0,1,0,0
send 5 seat=8 v=0,1,0,0
send 5 seat=1 v=0,1,0,0x88
send 6 seat=1 aux=1 v=1,0,0,0 @100=30
expect 7 seat=1 aux=1 v=1,0,0,0 tag=held timeout=20000
expect 2 seat=1 aux=1 v=0,0,0,0x4026 tag=held timeout=5000
send 2 seat=1 v=0,0,0,0x26

send 5 seat=2 v=0,1,0,0
send 2 seat=2 v=0,0,0,0x82
send 6 seat=1 aux=2 v=9,0,0,0 @100=30
expect 7 seat=1 aux=2 v=8,0x2082,0x2082,0x2082 @16=0 tag=held timeout=20000
send 7 seat=1 v=8,0x82,0x82,0x82
send 6 seat=1 aux=3 v=1,0,0,0 @100=30
expect 7 seat=1 aux=3 v=1,0,0,0 tag=held timeout=20000
expect 2 seat=1 aux=3 v=0,0,0,0x4088 tag=held timeout=5000
send 2 seat=1 v=0,0,0,0x88

send 5 seat=2 v=0,1,0,0
send 2 seat=2 v=0,0,0,0x21
send 6 seat=1 aux=4 v=25,0,0,0 @16=1,0x21 @100=30
expect 7 seat=1 aux=4 v=16,0x2021,0x2021,0x2021 @16=1 tag=held timeout=20000
send 7 seat=1 v=16,0x21,0x21,0x21 @16=1
send 5 seat=1 v=0,1,0,0x82
send 6 seat=1 aux=5 v=1,0,0,0 @100=30
expect 7 seat=1 aux=5 v=1,0,0,0 tag=held timeout=20000
expect 2 seat=1 aux=5 v=0,0,0,0x4083 tag=held timeout=5000
send 2 seat=1 v=0,0,0,0x83

send 5 seat=2 v=0,1,0,0
send 2 seat=2 v=0,0,0,0x81
send 5 seat=1 v=0,1,0,0x25
send 6 seat=1 aux=6 v=65,0,0,0 @16=1,0x82 @100=30
expect 7 seat=1 aux=6 v=64,0,0,0x2082 @16=1 tag=held timeout=20000
send 7 seat=1 v=64,0,0,0x82 @16=1
send 5 seat=1 v=0,1,0,0x27
send 6 seat=1 aux=7 v=1,0,0,0 @100=30
expect 7 seat=1 aux=7 v=1,0,0,0 tag=held timeout=20000
expect 2 seat=1 aux=7 v=0,0,0,0x4027 tag=held timeout=5000
send 2 seat=1 v=0,0,0,0x27

send 5 seat=2 v=0,1,0,0
send 2 seat=2 v=0,0,0,0x85
send 5 seat=1 v=0,1,0,0x86
send 6 seat=1 aux=8 v=1,0,0,0 @100=30
expect 7 seat=1 aux=8 v=1,0,0,0 tag=held timeout=20000
expect 2 seat=1 aux=8 v=0,0,0,0x4086 tag=held timeout=5000
send 2 seat=1 v=0,0,0,0x86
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

  // The own concealed tiles as the player sees them: each stands on the
  // row's top at its entry's place, one tile width after the one before
  // (drawnApart: the last, just drawn, stands further right).
  void ExpectNoGap(const char *when, bool drawnApart) {
    SCOPED_TRACE(when);
    const int first = me().first;
    const int last = first + me().count - 1;
    const QRect start = t().MJ_Image(me().hand[static_cast<std::size_t>(first)].img)->geometry();
    EXPECT_EQ(start.left(), me().x0 + first * start.width());
    std::string row;
    for (int i = first; i <= last; ++i) {
      const QRect g = t().MJ_Image(me().hand[static_cast<std::size_t>(i)].img)->geometry();
      row += std::to_string(g.left()) + " ";
      EXPECT_EQ(g.top(), me().y0) << "entry " << i;
      if (drawnApart && i == last) {
        EXPECT_GT(g.left(), start.left() + (i - first) * start.width()) << "the drawn tile";
      } else {
        EXPECT_EQ(g.left(), start.left() + (i - first) * start.width()) << "entry " << i << "; lefts " << row;
      }
    }
  }

  // With MJ_SNAP_DIR set, the table is saved there as
  // hand-<name>-<screen width>.png.
  void Snap(const char *name) {
    const QString dir = QString::fromLocal8Bit(qgetenv("MJ_SNAP_DIR"));
    if (dir.isEmpty()) return;
    EXPECT_TRUE(QDir().mkpath(dir));
    const int w = QGuiApplication::primaryScreen()->size().width();
    EXPECT_TRUE(run.client.form().grab().save(dir + QStringLiteral("/hand-%1-%2.png").arg(QLatin1String(name)).arg(w)));
  }

  // Waits until the server's answer to the own discard leaves 'count'
  // concealed tiles.
  void DiscardDone(int count) {
    ASSERT_TRUE(PumpUntil([&] { return d().MyTurn == 0 && me().count == count && d().claim.isMyClickMJ == 0; }, 20000))
        << "holding " << me().count << "\n" << Log();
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

TEST_F(OwnKongs, TheRowKeepsNoGapAfterAnExposedOrAddedKongAndTheDiscardsAfterThem) {
  const QString script = QString::fromUtf8(test::kSeatedEve) + QString::fromUtf8(kGapsRound);
  ASSERT_TRUE(run.Start(script, QStringLiteral("eve"), QStringLiteral("t")));
  test::StandinProcess &server = run.server;

  ASSERT_NO_FATAL_FAILURE(Discard(14, 0x26));
  ClickClaim(1);
  ASSERT_NO_FATAL_FAILURE(Discard(11, 0x88));
  ASSERT_NO_FATAL_FAILURE(DiscardDone(10));

  // The exposed kong, and its replacement draw standing apart.
  ClickClaim(2);
  ASSERT_TRUE(PumpUntil([&] { return d().MyTurn != 0 && me().count == 8; }, 20000)) << Log();
  ExpectNoGap("after the exposed kong's draw", true);
  Snap("exposed-kong");
  ASSERT_NO_FATAL_FAILURE(Discard(8, 0x83));
  ASSERT_NO_FATAL_FAILURE(DiscardDone(7));
  ExpectNoGap("after the discard that followed the exposed kong", false);
  Snap("exposed-kong-discard");

  // The 2 tong added from the row while 5 tiao, just drawn, stands apart:
  // 5 tiao joins the row, and the replacement draw stands apart alone.
  ClickClaim(2);
  ASSERT_TRUE(PumpUntil([&] { return d().MyTurn != 0 && me().count == 8 && me().hand[static_cast<std::size_t>(me().first + 7)].tile == 0x27; }, 20000)) << Log();
  ExpectNoGap("after the added kong's draw", true);
  Snap("added-kong");
  ASSERT_NO_FATAL_FAILURE(Discard(8, 0x27));
  ASSERT_NO_FATAL_FAILURE(DiscardDone(7));
  ExpectNoGap("after the discard of the replacement draw", false);
  Snap("added-kong-discard");
  ASSERT_NO_FATAL_FAILURE(Discard(8, 0x86));
  ASSERT_NO_FATAL_FAILURE(DiscardDone(7));
  ExpectNoGap("after the next draw's discard", false);
  Snap("added-kong-next-discard");

  ASSERT_TRUE(server.WaitLine(QStringLiteral("DONE"), 20000)) << Log();
  EXPECT_LT(server.IndexOf(QStringLiteral("FAIL")), 0) << Log();
}

}  // namespace
}  // namespace mj
