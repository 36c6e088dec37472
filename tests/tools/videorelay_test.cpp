// The video relay: its pairing rules on a hub without sockets, then the TLS
// server as a process.
#include "relay_hub.h"
#include "relay_server.h"

#include "social/video_wire.h"
#include "support/processes.h"

#include <gtest/gtest.h>

#include <QSslSocket>
#include <QTemporaryDir>
#include <map>
#include <set>

namespace mj::relay {
namespace {

// Records what the hub sends, decoded, per connection.
class FakePort : public HubPort {
 public:
  void Send(int conn, const QByteArray &bytes) override {
    ASSERT_FALSE(bytes.isEmpty());
    VideoWireReader r;
    r.Feed(bytes);
    VideoMsg m;
    ASSERT_EQ(r.Next(m), VideoWireReader::Result::Message);
    got[conn].push_back(m);
  }
  void Close(int conn) override { closed.insert(conn); }
  qint64 Pending(int conn) const override {
    auto it = pending.find(conn);
    return it == pending.end() ? 0 : it->second;
  }

  // The messages sent to conn since the last call, as text.
  std::vector<std::string> Take(int conn) {
    std::vector<std::string> out;
    for (const VideoMsg &m : got[conn]) {
      switch (m.kind) {
        case VideoMsgKind::LoginResult: out.push_back("result " + std::to_string(m.value)); break;
        case VideoMsgKind::PeerState:
          out.push_back("state " + std::to_string(m.slot) + " " + std::to_string(m.value));
          break;
        case VideoMsgKind::Data: out.push_back("data " + std::to_string(m.slot) + " " + m.data.toStdString()); break;
        case VideoMsgKind::Format: out.push_back("format " + std::to_string(m.slot) + " " + m.data.toStdString()); break;
        case VideoMsgKind::FrameKind:
          out.push_back("kind " + std::to_string(m.slot) + " " + std::to_string(m.value));
          break;
        default: out.push_back("other");
      }
    }
    got[conn].clear();
    return out;
  }

  std::map<int, std::vector<VideoMsg>> got;
  std::set<int> closed;
  std::map<int, qint64> pending;
};

using Lines = std::vector<std::string>;

class Hub : public ::testing::Test {
 protected:
  void Say(int conn, VideoMsgKind k, int slot = 0, const QString &name = {}, QByteArray data = {},
           std::vector<int> receivers = {}, int value = 0) {
    VideoMsg m;
    m.kind = k;
    m.slot = slot;
    m.name = name;
    m.data = std::move(data);
    m.receivers = std::move(receivers);
    m.value = value;
    const QByteArray bytes = EncodeVideoMsg(m);
    ASSERT_FALSE(bytes.isEmpty());
    hub.Receive(conn, bytes);
  }
  void Login(int conn, const QString &name) { Say(conn, VideoMsgKind::Login, 0, name); }
  void Ask(int conn, int slot, const QString &name) { Say(conn, VideoMsgKind::Request, slot, name); }
  void Video(int conn, std::vector<int> to, const char *data) {
    Say(conn, VideoMsgKind::Video, 0, {}, data, std::move(to));
  }
  // A logged in as "a" asking for "b" in slot 1, B as "b" asking for "a" in
  // slot 2.
  void Pair() {
    ASSERT_TRUE(hub.Open(1));
    ASSERT_TRUE(hub.Open(2));
    Login(1, QStringLiteral("a"));
    Login(2, QStringLiteral("b"));
    Ask(1, 1, QStringLiteral("b"));
    Ask(2, 2, QStringLiteral("a"));
    port.Take(1);
    port.Take(2);
  }

