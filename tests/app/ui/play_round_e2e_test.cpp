// The client, in this process and offscreen, plays a whole round against the
// stand-in's table: it answers nothing itself, so every prompt runs out and
// is passed (its turns discarded) while the stand-in's seats claim and one
// of them wins. The hands are laid down, the birds shown, and the stand-in
// finds no fault in what the client sent. With MJ_SNAP_DIR set the table
// is saved there mid-round, while another seat's claim word shows, as
// table-round-<screen width>.png.
#include "app/client_app.h"
#include "support/client_on_standin.h"
#include "support/standin_scripts.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QScreen>

namespace mj {
namespace {

using test::PumpUntil;
using test::StandinProcess;

// The client sits at seat 2 with three seats of the stand-in; prompts give
// one second.
QString PlayScript(int seed) {
  return test::SeatedPlayScript(
      QStringLiteral("play seed=%1 seat=2 secs=1 pace=60 answer=8000 timeout=100000").arg(seed));
}

TEST(PlayRoundEndToEnd, TheClientPlaysARoundOutAgainstTheStandinTable) {
  test::ClientOnStandin run;
  ASSERT_TRUE(run.Start(PlayScript(7), QStringLiteral("lisi"), QStringLiteral("t")));
  StandinProcess &server = run.server;
  ClientApp &client = run.client;
  const QString snapDir = QString::fromLocal8Bit(qgetenv("MJ_SNAP_DIR"));
  if (!snapDir.isEmpty()) {
    TableSurface &t = client.form().surface();
    ClientData &d = client.data();
    // Mid-round: some discards lie in the rows and a claim word shows.
    const bool claimShown = PumpUntil(
        [&] { return d.claim.OpCount >= 2 && d.session.WordTick < 20 && t.Words()->isVisibleTo(&t); }, 100000);
    if (claimShown) {
      EXPECT_TRUE(QDir().mkpath(snapDir));
      const int w = QGuiApplication::primaryScreen()->size().width();
      EXPECT_TRUE(client.form().grab().save(snapDir + QStringLiteral("/table-round-%1.png").arg(w)));
    }
  }
  ASSERT_TRUE(PumpUntil([&] { return server.IndexOf(QStringLiteral("PLAYED")) >= 0; }, 110000))
      << server.lines.join('\n').toStdString();
  ASSERT_TRUE(PumpUntil([&] { return server.IndexOf(QStringLiteral("DONE")) >= 0; }, 10000));
  const QString all = server.lines.join('\n');
  EXPECT_FALSE(all.contains(QStringLiteral("violation:"))) << all.toStdString();
  // Claims of the stand-in's seats were shown.
  ClientData &d = client.data();
  EXPECT_GT(d.claim.OpCount, 0) << all.toStdString();
  TableSurface &t = client.form().surface();
  const QString played = server.lines[server.IndexOf(QStringLiteral("PLAYED"))];
  if (played.contains(QStringLiteral("win"))) {
    // The client works through the frames one a tick after the stand-in.
    EXPECT_TRUE(PumpUntil([&] { return t.MoHe()->isVisibleTo(&t) || played.contains(QStringLiteral("wall=0")); }, 20000));
    EXPECT_GE(d.HuSeat, 0);
    // Every other seat's hand was revealed and laid down face up.
    for (int k = 1; k <= 3; ++k) {
      EXPECT_EQ(d.custom[static_cast<std::size_t>(k)].count, 0) << k;
      EXPECT_NE(d.LaidTiles[static_cast<std::size_t>(k - 1)][0], 0) << k;
      const Player &o = d.custom[static_cast<std::size_t>(k)];
      const TilePicture &first = d.table.tiles.pic[static_cast<std::size_t>(o.hand[static_cast<std::size_t>(o.first)].img)];
      EXPECT_EQ(first.face / 36, k) << "a face of side " << k;
      EXPECT_NE(first.face % 36, 8) << "face up";
    }
    if (played.contains(QStringLiteral("wall=0"))) return;
    EXPECT_TRUE(t.MoHe()->isVisibleTo(&t));
    EXPECT_TRUE(t.img_picNiao(0)->isVisibleTo(&t));
    EXPECT_TRUE(t.imgPiZi(0)->isVisibleTo(&t));
  }
}

}  // namespace
}  // namespace mj
