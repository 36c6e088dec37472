// Rows of attempts to a game server that has gone, with the real client and
// the stand-in lobby, straight to the server and through a real SOCKS5 proxy
// (microsocks): the attempts come every 3 seconds on both roads, the
// lobby's connect-again loads no reconnect window, and the lobby going ends
// the client wherever the row is, a server that takes the connection and
// never answers included; a table whose server answered plays on without
// its lobby.
#include "support/processes.h"

#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <ostream>
#include <vector>

namespace mj {
namespace {

using namespace mj::test;

enum class Road { Direct, Proxy };
void PrintTo(Road road, std::ostream *os) { *os << (road == Road::Direct ? "direct" : "through the proxy"); }

// Each attempt of a row after its first, as the client logs it.
const QString kRetry = QStringLiteral("the connection to the server is tried again: attempt");
const QString kReconnectAttempt = QStringLiteral("reconnection attempt");
const QString kWindow = QStringLiteral("the reconnect window counts down");
// Why the client ends once its lobby has gone.
const QString kLost = QStringLiteral("connection lost and the lobby is gone");
const QString kUnanswered = QStringLiteral("the server has not answered and the lobby is gone");

// A game server that takes every connection and never answers: each
// connection stays open as long as the server lives, and what it carried is
// kept.
class SilentServer {
 public:
  bool Listen() {
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket *s = server_.nextPendingConnection()) {  // a child of the server
        const std::size_t i = received_.size();
        received_.emplace_back();
        QObject::connect(s, &QTcpSocket::readyRead, [this, s, i] { received_[i] += s->readAll(); });
      }
    });
    return server_.listen(QHostAddress::LocalHost, 0);
  }
  quint16 port() const { return server_.serverPort(); }
  // The connections whose first whole frame carries command 'cmd'.
  int Frames(int cmd) const {
    int n = 0;
    for (const QByteArray &bytes : received_) {
      if (bytes.size() >= 272 && static_cast<unsigned char>(bytes[3]) == cmd) ++n;
    }
    return n;
  }

 private:
  QTcpServer server_;
  std::vector<QByteArray> received_;
};

// The client, each of its log lines stamped with the seconds since it began.
class StampedClient : public ClientProcess {
 public:
  StampedClient() {
    QProcessEnvironment env = proc.processEnvironment();
    env.insert(QStringLiteral("QT_MESSAGE_PATTERN"),
               QStringLiteral("%{time process}|%{if-category}%{category}: %{endif}%{message}"));
    proc.setProcessEnvironment(env);
  }
  // The stamps of the lines that hold 'text', from index 'from' on.
  std::vector<double> Stamps(const QString &text, qsizetype from = 0) const {
    std::vector<double> out;
    for (qsizetype i = from; i < lines.size(); ++i) {
      if (lines[i].contains(text)) out.push_back(lines[i].section(QLatin1Char('|'), 0, 0).trimmed().toDouble());
    }
    return out;
  }
  qsizetype Count(const QString &text, qsizetype from = 0) const {
    return static_cast<qsizetype>(Stamps(text, from).size());
  }
  std::string Log() const { return lines.join(QLatin1Char('\n')).toStdString(); }
};

// The table's script: the login is taken and seated.
const QString kSeated = QStringLiteral(R"(
ignore 24
accept timeout=20000
expect 18 timeout=20000
send 18 seat=1 v=0,0,0,1
)");

class AttemptRows : public ::testing::TestWithParam<Road> {
 protected:
  void SetUp() override {
    if (GetParam() == Road::Proxy) {
      if (MicrosocksProcess::Program().isEmpty()) GTEST_SKIP() << "microsocks is not installed";
      ASSERT_TRUE(proxy_.Start());
    }
  }

  // The lobby for the server on 'port', then the client started from it.
  void Start(int port) {
    const QString caption = QStringLiteral("Game centre %1").arg(port);
    ASSERT_TRUE(lobby_.Start(caption));
    const QString line = GetParam() == Road::Direct
                             ? QStringLiteral("ann$tok$127.0.0.1$%1$Room$0$$0$$$1$%2$Table$0$0$").arg(port).arg(caption)
                             : QStringLiteral("ann$tok$127.0.0.1$%1$Room$5$127.0.0.1$%2$$$1$%3$Table$0$0$")
                                   .arg(port)
                                   .arg(proxy_.port)
                                   .arg(caption);
    ASSERT_TRUE(client_.Start(line));
  }

  // The table's server takes the client's login and seats it, then plays
  // 'rest' ('extra': more of its options); the client is started from the
  // lobby and seated.
  void StartSeated(const QString &rest, const QStringList &extra = {}) {
    ASSERT_TRUE(server_.Start(kSeated + rest, 0, extra));
    Start(server_.port);
    ASSERT_TRUE(client_.WaitLine(QStringLiteral("login accepted"), 20000)) << client_.Log();
  }

