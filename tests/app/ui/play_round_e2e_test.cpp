// The client, in this process and offscreen, plays a whole round against the
// stand-in's table: it answers nothing itself, so every prompt runs out and
// is passed (its turns discarded) while the stand-in's seats claim. Two
// seeded tables: in one a seat of the stand-in wins, and the hands are laid
// down and the birds shown; in the other the wall runs out, and the hands
// are laid down without a winner or birds. The stand-in finds no fault in
// what the client sent. In the won round the stand-in holds after its
// second claim until the player says a line: the test checks the table as
// that claim left it and, with MJ_SNAP_DIR set, saves it there as
// table-round-<screen width>.png.
#include "app/client_app.h"
#include "support/client_on_standin.h"
#include "support/standin_scripts.h"
#include "support/still_pictures.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>

#include <functional>

namespace mj {
namespace {

using test::PumpUntil;
using test::StandinProcess;

// The client sits at seat 2 with three seats of the stand-in; prompts give
// one second. With 'hold' the stand-in sends nothing after its second claim
// until the player's chat line.
QString PlayScript(int seed, bool hold = false) {
  return test::SeatedPlayScript(QStringLiteral("play seed=%1 seat=2 secs=1 pace=60 answer=8000 timeout=200000%2")
                                    .arg(seed)
                                    .arg(hold ? QStringLiteral(" hold=2") : QString()));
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
  EXPECT_TRUE(run.Start(PlayScript(seed, static_cast<bool>(midRound)), QStringLiteral("lisi"), QStringLiteral("t")));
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
  const auto secondClaim = [&] {
    // The stand-in holds after its second claim, so nothing moves a tile
    // until the player's line below. The moment of the round's pictures:
    // the client has shown that claim and its word shows, and the blink of
    // the last discard has run out with the tile it blinked, now the new
    // meld's third, shown (the blink's last step hides that tile, the step
    // after it shows it for good). The blink's steps end within 32 ticks of
    // the claim and the word shows for 40, so the moment comes.
    const auto blinkOver = [&] {
      const int cur = d.session.CurTileImg;
      return d.session.BlinkCount == 0 && cur >= 0 && t.MJ_Image(cur)->isVisibleTo(&t);
    };
    int claimsShown = -1;
    bool blinkedShown = false;
    test::AtFirstTimerEvent at([&] { return d.claim.OpCount >= 2 && t.Words()->isVisibleTo(&t) && blinkOver(); },
                               [&] {
                                 claimsShown = d.claim.OpCount;
                                 const int last = d.session.BlinkImg;
                                 blinkedShown = last < 0 || t.MJ_Image(last)->isVisibleTo(&t);
                                 if (snapDir.isEmpty()) return;
                                 EXPECT_TRUE(QDir().mkpath(snapDir));
                                 const int w = QGuiApplication::primaryScreen()->size().width();
                                 EXPECT_TRUE(client.form().grab().save(
                                     snapDir + QStringLiteral("/table-round-%1.png").arg(w)));
                               });
    EXPECT_TRUE(PumpUntil([&] { return at.done(); }, 100000)) << run.server.lines.join('\n').toStdString();
    EXPECT_TRUE(run.server.WaitLine(QStringLiteral("HELD after claim 2"), 10000))
        << run.server.lines.join('\n').toStdString();
    EXPECT_EQ(claimsShown, 2);
    // The tile that blinked before the claimed one was shown again too.
    EXPECT_TRUE(blinkedShown);
    // The player's line lets the stand-in go on.
    QLineEdit *chat = t.Chat();
    chat->setText(QStringLiteral("你好"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(chat, &enter);
    EXPECT_TRUE(run.server.WaitLine(QStringLiteral("RELEASED"), 10000)) << run.server.lines.join('\n').toStdString();
  };
  const QString played = PlayRound(run, kWonSeed, secondClaim);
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
