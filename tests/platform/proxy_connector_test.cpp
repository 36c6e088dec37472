#include "platform/proxy_connector.h"
#include "platform/session_wiring.h"
#include "platform/tcp_game_socket.h"
#include "support/category_log.h"
#include "support/fake_game_socket.h"
#include "support/pump.h"
#include "support/session_fixture.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QCoreApplication>
#include <gtest/gtest.h>

namespace mj {
namespace {

using test::PumpUntil;

QByteArray Hex(const char *hex) { return QByteArray::fromHex(hex); }

Frame TestFrame() {
  Frame f{};
  for (int i = 0; i < kFrameSize; ++i) {
    f[i] = static_cast<std::uint8_t>(i * 7 + 1);
  }
  return f;
}

QByteArray Bytes(const Frame &f) { return QByteArray(reinterpret_cast<const char *>(f.data()), kFrameSize); }

// Records the connector's outcome.
struct Outcome {
  explicit Outcome(ProxyConnector &pc) {
    QObject::connect(&pc, &ProxyConnector::ProxyConnected, [this](const QByteArray &l) {
      connected = true;
      leftover = l;
      ++count;
    });
    QObject::connect(&pc, &ProxyConnector::ProxyFailed, [this](const QString &t) {
      failure = t;
      ++count;
    });
  }
  bool connected = false;
  QByteArray leftover;
  QString failure;
  int count = 0;
};

const ProxySettings kSettings{"proxy.local", 1080, "bob", "pw", "10.0.0.5", 6000};

TEST(ProxyConnectorFake, HandshakeThenFrameAndLeftover) {
  FakeGameSocket sock;
  ProxyConnector pc(sock);
  Outcome out(pc);
  pc.Start(kSettings, TestFrame());
  ASSERT_EQ(sock.connects.size(), 1);
  EXPECT_EQ(sock.connects[0], qMakePair(QString("proxy.local"), quint16(1080)));
  EXPECT_TRUE(sock.sent.isEmpty());
  sock.MakeConnected();
  sock.Deliver(Hex("05"));
  sock.Deliver(Hex("02"));
  sock.Deliver(Hex("0100"));
  sock.Deliver(Hex("05000001000000000000") + Hex("abcdef"));
  ASSERT_TRUE(out.connected);
  EXPECT_EQ(out.count, 1);
  EXPECT_EQ(out.leftover, Hex("abcdef"));
  ASSERT_EQ(sock.sent.size(), 4);
  EXPECT_EQ(sock.sent[0], Hex("05020002"));
  EXPECT_EQ(sock.sent[1], Hex("0103626f62027077"));
  EXPECT_EQ(sock.sent[2], Hex("050100010a0000051770"));
  EXPECT_EQ(sock.sent[3], Bytes(TestFrame()));
  EXPECT_FALSE(pc.Running());
  // Later bytes are the session's: the connector no longer reads.
  sock.Deliver(Hex("11"));
  EXPECT_EQ(sock.inbox, Hex("11"));
  EXPECT_EQ(sock.closes, 0);
}

TEST(ProxyConnectorFake, FailuresCloseTheSocketWithTheirText) {
  struct Case {
    const char *name;
    std::function<void(FakeGameSocket &)> act;
    const char *text;
  };
  const Case cases[] = {
      {"method refused", [](FakeGameSocket &s) { s.MakeConnected(), s.Deliver(Hex("05ff")); }, "请求代理失败！"},
      {"auth refused",
       [](FakeGameSocket &s) { s.MakeConnected(), s.Deliver(Hex("0502")), s.Deliver(Hex("0101")); },
       "代理服务器用户验证失败！"},
      {"CONNECT refused",
       [](FakeGameSocket &s) { s.MakeConnected(), s.Deliver(Hex("0500")), s.Deliver(Hex("05050001000000000000")); },
       "通过代理连接主站失败！"},
      {"proxy unreachable",
       [](FakeGameSocket &s) {
         s.state = kSockClosed;  // the connect was refused
         emit s.Error("refused");
       },
       "通过代理连接主站失败！"},
      {"closed in the middle of a reply",
       [](FakeGameSocket &s) { s.MakeConnected(), s.Deliver(Hex("0500")), s.Deliver(Hex("0500")), s.DropConnection(); },
       "通过代理连接主站失败！"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    FakeGameSocket sock;
    ProxyConnector pc(sock);
    Outcome out(pc);
    pc.Start(kSettings, TestFrame());
    c.act(sock);
    EXPECT_EQ(sock.state, kSockClosed);
    EXPECT_EQ(out.count, 0) << "said from the event loop, not inside the socket's handler";
    ASSERT_TRUE(PumpUntil([&] { return out.count > 0; }));
    EXPECT_EQ(out.failure, QString::fromUtf8(c.text));
    EXPECT_EQ(out.count, 1);
    EXPECT_GE(sock.closes, 1);
    EXPECT_FALSE(pc.Running());
    for (const QByteArray &s : sock.sent) {
      EXPECT_NE(s.size(), kFrameSize) << "no frame after a failure";
    }
  }
}

TEST(ProxyConnectorFake, ReplyJustBeforeTheCloseCounts) {
  FakeGameSocket sock;
  ProxyConnector pc(sock);
  Outcome out(pc);
  pc.Start(kSettings, TestFrame());
  sock.MakeConnected();
  sock.Deliver(Hex("0500"));
  sock.inbox = Hex("05000001000000000000");  // arrived, but no data signal yet
  sock.DropConnection();
  EXPECT_TRUE(out.connected);
}

// A failure found and then overtaken by a new start or a cancel is not said:
// it belongs to a handshake nobody waits for any more.
TEST(ProxyConnectorFake, AFailureOvertakenIsNotSaid) {
  for (const bool restart : {true, false}) {
    SCOPED_TRACE(restart ? "started again" : "cancelled");
    FakeGameSocket sock;
    ProxyConnector pc(sock);
    Outcome out(pc);
    pc.Start(kSettings, TestFrame());
    sock.MakeConnected();
    sock.Deliver(Hex("05ff"));
    if (restart) {
      pc.Start(kSettings, TestFrame());
    } else {
      pc.Cancel();
    }
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();  // a zero-time report would have run
    EXPECT_EQ(out.count, 0);
  }
}

TEST(ProxyConnectorFake, TimeLimitEndsTheWait) {
  FakeGameSocket sock;
  ProxyConnector pc(sock);
  Outcome out(pc);
  pc.Start(kSettings, TestFrame(), 1);
  sock.MakeConnected();
  ASSERT_TRUE(PumpUntil([&] { return out.count > 0; }, 5000));
  EXPECT_EQ(out.failure, QStringLiteral("通过代理连接主站失败！"));
  EXPECT_EQ(sock.state, kSockClosed);
}

TEST(ProxyConnectorFake, StartAgainDropsTheOldHandshake) {
  FakeGameSocket sock;
  ProxyConnector pc(sock);
  Outcome out(pc);
  pc.Start(kSettings, TestFrame());
  sock.MakeConnected();
  pc.Start(kSettings, TestFrame());
  sock.MakeConnected();
  sock.Deliver(Hex("0500"));
  sock.Deliver(Hex("05000001000000000000"));
  EXPECT_EQ(out.count, 1);
  EXPECT_TRUE(out.connected);
  pc.Cancel();
  EXPECT_FALSE(pc.Running());
}

// Runs the event loop a few passes: a failure said from the event loop
// would have come.
void RunPendingEvents() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

using CloseReport = FakeGameSocket::CloseReport;

// The socket held a connection when the handshake began (the table's, or
// one an earlier handshake made). Its end, reported inside the Connect that
// drops it as the system's socket reports it, or only later (once the new
// handshake has begun, or once its connection to the proxy is up), is not
// this handshake's loss: the handshake runs on, its time limit with it, and
// sends the frame.
TEST(ProxyConnectorFake, TheEndOfTheConnectionHeldBeforeIsNotTheHandshakesLoss) {
  struct Case {
    const char *name;
    CloseReport report;
    bool reportOnceConnected;
  };
  const Case cases[] = {{"at once", CloseReport::AtOnce, false},
                        {"after the start", CloseReport::Later, false},
                        {"once the proxy's connection is up", CloseReport::Later, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    FakeGameSocket sock;
    sock.closeReport = c.report;
    sock.MakeConnected();  // the connection held before
    ProxyConnector pc(sock);
    Outcome out(pc);
    pc.Start(kSettings, TestFrame());
    EXPECT_EQ(sock.closes, 1) << "what the socket held is closed";
    EXPECT_EQ(sock.connects.size(), 1);
    if (!c.reportOnceConnected) sock.ReportCloses();
    RunPendingEvents();
    EXPECT_EQ(out.count, 0) << out.failure.toStdString();
    EXPECT_TRUE(pc.Running());
    EXPECT_EQ(sock.state, kSockConnecting);
    sock.MakeConnected();
    sock.ReportCloses();
    RunPendingEvents();
    EXPECT_EQ(out.count, 0) << out.failure.toStdString();
    EXPECT_EQ(sock.state, kSockConnected);
    sock.Deliver(Hex("0500"));
    sock.Deliver(Hex("05000001000000000000"));
    EXPECT_TRUE(out.connected);
    EXPECT_EQ(out.count, 1);
    ASSERT_FALSE(sock.sent.isEmpty());
    EXPECT_EQ(sock.sent.back(), Bytes(TestFrame()));
    EXPECT_EQ(sock.closes, 1);
  }
}

// The session reaching the server through the connector on the fake
// socket, wired as the client wires them.
struct ProxiedSession {
  testing::SessionFixture f;
  ProxyConnector pc{f.socket};
  SessionWiring wiring{*f.session, f.socket, f.timers};

  explicit ProxiedSession(int timeLimitMs = kProxyTimeLimitMs) {
    f.d.ProxyType = 5;
    f.d.ProxyHost = QStringLiteral("proxy.local");
    f.d.ProxyPort = 1080;
    f.ports.connectViaProxy = [this, timeLimitMs] {
      pc.Start(ProxySettings{f.d.ProxyHost, f.d.ProxyPort, {}, {}, f.d.ServerIP, f.d.ServerPort}, f.d.ReconnectBuf,
               timeLimitMs);
    };
    f.ports.cancelProxy = [this] { pc.Cancel(); };
    wiring.WireSocket();
    wiring.Link(&pc, &ProxyConnector::ProxyConnected, [this](const QByteArray &l) { f.session->OnProxyConnected(l); });
    wiring.Link(&pc, &ProxyConnector::ProxyFailed, [this](const QString &t) { f.session->OnProxyFailed(t); });
  }
  // The proxy takes the connection and connects it to the server.
  void ProxyConnects() {
    f.socket.MakeConnected();
    f.socket.Deliver(Hex("0500"));
    f.socket.Deliver(Hex("05000001000000000000"));
  }
  // The login frame went out on the connection as its last frame.
  bool LoginFrameWent() const {
    return !f.socket.sent.isEmpty() && f.socket.sent.back().size() == kFrameSize && f.socket.sent.back()[3] == 18;
  }
};

// At a table reached through the proxy the lobby's connect-again (22)
// comes, seated or while the login waits for its answer, or while the
// handshake it started is still under way: the connection held is closed
// and its close, reported at once or only after the new handshake began,
// fails nothing; the one new handshake runs to the login frame, on which
// the server's answer seats the player again.
TEST(ProxySession, TheLobbysConnectAgainLogsInOnANewConnectionThroughTheProxy) {
  struct Case {
    const char *name;
    CloseReport report;
    bool seated;
    bool handshakeUnderWay;
  };
  const Case cases[] = {
      {"seated, the close reported at once", CloseReport::AtOnce, true, false},
      {"seated, the close reported later", CloseReport::Later, true, false},
      {"the login waiting, the close reported later", CloseReport::Later, false, false},
      {"a handshake under way", CloseReport::AtOnce, true, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ProxiedSession r;
    testing::SessionFixture &f = r.f;
    f.session->StartConnection();
    r.ProxyConnects();
    ASSERT_TRUE(r.LoginFrameWent());
    if (c.seated) {
      f.Receive(testing::ServerFrame(18, {{15, 1}}));
      ASSERT_NE(f.d.session.LoggedIn, 0);
    }
    f.socket.closeReport = c.report;
    if (c.handshakeUnderWay) {
      f.session->OnLobbyMessage(lobby_msg::kConnect);
      f.socket.ReportCloses();
      f.socket.MakeConnected();  // the greeting goes; no answer yet
    }
    const test::CategoryLog log("mj.proxy");
    const qsizetype connects = f.socket.connects.size();
    const int closes = f.socket.closes;
    f.session->OnLobbyMessage(lobby_msg::kConnect);
    f.socket.ReportCloses();
    RunPendingEvents();
    EXPECT_EQ(f.socket.closes, closes + 1);
    EXPECT_EQ(f.socket.connects.size(), connects + 1);
    EXPECT_TRUE(r.pc.Running()) << log.lines().join('\n').toStdString();
    EXPECT_TRUE(f.view.boxes.isEmpty()) << f.view.boxes.join('\n').toStdString();
    for (const QString &line : log.lines()) {
      EXPECT_FALSE(line.contains(QStringLiteral("ended"))) << line.toStdString();
    }
    f.socket.sent.clear();
    r.ProxyConnects();
    EXPECT_TRUE(r.LoginFrameWent());
    EXPECT_TRUE(f.d.session.ProxyReady);
    EXPECT_EQ(f.lobby.posted.back(), lobby_msg::kLoggedIn);
    f.Receive(testing::ServerFrame(18, {{15, 1}}));
    EXPECT_NE(f.d.session.LoggedIn, 0);
    EXPECT_NE(f.d.session.TableJoined, 0);
    EXPECT_FALSE(f.timers.IsRunning(SessionTimer::ReconnectAttempt));
  }
}

// Seated through the proxy, the player leaves: by the exit's 确定 or at
// the lobby's request. The connection the handshake made carried the login
// frame, so the leave frame goes on it, once, before it is closed.
TEST(ProxySession, LeavingATableReachedThroughTheProxySendsOneLeaveFrame) {
  struct Road {
    const char *name;
    std::function<void(Session &)> leave;
  };
  const Road roads[] = {{"the exit's confirm", [](Session &s) { s.ConfirmExit(); }},
                        {"the lobby's leave", [](Session &s) { s.OnLobbyMessage(lobby_msg::kLeft); }}};
  for (const Road &road : roads) {
    SCOPED_TRACE(road.name);
    ProxiedSession r;
    testing::SessionFixture &f = r.f;
    f.session->StartConnection();
    r.ProxyConnects();
    f.Receive(testing::ServerFrame(18, {{15, 1}}));
    ASSERT_NE(f.d.session.TableJoined, 0);
    f.socket.sent.clear();
    road.leave(*f.session);
    ASSERT_EQ(f.SentCount(16), 1);
    EXPECT_EQ(f.Sent().back()[3], 16) << "nothing after the leave frame";
    EXPECT_EQ(f.socket.state, kSockClosed);
    EXPECT_EQ(f.d.session.TableJoined, 0);
  }
}

// The handshake after a connect-again keeps its time limit: a proxy that
// takes the connection and never answers fails it, and the next attempt
// follows on the 3-second timer, as the failure's log line says.
TEST(ProxySession, AHandshakeAfterAConnectAgainThatGetsNoAnswerIsTriedAgain) {
  ProxiedSession r(50);
  testing::SessionFixture &f = r.f;
  f.session->StartConnection();
  r.ProxyConnects();
  f.Receive(testing::ServerFrame(18, {{15, 1}}));
  f.socket.closeReport = CloseReport::AtOnce;
  f.session->OnLobbyMessage(lobby_msg::kConnect);
  f.socket.MakeConnected();
  const qsizetype connects = f.socket.connects.size();
  ASSERT_TRUE(test::PumpUntil([&] { return !f.view.boxes.isEmpty(); }, 5000)) << "the time limit ended nothing";
  EXPECT_EQ(f.view.boxes, QStringList{QStringLiteral("通过代理连接主站失败！")});
  EXPECT_EQ(f.socket.state, kSockClosed);
  ASSERT_TRUE(f.timers.IsRunning(SessionTimer::ReconnectAttempt));
  f.session->ReconnectAttemptTimer();
  EXPECT_EQ(f.socket.connects.size(), connects + 1) << "tried again";
  r.ProxyConnects();
  EXPECT_TRUE(r.LoginFrameWent());
  EXPECT_FALSE(f.timers.IsRunning(SessionTimer::ReconnectAttempt));
}

// --- Against a real SOCKS5 proxy (microsocks) on loopback.

quint16 FreePort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

// A target server that records what its first client sends and may greet it.
class Target {
 public:
  explicit Target(QByteArray greeting = {}) : greeting_(std::move(greeting)) {
    server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server, &QTcpServer::newConnection, [this] {
      QTcpSocket *s = server.nextPendingConnection();
      if (!greeting_.isEmpty()) {
        s->write(greeting_);
      }
      QObject::connect(s, &QTcpSocket::readyRead, [this, s] { received += s->readAll(); });
    });
  }
  QTcpServer server;
  QByteArray received;

 private:
  QByteArray greeting_;
};

class Microsocks : public ::testing::Test {
 protected:
  void StartProxy(const QStringList &extra) {
    const QString exe = QStandardPaths::findExecutable("microsocks");
    if (exe.isEmpty()) {
      GTEST_SKIP() << "microsocks is not installed";
    }
    port_ = FreePort();
    proc_.start(exe, QStringList{"-i", "127.0.0.1", "-p", QString::number(port_)} + extra);
    ASSERT_TRUE(proc_.waitForStarted(5000));
    // Ready once it accepts a connection.
    bool up = false;
    ASSERT_TRUE(PumpUntil(
        [&] {
          QTcpSocket probe;
          probe.connectToHost(QHostAddress::LocalHost, port_);
          up = probe.waitForConnected(200);
          return up || proc_.state() != QProcess::Running;
        },
        5000));
    ASSERT_TRUE(up) << "microsocks did not start";
  }
  void TearDown() override {
    if (proc_.state() != QProcess::NotRunning) {
      proc_.kill();
      proc_.waitForFinished(5000);
    }
  }
  ProxySettings Settings(quint16 targetPort, QString user = {}, QString pass = {}) {
    return ProxySettings{"127.0.0.1", port_, std::move(user), std::move(pass), "127.0.0.1", targetPort};
  }

  QProcess proc_;
  quint16 port_ = 0;
};

TEST_F(Microsocks, FrameReachesTheServerWithAndWithoutUser) {
  struct Case {
    QStringList proxyArgs;
    QString user, pass;
  };
  const Case cases[] = {{{}, {}, {}}, {{"-u", "mjuser", "-P", "mjpass"}, "mjuser", "mjpass"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.proxyArgs.join(' ').toStdString());
    StartProxy(c.proxyArgs);
    if (IsSkipped()) return;
    Target target;
    TcpGameSocket sock;
    ProxyConnector pc(sock);
    Outcome out(pc);
    pc.Start(Settings(target.server.serverPort(), c.user, c.pass), TestFrame(), 5000);
    ASSERT_TRUE(PumpUntil([&] { return out.count > 0; })) << "no outcome";
    ASSERT_TRUE(out.connected) << out.failure.toStdString();
    ASSERT_TRUE(PumpUntil([&] { return target.received.size() >= kFrameSize; }));
    EXPECT_EQ(target.received, Bytes(TestFrame()));
    sock.Abort();
    TearDown();
  }
}

TEST_F(Microsocks, ServerBytesAfterTheReplyAreHandedOn) {
  StartProxy({});
  if (IsSkipped()) return;
  const QByteArray hello = QByteArray(300, '\x5a') + "end";
  Target target(hello);
  TcpGameSocket sock;
  ProxyConnector pc(sock);
  Outcome out(pc);
  pc.Start(Settings(target.server.serverPort()), TestFrame(), 5000);
  ASSERT_TRUE(PumpUntil([&] { return out.count > 0; }));
  ASSERT_TRUE(out.connected);
  QByteArray stream = out.leftover;
  ASSERT_TRUE(PumpUntil([&] {
    stream += sock.GetData(1 << 16);
    return stream.size() >= hello.size();
  }));
  EXPECT_EQ(stream, hello);
}

TEST_F(Microsocks, Refusals) {
  struct Case {
    QStringList proxyArgs;
    QString pass;
    bool targetUp;
    const char *text;
  };
  const Case cases[] = {
      {{"-u", "mjuser", "-P", "mjpass"}, "wrong", true, "代理服务器用户验证失败！"},
      {{}, {}, false, "通过代理连接主站失败！"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    StartProxy(c.proxyArgs);
    if (IsSkipped()) return;
    Target target;
    const quint16 targetPort = c.targetUp ? target.server.serverPort() : FreePort();
    TcpGameSocket sock;
    ProxyConnector pc(sock);
    Outcome out(pc);
    pc.Start(Settings(targetPort, "mjuser", c.pass), TestFrame(), 5000);
    ASSERT_TRUE(PumpUntil([&] { return out.count > 0; }));
    EXPECT_FALSE(out.connected);
    EXPECT_EQ(out.failure, QString::fromUtf8(c.text));
    EXPECT_EQ(sock.State(), kSockClosed);
    TearDown();
  }
}

// The receiver of a failure waits in an event loop of its own, as a modal
// message box does, and starts a new handshake meanwhile: the new one
// completes inside that wait (the proxy's replies are not held back behind
// the handler that found the failure).
TEST_F(Microsocks, ANewHandshakeRunsWhileTheFailureIsBeingShown) {
  StartProxy({});
  if (IsSkipped()) return;
  Target target;
  TcpGameSocket sock;
  ProxyConnector pc(sock);
  Outcome out(pc);
  bool connectedInsideTheWait = false;
  QObject::connect(&pc, &ProxyConnector::ProxyFailed, [&] {
    if (out.count > 1) return;
    pc.Start(Settings(target.server.serverPort()), TestFrame(), 5000);
    connectedInsideTheWait = PumpUntil([&] { return out.connected; });
  });
  pc.Start(Settings(FreePort()), TestFrame(), 5000);  // nothing listens there
  ASSERT_TRUE(PumpUntil([&] { return out.count > 0; })) << "no outcome";
  ASSERT_EQ(out.failure, QStringLiteral("通过代理连接主站失败！"));
  EXPECT_TRUE(connectedInsideTheWait);
  ASSERT_TRUE(PumpUntil([&] { return target.received.size() >= kFrameSize; }));
  EXPECT_EQ(target.received, Bytes(TestFrame()));
}

}  // namespace
}  // namespace mj
