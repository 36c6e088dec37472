// The client, in this process and offscreen, loses its connection in the
// middle of a round against the stand-in's table. It reconnects, the
// stand-in answers with 29 and lays the table in progress out again with a
// seat layout group, and the round is played out: the group replaces the
// hands the client kept, so its own turns still end in a discard the
// stand-in finds in its hand.
#include "app/client_app.h"
#include "support/client_on_standin.h"
#include "support/standin_scripts.h"
#include "support/table_clicks.h"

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

// Records the hand tables' warnings while it lives.
struct OverflowLog {
  OverflowLog() {
    const QMutexLocker lock(&gMutex);
    gOverflows.clear();
    gPrevious = qInstallMessageHandler(RecordOverflows);
  }
  ~OverflowLog() { qInstallMessageHandler(gPrevious); }
  QStringList Lines() const {
    const QMutexLocker lock(&gMutex);
    return gOverflows;
  }
};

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

// A seat layout frame as a stand-in line: meld tiles (tag 0x20), then
// concealed tiles (tag 0x10).
QString GroupFrame(int seat, int discards, int front, int tail, const std::vector<int> &melds,
                   const std::vector<int> &concealed) {
  QStringList pairs;
  for (int t : melds) pairs << QStringLiteral("0x20,0x%1").arg(t, 0, 16);
  for (int t : concealed) pairs << QStringLiteral("0x10,0x%1").arg(t, 0, 16);
  QString line = QStringLiteral("send 40 seat=%1 aux=%2 v=0,%3,0,%4").arg(seat).arg(discards).arg(front).arg(tail);
  if (!pairs.isEmpty()) line += QStringLiteral(" @16=") + pairs.join(QLatin1Char(','));
  return line + QLatin1Char('\n');
}

// The other seats as a group shows them: 13 concealed tiles each.
QString OtherSeats(int discards, int front, int tail) {
  QString out;
  for (int seat : {2, 4, 8}) out += GroupFrame(seat, discards, front, tail, {}, std::vector<int>(13, 0x31 + seat / 4));
  return out;
}

// The connection cut and taken back: the client's reconnection accepted.
const char *kCutAndBack = R"(
wait 300
close
accept timeout=30000
expect 28 tag=held timeout=30000
send 29 seat=1 v=0,0,0,1
)";

// The own turn's prompt with a one-second countdown: its timeout answers
// with a pass and a discard.
QString TurnEndsInADiscard(int tag) {
  return QStringLiteral(R"(
send 6 seat=1 aux=%1 v=1,0,0,0 @100=1
expect 7 seat=1 aux=%1 v=1,0,0,0 tag=held timeout=20000
expect 2 seat=1 aux=%1 v=0,0,0,* tag=held timeout=10000
wait 500
)")
      .arg(tag);
}

std::string Log(const test::StandinProcess &server) { return server.lines.join('\n').toStdString(); }

// Pumps until the script has run to its end or failed; true at its end.
bool ScriptEnds(const test::StandinProcess &server, int msecs) {
  PumpUntil([&] { return server.IndexOf(QStringLiteral("DONE")) >= 0 || server.IndexOf(QStringLiteral("FAIL")) >= 0; },
            msecs);
  return server.IndexOf(QStringLiteral("DONE")) >= 0;
}

