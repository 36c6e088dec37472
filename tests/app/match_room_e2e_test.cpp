// The real client in a tournament room against the stand-in's room script
// (tools/scripts/match.script), which serves the configuration file over HTTP
// on loopback: the file is installed in the client's folder, the records hold
// what the room sent, the notices reach the system lines and the ticker, the
// client signs up by itself for the match that starts within the server's
// lead, and the client's own requests carry the session tag.
#include "support/test_paths.h"
#include "support/match_room_script.h"
#include "support/own_folder.h"
#include "support/processes.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QRegularExpression>

namespace mj {
namespace {

using test::ClientProcess;
using test::OwnFolder;
using test::StandinProcess;

QByteArray ServedFile() {
  QFile f(mj::test::SourcePath(QStringLiteral("tools/scripts/data/match.xml")));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray FileBytes(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::string Lines(const StandinProcess &server, const ClientProcess &client) {
  return (server.lines.join('\n') + QStringLiteral("\n--- client ---\n") + client.lines.join('\n')).toStdString();
}

// The index of the last line of the records the client logs after a
// command, among the lines before 'before' (all when -1); -1 when none.
qsizetype RecordsIndex(const ClientProcess &client, int cmd, qsizetype before = -1) {
  const QString key = QStringLiteral("records after command %1 :").arg(cmd);
  for (qsizetype i = (before < 0 ? client.lines.size() : before) - 1; i >= 0; --i) {
    if (client.lines[i].contains(key)) return i;
  }
  return -1;
}

// The last line of the records the client logs after a command.
QString RecordsAfter(const ClientProcess &client, int cmd) {
  const qsizetype i = RecordsIndex(client, cmd);
  return i < 0 ? QString() : client.lines[i];
}

TEST(MatchRoomEndToEnd, TheServedFileIsInstalledAndTheRoomsCommandsReachTheRecordsAndNotices) {
  OwnFolder folder;
  ASSERT_TRUE(folder.Make());
  StandinProcess server;
  ASSERT_TRUE(server.Start(test::MatchRoomScript(), 0, test::MatchRoomServeArgs()));
  ClientProcess client;
  ASSERT_TRUE(folder.Start(client, server.port));
  ASSERT_TRUE(server.WaitLine(QStringLiteral("DONE"), 30000)) << Lines(server, client);
  ASSERT_TRUE(client.WaitLine(QStringLiteral("records after command 93"), 5000)) << Lines(server, client);

  // The file came over HTTP once and stands in the folder with the digest
  // the room announced; the download's own file went into its place.
  EXPECT_GE(server.IndexOf(QStringLiteral("GET /match.xml 200")), 0) << Lines(server, client);
  const QByteArray served = ServedFile();
  ASSERT_FALSE(served.isEmpty());
  EXPECT_EQ(FileBytes(folder.Path(QStringLiteral("match.xml"))), served);
  EXPECT_FALSE(QFileInfo::exists(folder.Path(QStringLiteral("tmp.xml"))));
  const QByteArray frame80 = [&] {
    for (const QString &l : server.lines) {
      if (l.startsWith(QStringLiteral("SEND cmd=80 "))) return QByteArray::fromHex(l.mid(l.indexOf("hex=") + 4).toLatin1());
    }
    return QByteArray();
  }();
  ASSERT_GE(frame80.size(), 48);
  EXPECT_EQ(frame80.mid(16, 32), QCryptographicHash::hash(served, QCryptographicHash::Md5).toHex());

  // The records after each command hold what it carried.
  const QString after93 = RecordsAfter(client, 93);
  EXPECT_TRUE(after93.contains(QStringLiteral("file=match.xml cfg=1 read=1 loading=0 list=1 defined=2 goods=4")))
      << after93.toStdString();
  EXPECT_TRUE(after93.contains(QStringLiteral("mine=2:3,3:40,"))) << after93.toStdString();
  const QRegularExpression match1001(
      QStringLiteral(R"(\| match=1001 start=(\S+) secs=1800 base=1 signed=1 count=12 linked=1 champion=老张 prize=一万金币)"));
  EXPECT_TRUE(match1001.match(after93).hasMatch()) << after93.toStdString();
  EXPECT_TRUE(after93.contains(QStringLiteral("| match=1002 "))) << after93.toStdString();
  EXPECT_TRUE(after93.contains(QStringLiteral(" secs=3600 base=2 signed=0 "))) << after93.toStdString();
  // The coins the 91 added, from the records of the 89 just before it (the
  // room sends a second 89 later, which the client may have handled by now).
  const qsizetype at91 = RecordsIndex(client, 91);
  const QString after91 = RecordsAfter(client, 91);
  const qsizetype at89 = at91 < 0 ? -1 : RecordsIndex(client, 89, at91);
  const QString after89 = at89 < 0 ? QString() : client.lines[at89];
  const QRegularExpression coins(QStringLiteral(R"( coins=(\d+))"));
  ASSERT_TRUE(coins.match(after89).hasMatch() && coins.match(after91).hasMatch()) << Lines(server, client);
  EXPECT_EQ(coins.match(after91).captured(1).toLongLong() - coins.match(after89).captured(1).toLongLong(), 300);

  // The notices: the sign-up reply, the champion and his prize, the coins
  // with the amount in place of %d; the champion line and the room's line
  // on the ticker.
  const struct {
    const char *prefix;
    const char *text;
  } notices[] = {
      {"system line:", "报名("},
      {"system line:", "：报名成功"},
      {"system line:", "冠军("},
      {"system line:", "冠军奖励：一万金币"},
      {"system line:", "下一场比赛开始接受报名!"},
      {"system line:", "恭喜您获得300金币"},
      {"ticker line:", "玩家老张夺得了冠军，获得了一万金币奖励！"},
      {"ticker line:", "新手快赛每半小时一轮，欢迎报名"},
  };
  for (const auto &n : notices) {
    const QString prefix = QString::fromUtf8(n.prefix);
    const QString text = QString::fromUtf8(n.text);
    const bool found = std::any_of(client.lines.begin(), client.lines.end(),
                                   [&](const QString &l) { return l.contains(prefix) && l.contains(text); });
    EXPECT_TRUE(found) << n.prefix << " " << n.text;
  }

  // The client's own sign-up for match 1001, which starts 120 s after the
  // server time with a lead of 300 s, arrived with the match id.
  const QByteArray signUp = server.Received(72);
  ASSERT_GE(signUp.size(), 20) << Lines(server, client);
  EXPECT_EQ(signUp.mid(16, 4), QByteArray::fromHex("e9030000"));
  EXPECT_EQ(server.Received(72, 1), QByteArray()) << "one sign-up only";

  // That sign-up and the client's answers to its goods, the round's stake
  // and the prize-pool request, arrived carrying the session tag (the script
  // checks tag=held; here the bytes themselves).
  for (int cmd : {72, 93, 95}) {
    const QByteArray req = server.Received(cmd);
    ASSERT_GE(req.size(), 262) << cmd << "\n" << Lines(server, client);
    EXPECT_EQ(static_cast<quint8>(req[260]), 0x5a) << cmd;
    EXPECT_EQ(static_cast<quint8>(req[261]), 0x01) << cmd;
  }
  EXPECT_EQ(client.proc.state(), QProcess::Running);
}

}  // namespace
}  // namespace mj
