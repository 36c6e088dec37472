// The real client watching a table of the stand-in (tools/scripts/
// watch.script) from a line without the final "$": it logs in, takes the
// profiles and the seat layout, follows the next round's deal, draws,
// discards, claims and kong draw, and stays at the table.
#include "support/processes.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

using test::ClientProcess;
using test::StandinProcess;

TEST(WatchingProcessEndToEnd, TheWatchingClientFollowsTheRoundAndStays) {
  QString script = test::ToolScript(QStringLiteral("watch.script"));
  // The play takes some seconds to show (a second a discard, two a claim).
  script.truncate(script.indexOf(QStringLiteral("# Keep the table")));
  script += QStringLiteral("wait 16000\n");
  StandinProcess server;
  ASSERT_TRUE(server.Start(script));
  ClientProcess client;
  ASSERT_TRUE(client.Start(QStringLiteral("watcher$t$127.0.0.1$%1$Room$100003").arg(server.port)));
  ASSERT_TRUE(server.WaitLine(QStringLiteral("DONE"), 60000)) << server.lines.join('\n').toStdString();
  EXPECT_EQ(client.proc.state(), QProcess::Running);
  EXPECT_LT(server.IndexOf(QStringLiteral("CLOSED")), 0) << server.lines.join('\n').toStdString();
  const QString log = client.lines.join('\n');
  EXPECT_TRUE(log.contains(QStringLiteral("seat layout complete"))) << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("round 1 started"))) << log.toStdString();
  // xiaoli's peng and dongfang's kong, and no warning of the displays.
  EXPECT_TRUE(log.contains(QStringLiteral("mj.watch.claims: operation 8 of position 1 shown"))) << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("mj.watch.claims: operation 16 of position 3 shown"))) << log.toStdString();
  EXPECT_FALSE(log.contains(QStringLiteral("not laid"))) << log.toStdString();
  EXPECT_FALSE(log.contains(QStringLiteral("not placed"))) << log.toStdString();
  EXPECT_FALSE(log.contains(QStringLiteral("no tile"))) << log.toStdString();
}

}  // namespace
}  // namespace mj
