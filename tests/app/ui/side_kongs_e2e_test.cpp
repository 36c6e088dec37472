// The client, in this process and offscreen, against the stand-in: the
// left and right seats declare exposed and concealed kongs and the left
// one adds a tile to a peng, once seated and once watching; every tile of
// those melds shows a good part of itself on the table.
#include "app/client_app.h"
#include "support/client_on_standin.h"
#include "support/standin_scripts.h"
#include "support/widget_cover.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

using test::PumpUntil;
using testing_support::FifthShows;
using testing_support::UncoveredPixels;

std::size_t I(int i) { return static_cast<std::size_t>(i); }

std::string Log(const test::StandinProcess &server) { return server.lines.join('\n').toStdString(); }

// With MJ_SNAP_DIR set, the table is saved there under 'name'.
void Snap(ClientApp &client, const QString &name) {
  const QString dir = QString::fromLocal8Bit(qgetenv("MJ_SNAP_DIR"));
  if (dir.isEmpty()) return;
  EXPECT_TRUE(client.form().grab().save(dir + QLatin1Char('/') + name));
}

// The claims of the left seat 'left' and the right seat 'right' while
// 'discarder' discards: left an exposed kong, right a concealed one, right
// an exposed kong, left a concealed one, then left a peng, a discard, an
// added kong on the peng and a discard.
QString Claims(int left, int right, int discarder) {
  return QStringLiteral(R"(
send 2 seat=%3 v=0,0,0,0x47
send 7 seat=%1 v=16,0x47,0x47,0x47 @16=1
send 5 seat=%2 v=0,1,0,0
send 7 seat=%2 v=32,0x83,0x83,0x83 @16=1
send 2 seat=%3 v=0,0,0,0x26
send 7 seat=%2 v=16,0x26,0x26,0x26 @16=1
send 5 seat=%1 v=0,1,0,0
send 7 seat=%1 v=32,0x23,0x23,0x23 @16=1
send 2 seat=%3 v=0,0,0,0x29
send 7 seat=%1 v=8,0x29,0x29,0x29
send 2 seat=%1 v=0,0,0,0x21
send 5 seat=%1 v=0,1,0,0
send 7 seat=%1 v=64,0,0,0x29 @16=1
send 2 seat=%1 v=0,0,0,0x21
)")
      .arg(left)
      .arg(right)
      .arg(discarder);
}

// Waits for the claims, then checks each meld tile of both side columns.
void ExpectAllKongTilesShow(test::ClientOnStandin &run, const QString &snap) {
  ClientData &d = run.client.data();
  const Player &left = d.custom[1];
  const Player &right = d.custom[3];
  ASSERT_TRUE(PumpUntil([&] { return left.meldEnd == 13 && right.meldEnd == 10 && left.count == 3; }, 60000))
      << Log(run.server);
  EXPECT_LT(run.server.IndexOf(QStringLiteral("FAIL")), 0) << Log(run.server);
  TableSurface &t = run.client.form().surface();
  // Left: kongs in 2-4 and 5-7, the peng in 8-10, its added tile in 11;
  // right: kongs in 2-4 and 5-7.
  for (const auto &[p, last] : {std::pair{1, 11}, std::pair{3, 7}}) {
    for (int k = 2; k <= last; ++k) {
      const PicLabel *w = t.MJ_Image(d.custom[I(p)].hand[I(k)].img);
      ASSERT_NE(w, nullptr) << "position " << p << " entry " << k;
      EXPECT_FALSE(w->isHidden()) << "position " << p << " entry " << k;
      EXPECT_TRUE(FifthShows(w)) << "position " << p << " entry " << k << ": " << UncoveredPixels(w);
    }
  }
  Snap(run.client, snap);
}

// Eve at the bottom; dan (seat 8) on the left, bob (seat 2) on the right,
// cat (seat 4) discards.
TEST(SideKongsEndToEnd, Seated) {
  QString script = QString::fromUtf8(test::kSeatedEve) + QString::fromUtf8(test::kEveBankerDealt);
  script += Claims(8, 2, 4) + QStringLiteral("wait 2500\n");
  test::ClientOnStandin run;
  ASSERT_TRUE(run.Start(script, QStringLiteral("eve"), QStringLiteral("t")));
  ExpectAllKongTilesShow(run, QStringLiteral("table-side-kongs-seated.png"));
}

// The watched table of tools/scripts/watch.script: xiaoli (seat 2) on the
// left, dongfang (seat 8) on the right, player1 (seat 1) discards.
TEST(SideKongsEndToEnd, Watching) {
  QString script = test::ToolScript(QStringLiteral("watch.script"));
  script.truncate(script.indexOf(QStringLiteral("# A round in progress")));
  for (const auto &[seat, tile] : {std::pair{4, 0x31}, std::pair{2, 0x32}, std::pair{1, 0x34}, std::pair{8, 0x35}}) {
    QStringList pairs;
    for (int i = 0; i < 13; ++i) pairs << QStringLiteral("0x10,0x%1").arg(tile, 0, 16);
    script += QStringLiteral("send 40 seat=%1 aux=0 v=0,60,0,104 @16=%2\n").arg(seat).arg(pairs.join(','));
  }
  script += QStringLiteral("wait 800\n") + Claims(2, 8, 1);
  test::ClientOnStandin run;
  ASSERT_TRUE(run.StartWatching(script));
  ASSERT_EQ(run.client.data().IsWatching, -1);
  ExpectAllKongTilesShow(run, QStringLiteral("table-side-kongs-watching.png"));
}

}  // namespace
}  // namespace mj
