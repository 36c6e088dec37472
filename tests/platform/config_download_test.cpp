/*
 * Runs NetworkConfigDownloader over real connections to a local TestHttpServer, first alone and
 * then as part of the road that installs a match config. In the first group Download counts the
 * callbacks, WaitUntilDone runs events until the transfer is over, and the tests compare counts
 * and reply. In the second group NetRoad feeds announcement frames to the road, and the checks
 * look at the files, the flags and the match count.
 */
#include "platform/network_config_downloader.h"

#include "support/config_road_fixture.h"
#include "support/pump.h"
#include "support/test_http_server.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QTimer>
#include <string_view>

namespace mj {
namespace {

using testing::ConfigRoadFixture;
using testing::DigestOf;
using testing::MatchConfigFrame;
using testing::SmallMatchConfig;
using Answer = TestHttpServer::Answer;

// Runs events until the transfer is over; the bound only guards a broken
// build from hanging.
void WaitUntilDone(const ConfigDownloader &dl) { test::PumpUntil([&] { return !dl.Running(); }, 20000); }

// Counters rather than flags, so that a transfer reported twice, or as both completed and failed,
// shows up in the sums.
struct Outcome {
  int completed = 0, failed = 0;
  ConfigReply reply;
};

// One downloader with its own network manager and recorded outcome. network comes before dl
// because dl is built on it and must be destroyed first. The callbacks hold this, so the object
// has to stay where it was made.
struct Download {
  QNetworkAccessManager network;
  NetworkConfigDownloader dl;
  Outcome out;
  explicit Download(int timeoutMs = 20000, qsizetype maxBytes = ConfigDownloader::kMaxBytes)
      : dl(network, maxBytes, timeoutMs) {
    dl.onCompleted = [this](const ConfigReply &r) {
      ++out.completed;
      out.reply = r;
    };
    dl.onFailed = [this](const QString &) { ++out.failed; };
  }
};

TEST(ConfigDownload, AnswersOfTheServer) {
  TestHttpServer http;
  ASSERT_TRUE(http.Listen());
  http.Serve(QStringLiteral("/c.xml"), "<cfg/>");
  http.Set(QStringLiteral("/500"), Answer::ErrorPage);
  // The cap is inclusive: one byte more fails, while /limit, at exactly kMaxBytes, completes.
  http.Set(QStringLiteral("/huge"), Answer::Huge, {}, ConfigDownloader::kMaxBytes + 1);
  http.Set(QStringLiteral("/huge-unsized"), Answer::HugeNoLength, {}, ConfigDownloader::kMaxBytes + 4096);
  http.Set(QStringLiteral("/limit"), Answer::Huge, {}, ConfigDownloader::kMaxBytes);
  http.Set(QStringLiteral("/silent"), Answer::NoAnswer);
  http.Set(QStringLiteral("/cut"), Answer::CutBody, "<cfg><matchinfo");
  http.Set(QStringLiteral("/to-ftp"), Answer::Redirect, "ftp://127.0.0.1/c.xml");
  http.Set(QStringLiteral("/to-file"), Answer::Redirect, "file:///etc/hostname");
  http.Set(QStringLiteral("/to-c"), Answer::Redirect, http.Url(QStringLiteral("/c.xml")).toLatin1());
  struct Case {
    const char *path;
    int status;        // 0: the transfer fails
    QByteArray body;   // checked when completed and not empty
  };
  // An HTTP error still completes, with its status and body, as 404 and 500 show; failure is for
  // transfers that bring no full, acceptable answer. A redirect is followed to http but not to ftp
  // or file.
  const Case cases[] = {
      {"/c.xml", 200, "<cfg/>"},
      {"/none.xml", 404, {}},
      {"/500", 500, "<html><body>Internal Server Error</body></html>"},
      {"/huge", 0, {}},
      {"/huge-unsized", 0, {}},
      {"/limit", 200, {}},
      {"/silent", 0, {}},
      {"/cut", 0, {}},
      {"/to-ftp", 0, {}},
      {"/to-file", 0, {}},
      {"/to-c", 200, "<cfg/>"},
  };
  for (const Case &c : cases) {
    // Only the silent server is waited on until the time runs out.
    Download d(c.path == std::string_view("/silent") ? 300 : 20000);
    ASSERT_TRUE(d.dl.Start(http.Url(QString::fromLatin1(c.path)))) << c.path;
    WaitUntilDone(d.dl);
    EXPECT_EQ(d.out.completed + d.out.failed, 1) << c.path;
    if (c.status == 0) {
      EXPECT_EQ(d.out.failed, 1) << c.path;
      continue;
    }
    ASSERT_EQ(d.out.completed, 1) << c.path;
    EXPECT_EQ(d.out.reply.status, c.status) << c.path;
    EXPECT_TRUE(d.out.reply.header.startsWith("HTTP/1.1 " + QByteArray::number(c.status))) << d.out.reply.header.constData();
    if (!c.body.isEmpty()) {
      EXPECT_EQ(d.out.reply.body, c.body) << c.path;
    }
  }
  Download d;
  ASSERT_TRUE(d.dl.Start(http.Url(QStringLiteral("/none.xml"))));
  WaitUntilDone(d.dl);
  EXPECT_TRUE(d.out.reply.header.toLower().contains("404 not found"));
}

TEST(ConfigDownload, RefusedAddressesAndConnections) {
  Download d;
  // Start refuses these on the spot: a foreign scheme, a relative address, a missing host and an
  // empty string.
  for (const char *address : {"ftp://127.0.0.1/c.xml", "file:///etc/hostname", "c.xml", "http:///c.xml", ""})
    EXPECT_FALSE(d.dl.Start(QString::fromLatin1(address))) << address;
  EXPECT_FALSE(d.dl.Running());

  // Listening and closing again yields a port that nobody answers on. The number is read before
  // close, as serverPort gives 0 afterwards.
  QTcpServer closed;
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
  const quint16 port = closed.serverPort();
  closed.close();
  // The address itself is well formed, so Start accepts it and the refused connection comes back
  // through onFailed. The count of 1 also shows that the refused addresses above called nothing.
  ASSERT_TRUE(d.dl.Start(QStringLiteral("http://127.0.0.1:%1/c.xml").arg(port)));
  WaitUntilDone(d.dl);
  EXPECT_EQ(d.out.failed, 1);
  EXPECT_EQ(d.out.completed, 0);
}

TEST(ConfigDownload, ReplacedOrCancelledTransferReportsNothing) {
  TestHttpServer http;
  ASSERT_TRUE(http.Listen());
  http.Serve(QStringLiteral("/b.xml"), "b");
  http.Set(QStringLiteral("/silent"), Answer::NoAnswer);
  Download d(20000);
  ASSERT_TRUE(d.dl.Start(http.Url(QStringLiteral("/silent"))));
  ASSERT_TRUE(d.dl.Start(http.Url(QStringLiteral("/b.xml"))));
  WaitUntilDone(d.dl);
  EXPECT_EQ(d.out.completed, 1);
  EXPECT_EQ(d.out.failed, 0);
  EXPECT_EQ(d.out.reply.body, "b");

  // The replaced transfer may or may not have got its request out, so the wait below compares with
  // the count so far instead of a fixed number.
  const int before = http.Requests(QStringLiteral("/silent"));
  ASSERT_TRUE(d.dl.Start(http.Url(QStringLiteral("/silent"))));
  EXPECT_TRUE(test::PumpUntil([&] { return http.Requests(QStringLiteral("/silent")) > before; }));
  d.dl.Cancel();
  EXPECT_FALSE(d.dl.Running());
  // The cancel has reached the network: the server sees the connection go.
  EXPECT_TRUE(test::PumpUntil([&] { return http.LastStream(QStringLiteral("/silent")).closed; }));
  // What the aborted transfer still had to say would come now; the 20-s
  // limit is far off.
  test::PauseUnstretched(200);
  EXPECT_EQ(d.out.completed + d.out.failed, 1);
}

// A transfer that fails closes its connection at once, however the server
// goes on sending, and takes no more than the cap and one read piece.
TEST(ConfigDownload, FailedTransferClosesItsConnection) {
  TestHttpServer http;
  ASSERT_TRUE(http.Listen());
  http.Set(QStringLiteral("/chunked"), Answer::EndlessChunked);
  http.Set(QStringLiteral("/unsized"), Answer::EndlessNoLength);
  http.Set(QStringLiteral("/trickle"), Answer::Trickle, {}, 512);
  struct Case {
    const char *path;
    int timeoutMs;
  };
  // The trickle never passes the cap: the time limit ends it.
  const Case cases[] = {{"/chunked", 20000}, {"/unsized", 20000}, {"/trickle", 300}};
  for (const Case &c : cases) {
    const QString path = QString::fromLatin1(c.path);
    Download d(c.timeoutMs);
    ASSERT_TRUE(d.dl.Start(http.Url(path))) << c.path;
    WaitUntilDone(d.dl);
    ASSERT_EQ(d.out.failed, 1) << c.path;
    EXPECT_LE(d.dl.BytesTaken(), ConfigDownloader::kMaxBytes + NetworkConfigDownloader::kReadPiece) << c.path;
    QElapsedTimer sinceFailure;
    sinceFailure.start();
    // d is still alive here, so the closing comes from the failure and not from the destructor.
    EXPECT_TRUE(test::PumpUntil([&] { return http.LastStream(path).closed; }, 10000)) << c.path;
    RecordProperty(std::string(c.path + 1) + "_bytes_taken", std::to_string(d.dl.BytesTaken()));
    RecordProperty(std::string(c.path + 1) + "_ms_to_close", std::to_string(sinceFailure.elapsed()));
  }
}

TEST(ConfigDownload, RedirectLoopStopsAtTheLimit) {
  TestHttpServer http;
  ASSERT_TRUE(http.Listen());
  http.Set(QStringLiteral("/loop"), Answer::Redirect, http.Url(QStringLiteral("/loop")).toLatin1());
  http.Set(QStringLiteral("/a"), Answer::Redirect, http.Url(QStringLiteral("/b")).toLatin1());
  http.Set(QStringLiteral("/b"), Answer::Redirect, http.Url(QStringLiteral("/a")).toLatin1());
  // Five hops are followed.
  http.Serve(QStringLiteral("/c.xml"), "<cfg/>");
  // hop1 to hop4 each point to the next and hop5 to /c.xml: five redirects, the most that are
  // followed, and six requests.
  for (int i = 1; i <= 5; ++i) {
    const QString next = i == 5 ? QStringLiteral("/c.xml") : QStringLiteral("/hop%1").arg(i + 1);
    http.Set(QStringLiteral("/hop%1").arg(i), Answer::Redirect, http.Url(next).toLatin1());
  }
  Download five;
  ASSERT_TRUE(five.dl.Start(http.Url(QStringLiteral("/hop1"))));
  WaitUntilDone(five.dl);
  ASSERT_EQ(five.out.completed, 1);
  EXPECT_EQ(five.out.reply.body, "<cfg/>");

  for (const char *start : {"/loop", "/a"}) {
    Download d;
    ASSERT_TRUE(d.dl.Start(http.Url(QString::fromLatin1(start)))) << start;
    WaitUntilDone(d.dl);
    EXPECT_EQ(d.out.failed, 1) << start;
  }
  // The first request and five redirects, for each of the two loops.
  EXPECT_EQ(http.Requests(QStringLiteral("/loop")), 6);
  // The two pages take turns, three requests each.
  EXPECT_EQ(http.Requests(QStringLiteral("/a")) + http.Requests(QStringLiteral("/b")), 6);
}

// The whole road against the server: command 80 names a file it serves.
// The downloader is a base so that it exists before the road takes it.
struct NetDownloader {
  explicit NetDownloader(int timeoutMs) : net(network, ConfigDownloader::kMaxBytes, timeoutMs) {}
  QNetworkAccessManager network;
  NetworkConfigDownloader net;
};
// Bases are built left to right, so net is complete when the fixture takes it, and it outlives the
// fixture on destruction.
struct NetRoad : NetDownloader, ConfigRoadFixture<NetworkConfigDownloader> {
  explicit NetRoad(int timeoutMs = 20000) : NetDownloader(timeoutMs), ConfigRoadFixture(net) {}
};

TEST(ConfigDownload, RoadAgainstTheServer) {
  TestHttpServer http;
  ASSERT_TRUE(http.Listen());
  const QByteArray good = SmallMatchConfig(2, "New");
  const QByteArray old = SmallMatchConfig(1, "Old");
  http.Serve(QStringLiteral("/good/c.xml"), good);
  http.Serve(QStringLiteral("/other/c.xml"), "<cfg>other</cfg>");
  http.Set(QStringLiteral("/500/c.xml"), Answer::ErrorPage);
  http.Set(QStringLiteral("/huge/c.xml"), Answer::Huge, {}, ConfigDownloader::kMaxBytes + 1);
  http.Set(QStringLiteral("/silent/c.xml"), Answer::NoAnswer);
  http.Set(QStringLiteral("/cut/c.xml"), Answer::CutBody, good.left(40));
  // One announcement and what it must leave behind. leave asks to go while the file is still on
  // its way; tmp is the expected content of tmp.xml, or the marker for a file that does not exist.
  struct Case {
    const char *what;
    QString address;
    bool leave;
    bool installed;
    QByteArray tmp;
  };
  // A file that arrives with the wrong digest stays in tmp.xml, and so does the 500 page, while a
  // 404 leaves none. After an install tmp.xml is gone.
  const Case cases[] = {
      {"good file", http.Url(QStringLiteral("/good/c.xml")), false, true, "<missing>"},
      {"wrong digest", http.Url(QStringLiteral("/other/c.xml")), false, false, "<cfg>other</cfg>"},
      {"404", http.Url(QStringLiteral("/none/c.xml")), false, false, "<missing>"},
      {"500 page", http.Url(QStringLiteral("/500/c.xml")), false, false,
       "<html><body>Internal Server Error</body></html>"},
      {"over 4 MiB", http.Url(QStringLiteral("/huge/c.xml")), false, false, "<missing>"},
      {"no answer", http.Url(QStringLiteral("/silent/c.xml")), false, false, "<missing>"},
      {"cut body", http.Url(QStringLiteral("/cut/c.xml")), false, false, "<missing>"},
      {"ftp address", QStringLiteral("ftp://127.0.0.1/c.xml"), false, false, "<missing>"},
      {"left while it arrives", http.Url(QStringLiteral("/good/c.xml")), true, false, good},
  };
  for (const Case &c : cases) {
    NetRoad r(c.address.contains(u"silent") ? 300 : 20000);
    // An older config is in place first, so a failed case can show that it was left untouched.
    r.Write("c.xml", old);
    // The digest is that of good in each case, so the content of /other/c.xml cannot match it.
    r.road.MatchConfigMsg(MatchConfigFrame(DigestOf(good), c.address.toLatin1()));
    // Set before events are pumped for the transfer. The file still lands in tmp.xml but is not
    // installed.
    if (c.leave) r.d.session.LeaveRequested = -1;
    WaitUntilDone(r.net);
    EXPECT_EQ(r.FileBytes("c.xml"), c.installed ? good : old) << c.what;
    EXPECT_EQ(r.FileBytes("tmp.xml"), c.tmp) << c.what;
    EXPECT_EQ(r.Flags(), c.installed ? QStringLiteral("ok=1 read=1 loading=0 list=0")
                                     : QStringLiteral("ok=0 read=0 loading=0 list=0"))
        << c.what;
    // The new file brings two matches. The old file holds one, so 0 shows that a failed case does
    // not load the old file instead.
    EXPECT_EQ(r.m.AllMatchNum, c.installed ? 2 : 0) << c.what;
  }
}

TEST(ConfigDownload, SecondAnnouncementWhileTheFirstArrives) {
  TestHttpServer http;
  ASSERT_TRUE(http.Listen());
  const QByteArray file = SmallMatchConfig(3);
  http.Set(QStringLiteral("/slow/a.xml"), Answer::NoAnswer);
  http.Serve(QStringLiteral("/b.xml"), file);
  NetRoad r;
  // The digest is a filler: /slow/a.xml gets no answer, so there is no file to compare it with.
  r.road.MatchConfigMsg(MatchConfigFrame("0123", http.Url(QStringLiteral("/slow/a.xml")).toLatin1()));
  // Waits until the first request has reached the server, so the second announcement interrupts a
  // transfer under way. The Running check ends the wait if that transfer stops early.
  test::PumpUntil([&] { return http.Requests(QStringLiteral("/slow/a.xml")) > 0 || !r.net.Running(); });
  r.road.MatchConfigMsg(MatchConfigFrame(DigestOf(file), http.Url(QStringLiteral("/b.xml")).toLatin1()));
  WaitUntilDone(r.net);
  // The saved name follows the address: b.xml is written, and the dropped transfer leaves no
  // a.xml.
  EXPECT_EQ(r.FileBytes("b.xml"), file);
  EXPECT_FALSE(r.Exists("a.xml"));
  EXPECT_EQ(r.Flags(), QStringLiteral("ok=1 read=1 loading=0 list=0"));
  EXPECT_EQ(r.m.AllMatchNum, 3);
}

}  // namespace
}  // namespace mj
