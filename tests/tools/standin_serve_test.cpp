// The stand-in's HTTP serving and the frame fields that name what it serves,
// read back by the client's own configuration road.
#include "support/test_paths.h"
#include "script.h"
#include "standin.h"

#include "match/match_config_file.h"
#include "match/match_config_road.h"
#include "platform/network_config_downloader.h"
#include "session/md5.h"
#include "support/config_road_fixture.h"
#include "support/pump.h"
#include "support/standin_run.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QTemporaryDir>

namespace mj {
namespace {

using test::ScriptRun;

// Each script is a single line with one fault, and parsing alone must refuse it, with no server
// running. The error is matched by a fragment, so the rest of its wording may change freely.
TEST(StandinServe, RefusesBadServedFields) {
  struct Case {
    const char *script;
    const char *error;
  };
  const Case cases[] = {
      {"send 80 @16=u16le:65536", "u16le"},
      {"send 80 @16=url:\"a/b.xml\"", "plain file name"},
      {"send 80 @16=md5:\"\"", "plain file name"},
      {"expect 80 @16=md5:\"c.xml\"", "send only"},
      {"expect 80 @+1=1", "send only"},
      {"send 80 @260=url:\"c.xml\"", "past the end"},
  };
  for (const Case &c : cases) {
    const standin::ParsedScript p = standin::ParseScript(QString::fromUtf8(c.script));
    EXPECT_FALSE(p.ok()) << c.script;
    EXPECT_TRUE(p.error.contains(QString::fromUtf8(c.error))) << c.script << " -> " << p.error.toStdString();
  }
}

// Copies the bytes out of the frame with no bounds check: from + len must stay within the frame.
QByteArray FrameBytes(const Frame &f, int from, int len) {
  return QByteArray(reinterpret_cast<const char *>(f.data()) + from, len);
}

// One served file is followed from the script's frame to the client's installed copy. The frame is
// caught on a plain socket, checked byte by byte, then handed to the road, which downloads from
// the same server.
TEST(StandinServe, AnnouncesAServedFileThatTheRoadInstalls) {
  QTemporaryDir served;
  ASSERT_TRUE(served.isValid());
  // The inner block closes the file, so its bytes are on disk before the server or the MD5 check
  // depends on them.
  const QByteArray file = testing::SmallMatchConfig(2, "Served");
  {
    QFile f(served.filePath(QStringLiteral("cfg.xml")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(file);
  }
  // @+0 goes on where the field before it ended, so eight bytes follow the address: 00 01 00 00,
  // then 10000 (0x2710) as 10 27 00 00. At 200, 258 (0x0102) goes out as 02 01. The second send
  // parses, but fails when it runs.
  ScriptRun run(QString::fromUtf8(R"(accept timeout=3000
send 80 @16=md5:"cfg.xml" @48=url:"cfg.xml" @+0=0,1,0,0 @+0=u32le:10000 @200=u16le:258
send 80 @48=url:"missing.xml"
)"));
  QString error;
  ASSERT_TRUE(run.server->Serve(served.path(), &error)) << error.toStdString();
  const quint16 httpPort = run.server->HttpPort();
  ASSERT_NE(httpPort, 0);

  QTcpSocket socket;
  socket.connectToHost(QHostAddress::LocalHost, run.server->Port());
  QByteArray inbox;
  // TCP may deliver the frame in pieces, so reads are gathered until one whole frame of 272 bytes
  // is there.
  ASSERT_TRUE(test::PumpUntil([&] {
    inbox += socket.readAll();
    return inbox.size() >= 272;
  }, 5000));
  Frame f{};
  std::copy_n(reinterpret_cast<const std::uint8_t *>(inbox.constData()), 272, f.begin());
  const QByteArray url = QStringLiteral("http://127.0.0.1:%1/cfg.xml").arg(httpPort).toLatin1();
  // The MD5 is 32 hex characters filling bytes 16 to 47, so the address at 48 follows with no gap.
  EXPECT_EQ(FrameBytes(f, 16, 32), Md5OfBytes(file.size(), file).toLatin1());
  EXPECT_EQ(FrameBytes(f, 48, url.size()), url);
  EXPECT_EQ(FrameBytes(f, 48 + url.size(), 8), QByteArray::fromHex("0001000010270000"));
  EXPECT_EQ(FrameBytes(f, 200, 2), QByteArray::fromHex("0201"));
  // The script has ended in failure by now, yet the HTTP side must still answer: the download
  // below comes after it.
  ASSERT_TRUE(run.WaitFinished());
  EXPECT_FALSE(run.succeeded) << "the second frame names a file not served";
  EXPECT_TRUE(run.Last().contains(QStringLiteral("no file 'missing.xml' is served"))) << run.Last().toStdString();

  // The client's road reads the frame, fetches the file and installs it.
  QNetworkAccessManager network;
  NetworkConfigDownloader downloader(network);
  testing::ConfigRoadFixture<NetworkConfigDownloader> road(downloader);
  road.road.MatchConfigMsg(f);
  // The table's values are set by the frame itself, so they are checked before the download is
  // waited for.
  EXPECT_EQ(road.d.table.direction, 2);
  EXPECT_EQ(road.d.table.roombase, 10000.0);
  ASSERT_TRUE(test::PumpUntil([&] { return !downloader.Running(); }, 10000));
  EXPECT_EQ(road.FileBytes("cfg.xml"), file);
  EXPECT_EQ(road.Flags(), QStringLiteral("ok=1 read=1 loading=0 list=0"));
  ASSERT_EQ(road.m.AllMatchNum, 2);
  EXPECT_EQ(road.m.AllMatch[1].na, QStringLiteral("Served"));
  // Exactly one request was made.
  EXPECT_EQ(run.Starting(QStringLiteral("GET ")), QStringList{QStringLiteral("GET /cfg.xml 200")});
}

// Each served file goes with the type its name says, and a file whose
// name says nothing (a pane's second address) by what it starts with: a
// web page's scripts run only when it comes as text/html.
TEST(StandinServe, EachFileGoesWithTheTypeItsNameSays) {
  struct Case {
    const char *name;
    const char *body;
    const char *type;
  };
  // The upper-case names and tags show that case does not matter, and the DOCTYPE case that
  // leading white space is skipped. The blob holds <html> only after two other bytes, so it does
  // not start as a page.
  const Case cases[] = {
      {"ad.html", "<html><body>ad</body></html>", "text/html"},
      {"AD.HTM", "<p>ad</p>", "text/html"},
      {"cfg.xml", "<?xml version='1.0'?><a/>", "text/xml"},
      {"ad.html.gamead", "\n  <!DOCTYPE html><html><body>ad</body></html>", "text/html"},
      {"page.gamead", "<HTML><body>ad</body></HTML>", "text/html"},
      {"blob.bin", "\x01\x02<html>", "application/octet-stream"},
  };
  QTemporaryDir served;
  ASSERT_TRUE(served.isValid());
  for (const Case &c : cases) {
    QFile f(served.filePath(QString::fromUtf8(c.name)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // This write stops at the first zero byte, as does the QByteArray compared below, so a body
    // here cannot contain one.
    f.write(c.body);
  }
  // No client connects to the script's port here; only the HTTP side is used.
  ScriptRun run(QStringLiteral("accept timeout=20000\n"));
  QString error;
  ASSERT_TRUE(run.server->Serve(served.path(), &error)) << error.toStdString();
  QNetworkAccessManager network;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    QNetworkReply *reply = network.get(
        QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(run.server->HttpPort()).arg(c.name))));
    ASSERT_TRUE(test::PumpUntil([reply] { return reply->isFinished(); }, 10000));
    EXPECT_EQ(reply->error(), QNetworkReply::NoError);
    EXPECT_EQ(reply->rawHeader("Content-Type"), QByteArray(c.type));
    EXPECT_EQ(reply->readAll(), QByteArray(c.body));
    reply->deleteLater();
  }
}

// The script is parsed but not run, and its data file goes through the client's own reader. The
// counts and text below mirror match.xml and must change with it.
TEST(StandinServe, TheTournamentRoomScriptReads) {
  QFile script(mj::test::SourcePath(QStringLiteral("tools/scripts/match.script")));
  ASSERT_TRUE(script.open(QIODevice::ReadOnly));
  const standin::ParsedScript p = standin::ParseScript(QString::fromUtf8(script.readAll()));
  EXPECT_TRUE(p.ok()) << p.errorLine << ": " << p.error.toStdString();
  MatchRecords m;
  QFile data(mj::test::SourcePath(QStringLiteral("tools/scripts/data/match.xml")));
  ASSERT_TRUE(data.open(QIODevice::ReadOnly));
  ASSERT_TRUE(ReadAllMatch(m, 1, data.readAll()));
  EXPECT_EQ(m.AllMatchNum, 2);
  EXPECT_EQ(m.GoodsNum, 4);
  EXPECT_EQ(m.RoomChipNum, 3);
  // Entries count from 1, so index 2 is the last of the two.
  EXPECT_EQ(m.AllMatch[2].exText, QStringLiteral("2000金币+1参赛券"));
}

}  // namespace
}  // namespace mj
