// The client, in this process and offscreen, loses its connection in the
// middle of a round against the stand-in's table. It reconnects, the
// stand-in answers with 29 and lays the table in progress out again with a
// seat layout group, and the round is played out: the group replaces the
// hands the client kept, so its own turns still end in a discard the
// stand-in finds in its hand.
#include "app/client_app.h"
#include "support/client_on_standin.h"
#include "support/standin_scripts.h"

#include <gtest/gtest.h>

#include <QMutex>
#include <QStringList>

namespace mj {
namespace {

using test::PumpUntil;
using test::StandinProcess;

// The client sits at seat 2; before its third draw the connection is cut.
QString ResumeScript(int seed) {
  return test::SeatedPlayScript(
      QStringLiteral("play seed=%1 seat=2 secs=1 pace=60 answer=8000 timeout=150000 resume=3").arg(seed));
}

// Warnings of the hand tables: a tile that found no entry, a draw that
// would overflow a hand.
QMutex gMutex;
QStringList gOverflows;
QtMessageHandler gPrevious = nullptr;
void RecordOverflows(QtMsgType type, const QMessageLogContext &ctx, const QString &msg) {
  if (msg.contains(QStringLiteral("hand entry")) || msg.contains(QStringLiteral("would pass"))) {
    const QMutexLocker lock(&gMutex);
    gOverflows.append(msg);
  }
  if (gPrevious != nullptr) gPrevious(type, ctx, msg);
}

TEST(RelayoutEndToEnd, ARoundResumedWithASeatLayoutGroupIsPlayedOut) {
  gPrevious = qInstallMessageHandler(RecordOverflows);
  test::ClientOnStandin run;
  ASSERT_TRUE(run.Start(ResumeScript(7), QStringLiteral("lisi"), QStringLiteral("t")));
  StandinProcess &server = run.server;
  ClientData &d = run.client.data();
  ASSERT_TRUE(PumpUntil([&] { return server.IndexOf(QStringLiteral("RESUMED")) >= 0; }, 90000))
      << server.lines.join('\n').toStdString();
  // The reconnection was accepted.
  EXPECT_TRUE(PumpUntil([&] { return d.session.Reconnected == -1; }, 5000));
  ASSERT_TRUE(PumpUntil([&] { return server.IndexOf(QStringLiteral("PLAYED")) >= 0; }, 150000))
      << server.lines.join('\n').toStdString();
  qInstallMessageHandler(gPrevious);
  const QString all = server.lines.join('\n');
  EXPECT_FALSE(all.contains(QStringLiteral("violation:"))) << all.toStdString();
  EXPECT_TRUE(gOverflows.isEmpty()) << gOverflows.join(QLatin1Char(10)).toStdString() << all.toStdString();
  // The client discarded on its own turns after the group.
  const auto resumed = server.IndexOf(QStringLiteral("RESUMED"));
  int discards = 0;
  for (auto i = resumed; i < server.lines.size(); ++i) {
    if (server.lines[i].startsWith(QStringLiteral("RECV cmd=2 seat=2 "))) ++discards;
  }
  const QString played = server.lines[server.IndexOf(QStringLiteral("PLAYED"))];
  if (!played.contains(QStringLiteral("seat=2 by=self"))) {
    EXPECT_GT(discards, 0) << all.toStdString();
  }
}

}  // namespace
}  // namespace mj
