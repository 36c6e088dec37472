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
#include <string>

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
  if (!dir.isEmpty()) {
    EXPECT_TRUE(client.form().grab().save(dir + QLatin1Char('/') + name));
  }
}

// What a player sees of the meld entries of a seat: each entry's picture
// shows its tile's face where the meld grid puts entry k.
struct MeldView {
  ClientData &d;
  TableSurface &t;
  PicLabel *Pic(int p, int k) const { return t.MJ_Image(d.custom[I(p)].hand[I(k)].img); }
};

// Each check below reads only the pictures on the table and says what it
// found wrong, or nothing when the player sees what it expects; the tests
// run the event loop until every check holds, with a time limit, so a
// record written before the widgets follow it is never taken for what is
// shown.
std::string Where(int p, int k) { return "position " + std::to_string(p) + " entry " + std::to_string(k) + ": "; }

// The picture of entry k at position p is shown with the face of 'tile'.
std::string ShownFace(const MeldView &v, int p, int k, int tile) {
  PicLabel *pic = v.Pic(p, k);
  if (pic == nullptr) return Where(p, k) + "no picture";
  if (!pic->isVisibleTo(&v.t)) return Where(p, k) + "not shown";
  if (pic->picId() != PicIndex(p, tile))
    return Where(p, k) + "shows picture " + std::to_string(pic->picId()) + ", not " +
           std::to_string(PicIndex(p, tile));
  return {};
}

// The entries from..to of position p show 'tiles' in order, and the row
// steps evenly over all of them: a later meld continues the laid ones.
std::string EvenRow(const MeldView &v, int p, int from, const std::vector<int> &tiles) {
  const int to = from + static_cast<int>(tiles.size()) - 1;
  for (int k = from; k <= to; ++k) {
    if (std::string wrong = ShownFace(v, p, k, tiles[I(k - from)]); !wrong.empty()) return wrong;
  }
  const auto step = [&](int k) { return v.Pic(p, k + 1)->geometry().topLeft() - v.Pic(p, k)->geometry().topLeft(); };
  const QPoint first = step(from);
  for (int k = from + 1; k < to; ++k) {
    const QPoint s = step(k);
    // Whole pixels: each coordinate may round a pixel either way.
    if (std::abs(s.x() - first.x()) > 1 || std::abs(s.y() - first.y()) > 1)
      return Where(p, k) + "steps (" + std::to_string(s.x()) + ", " + std::to_string(s.y()) + "), the row (" +
             std::to_string(first.x()) + ", " + std::to_string(first.y()) + ")";
  }
  return {};
}

// The added tile of position p (its entry meldEnd - 2) lies face up on the
// middle tile 'middle' of its peng: 18 pixels higher (at scale 1) on the
// bottom row; on the side columns 9 higher, leaning 22 towards the table's
// middle.
std::string OnPeng(const MeldView &v, int p, int middle, int tile) {
  const int k = v.d.custom[I(p)].meldEnd - 2;
  if (std::string wrong = ShownFace(v, p, k, tile); !wrong.empty()) return wrong;
  PicLabel *mid = v.Pic(p, middle);
  if (mid == nullptr) return Where(p, middle) + "no picture";
  const QRect m = mid->geometry();
  const QRect a = v.Pic(p, k)->geometry();
  const double lean = p == 1 ? 22 : p == 3 ? -22 : 0;
  const double rise = p == 1 || p == 3 ? 9 : 18;
  const double right = (a.left() - m.left()) / v.d.table.scale.x;
  const double up = (m.top() - a.top()) / v.d.table.scale.y;
  if (std::abs(right - lean) > 2 || std::abs(up - rise) > 2)
    return Where(p, k) + "lies " + std::to_string(right) + " right and " + std::to_string(up) +
           " up of the peng's middle tile";
  return {};
}

// Runs the event loop until every check finds nothing wrong (at most
// 'msecs'); otherwise reports what the first failing checks found.
template <class... Checks>
void ExpectSeen(int msecs, Checks... checks) {
  std::string wrong;
  const bool seen = PumpUntil(
      [&] {
        wrong.clear();
        ((wrong += checks()), ...);
        return wrong.empty();
      },
      msecs);
  EXPECT_TRUE(seen) << wrong;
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
  const MeldView v{d, run.client.form().surface()};
  ExpectSeen(
      60000,
      // Eve's 5 wan on her laid peng (entries 1-3).
      [&] { return OnPeng(v, 0, 2, 0x45); },
      // Dan's peng in entries 8-10, one step on from his laid melds.
      [&] { return EvenRow(v, 1, 2, {0x22, 0x22, 0x22, 0x29, 0x29, 0x29, 0x47, 0x47, 0x47}); },
      // Bob's 4 tong on his laid peng (entries 2-4), the last claim.
      [&] { return OnPeng(v, 3, 3, 0x84); });
  EXPECT_EQ(d.custom[1].meldEnd, 13);
  EXPECT_LT(run.server.IndexOf(QStringLiteral("FAIL")), 0) << Log(run.server);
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
  const MeldView v{d, run.client.form().surface()};
  ExpectSeen(
      60000,
      // Xiaoli's peng in entries 8-10, one step on from her laid melds.
      [&] { return EvenRow(v, 1, 2, {0x23, 0x23, 0x23, 0x29, 0x29, 0x29, 0x47, 0x47, 0x47}); },
      // Dongfang's 8 tong and laozhang's 5 wan (his draw, the last claim)
      // on their laid pengs.
      [&] { return OnPeng(v, 3, 3, 0x88); }, [&] { return OnPeng(v, 0, 2, 0x45); });
  EXPECT_EQ(d.custom[1].meldEnd, 13);
  EXPECT_EQ(d.custom[0].count, 10);
  EXPECT_LT(run.server.IndexOf(QStringLiteral("FAIL")), 0) << Log(run.server);
  Snap(run.client, QStringLiteral("table-layout-melds-watching.png"));
}

}  // namespace
}  // namespace mj
