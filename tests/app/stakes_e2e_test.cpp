// The real client, in a program folder of its own, against the stand-in's
// stakes script (tools/scripts/stakes.script): the cigarettes it is given
// bring its stake and prize-pool request, the room's prize amount reaches
// the prize bar and its ticker line the ticker and the system lines, and
// after a round the restart countdown sends the stake before the continue.
#include "support/test_paths.h"
#include "support/own_folder.h"
#include "support/processes.h"

#include <gtest/gtest.h>

#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

namespace mj {
namespace {

using test::ClientProcess;
using test::OwnFolder;
using test::StandinProcess;

// The stakes script with a bounded wait for the client and without the
// part that keeps the table for a client that comes back. Its round is
// played quickly: the stand-in answers the client's prompts after 300 ms.
QString StakesScript() {
  return test::WithPlayOptions(test::BoundedRoomScript(QStringLiteral("stakes.script")),
                               QStringLiteral("seed=2026 seat=1 secs=15 rounds=1 answer=300 pace=20 timeout=120000"));
}

std::string Lines(const StandinProcess &server, const ClientProcess &client) {
  return (server.lines.join('\n') + QStringLiteral("\n--- client ---\n") + client.lines.join('\n')).toStdString();
}

QByteArray HexOf(const QString &line) {
  return QByteArray::fromHex(line.mid(line.indexOf(QStringLiteral("hex=")) + 4).toLatin1());
}

std::uint32_t LongAt(const QByteArray &f, int at) {
  std::uint32_t v = 0;
  for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<quint8>(f[at + k]);
  return v;
}

// The server's lines of the stakes the client sent, each checked to be one
// cigarette of goods 3 as kind 3 with the session tag.
std::vector<qsizetype> StakesOfOne(const StandinProcess &server) {
  std::vector<qsizetype> stakes;
  for (qsizetype i = 0; i < server.lines.size(); ++i) {
    if (!server.lines[i].startsWith(QStringLiteral("RECV cmd=93 "))) continue;
    const QByteArray f = HexOf(server.lines[i]);
    EXPECT_EQ(f.size(), 272);
    if (f.size() != 272) continue;
    EXPECT_EQ(static_cast<quint8>(f[16]), 3) << i;
    EXPECT_EQ(LongAt(f, 17), 3u) << i;
    EXPECT_EQ(LongAt(f, 21), 1u) << i;
    EXPECT_EQ(static_cast<quint8>(f[260]), 0x5a) << i;
    EXPECT_EQ(static_cast<quint8>(f[261]), 0x01) << i;
    stakes.push_back(i);
  }
  return stakes;
}

bool AnyLine(const ClientProcess &client, const QString &prefix, const QString &text) {
  return std::any_of(client.lines.begin(), client.lines.end(),
                     [&](const QString &l) { return l.contains(prefix) && l.contains(text); });
}

TEST(StakesEndToEnd, CigarettesBringTheStakeThePrizeNoticesShowAndTheCountdownStakesBeforeTheContinue) {
  OwnFolder folder;
  ASSERT_TRUE(folder.Make());
  StandinProcess server;
  ASSERT_TRUE(server.Start(StakesScript(), 0, {QStringLiteral("--serve"), mj::test::SourcePath(QStringLiteral("tools/scripts/data"))}));
  ClientProcess client;
  ASSERT_TRUE(folder.Start(client, server.port));
  ASSERT_TRUE(server.WaitLine(QStringLiteral("DONE"), 120000)) << Lines(server, client);

  // The stakes the client sent: one cigarette of goods 3 as kind 3, with
  // the session tag, after the goods and again at the countdown's end.
  const std::vector<qsizetype> stakes = StakesOfOne(server);
  ASSERT_EQ(stakes.size(), 2u) << Lines(server, client);
  const QByteArray pool = server.Received(95);
  ASSERT_EQ(pool.size(), 272) << Lines(server, client);
  EXPECT_EQ(static_cast<quint8>(pool[260]), 0x5a);

  // The first stake answers the goods; the second comes after the round's
  // settlement and right before the continue.
  const qsizetype goods = server.IndexOf(QStringLiteral("SEND cmd=85 "));
  const qsizetype settled = server.IndexOf(QStringLiteral("SETTLED round=1"));
  qsizetype continued = -1;
  for (qsizetype i = settled; settled >= 0 && i < server.lines.size(); ++i) {
    if (server.lines[i].startsWith(QStringLiteral("RECV cmd=16 ")) && static_cast<quint8>(HexOf(server.lines[i])[15]) == 1) {
      continued = i;
      break;
    }
  }
  ASSERT_GE(goods, 0);
  ASSERT_GE(settled, 0) << Lines(server, client);
  ASSERT_GE(continued, 0) << Lines(server, client);
  EXPECT_GT(stakes[0], goods);
  EXPECT_LT(stakes[0], settled);
  EXPECT_GT(stakes[1], settled);
  EXPECT_LT(stakes[1], continued);
  for (qsizetype i = stakes[1] + 1; i < continued; ++i) {
    const QString &l = server.lines[i];
    EXPECT_FALSE(l.startsWith(QStringLiteral("RECV ")) && !l.startsWith(QStringLiteral("RECV cmd=24 "))) << l.toStdString();
  }

  // What the player saw: the amount on the prize bar, the line after the
  // second marker on the ticker in the room's colour, and in the system
  // lines.
  const QString line = QStringLiteral("恭喜老张抽中一万金币");
  EXPECT_TRUE(AnyLine(client, QStringLiteral("prize bar amount:"), QStringLiteral(": 12345"))) << Lines(server, client);
  EXPECT_TRUE(AnyLine(client, QStringLiteral("prize ticker line:"), line + QStringLiteral(" colour=0080ff")))
      << Lines(server, client);
  EXPECT_TRUE(AnyLine(client, QStringLiteral("system line:"), line)) << Lines(server, client);
  EXPECT_FALSE(AnyLine(client, QStringLiteral("line:"), QStringLiteral("喜报"))) << Lines(server, client);
  EXPECT_EQ(client.proc.state(), QProcess::Running);
}

// The saved stakes' file as a FIFO (whose open would wait for a writer) or
// as a link to an endless device: the goods still bring the stake, the
// countdown stakes again and the round goes on.
enum class OddStakes { Fifo, LinkToZeros };

class HostileStakesFile : public ::testing::TestWithParam<OddStakes> {};

TEST_P(HostileStakesFile, TheStakesStillGoOut) {
  OwnFolder folder;
  ASSERT_TRUE(folder.Make());
  const QByteArray name = QFile::encodeName(folder.Path(QStringLiteral("userinfo.ini")));
  if (GetParam() == OddStakes::Fifo) {
    ASSERT_EQ(::mkfifo(name.constData(), 0600), 0);
  } else {
    ASSERT_EQ(::symlink("/dev/zero", name.constData()), 0);
  }
  StandinProcess server;
  ASSERT_TRUE(server.Start(StakesScript(), 0, {QStringLiteral("--serve"), mj::test::SourcePath(QStringLiteral("tools/scripts/data"))}));
  ClientProcess client;
  ASSERT_TRUE(folder.Start(client, server.port));
  ASSERT_TRUE(server.WaitLine(QStringLiteral("DONE"), 120000)) << Lines(server, client);
  EXPECT_EQ(StakesOfOne(server).size(), 2u) << Lines(server, client);
  EXPECT_EQ(client.proc.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(Client, HostileStakesFile, ::testing::Values(OddStakes::Fifo, OddStakes::LinkToZeros),
                         [](const auto &info) { return info.param == OddStakes::Fifo ? "Fifo" : "LinkToZeros"; });

}  // namespace
}  // namespace mj