  // The client's lines that hold 'marker' from index 'from' on come at
  // least 'count' times, each about 3 seconds after the one before: never
  // as late as 5 seconds, never as soon as 2 (the margins take a loaded
  // machine).
  void ExpectThreeSecondsApart(const QString &marker, qsizetype from, int count = 4) {
    ASSERT_TRUE(PumpUntil([&] { return client_.Count(marker, from) >= count; }, count * 3000 + 30000))
        << client_.Log();
    const std::vector<double> at = client_.Stamps(marker, from);
    for (std::size_t i = 1; i < at.size(); ++i) {
      EXPECT_GE(at[i] - at[i - 1], 2.0) << "attempt " << i << "\n" << client_.Log();
      EXPECT_LE(at[i] - at[i - 1], 4.6) << "attempt " << i << "\n" << client_.Log();
    }
  }

  // The frames with command 'cmd' the table's server received, from its
  // line 'from' on.
  int Received(int cmd, qsizetype from) const {
    const QString prefix = QStringLiteral("RECV cmd=%1 ").arg(cmd);
    int n = 0;
    for (qsizetype i = from; i < server_.lines.size(); ++i) n += server_.lines[i].startsWith(prefix) ? 1 : 0;
    return n;
  }

  void QuitTheLobby() {
    ASSERT_EQ(client_.proc.state(), QProcess::Running) << client_.Log();
    lobby_.Command(QStringLiteral("quit"));
    ASSERT_TRUE(lobby_.WaitFinished(10000));
  }