// Eve makes a concealed kong of 1 tiao through the gang button; the
// connection is cut after its replacement draw, or after the discard that
// follows it. The group that describes the table gives her the kong and 11
// (or 10, and then a draw) concealed tiles, and her turn still ends in a
// discard.
TEST(RelayoutEndToEnd, CutAfterTheOwnConcealedKongTheTurnStillEndsInADiscard) {
  const std::vector<int> kong{0x21, 0x21, 0x21, 0x21};
  const std::vector<int> hand{0x26, 0x27, 0x28, 0x45, 0x45, 0x49, 0x83, 0x83, 0x83, 0x88, 0x47};
  for (const bool afterDiscard : {false, true}) {
    QString script = QString::fromUtf8(test::kSeatedEve) + QString::fromUtf8(test::kEveBankerDealt);
    script += QStringLiteral(R"(
send 6 seat=1 aux=5 v=33,0,0,0 @16=1,0x21 @100=30
expect 7 seat=1 aux=5 v=32,0x2021,0x2021,0x2021 @16=1 tag=held timeout=20000
send 7 seat=1 v=32,0x21,0x21,0x21 @16=1
send 5 seat=1 v=0,1,0,0x47
)");
    if (afterDiscard) {
      script += QStringLiteral(R"(
send 6 seat=1 aux=6 v=1,0,0,0 @100=1
expect 7 seat=1 aux=6 v=1,0,0,0 tag=held timeout=20000
expect 2 seat=1 aux=6 v=0,0,0,0x4047 tag=held timeout=10000
send 2 seat=1 v=0,0,0,0x47
)");
    }
    script += QString::fromUtf8(kCutAndBack);
    if (afterDiscard) {
      script += GroupFrame(1, 1, 53, 106, kong, std::vector<int>(hand.begin(), hand.end() - 1));
      script += OtherSeats(0, 53, 106);
      script += QStringLiteral("send 5 seat=1 v=0,1,0,0x29\n");
    } else {
      script += GroupFrame(1, 0, 53, 106, kong, hand);
      script += OtherSeats(0, 53, 106);
    }
    script += TurnEndsInADiscard(7);

    const OverflowLog overflows;
    test::ClientOnStandin run;
    ASSERT_TRUE(run.Start(script, QStringLiteral("eve"), QStringLiteral("t")));
    ASSERT_TRUE(test::ClickClaimWhenLit(run.client, 2)) << Log(run.server);
    ASSERT_TRUE(ScriptEnds(run.server, 90000)) << afterDiscard << "\n" << Log(run.server);
    EXPECT_TRUE(overflows.Lines().isEmpty()) << overflows.Lines().join(QLatin1Char(10)).toStdString();
    EXPECT_EQ(run.client.data().custom[0].first, 7) << afterDiscard;
  }
}

// A group cut short by a second drop: cut at the own draw, 29 and only
// the first frames of the group, cut again; the whole group on the third
// connection lays out a clean table and the own turn ends in a discard.
TEST(RelayoutEndToEnd, AGroupCutShortIsNotLaidUnderTheNextOne) {
  const std::vector<int> own{0x21, 0x21, 0x21, 0x21, 0x27, 0x28, 0x45, 0x45, 0x49, 0x83, 0x83, 0x83, 0x26, 0x88};
  for (const int sent : {1, 2}) {
    QString script = QString::fromUtf8(test::kSeatedEve) + QString::fromUtf8(test::kEveBankerDealt);
    script += QString::fromUtf8(kCutAndBack);
    script += GroupFrame(1, 0, 53, 107, {}, own);
    if (sent == 2) script += GroupFrame(2, 0, 53, 107, {}, std::vector<int>(13, 0x31));
    script += QString::fromUtf8(kCutAndBack);
    script += GroupFrame(1, 0, 53, 107, {}, own) + OtherSeats(0, 53, 107);
    script += TurnEndsInADiscard(5);

    const OverflowLog overflows;
    test::ClientOnStandin run;
    ASSERT_TRUE(run.Start(script, QStringLiteral("eve"), QStringLiteral("t")));
    ASSERT_TRUE(ScriptEnds(run.server, 120000)) << sent << "\n" << Log(run.server);
    EXPECT_TRUE(overflows.Lines().isEmpty()) << overflows.Lines().join(QLatin1Char(10)).toStdString();
    for (std::size_t p = 1; p < 4; ++p) EXPECT_EQ(run.client.data().custom[p].count, 13) << sent << " " << p;
  }
}

}  // namespace
}  // namespace mj