  FakePort port;
  RelayHub hub{port};
};

TEST_F(Hub, PairsOnlyWhenEachAskedForTheOther) {
  ASSERT_TRUE(hub.Open(1));
  ASSERT_TRUE(hub.Open(2));
  Login(1, QStringLiteral("a"));
  Login(2, QStringLiteral("b"));
  EXPECT_EQ(port.Take(1), Lines{"result 2"});
  Ask(1, 1, QStringLiteral("b"));
  Video(1, {1}, "early");
  EXPECT_EQ(port.Take(1), Lines{});
  EXPECT_EQ(port.Take(2), Lines{"result 2"});  // b is not told that a asked
  Ask(2, 2, QStringLiteral("a"));
  EXPECT_EQ(port.Take(1), Lines{"state 1 15"});
  EXPECT_EQ(port.Take(2), Lines{"state 2 15"});
  // Pictures, format and frame kind go to the partner, in its slot.
  Video(1, {1}, "jpg");
  Say(1, VideoMsgKind::Format, 1, {}, "fmt");
  Say(1, VideoMsgKind::FrameKind, 1, {}, {}, {}, 2);
  EXPECT_EQ(port.Take(2), (Lines{"data 2 jpg", "format 2 fmt", "kind 2 2"}));
  // A drop ends the pair for both.
  Say(2, VideoMsgKind::Drop, 2);
  EXPECT_EQ(port.Take(1), Lines{"state 1 0"});
  EXPECT_EQ(port.Take(2), Lines{"state 2 0"});
  Video(1, {1}, "late");
  EXPECT_EQ(port.Take(2), Lines{});
}

TEST_F(Hub, OnePictureReachesEachReceiverOnce) {
  Pair();
  ASSERT_TRUE(hub.Open(3));
  Login(3, QStringLiteral("c"));
  Ask(3, 1, QStringLiteral("a"));
  Ask(1, 3, QStringLiteral("c"));
  port.Take(1);
  port.Take(3);
  Video(1, {3, 1, 2}, "x");  // slot 2 of a holds nobody
  EXPECT_EQ(port.Take(2), Lines{"data 2 x"});
  EXPECT_EQ(port.Take(3), Lines{"data 1 x"});
  EXPECT_EQ(port.Take(1), Lines{});
}

TEST_F(Hub, ATakenNameIsRefusedAndARepeatedLoginKeepsTheRequests) {
  Pair();
  ASSERT_TRUE(hub.Open(3));
  Ask(3, 1, QStringLiteral("b"));
  Login(3, QStringLiteral("a"));
  EXPECT_EQ(port.Take(3), Lines{"result 3"});
  EXPECT_EQ(hub.NameOf(3), QString());
  EXPECT_EQ(port.Take(2), Lines{});  // the pair with the holder stands
  Video(3, {1}, "x");
  EXPECT_EQ(port.Take(2), Lines{});
  // The holder logs in again: the slots are told again, unchanged.
  Login(1, QStringLiteral("a"));
  EXPECT_EQ(port.Take(1), (Lines{"result 2", "state 1 15"}));
  // Once the holder has gone, the name is free.
  hub.Closed(1);
  EXPECT_EQ(port.Take(2), Lines{"state 2 0"});
  Login(3, QStringLiteral("a"));
  EXPECT_EQ(port.Take(3), (Lines{"result 2", "state 1 15"}));
  EXPECT_EQ(port.Take(2), Lines{"state 2 15"});
}

TEST_F(Hub, ASlowReceiverSlowsItsSendersAndLosesTheExcess) {
  Pair();
  port.pending[2] = kHighWater - 10;
  Video(1, {1}, "too much");
  EXPECT_EQ(port.Take(2), Lines{});
  EXPECT_EQ(port.Take(1), Lines{"state 1 12"});
  Video(1, {1}, "still");
  EXPECT_EQ(port.Take(1), Lines{});
  // Not yet below the low water mark.
  port.pending[2] = kLowWater + 1;
  hub.Drained(2);
  EXPECT_EQ(port.Take(1), Lines{});
  port.pending[2] = kLowWater;
  hub.Drained(2);
  EXPECT_EQ(port.Take(1), Lines{"state 1 15"});
  Video(1, {1}, "again");
  EXPECT_EQ(port.Take(2), Lines{"data 2 again"});
}

TEST_F(Hub, OversizedMalformedOrMisdirectedMessagesClose) {
  struct Case {
    const char *what;
    QByteArray bytes;
  };
  const Case cases[] = {
      {"over 1 MiB", QByteArray::fromHex("00100001")},
      {"malformed", QByteArray::fromHex("0000000201" "00")},
      {"a relay's message", EncodeVideoMsg(VideoMsg{VideoMsgKind::PeerState, 1, 15, {}, {}, {}})},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    port = FakePort{};
    Pair();
    hub.Receive(2, c.bytes);
    EXPECT_EQ(port.closed, std::set<int>{2});
    EXPECT_EQ(hub.Connections(), 1);
    EXPECT_EQ(port.Take(1), Lines{"state 1 0"});
    hub.Closed(1);
  }
}

TEST_F(Hub, AConnectionWithoutALoginInTimeIsClosed) {
  Pair();
  ASSERT_TRUE(hub.Open(3));
  ASSERT_TRUE(hub.Open(4));
  Ask(3, 1, QStringLiteral("a"));
  Login(4, QStringLiteral("a"));  // refused: the name is held
  port.Take(4);
  for (int conn : {1, 2, 3, 4}) hub.LoginTimeUp(conn);
  EXPECT_EQ(port.closed, (std::set<int>{3, 4}));
  EXPECT_EQ(hub.Connections(), 2);
  // The logged-in pair is untouched.
  Video(1, {1}, "x");
  EXPECT_EQ(port.Take(2), Lines{"data 2 x"});
  hub.LoginTimeUp(9);  // no such connection
  EXPECT_EQ(hub.Connections(), 2);
}

TEST_F(Hub, TheRelayTakesABoundedNumberOfConnections) {
  for (int i = 0; i < kMaxConnections; ++i) ASSERT_TRUE(hub.Open(i));
  EXPECT_FALSE(hub.Open(kMaxConnections));
  EXPECT_FALSE(hub.Open(0));  // already open
}

// The relay as a process: a TLS client logs in under a name and is refused
// a second time.
TEST(VideoRelayProcess, ServesTlsWithAFreshCertificate) {
  test::VideoRelayProcess relay;
  ASSERT_TRUE(relay.Start()) << relay.lines.join(QLatin1Char('\n')).toStdString();
  const QString cert = relay.cert;
  const quint16 port = relay.port;

  auto client = [&](QSslSocket &s, std::vector<VideoMsg> &got) {
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    conf.setCaCertificates(QSslCertificate::fromPath(cert));
    s.setSslConfiguration(conf);
    auto reader = std::make_shared<VideoWireReader>();
    QObject::connect(&s, &QIODevice::readyRead, [&s, &got, reader] {
      reader->Feed(s.readAll());
      VideoMsg m;
      while (reader->Next(m) == VideoWireReader::Result::Message) got.push_back(m);
    });
    s.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
    VideoMsg login;
    login.kind = VideoMsgKind::Login;
    login.name = QStringLiteral("a");
    s.write(EncodeVideoMsg(login));
  };
  QSslSocket first, second;
  std::vector<VideoMsg> got1, got2;
  client(first, got1);
  ASSERT_TRUE(test::PumpUntil([&] { return !got1.empty(); }, 10000));
  EXPECT_EQ(got1[0].value, kVideoLoginOk);
  client(second, got2);
  ASSERT_TRUE(test::PumpUntil([&] { return !got2.empty(); }, 10000));
  EXPECT_EQ(got2[0].value, kVideoLoginNameTaken);
  // Oversized: the relay hangs up.
  second.write(QByteArray::fromHex("7fffffff"));
  EXPECT_TRUE(test::PumpUntil([&] { return second.state() == QAbstractSocket::UnconnectedState; }, 10000));
  EXPECT_EQ(first.state(), QAbstractSocket::ConnectedState);
}

// A connection that does not log in is closed once the limit has passed;
// one that logged in stays.
TEST(VideoRelayProcess, ClosesAConnectionThatDoesNotLogIn) {
  test::VideoRelayProcess relay;
  ASSERT_TRUE(relay.Start({QStringLiteral("--login-limit"), QStringLiteral("1.5")}))
      << relay.lines.join(QLatin1Char('\n')).toStdString();
  const QString cert = relay.cert;
  const quint16 port = relay.port;
  auto open = [&](QSslSocket &s) {
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    conf.setCaCertificates(QSslCertificate::fromPath(cert));
    s.setSslConfiguration(conf);
    s.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
    return test::PumpUntil([&] { return s.isEncrypted(); }, 10000);
  };
  VideoMsg login;
  login.kind = VideoMsgKind::Login;
  login.name = QStringLiteral("a");
  // The named connection comes first, so its limit has passed by the time
  // the silent one's has.
  QSslSocket named, silent;
  ASSERT_TRUE(open(named));
  named.write(EncodeVideoMsg(login));
  ASSERT_TRUE(relay.WaitLine(QStringLiteral("logged in as \"a\""), 10000));
  ASSERT_TRUE(open(silent));
  EXPECT_TRUE(test::PumpUntil([&] { return silent.state() == QAbstractSocket::UnconnectedState; }, 10000));
  EXPECT_TRUE(relay.WaitLine(QStringLiteral("did not log in in time")));
  // The named one still answers.
  named.readAll();
  named.write(EncodeVideoMsg(login));
  EXPECT_TRUE(test::PumpUntil([&] { return named.bytesAvailable() > 0; }, 10000));
  EXPECT_EQ(named.state(), QAbstractSocket::ConnectedState);

  // A limit that is no number is refused.
  test::LineProcess bad;
  bad.proc.start(QStringLiteral(MJ_BIN_DIR "/mj-videorelay"), {QStringLiteral("--login-limit"), QStringLiteral("x")});
  ASSERT_TRUE(bad.WaitFinished(10000));
  EXPECT_EQ(bad.proc.exitCode(), 2);
}

}  // namespace
}  // namespace mj::relay