  // The client, its lobby gone, ends with 0 and says why ('why').
  void ExpectTheEndWithoutTheLobby(const QString &why) {
    ASSERT_TRUE(client_.WaitFinished(20000)) << "the client outlived its lobby\n" << client_.Log();
    EXPECT_EQ(client_.proc.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(client_.proc.exitCode(), 0) << client_.Log();
    EXPECT_GE(client_.IndexOf(why), 0) << client_.Log();
  }

  // The lobby goes: the client, still trying, ends with 0 and says why.
  void ExpectTheEndWhenTheLobbyGoes(const QString &why = kLost) {
    QuitTheLobby();
    ExpectTheEndWithoutTheLobby(why);
  }

  MicrosocksProcess proxy_;
  StandinProcess server_;
  LobbyStandin lobby_;
  StampedClient client_;
};

// The server is not there from the start.
TEST_P(AttemptRows, StartUp) {
  Start(QuietLoopbackPort());
  ExpectThreeSecondsApart(kRetry, 0);
  EXPECT_EQ(client_.IndexOf(kWindow), -1) << client_.Log();
  ExpectTheEndWhenTheLobbyGoes();
}

// Seated, then the table's server goes: the reconnection's attempts.
TEST_P(AttemptRows, LostTable) {
  StartSeated(QStringLiteral("wait 500\n"));
  ASSERT_TRUE(server_.WaitFinished(20000)) << server_.lines.join('\n').toStdString();
  ExpectThreeSecondsApart(kReconnectAttempt, 0);
  EXPECT_EQ(client_.Count(kWindow), 1) << "one reconnect window for the lost table\n" << client_.Log();
  ExpectTheEndWhenTheLobbyGoes();
}

// Seated, the lobby's connect-again (22), and the table's server goes once
// the client has closed its connection: the 22's attempts, with no reconnect
// window for the table left.
TEST_P(AttemptRows, ConnectAgainToATableThatHasGone) {
  StartSeated(QStringLiteral("expect-close timeout=60000\n"));
  const qsizetype mark = client_.lines.size();
  lobby_.Command(QStringLiteral("send 22"));
  ASSERT_TRUE(server_.WaitFinished(20000)) << server_.lines.join('\n').toStdString();
  ExpectThreeSecondsApart(kRetry, mark);
  EXPECT_EQ(client_.IndexOf(kWindow), -1) << client_.Log();
  ExpectTheEndWhenTheLobbyGoes();
}

// The first login goes to a server that takes the connection and never
// answers: the lobby going ends the client.
TEST_P(AttemptRows, AFirstLoginNeverAnswered) {
  SilentServer silent;
  ASSERT_TRUE(silent.Listen());
  Start(silent.port());
  ASSERT_TRUE(PumpUntil([&] { return silent.Frames(18) >= 1; }, 20000)) << client_.Log();
  ExpectTheEndWhenTheLobbyGoes(kUnanswered);
}

// The first login goes to a server that takes it and, never answering it,
// sends other frames: a chat line, a roster line and a heartbeat's answer,
// again and again. None of them answers the login (the roster lines make a
// roster the client handles): the lobby going still ends the client.
TEST_P(AttemptRows, AFirstLoginNeverAnsweredWhileOtherFramesCome) {
  ASSERT_TRUE(server_.Start(QStringLiteral(R"(
ignore 24
accept timeout=20000
expect 18 timeout=20000
loop every=300
  send 19 seat=4 v=0,0,0,0 @16=gbk:"laozhang: 大家好"
  send 3 seat=4 @16=text:"laozhang"
  send 24 seat=1
end
)")));
  Start(server_.port);
  ASSERT_TRUE(server_.WaitLine(QStringLiteral("RECV cmd=18 "), 20000)) << client_.Log();
  const qsizetype mark = server_.IndexOf(QStringLiteral("RECV cmd=18 "));
  ASSERT_TRUE(server_.WaitLine(QStringLiteral("SEND cmd=24 "), 20000, mark)) << server_.lines.join('\n').toStdString();
  // Four roster lines make a roster: the client has handled the frames.
  ASSERT_TRUE(client_.WaitLine(QStringLiteral("roster complete"), 20000)) << client_.Log();
  ExpectTheEndWhenTheLobbyGoes(kUnanswered);
}

// Seated, then the table's server closes the connection and from then on
// takes every connection and answers nothing: each reconnection is left
// unanswered and the next follows, each attempt logged with its number; the
// lobby going ends the client.
TEST_P(AttemptRows, ReconnectionsNeverAnswered) {
  StartSeated(QStringLiteral("wait 500\nclose\n"), {QStringLiteral("--linger")});
  ASSERT_TRUE(server_.WaitLine(QStringLiteral("DONE"), 20000)) << server_.lines.join('\n').toStdString();
  const qsizetype mark = server_.lines.size();
  ASSERT_TRUE(PumpUntil([&] { return Received(28, mark) >= 2; }, 40000))
      << server_.lines.join('\n').toStdString() << "\n" << client_.Log();
  EXPECT_EQ(client_.Count(QStringLiteral("reconnection attempt 1 of 2001")), 1) << client_.Log();
  EXPECT_EQ(client_.Count(QStringLiteral("reconnection attempt 2 of 2001")), 1) << client_.Log();
  ExpectTheEndWhenTheLobbyGoes(kUnanswered);
}

// Seated and answered, the table plays on once its lobby has gone: two
// heartbeats (5 s apart, past more than one look of the watchdog) come after
// the lobby's end, and the client ends only when the connection is lost.
TEST_P(AttemptRows, ASeatedTablePlaysOnWithoutItsLobby) {
  StartSeated(QStringLiteral(R"(
ignore none
expect 24 timeout=30000
expect 24 timeout=30000
expect 24 timeout=30000
close
)"));
  QuitTheLobby();
  const qsizetype mark = server_.lines.size();
  ASSERT_TRUE(PumpUntil([&] { return Received(24, mark) >= 2 || client_.proc.state() != QProcess::Running; }, 30000))
      << server_.lines.join('\n').toStdString();
  ASSERT_EQ(client_.proc.state(), QProcess::Running) << "the client ended with the table connected\n" << client_.Log();
  EXPECT_EQ(client_.IndexOf(QStringLiteral("the lobby is gone")), -1) << client_.Log();
  ExpectTheEndWithoutTheLobby(kLost);
}

INSTANTIATE_TEST_SUITE_P(Roads, AttemptRows, ::testing::Values(Road::Direct, Road::Proxy),
                         [](const auto &info) { return info.param == Road::Direct ? "Direct" : "Proxy"; });

// A proxy that takes the connection and the greeting and never answers:
// the handshake is under way (its time limit is 15 s) when the lobby goes,
// and the client ends well before that limit.
TEST(AttemptRowsProxy, TheLobbyGoingEndsTheClientDuringAHandshake) {
  QByteArray greeting;
  QTcpServer proxy;  // its connections are its children: held until it goes
  ASSERT_TRUE(proxy.listen(QHostAddress::LocalHost, 0));
  QObject::connect(&proxy, &QTcpServer::newConnection, [&] {
    while (QTcpSocket *s = proxy.nextPendingConnection()) {
      QObject::connect(s, &QTcpSocket::readyRead, [&greeting, s] { greeting += s->readAll(); });
    }
  });
  const quint16 port = QuietLoopbackPort();
  const QString caption = QStringLiteral("Game centre %1").arg(port);
  LobbyStandin lobby;
  ASSERT_TRUE(lobby.Start(caption));
  StampedClient client;
  ASSERT_TRUE(client.Start(QStringLiteral("ann$tok$127.0.0.1$%1$Room$5$127.0.0.1$%2$$$1$%3$Table$0$0$")
                               .arg(port)
                               .arg(proxy.serverPort())
                               .arg(caption)));
  ASSERT_TRUE(PumpUntil([&] { return greeting.startsWith(QByteArray::fromHex("05020002")); }, 20000))
      << client.Log();
  lobby.Command(QStringLiteral("quit"));
  ASSERT_TRUE(lobby.WaitFinished(10000));
  ASSERT_TRUE(client.WaitFinished(10000)) << "the client outlived its lobby\n" << client.Log();
  EXPECT_EQ(client.proc.exitCode(), 0) << client.Log();
  EXPECT_GE(client.IndexOf(QStringLiteral("connection lost and the lobby is gone")), 0) << client.Log();
  EXPECT_EQ(client.IndexOf(QStringLiteral("time limit reached")), -1) << "the handshake had ended\n" << client.Log();
}

}  // namespace
}  // namespace mj
