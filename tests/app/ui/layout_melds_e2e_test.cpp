// The client, in this process and offscreen, against the stand-in: a seat
// layout group gives seats laid pengs and kongs in the middle of a round,
// once seated after a reconnection and once watching, and the claims that
// follow find and extend them on the table: another seat's peng lies
// beside its laid melds, the player's own added kong is offered and sent,
// and an added kong shows face up on its laid peng.
#include "app/client_app.h"
#include "session/hand_helpers.h"
#include "support/client_on_standin.h"
#include "support/standin_scripts.h"
#include "support/table_clicks.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <cmath>

namespace mj {
namespace {

using test::PumpUntil;

std::size_t I(int i) { return static_cast<std::size_t>(i); }

// A seat layout frame as a stand-in line: meld tiles (tag 0x20), then
// concealed tiles (tag 0x10).
QString LayoutLine(int seat, int discards, const std::vector<int> &melds, const std::vector<int> &concealed) {
  QStringList pairs;
  for (int t : melds) pairs << QStringLiteral("0x20,0x%1").arg(t, 0, 16);
  for (int t : concealed) pairs << QStringLiteral("0x10,0x%1").arg(t, 0, 16);
  return QStringLiteral("send 40 seat=%1 aux=%2 v=0,60,0,104 @16=%3\n").arg(seat).arg(discards).arg(pairs.join(','));
}

std::string Log(const test::StandinProcess &server) { return server.lines.join('\n').toStdString(); }

// With MJ_SNAP_DIR set, the table is saved there under 'name'.
void Snap(ClientApp &client, const QString &name) {
  const QString dir = QString::fromLocal8Bit(qgetenv("MJ_SNAP_DIR"));
  if (!dir.isEmpty()) EXPECT_TRUE(client.form().grab().save(dir + QLatin1Char('/') + name));
}

// What a player sees of the meld entries of a seat: each entry's picture
// shows its tile's face where the meld grid puts entry k.
struct MeldView {
  ClientData &d;
  TableSurface &t;
  PicLabel *Pic(int p, int k) const { return t.MJ_Image(d.custom[I(p)].hand[I(k)].img); }
  QRect Rect(int p, int k) const { return Pic(p, k)->geometry(); }
  // The grid's step from entry k to k + 1 at position p, in whole pixels.
  QPoint Step(int p, int k) const { return Rect(p, k + 1).topLeft() - Rect(p, k).topLeft(); }
};

// The entries from..to of position p show 'tiles' in order, and the row
// steps evenly over all of them: a later meld continues the laid ones.
void ExpectEvenRow(const MeldView &v, int p, int from, const std::vector<int> &tiles) {
  const int to = from + static_cast<int>(tiles.size()) - 1;
  const QPoint step = v.Step(p, from);
  for (int k = from; k <= to; ++k) {
    PicLabel *pic = v.Pic(p, k);
    ASSERT_NE(pic, nullptr) << "position " << p << " entry " << k;
    EXPECT_TRUE(pic->isVisibleTo(&v.t)) << "position " << p << " entry " << k;
    EXPECT_EQ(pic->picId(), PicIndex(p, tiles[I(k - from)])) << "position " << p << " entry " << k;
    if (k < to) {
      const QPoint s = v.Step(p, k);
      // Whole pixels: each coordinate may round a pixel either way.
      EXPECT_LE(std::abs(s.x() - step.x()), 1) << "position " << p << " entry " << k;
      EXPECT_LE(std::abs(s.y() - step.y()), 1) << "position " << p << " entry " << k;
    }
  }
}

// The added tile of position p (its entry meldEnd - 2) lies face up on the
// middle tile 'middle' of its peng: 18 pixels higher (at scale 1) on the
// bottom row; on the side columns 9 higher, leaning 22 towards the table's
// middle.
void ExpectOnPeng(const MeldView &v, int p, int middle, int tile) {
  const Player &pl = v.d.custom[I(p)];
  PicLabel *added = v.Pic(p, pl.meldEnd - 2);
  ASSERT_NE(added, nullptr) << "position " << p;
  EXPECT_TRUE(added->isVisibleTo(&v.t)) << "position " << p;
  EXPECT_EQ(added->picId(), PicIndex(p, tile)) << "position " << p;
  const QRect m = v.Rect(p, middle);
  const double lean = p == 1 ? 22 : p == 3 ? -22 : 0;
  const double rise = p == 1 || p == 3 ? 9 : 18;
  const double right = (added->geometry().left() - m.left()) / v.d.table.scale.x;
  const double up = (m.top() - added->geometry().top()) / v.d.table.scale.y;
  EXPECT_LE(std::abs(right - lean), 2) << "position " << p;
  EXPECT_LE(std::abs(up - rise), 2) << "position " << p;
}

// Eve (seat 1, at the bottom) is cut off after the deal and comes back; the
// group gives her a laid peng of 5 wan and a 5 wan in her hand, dan (seat
// 8, left) a peng of 2 tiao and a kong of 9 tiao, bob (seat 2, right) a
// peng of 4 tong. Then her added kong, dan's peng of cat's 7 wan and bob's
// added kong.
TEST(LayoutMeldsEndToEnd, SeatedAfterAReconnection) {
  QString script = QString::fromUtf8(test::kSeatedEve) + QString::fromUtf8(test::kEveBankerDealt);
  script += QStringLiteral(R"(
wait 300
close
accept timeout=30000
expect 28 tag=held timeout=30000
send 29 seat=1 v=0,0,0,1
)");
  script += LayoutLine(1, 0, {0x45, 0x45, 0x45}, {0x45, 0x26, 0x27, 0x28, 0x83, 0x83, 0x83, 0x88, 0x49, 0x21, 0x21});
  script += LayoutLine(2, 0, {0x84, 0x84, 0x84}, std::vector<int>(10, 0x31));
  script += LayoutLine(4, 0, {}, std::vector<int>(13, 0x32));
  script += LayoutLine(8, 0, {0x29, 0x22, 0x29, 0x22, 0x29, 0x22, 0x29}, std::vector<int>(7, 0x33));
  script += QStringLiteral(R"(
send 6 seat=1 aux=11 v=65,0,0,0 @16=1,0x45 @100=30
expect 7 seat=1 aux=11 v=64,0,0,0x2045 @16=1 tag=held timeout=20000
send 7 seat=1 v=64,0,0,0x45 @16=1
send 5 seat=1 v=0,1,0,0x25
send 2 seat=4 v=0,0,0,0x47
send 7 seat=8 v=8,0x47,0x47,0x47
send 2 seat=8 v=0,0,0,0x26
send 5 seat=2 v=0,1,0,0
send 7 seat=2 v=64,0,0,0x84 @16=1
wait 2500
)");
  test::ClientOnStandin run;
  ASSERT_TRUE(run.Start(script, QStringLiteral("eve"), QStringLiteral("t")));
  ClientData &d = run.client.data();
  // The own added kong is offered on the gang button and sent.
  ASSERT_TRUE(test::ClickClaimWhenLit(run.client, 2)) << Log(run.server);
  // Bob's added kong, the last claim, gives his next meld entry a picture.
  const Player &bob = d.custom[3];
  ASSERT_TRUE(PumpUntil([&] { return d.custom[1].meldEnd == 13 && bob.hand[I(bob.meldEnd - 2)].img >= 0; }, 60000))
      << Log(run.server);
  EXPECT_LT(run.server.IndexOf(QStringLiteral("FAIL")), 0) << Log(run.server);

  const MeldView v{d, run.client.form().surface()};
  // Eve's 5 wan on her laid peng (entries 1-3).
  ExpectOnPeng(v, 0, 2, 0x45);
  // Dan's peng in entries 8-10, one step on from his laid melds.
  EXPECT_EQ(d.custom[1].meldEnd, 13);
  ExpectEvenRow(v, 1, 2, {0x22, 0x22, 0x22, 0x29, 0x29, 0x29, 0x47, 0x47, 0x47});
  // Bob's 4 tong on his laid peng (entries 2-4).
  ExpectOnPeng(v, 3, 3, 0x84);
  Snap(run.client, QStringLiteral("table-layout-melds-seated.png"));
}

// The watched table of tools/scripts/watch.script (laozhang at the bottom,
// xiaoli left, player1 at the top, dongfang right), laid out with melds:
// laozhang a peng of 5 wan, xiaoli a peng of 3 tiao and a kong of 9 tiao,
// dongfang a peng of 8 tong. Then xiaoli pengs player1's 7 wan, and
// dongfang and laozhang add their drawn tiles to their pengs.
TEST(LayoutMeldsEndToEnd, Watching) {
  QString script = test::ToolScript(QStringLiteral("watch.script"));
  script.truncate(script.indexOf(QStringLiteral("# A round in progress")));
  script += LayoutLine(4, 2, {0x45, 0x45, 0x45}, std::vector<int>(10, 0x31));
  script += LayoutLine(2, 1, {0x23, 0x29, 0x23, 0x29, 0x23, 0x29, 0x29}, std::vector<int>(7, 0x32));
  script += LayoutLine(1, 2, {}, std::vector<int>(13, 0x33));
  script += LayoutLine(8, 1, {0x88, 0x88, 0x88}, std::vector<int>(10, 0x34));
  script += QStringLiteral(R"(
wait 800
send 2 seat=1 v=0,0,0,0x47
send 7 seat=2 v=8,0x47,0x47,0x47 @16=1
send 2 seat=2 v=0,0,0,0x26
send 5 seat=8 v=0,1,0,0
send 7 seat=8 v=64,0,0,0x88 @16=1
send 5 seat=4 v=0,1,0,0
send 7 seat=4 v=64,0,0,0x45 @16=1
)");
  test::ClientOnStandin run;
  ASSERT_TRUE(run.StartWatching(script));
  ClientData &d = run.client.data();
  ASSERT_EQ(d.IsWatching, -1);
  // Laozhang's draw, then his added kong.
  ASSERT_TRUE(PumpUntil([&] { return d.custom[0].count == 11; }, 60000)) << Log(run.server);
  ASSERT_TRUE(PumpUntil([&] { return d.custom[0].count == 10; }, 20000)) << Log(run.server);

  const MeldView v{d, run.client.form().surface()};
  // Xiaoli's peng in entries 8-10, one step on from her laid melds.
  EXPECT_EQ(d.custom[1].meldEnd, 13);
  ExpectEvenRow(v, 1, 2, {0x23, 0x23, 0x23, 0x29, 0x29, 0x29, 0x47, 0x47, 0x47});
  // Dongfang's 8 tong and laozhang's 5 wan on their laid pengs.
  ExpectOnPeng(v, 3, 3, 0x88);
  ExpectOnPeng(v, 0, 2, 0x45);
  EXPECT_LT(run.server.IndexOf(QStringLiteral("FAIL")), 0) << Log(run.server);
  Snap(run.client, QStringLiteral("table-layout-melds-watching.png"));
}

}  // namespace
}  // namespace mj
