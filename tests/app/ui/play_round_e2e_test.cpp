// The client, in this process and offscreen, plays a whole round against the
// stand-in's table: it answers nothing itself, so every prompt runs out and
// is passed (its turns discarded) while the stand-in's seats claim. Two
// seeded tables: in one a seat of the stand-in wins, and the hands are laid
// down and the birds shown; in the other the wall runs out, and the hands
// are laid down without a winner or birds. The stand-in finds no fault in
// what the client sent. With MJ_SNAP_DIR set the table
// is saved there mid-round, while another seat's claim word shows, as
// table-round-<screen width>.png.
#include "app/client_app.h"
#include "support/client_on_standin.h"
#include "support/standin_scripts.h"
#include "support/still_pictures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QScreen>

#include <functional>

namespace mj {
namespace {

using test::PumpUntil;
using test::StandinProcess;

// The client sits at seat 2 with three seats of the stand-in; prompts give
// one second.
QString PlayScript(int seed) {
  return test::SeatedPlayScript(
      QStringLiteral("play seed=%1 seat=2 secs=1 pace=60 answer=8000 timeout=200000").arg(seed));
}

// The seeds' outcomes with a client that lets every prompt run out: seed 7
// is won on a discard, seed 151 runs the wall out.
constexpr int kWonSeed = 7;
constexpr int kDrawnSeed = 151;

// A round runs through prompts of the client that run out and discards
// that each hold the table a moment (the drawn one some twenty and eighty);
// what the tests check is what lies on the table at the end, not how long
// those take, so the client's countdowns and waits pass this many times as
// fast (its tick, and so its one frame a tick, keeps its pace). The restart
// countdown of the result, which clears the table, still lasts well beyond
// the stand-in's closing wait.
constexpr double kClockRate = 4.0;

// Plays the seeded round to its end (midRound, when given, runs once the
// client is in); the PLAYED line, empty when it did not come.
QString PlayRound(test::ClientOnStandin &run, int seed, const std::function<void()> &midRound = {}) {
  EXPECT_TRUE(run.Start(PlayScript(seed), QStringLiteral("lisi"), QStringLiteral("t")));
  if (midRound) midRound();
  StandinProcess &server = run.server;
  if (!PumpUntil([&] { return server.IndexOf(QStringLiteral("PLAYED")) >= 0; }, 210000)) return {};
  EXPECT_TRUE(PumpUntil([&] { return server.IndexOf(QStringLiteral("DONE")) >= 0; }, 10000));
  const QString all = server.lines.join('\n');
  EXPECT_FALSE(all.contains(QStringLiteral("violation:"))) << all.toStdString();
  // Claims of the stand-in's seats were shown.
  EXPECT_GT(run.client.data().claim.OpCount, 0) << all.toStdString();
  return server.lines[server.IndexOf(QStringLiteral("PLAYED"))];
}

// Every other seat's hand was revealed and laid down face up.
void ExpectHandsLaidDown(const ClientData &d) {
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(d.custom[static_cast<std::size_t>(k)].count, 0) << k;
    EXPECT_NE(d.LaidTiles[static_cast<std::size_t>(k - 1)][0], 0) << k;
    const Player &o = d.custom[static_cast<std::size_t>(k)];
    const TilePicture &first = d.table.tiles.pic[static_cast<std::size_t>(o.hand[static_cast<std::size_t>(o.first)].img)];
    EXPECT_EQ(first.face / 36, k) << "a face of side " << k;
    EXPECT_NE(first.face % 36, 8) << "face up";
  }
}

TEST(PlayRoundEndToEnd, ARoundWonByAStandinSeatIsLaidDownWithItsBirds) {
  test::ClientOnStandin run(kClockRate);
  ClientApp &client = run.client;
  ClientData &d = client.data();
  TableSurface &t = client.form().surface();
  const QString snapDir = QString::fromLocal8Bit(qgetenv("MJ_SNAP_DIR"));
  const auto snap = [&] {
    // Mid-round: some discards lie in the rows and the second claim's word
    // shows. The picture is taken right after the client's step that shows
    // it, before the next frame moves any tile, however busy the machine
    // is. (The claimed tile in the new meld shows or not as the blink of
    // the last discard left it: its last step hides the tile until the
    // step after it.)
    EXPECT_TRUE(QDir().mkpath(snapDir));
    const int w = QGuiApplication::primaryScreen()->size().width();
    test::AtFirstTimerEvent at([&] { return d.claim.OpCount >= 2 && t.Words()->isVisibleTo(&t); },
                               [&] {
                                 EXPECT_TRUE(client.form().grab().save(
                                     snapDir + QStringLiteral("/table-round-%1.png").arg(w)));
                               });
    EXPECT_TRUE(PumpUntil([&] { return at.done(); }, 100000));
  };
  const QString played = PlayRound(run, kWonSeed, snapDir.isEmpty() ? std::function<void()>{} : snap);
  ASSERT_TRUE(played.contains(QStringLiteral("win"))) << played.toStdString() << "\n"
                                                      << run.server.lines.join('\n').toStdString();
  ASSERT_FALSE(played.contains(QStringLiteral("wall=0"))) << played.toStdString();
  // The client works through the frames one a tick after the stand-in.
  EXPECT_TRUE(PumpUntil([&] { return t.MoHe()->isVisibleTo(&t); }, 20000));
  EXPECT_GE(d.HuSeat, 0);
  ExpectHandsLaidDown(d);
  EXPECT_TRUE(t.img_picNiao(0)->isVisibleTo(&t));
  EXPECT_TRUE(t.imgPiZi(0)->isVisibleTo(&t));
  EXPECT_NE(d.table.BirdTiles[0], 0);
}

TEST(PlayRoundEndToEnd, ADrawnRoundIsLaidDownWithoutAWinnerOrBirds) {
  test::ClientOnStandin run(kClockRate);
  ClientData &d = run.client.data();
  TableSurface &t = run.client.form().surface();
  const QString played = PlayRound(run, kDrawnSeed);
  ASSERT_TRUE(played.startsWith(QStringLiteral("PLAYED drawn"))) << played.toStdString() << "\n"
                                                                 << run.server.lines.join('\n').toStdString();
  // The shown hands come last; wait until the third seat's is laid down.
  EXPECT_TRUE(PumpUntil([&] { return d.custom[1].count == 0 && d.custom[2].count == 0 && d.custom[3].count == 0; },
                        20000));
  ExpectHandsLaidDown(d);
  EXPECT_EQ(d.HuSeat, -1);
  EXPECT_FALSE(t.MoHe()->isVisibleTo(&t));
  EXPECT_FALSE(t.imgPiZi(0)->isVisibleTo(&t));
  EXPECT_FALSE(t.img_picNiao(0)->isVisibleTo(&t));
}

}  // namespace
}  // namespace mj
