// The client, in this process, against the stand-in's table playing two
// rounds: the stand-in answers the prompts for the client; the round's
// results and settlement show the result and history windows, the 15 s
// restart countdown sends the continue, and the new banker's round is
// played and settled in turn. Each round's start countdown goes at the deal;
// the seats' level titles stay those of their profiles.
#include "app/client_app.h"
#include "platform/app_folders.h"
#include "support/client_on_standin.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <array>

namespace mj {
namespace {

using test::PumpUntil;
using test::StandinProcess;

QString TwoRoundScript() {
  // Two rounds; the stand-in plays a prompt for the client after 300 ms.
  QString s = test::WithPlayOptions(test::ToolScript(QStringLiteral("play.script")),
                                    QStringLiteral("seed=2026 seat=2 secs=15 countdown=1 rounds=2 answer=300 pace=20 timeout=0"));
  s.replace(QStringLiteral("wait 2000"), QStringLiteral("wait 500"));
  return s;
}

TEST(TwoRoundsEndToEnd, SecondRoundAfterTheRestartCountdown) {
  test::ClientOnStandin run;
  run.removeAtEnd.append(WritableFolder() + QStringLiteral("/info.mh"));
  ASSERT_TRUE(run.Start(TwoRoundScript(), QStringLiteral("player1"), QStringLiteral("token123")));
  StandinProcess &server = run.server;
  ClientApp &client = run.client;
  ClientData &d = client.data();
  auto has = [&](const char *prefix) { return server.IndexOf(QString::fromLatin1(prefix)) >= 0; };

  // The start countdown the stand-in sends before each deal plays on over
  // the deal and goes once it has shown its pictures: its last picture does
  // not stand over the table.
  ASSERT_TRUE(PumpUntil([&] { return has("SEND cmd=13 "); }, 60000)) << server.lines.join('\n').toStdString();
  ASSERT_TRUE(PumpUntil([&] { return d.RoundRunning != 0 && d.custom[0].count >= 12; }, 60000));
  EXPECT_LT(server.IndexOf(QStringLiteral("SEND cmd=13 ")), server.IndexOf(QStringLiteral("SEND cmd=1 ")));
  ASSERT_TRUE(PumpUntil([&] { return d.commands.CountdownAniOn == 0; }, 20000));
  // The seats' level titles, as their profiles give them.
  TableSurface &surface = client.form().surface();
  std::array<QString, 4> titles;
  for (int p = 0; p < 4; ++p) {
    titles[static_cast<std::size_t>(p)] = surface.Level(p)->text();
    EXPECT_FALSE(titles[static_cast<std::size_t>(p)].isEmpty()) << p;
  }
  for (int i = 1; i <= 3; ++i) {
    const QWidget *pic = client.form().findChild<QWidget *>(QStringLiteral("Picture_ani%1").arg(i));
    ASSERT_NE(pic, nullptr) << i;
    EXPECT_FALSE(pic->isVisible()) << i;
  }

  // Round 1 ends: the result is shown and the restart countdown runs.
  ASSERT_TRUE(PumpUntil([&] { return has("SETTLED round=1"); }, 60000)) << server.lines.join('\n').toStdString();
  ASSERT_TRUE(PumpUntil([&] { return d.session.RestartOn; }, 60000)) << server.lines.join('\n').toStdString();
  EXPECT_EQ(d.settle.hero.Num.size(), 1);
  EXPECT_FALSE(d.table.ButtonFlags[2]);
  EXPECT_FALSE(has("SETTLED round=2"));
  QWidget *score = client.form().findChild<QWidget *>(QStringLiteral("Score"));
  ASSERT_NE(score, nullptr);
  EXPECT_TRUE(score->isVisible());

  // Nobody presses continue: the next round starts after the countdown with
  // the result window gone from over the table.
  ASSERT_TRUE(PumpUntil([&] { return !d.session.RestartOn && d.RoundRunning != 0; }, 60000));
  EXPECT_FALSE(score->isVisible());

  // The countdown's end sends the continue; the new banker's round is
  // played and settled.
  ASSERT_TRUE(PumpUntil([&] { return has("SETTLED round=2"); }, 60000)) << server.lines.join('\n').toStdString();
  ASSERT_TRUE(PumpUntil([&] { return has("PLAYED"); }, 60000));
  ASSERT_TRUE(PumpUntil([&] { return d.settle.hero.Num.size() == 2; }, 60000));
  // The settlements' details carry the same titles: none changes.
  EXPECT_GE(server.IndexOf(QStringLiteral("SEND cmd=17 ")), 0);
  for (int p = 0; p < 4; ++p) EXPECT_EQ(surface.Level(p)->text(), titles[static_cast<std::size_t>(p)]) << p;
  EXPECT_EQ(d.settle.hero.Num.at(1).trimmed(), QString::number(d.session.RoundNo));
  // No fault of the client's frames about the round's end.
  for (const QString &l : server.lines) {
    EXPECT_FALSE(l.contains(QLatin1String("violation")) && l.contains(QLatin1String("continue"))) << l.toStdString();
  }
  const qsizetype first = server.IndexOf(QStringLiteral("SETTLED round=1"));
  const qsizetype second = server.IndexOf(QStringLiteral("SETTLED round=2"));
  EXPECT_LT(first, second);
  // The score history the rounds saved lies in the program folder, which
  // every client the suite runs at the same time shares and whose leaving
  // removes it: its saving and reading are checked in a folder of their
  // own with the settlement.
}

}  // namespace
}  // namespace mj
