// The real client plays the start of a round against the stand-in server:
// seated, dealt, prompted and left alone, it answers by itself.
#include "support/processes.h"
#include "support/standin_scripts.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

using test::ClientProcess;
using test::DirectLine;
using test::StandinProcess;

// The client sits at seat 1 and is the banker. Its twelve dealt tiles are
// 1-9 tiao and 1-3 wan; its two draws bring 5 and 9 tong. The sorted hand
// ends on 9 tiao (0x29), the tile the countdown discards. The other seats
// draw face down.
const char *kScript = R"(
send 4 seat=1 v=3,4,2,5
send 1 v=0,12,0,0 @16=1,2,2,2,3,2,4,2,5,2,6,2,7,2,8,2,9,2,1,4,2,4,3,4
send 5 seat=1 v=0,1,0,0x85
send 5 seat=2 v=0,1,0,0
send 5 seat=4 v=0,1,0,0
send 5 seat=8 v=0,1,0,0
send 5 seat=1 v=0,1,0,0x89
send 6 seat=1 aux=5 v=1,0,0,0 @100=3
expect 7 seat=1 aux=5 v=1,0,0,0 tag=held timeout=15000
expect 2 seat=1 aux=5 v=0,0,0,0x4029 tag=held timeout=5000
send 2 seat=1 v=0,0,0,0x29
send 2 seat=2 v=0,0,0,0x23
send 6 seat=1 aux=6 v=1,0,0,0 @100=2
expect 7 seat=1 aux=6 v=1,0,0,0 tag=held timeout=15000
send 6 seat=4 aux=7 v=1,0,0,0 @100=2
wait 4000
)";

TEST(RoundEndToEnd, UnansweredPromptsArePassedAndTheDrawnTileDiscarded) {
  StandinProcess server;
  ASSERT_TRUE(server.Start(QString::fromUtf8(test::kSeatedEve) + QString::fromUtf8(kScript)));
  ClientProcess client;
  ASSERT_TRUE(client.Start(DirectLine(QStringLiteral("eve"), QStringLiteral("t"), server.port)));
  ASSERT_TRUE(server.WaitLine(QStringLiteral("DONE"), 40000)) << server.lines.join('\n').toStdString();
  // Nothing else of the table was sent: one pass per prompt, one discard.
  int table = 0;
  for (const QString &l : server.lines) {
    if (l.startsWith(QStringLiteral("RECV cmd=7 ")) || l.startsWith(QStringLiteral("RECV cmd=2 "))) ++table;
  }
  EXPECT_EQ(table, 3) << server.lines.join('\n').toStdString();
  EXPECT_TRUE(client.WaitLine(QStringLiteral("mj.hands.timeout: countdown ran out: passed, discarded 41"), 10000))
      << client.lines.join('\n').toStdString();
  EXPECT_EQ(client.proc.state(), QProcess::Running);
}

}  // namespace
}  // namespace mj
