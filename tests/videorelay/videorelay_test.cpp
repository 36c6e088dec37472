// The video relay: its pairing rules on a hub without sockets, then the TLS
// server as a process.
#include "support/test_paths.h"
#include "relay_gate.h"
#include "relay_hub.h"
#include "relay_server.h"

#include "platform/qt_video_transport.h"
#include "platform/video_frames.h"
#include "social/video_wire.h"
#include "support/processes.h"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <functional>
#include <map>
#include <set>

#include <csignal>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/types.h>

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
  // A limit set lower holds as well.
  RelayHub small(port);
  small.SetMaxConnections(2);
  EXPECT_TRUE(small.Open(1));
  EXPECT_TRUE(small.Open(2));
  EXPECT_FALSE(small.Open(3));
  small.Closed(1);
  EXPECT_TRUE(small.Open(3));
}

// The gate's limits, small enough to fill by hand.
RelayLimits SmallLimits() {
  RelayLimits l;
  l.connections = 5;
  l.connectionsPerAddress = 3;
  l.handshakes = 4;
  l.handshakesPerAddress = 2;
  return l;
}

using Verdict = RelayGate::Verdict;

TEST(Gate, EachAddressHasAShareOfHandshakesAndOfConnections) {
  RelayGate gate(SmallLimits());
  std::set<int> named;
  gate.SetLoginCheck([&](int id) { return named.count(id) > 0; });
  const QString a = QStringLiteral("192.0.2.1"), b = QStringLiteral("192.0.2.2");
  EXPECT_EQ(gate.Begin(1, a).verdict, Verdict::Admitted);
  EXPECT_EQ(gate.Begin(2, a).verdict, Verdict::Admitted);
  gate.Spoke(1);
  // Two handshakes under way: a third from the address displaces the
  // address's oldest silent one, never another address's.
  EXPECT_EQ(gate.Begin(4, b).verdict, Verdict::Admitted);
  auto third = gate.Begin(3, a);
  EXPECT_EQ(third.verdict, Verdict::Admitted);
  EXPECT_EQ(third.evicted, 2);
  EXPECT_EQ(gate.HandshakesOf(a), 2);
  EXPECT_EQ(gate.HandshakesOf(b), 1);
  EXPECT_EQ(gate.SilentPeersOf(a), 1);
  // None silent: handshakes under way keep their places.
  gate.Spoke(3);
  EXPECT_EQ(gate.Begin(5, a).verdict, Verdict::AddressFull);
  // Finished handshakes count as connections, up to the address's share.
  EXPECT_EQ(gate.Connect(1), Verdict::Admitted);
  EXPECT_EQ(gate.Begin(5, a).verdict, Verdict::Admitted);
  EXPECT_EQ(gate.Connect(3), Verdict::Admitted);
  EXPECT_EQ(gate.Connect(5), Verdict::Admitted);
  EXPECT_EQ(gate.ConnectionsOf(a), 3);
  EXPECT_EQ(gate.HandshakesOf(a), 0);
  // The share is full: a newcomer displaces the oldest that has not logged
  // in (1 and 3 logged in, so 5).
  named.insert({1, 3});
  EXPECT_EQ(gate.Begin(7, a).verdict, Verdict::Admitted);
  int displaced = -1;
  EXPECT_EQ(gate.Connect(7, &displaced), Verdict::Admitted);
  EXPECT_EQ(displaced, 5);
  EXPECT_EQ(gate.ConnectionsOf(a), 3);
  // Every connection of the address logged in: nothing new starts for it,
  // and a handshake finishing past the share is forgotten.
  named.insert(7);
  EXPECT_EQ(gate.Begin(8, b).verdict, Verdict::Admitted);
  EXPECT_EQ(gate.Begin(9, a).verdict, Verdict::AddressFull);
  named.erase(7);
  EXPECT_EQ(gate.Begin(9, a).verdict, Verdict::Admitted);
  named.insert(7);
  EXPECT_EQ(gate.Connect(9, &displaced), Verdict::AddressFull);
  EXPECT_EQ(displaced, -1);
  EXPECT_EQ(gate.ConnectionsOf(a), 3);
  EXPECT_EQ(gate.HandshakesOf(a), 0);
  EXPECT_EQ(gate.Connect(9), Verdict::Busy);  // forgotten
  // One ends: there is room again.
  gate.End(3);
  EXPECT_EQ(gate.ConnectionsOf(a), 2);
  EXPECT_EQ(gate.Begin(10, a).verdict, Verdict::Admitted);
  EXPECT_EQ(gate.Connect(10), Verdict::Admitted);
}

TEST(Gate, AFullRelayTakesNoNewHandshake) {
  RelayGate gate(SmallLimits());
  std::set<int> named{1, 2, 3, 4, 5};
  gate.SetLoginCheck([&](int id) { return named.count(id) > 0; });
  // Five logged-in connections from three addresses fill the relay.
  int id = 0;
  for (const char *source : {"a", "a", "b", "b", "c"}) {
    ++id;
    ASSERT_EQ(gate.Begin(id, QString::fromLatin1(source)).verdict, Verdict::Admitted);
    ASSERT_EQ(gate.Connect(id), Verdict::Admitted);
  }
  EXPECT_EQ(gate.Connections(), 5);
  EXPECT_EQ(gate.Begin(10, QStringLiteral("d")).verdict, Verdict::RelayFull);
  gate.End(3);
  EXPECT_EQ(gate.Begin(10, QStringLiteral("d")).verdict, Verdict::Admitted);
  EXPECT_EQ(gate.Begin(11, QStringLiteral("e")).verdict, Verdict::Admitted);
  EXPECT_EQ(gate.Connect(10), Verdict::Admitted);
  named.insert(10);
  EXPECT_EQ(gate.Connect(11), Verdict::RelayFull);  // finished after the last place was taken
  EXPECT_EQ(gate.Handshakes(), 0);
  // A connection anywhere that has not logged in gives way to a newcomer,
  // the oldest first.
  named.erase(4);
  named.erase(2);
  EXPECT_EQ(gate.Begin(12, QStringLiteral("e")).verdict, Verdict::Admitted);
  int displaced = -1;
  EXPECT_EQ(gate.Connect(12, &displaced), Verdict::Admitted);
  EXPECT_EQ(displaced, 2);
  EXPECT_EQ(gate.Connections(), 5);
  EXPECT_EQ(gate.ConnectionsOf(QStringLiteral("a")), 1);
}

TEST(Gate, SilentHandshakesGiveWayOldestFirst) {
  RelayGate gate(SmallLimits());
  for (int id = 1; id <= 4; ++id) {
    ASSERT_EQ(gate.Begin(id, QString::number(id)).verdict, Verdict::Admitted);
  }
  EXPECT_EQ(gate.NextToGiveWay(), 1);
  gate.Spoke(1);
  EXPECT_FALSE(gate.Silent(1));
  EXPECT_TRUE(gate.Silent(2));
  EXPECT_EQ(gate.NextToGiveWay(), 2);
  // Every place is taken: the oldest silent one gives way.
  RelayGate::Admission a = gate.Begin(5, QStringLiteral("5"));
  EXPECT_EQ(a.verdict, Verdict::Admitted);
  EXPECT_EQ(a.evicted, 2);
  EXPECT_EQ(gate.HandshakesOf(QStringLiteral("2")), 0);
  EXPECT_EQ(gate.Handshakes(), 4);
  // The peers that spoke keep their places; with no silent one left the
  // newcomer is refused.
  for (int id : {3, 4, 5}) gate.Spoke(id);
  EXPECT_EQ(gate.NextToGiveWay(), -1);
  a = gate.Begin(6, QStringLiteral("6"));
  EXPECT_EQ(a.verdict, Verdict::Busy);
  EXPECT_EQ(a.evicted, -1);
  gate.End(4);
  EXPECT_EQ(gate.Begin(6, QStringLiteral("6")).verdict, Verdict::Admitted);
  EXPECT_EQ(gate.NextToGiveWay(), 6);
  // A known id is not admitted twice.
  EXPECT_NE(gate.Begin(6, QStringLiteral("7")).verdict, Verdict::Admitted);
}

TEST(Gate, AnAddressWhosePeersWereClosedForSilenceGivesWayFirst) {
  RelayGate gate(SmallLimits());  // four handshake places, two per address
  const QString x = QStringLiteral("x");
  ASSERT_EQ(gate.Begin(1, x).verdict, Verdict::Admitted);
  gate.EndSilent(1);  // its time to speak ran out
  EXPECT_EQ(gate.SilentPeersOf(x), 1);
  EXPECT_EQ(gate.Handshakes(), 0);
  // A player whose first bytes have not come yet, among peers of x.
  ASSERT_EQ(gate.Begin(2, QStringLiteral("player")).verdict, Verdict::Admitted);
  ASSERT_EQ(gate.Begin(3, x).verdict, Verdict::Admitted);
  ASSERT_EQ(gate.Begin(4, QStringLiteral("y")).verdict, Verdict::Admitted);
  ASSERT_EQ(gate.Begin(5, x).verdict, Verdict::Admitted);
  // x's peers give way first, though the player's is older.
  EXPECT_EQ(gate.Begin(6, QStringLiteral("z")).evicted, 3);
  EXPECT_EQ(gate.SilentPeersOf(x), 2);
  EXPECT_EQ(gate.Begin(7, QStringLiteral("w")).evicted, 5);
  // Among addresses with none closed, the oldest silent peer gives way.
  EXPECT_EQ(gate.Begin(8, QStringLiteral("v")).evicted, 2);
  EXPECT_EQ(gate.SilentPeersOf(QStringLiteral("player")), 1);
  // A handshake from x that finishes clears its count.
  RelayGate::Admission a = gate.Begin(9, x);
  ASSERT_EQ(a.verdict, Verdict::Admitted);
  EXPECT_EQ(a.evicted, 4);
  gate.Spoke(9);
  ASSERT_EQ(gate.Connect(9), Verdict::Admitted);
  EXPECT_EQ(gate.SilentPeersOf(x), 0);
  // A peer that spoke is not counted when it ends.
  gate.EndSilent(9);
  EXPECT_EQ(gate.SilentPeersOf(x), 0);
  EXPECT_EQ(gate.ConnectionsOf(x), 0);
}

TEST(Gate, LimitsShrinkToTheFilesTheRelayMayOpen) {
  struct Case {
    long long files;
    int connections, handshakes, connectionsPerAddress, handshakesPerAddress;
  };
  const RelayLimits d;  // 256 and 256, 16 and 8 per address
  const Case cases[] = {
      {1024, d.connections, d.handshakes, d.connectionsPerAddress, d.handshakesPerAddress},  // they fit
      {kReservedFiles + 512, 256, 256, 16, 8},                                                 // just
      {kReservedFiles + 256, 128, 128, 16, 8},
      {kReservedFiles + 16, 8, 8, 8, 8},  // the shares shrink with the whole
      {kReservedFiles + 3, 2, 1, 2, 1},
      {0, 1, 1, 1, 1},  // never below one of each
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.files);
    const RelayLimits l = FitToFiles(d, c.files);
    EXPECT_EQ(l.connections, c.connections);
    EXPECT_EQ(l.handshakes, c.handshakes);
    EXPECT_EQ(l.connectionsPerAddress, c.connectionsPerAddress);
    EXPECT_EQ(l.handshakesPerAddress, c.handshakesPerAddress);
    EXPECT_TRUE(l.Valid());
  }
}

TEST(Gate, AddressesCountBySource) {
  struct Case {
    const char *address;
    const char *source;
  };
  const Case cases[] = {
      {"192.0.2.7", "192.0.2.7"},
      {"::ffff:192.0.2.7", "192.0.2.7"},  // IPv4 written as IPv6
      {"127.0.0.2", "127.0.0.2"},
      {"2001:db8:1:2:3:4:5:6", "2001:db8:1:2::/64"},
      {"2001:db8:1:2:ffff::1", "2001:db8:1:2::/64"},  // the same network
      {"2001:db8:1:3::1", "2001:db8:1:3::/64"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(SourceOf(QHostAddress(QString::fromLatin1(c.address))).toStdString(), c.source);
  }
}

TEST(Gate, LimitsAreValidOnlyWithEachShareWithinTheWhole) {
  struct Case {
    const char *what;
    std::function<void(RelayLimits &)> change;
    bool valid;
  };
  const Case cases[] = {
      {"the defaults", [](RelayLimits &) {}, true},
      {"a share as large as the whole", [](RelayLimits &l) { l.connectionsPerAddress = l.connections; }, true},
      {"a connection share over the whole", [](RelayLimits &l) { l.connectionsPerAddress = l.connections + 1; }, false},
      {"a handshake share over the whole", [](RelayLimits &l) { l.handshakesPerAddress = l.handshakes + 1; }, false},
      {"no handshakes", [](RelayLimits &l) { l.handshakes = 0; }, false},
      {"no time to speak", [](RelayLimits &l) { l.silentMs = 0; }, false},
      {"a negative login limit", [](RelayLimits &l) { l.loginMs = -1; }, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    RelayLimits l;
    c.change(l);
    EXPECT_EQ(l.Valid(), c.valid);
  }
  // The defaults keep one address below the whole.
  const RelayLimits d;
  EXPECT_LT(d.connectionsPerAddress, d.connections);
  EXPECT_LT(d.handshakesPerAddress, d.handshakes);
  EXPECT_LT(d.silentMs, d.handshakeMs);
}

// TLS settings that trust the relay's certificate only.
QSslConfiguration Trusting(const QString &cert) {
  QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
  conf.setCaCertificates(QSslCertificate::fromPath(cert));
  return conf;
}

// The relay as a process: a TLS client logs in under a name and is refused
// a second time.
TEST(VideoRelayProcess, ServesTlsWithAFreshCertificate) {
  test::VideoRelayProcess relay;
  ASSERT_TRUE(relay.Start()) << relay.lines.join(QLatin1Char('\n')).toStdString();
  const QString cert = relay.cert;
  const quint16 port = relay.port;

  auto client = [&](QSslSocket &s, std::vector<VideoMsg> &got) {
    s.setSslConfiguration(Trusting(cert));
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

// Asked to end by a signal, the relay leaves through its ordinary exit: the
// temporary folder of its certificate is gone afterwards.
TEST(VideoRelayProcess, AnEndSignalRemovesTheCertificateFolder) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(sig);
    test::VideoRelayProcess relay;
    ASSERT_TRUE(relay.Start()) << relay.lines.join(QLatin1Char('\n')).toStdString();
    const QDir folder = QFileInfo(relay.cert).dir();
    ASSERT_TRUE(folder.exists());
    ASSERT_TRUE(folder.dirName().startsWith(QStringLiteral("mj-videorelay-"))) << folder.path().toStdString();
    ASSERT_EQ(::kill(static_cast<pid_t>(relay.proc.processId()), sig), 0);
    ASSERT_TRUE(relay.WaitFinished(10000));
    EXPECT_EQ(relay.proc.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(relay.proc.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(folder.path())) << folder.path().toStdString();
  }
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
    s.setSslConfiguration(Trusting(cert));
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

}

TEST(VideoRelayProcess, RefusesLimitsItCannotKeep) {
  const QStringList cases[] = {
      {QStringLiteral("--login-limit"), QStringLiteral("x")},
      {QStringLiteral("--silent-limit"), QStringLiteral("0")},
      {QStringLiteral("--handshake-limit"), QStringLiteral("-1")},
      {QStringLiteral("--handshakes"), QStringLiteral("0")},
      // A share of one address larger than the whole.
      {QStringLiteral("--connections-per-address"), QStringLiteral("300")},
      {QStringLiteral("--handshakes"), QStringLiteral("4"), QStringLiteral("--handshakes-per-address"),
       QStringLiteral("5")},
  };
  for (const QStringList &args : cases) {
    SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
    test::LineProcess bad;
    bad.proc.start(mj::test::BinPath(QStringLiteral("mj-videorelay")), args);
    ASSERT_TRUE(bad.WaitFinished(10000));
    EXPECT_EQ(bad.proc.exitCode(), 2);
  }
}

// A connection to the relay from a loopback address of the test's choice
// (Linux routes all of 127/8 to the loopback device).
class Peer {
 public:
  // TLS trusting 'cert' when it is given, plain otherwise.
  Peer(const char *from, quint16 port, const QString &cert = {}) {
    if (cert.isEmpty()) {
      socket_ = std::make_unique<QTcpSocket>();
    } else {
      auto ssl = std::make_unique<QSslSocket>();
      ssl->setSslConfiguration(Trusting(cert));
      socket_ = std::move(ssl);
    }
    QObject::connect(socket_.get(), &QIODevice::readyRead, [this] {
      reader_.Feed(socket_->readAll());
      VideoMsg m;
      while (reader_.Next(m) == VideoWireReader::Result::Message) {
        if (m.kind == VideoMsgKind::LoginResult) results.push_back(m.value);
      }
    });
    socket_->bind(QHostAddress(QString::fromLatin1(from)));
    if (cert.isEmpty()) {
      socket_->connectToHost(QHostAddress::LocalHost, port);
    } else {
      static_cast<QSslSocket *>(socket_.get())->connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
    }
  }
  // Sent at once (once connected), before anything that follows.
  void Send(const QByteArray &bytes) {
    socket_->write(bytes);
    socket_->flush();
  }
  void Login(const QString &name) {
    VideoMsg login;
    login.kind = VideoMsgKind::Login;
    login.name = name;
    socket_->write(EncodeVideoMsg(login));  // goes out after the handshake
  }
  bool Connected() const { return socket_->state() == QAbstractSocket::ConnectedState; }
  bool Closed() const { return socket_->state() == QAbstractSocket::UnconnectedState; }
  // The relay's answer to a login: its result, or 0 when it hung up first.
  bool Answered() const { return !results.empty() || Closed(); }
  int Answer() const { return results.empty() ? 0 : results.front(); }

  std::vector<int> results;

 private:
  std::unique_ptr<QTcpSocket> socket_;
  VideoWireReader reader_;
};

// A peer that sends nothing is closed after the short limit; one that has
// begun its handshake gets the handshake's longer limit.
TEST(VideoRelayProcess, HandshakesHaveDeadlines) {
  test::VideoRelayProcess relay;
  ASSERT_TRUE(relay.Start({QStringLiteral("--silent-limit"), QStringLiteral("0.5"), QStringLiteral("--handshake-limit"),
                           QStringLiteral("2.5")}))
      << relay.lines.join(QLatin1Char('\n')).toStdString();
  Peer silent("127.0.0.2", relay.port);
  Peer stalled("127.0.0.3", relay.port);
  ASSERT_TRUE(test::PumpUntil([&] { return stalled.Connected(); }));
  stalled.Send(QByteArray::fromHex("160301"));  // the start of a TLS record, no more
  ASSERT_TRUE(test::PumpUntil([&] { return silent.Closed(); }, 10000));
  EXPECT_TRUE(stalled.Connected());
  EXPECT_TRUE(test::PumpUntil([&] { return stalled.Closed(); }, 10000));
  EXPECT_TRUE(relay.WaitLine(QStringLiteral("1 connection closed: sent nothing in time")));
  EXPECT_TRUE(relay.WaitLine(QStringLiteral("1 connection closed: handshake not finished in time")));
}

// Whether this process's events run on Qt's own UNIX dispatcher, the one
// that honours ExcludeSocketNotifiers (the glib one ignores it).
bool OnUnixDispatcher() {
  const QAbstractEventDispatcher *d = QAbstractEventDispatcher::instance();
  return d != nullptr && d->inherits("QEventDispatcherUNIX");
}

// Runs the current test again in a child process of this program with
// Qt's UNIX dispatcher (QT_NO_GLIB=1, read when the application object is
// made); passes when the test ran there and passed.
void RunOnUnixDispatcher() {
  const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
  const QString name = QString::fromLatin1(info->test_suite_name()) + u'.' + QString::fromLatin1(info->name());
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_NO_GLIB"), QStringLiteral("1"));
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + name});
  ASSERT_TRUE(child.waitForFinished(120000 * test::kWaitStretch)) << "the child did not end";
  const QString out = QString::fromLocal8Bit(child.readAll());
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << out.toStdString();
  EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test."))) << out.toStdString();
}

// Bytes the socket's peer has not acknowledged yet.
int Unacknowledged(const QAbstractSocket &s) {
  int n = -1;
  return ::ioctl(static_cast<int>(s.socketDescriptor()), SIOCOUTQ, &n) == 0 ? n : -1;
}

// A peer's first bytes are there, unread, when its silent limit comes: the
// notice of their arrival has not been handled (on a busy relay the limit's
// timer may run first). The relay looks before it closes: the peer has
// spoken, so its handshake starts, and it logs in. To have the timer run
// first every time, the bytes reach the relay before it accepts the
// connection, and from the accept until the limit has come the relay runs
// its timers only, not its sockets' notices.
TEST(VideoRelaySilentLimit, APeerWhoseBytesWaitUnreadWhenItsLimitComesHasSpoken) {
  if (!OnUnixDispatcher()) {
    ASSERT_FALSE(qEnvironmentVariableIsSet("QT_NO_GLIB")) << "QT_NO_GLIB=1 did not give Qt's UNIX dispatcher";
    RunOnUnixDispatcher();
    return;
  }
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QString cert, key, error;
  ASSERT_TRUE(MakeSelfSignedCertificate(dir.path(), &cert, &key, &error)) << error.toStdString();
  RelayServer relay;
  ASSERT_TRUE(relay.SetCertificate(cert, key, &error)) << error.toStdString();
  RelayLimits limits;
  limits.silentMs = 200;
  limits.handshakeMs = 600000;  // only the silent limit comes while the test looks
  relay.SetLimits(limits);
  ASSERT_TRUE(relay.Listen(QHostAddress::LocalHost, 0, &error)) << error.toStdString();

  // The peer connects and sends its TLS greeting; nothing of the relay runs
  // meanwhile (the waits below are the socket's own, not the event loop).
  QSslSocket peer;
  peer.setSslConfiguration(Trusting(cert));
  peer.connectToHost(QHostAddress::LocalHost, relay.Port());
  ASSERT_TRUE(peer.waitForConnected(10000 * test::kWaitStretch)) << peer.errorString().toStdString();
  peer.startClientEncryption();
  ASSERT_TRUE(peer.flush());
  const QDeadlineTimer sent(10000 * test::kWaitStretch);
  while (Unacknowledged(peer) != 0) {
    ASSERT_FALSE(sent.hasExpired()) << "the greeting did not reach the relay's side";
    QThread::msleep(1);
  }
  ASSERT_EQ(relay.gate().Handshakes(), 0) << "accepted before the greeting was there";

  // The accept: the relay's listener is handled, one pass at a time; the
  // new socket's notice of the bytes is not in the pass that made it.
  const QDeadlineTimer accepted(10000 * test::kWaitStretch);
  while (relay.gate().Handshakes() == 0) {
    ASSERT_FALSE(accepted.hasExpired()) << "the relay took no connection";
    QCoreApplication::processEvents();
  }
  ASSERT_TRUE(relay.gate().Silent(1)) << "the relay saw the greeting before its limit";

  // Timers only, until the silent limit has come.
  const QDeadlineTimer limit(20000 * test::kWaitStretch);
  while (relay.gate().Silent(1)) {
    ASSERT_FALSE(limit.hasExpired()) << "the silent limit did not come";
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers | QEventLoop::WaitForMoreEvents);
  }
  EXPECT_EQ(relay.gate().Handshakes(), 1) << "closed as silent";
  EXPECT_EQ(relay.gate().SilentPeersOf(QStringLiteral("127.0.0.1")), 0) << "counted as silent";

  // Everything runs again: the handshake finishes and the peer logs in.
  std::vector<int> results;
  VideoWireReader reader;
  QObject::connect(&peer, &QIODevice::readyRead, [&] {
    reader.Feed(peer.readAll());
    VideoMsg m;
    while (reader.Next(m) == VideoWireReader::Result::Message) {
      if (m.kind == VideoMsgKind::LoginResult) results.push_back(m.value);
    }
  });
  ASSERT_TRUE(test::PumpUntil(
      [&] { return peer.isEncrypted() || peer.state() == QAbstractSocket::UnconnectedState; }, 20000));
  ASSERT_TRUE(peer.isEncrypted()) << peer.errorString().toStdString();
  VideoMsg login;
  login.kind = VideoMsgKind::Login;
  login.name = QStringLiteral("ann");
  peer.write(EncodeVideoMsg(login));
  ASSERT_TRUE(test::PumpUntil([&] { return !results.empty(); }, 20000));
  EXPECT_EQ(results, std::vector<int>{kVideoLoginOk});
}

// Each address holds a share of the handshakes; when every place is taken,
// a peer that has sent nothing gives way to a newcomer, one that spoke
// does not.
TEST(VideoRelayProcess, SilentPeersGiveWayAndEachAddressHasItsShareOfHandshakes) {
  test::VideoRelayProcess relay;
  ASSERT_TRUE(relay.Start({QStringLiteral("--handshakes"), QStringLiteral("2"), QStringLiteral("--handshakes-per-address"),
                           QStringLiteral("1"), QStringLiteral("--silent-limit"), QStringLiteral("60"),
                           QStringLiteral("--handshake-limit"), QStringLiteral("60")}))
      << relay.lines.join(QLatin1Char('\n')).toStdString();
  const quint16 port = relay.port;
  // A second handshake from an address takes the place of the address's
  // first, silent one; the closing also shows that the relay has taken
  // the second.
  Peer first("127.0.0.2", port);
  ASSERT_TRUE(test::PumpUntil([&] { return first.Connected(); }));
  Peer again("127.0.0.2", port);
  ASSERT_TRUE(test::PumpUntil([&] { return first.Closed(); }, 10000));
  EXPECT_TRUE(again.Connected());
  Peer second("127.0.0.3", port);
  ASSERT_TRUE(test::PumpUntil([&] { return second.Connected(); }));
  // Both places are taken by silent peers: the oldest gives way to a
  // player, who logs in.
  Peer player("127.0.0.4", port, relay.cert);
  player.Login(QStringLiteral("ann"));
  ASSERT_TRUE(test::PumpUntil([&] { return player.Answered(); }, 10000));
  EXPECT_EQ(player.Answer(), kVideoLoginOk);
  EXPECT_TRUE(test::PumpUntil([&] { return again.Closed(); }, 10000));
  EXPECT_TRUE(second.Connected());
  // Once both places hold peers that have begun a handshake, a newcomer
  // is turned away.
  second.Send(QByteArray::fromHex("160301"));
  Peer speaker("127.0.0.5", port);
  ASSERT_TRUE(test::PumpUntil([&] { return speaker.Connected(); }));
  speaker.Send(QByteArray::fromHex("160301"));
  Peer late("127.0.0.6", port, relay.cert);
  late.Login(QStringLiteral("bob"));
  ASSERT_TRUE(test::PumpUntil([&] { return late.Answered(); }, 10000));
  EXPECT_EQ(late.Answer(), 0);
  EXPECT_TRUE(second.Connected());
  EXPECT_TRUE(speaker.Connected());
  EXPECT_TRUE(relay.WaitLine(QStringLiteral("closed: silent, it gave way to a newcomer")));
  EXPECT_TRUE(relay.WaitLine(QStringLiteral("refused (every handshake place is taken by peers that spoke)")));
}

// Each address holds a share of the connections, below the whole.
TEST(VideoRelayProcess, EachAddressHasItsShareOfConnections) {
  test::VideoRelayProcess relay;
  ASSERT_TRUE(relay.Start({QStringLiteral("--connections"), QStringLiteral("3"),
                           QStringLiteral("--connections-per-address"), QStringLiteral("2")}))
      << relay.lines.join(QLatin1Char('\n')).toStdString();
  struct Step {
    const char *from;
    const char *name;
    int answer;
  };
  const Step steps[] = {
      {"127.0.0.2", "a1", kVideoLoginOk},
      {"127.0.0.2", "a2", kVideoLoginOk},
      {"127.0.0.2", "a3", 0},  // the address holds its share
      {"127.0.0.3", "b1", kVideoLoginOk},
      {"127.0.0.4", "c1", 0},  // the relay is full
  };
  std::vector<std::unique_ptr<Peer>> peers;
  for (const Step &st : steps) {
    SCOPED_TRACE(st.name);
    peers.push_back(std::make_unique<Peer>(st.from, relay.port, relay.cert));
    Peer &p = *peers.back();
    p.Login(QString::fromLatin1(st.name));
    ASSERT_TRUE(test::PumpUntil([&] { return p.Answered(); }, 10000));
    EXPECT_EQ(p.Answer(), st.answer);
  }
  EXPECT_TRUE(relay.WaitLine(QStringLiteral("refused (its address holds its share)")));
  EXPECT_TRUE(relay.WaitLine(QStringLiteral("refused (relay full)")));
}

// Hostile peers that never log in: each connection is opened again a moment
// after the relay closes or refuses it. Plain ones never start TLS (they send
// nothing at all); TLS ones finish the handshake and then stay silent. A
// flood runs on a thread of its own, as hostile peers run apart from the
// players: the players' clients, on the test's thread, are not held up
// behind hundreds of the flood's connections however loaded the machine.
class Flood {
 public:
  // 'cert' empty: plain TCP; otherwise TLS trusting that certificate.
  // from(i) is the loopback address connection i comes from.
  Flood(int count, std::function<QHostAddress(int)> from, quint16 port, const QString &cert)
      : from_(std::move(from)), port_(port) {
    if (!cert.isEmpty()) {
      tls_ = true;
      conf_ = Trusting(cert);
    }
    thread_.start();
    context_.moveToThread(&thread_);
    QMetaObject::invokeMethod(
        &context_, [this, count] { for (int i = 0; i < count; ++i) Open(i); }, Qt::BlockingQueuedConnection);
  }
  ~Flood() {
    QMetaObject::invokeMethod(
        &context_,
        [this] {
          for (QTcpSocket *s : sockets_) {
            if (s == nullptr) continue;  // between a close and its next opening
            s->disconnect();
            s->abort();
            delete s;
          }
          sockets_.clear();
          // The pending openings go with the flood.
          qDeleteAll(context_.findChildren<QTimer *>(Qt::FindDirectChildrenOnly));
          context_.moveToThread(QCoreApplication::instance()->thread());
        },
        Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
  }

  std::atomic<int> opened{0};     // connections opened, first ones included
  std::atomic<int> encrypted{0};  // TLS handshakes finished

 private:
  void Open(int i) {
    QTcpSocket *s = nullptr;
    if (tls_) {
      auto *ssl = new QSslSocket;
      ssl->setSslConfiguration(conf_);
      QObject::connect(ssl, &QSslSocket::encrypted, &context_, [this] { ++encrypted; });
      s = ssl;
    } else {
      s = new QTcpSocket;
    }
    if (static_cast<int>(sockets_.size()) <= i) sockets_.resize(i + 1, nullptr);
    sockets_[i] = s;
    ++opened;
    // Ended by the relay (or refused): open the next a moment later. The
    // relay holds a place for each until its limit, so the pause takes
    // nothing from the pressure on it; it keeps refused TLS peers from
    // spinning through handshakes.
    auto again = [this, s, i] {
      if (sockets_[i] != s) return;
      sockets_[i] = nullptr;
      s->disconnect();
      s->deleteLater();
      auto *reopen = new QTimer(&context_);
      reopen->setSingleShot(true);
      QObject::connect(reopen, &QTimer::timeout, &context_, [this, i, reopen] {
        reopen->deleteLater();
        Open(i);
      });
      reopen->start(kReopenMs);
    };
    QObject::connect(s, &QAbstractSocket::disconnected, &context_, again);
    QObject::connect(s, &QAbstractSocket::errorOccurred, &context_, again);
    s->bind(from_(i));
    if (tls_) {
      static_cast<QSslSocket *>(s)->connectToHostEncrypted(QStringLiteral("127.0.0.1"), port_);
    } else {
      s->connectToHost(QHostAddress::LocalHost, port_);
    }
  }

  static constexpr int kReopenMs = 20;
  QThread thread_;
  QObject context_;  // lives on the flood's thread; its timers open again
  std::function<QHostAddress(int)> from_;
  quint16 port_;
  bool tls_ = false;
  QSslConfiguration conf_;
  std::vector<QTcpSocket *> sockets_;
};

// What a transport reported.
struct Seen : VideoTransportEvents {
  void LoginResult(int code) override { results.push_back(code); }
  void PeerReady(int, int) override {}
  void DataArrival(int slot, const QByteArray &frame) override { frames.emplace_back(slot, frame); }
  std::vector<int> results;
  std::vector<std::pair<int, QByteArray>> frames;
};

// Two players at a table log in, pair and each receives the other's picture
// while the floods go on. 'retryMs' > 0: a refused login may be tried again
// (after that pause at first) before it succeeds; 0: the first must.
void TwoPlayersMeet(quint16 port, const QString &cert, const QString &tag, int retryMs = 0) {
  VideoRelayOptions opts;
  opts.caFile = cert;
  if (retryMs > 0) {
    opts.retryFirstMs = retryMs;
    opts.retryMaxMs = 4 * retryMs;
  }
  Seen ea, eb;
  QtVideoTransport a(opts), b(opts);
  for (auto [t, ev] : {std::pair{&a, &ea}, std::pair{&b, &eb}}) {
    t->SetEvents(ev);
    t->SetHostAddress(QStringLiteral("127.0.0.1"));
    t->SetHostPort(port);
    t->SetPeerCount(3);
  }
  const QString ann = QStringLiteral("ann") + tag, bob = QStringLiteral("bob") + tag;
  a.RequestPeer(1, bob);
  b.RequestPeer(2, ann);
  a.Login(ann);
  b.Login(bob);
  // Generous limits: they only end a wait that would never succeed.
  if (retryMs > 0) {
    ASSERT_TRUE(test::PumpUntil([&] { return a.LoggedIn() && b.LoggedIn(); }, 30000))
        << ea.results.size() << " and " << eb.results.size() << " login results";
  } else {
    ASSERT_TRUE(test::PumpUntil([&] { return !ea.results.empty() && !eb.results.empty(); }, 30000));
    ASSERT_EQ(ea.results, std::vector<int>{kVideoLoginOk});
    ASSERT_EQ(eb.results, std::vector<int>{kVideoLoginOk});
  }
  ASSERT_TRUE(test::PumpUntil([&] { return a.PeerState(1) == 15 && b.PeerState(2) == 15; }, 30000));
  const QByteArray frame = ImageToBmpFrame(VideoTestPattern());
  a.SendVideo(1, frame);
  b.SendVideo(2, frame);
  ASSERT_TRUE(test::PumpUntil([&] { return !ea.frames.empty() && !eb.frames.empty(); }, 30000));
  EXPECT_EQ(ea.frames[0].first, 1);
  EXPECT_EQ(eb.frames[0].first, 2);
  EXPECT_EQ(BmpFrameToImage(eb.frames[0].second).size(), kVideoFrameSize);
}

// Silent plain connections from 200 addresses, and 256 TLS connections from
// one address that never log in, do not keep two players from the relay:
// with its own limits, and with fewer handshake places than silent peers.
// A peer is silent until its first bytes come, a player's too: on a busy
// machine a player's client may not send them within the relay's silent
// limit, and is then closed as the silent peers are, so the players log in
// with their client's retry. For the same reason, where the handshake places
// are all taken the idle address's TLS peers may each give way before they
// speak; where there are places left they get in. The login limit is cut
// from its default so the idle peers that get in turn over, yet left a few
// seconds: the players' clients share their thread with the floods, and on
// a loaded machine their login may come a second or two after the handshake.
TEST(VideoRelayUnderPressure, PlayersMeetThroughFloodsOfSilentPeers) {
  struct Config {
    QStringList args;
    bool placesLeft;  // more handshake places than the floods can fill
  };
  const Config configs[] = {
      {{QStringLiteral("--login-limit"), QStringLiteral("6")}, true},
      {{QStringLiteral("--login-limit"), QStringLiteral("6"), QStringLiteral("--handshakes"), QStringLiteral("64")},
       false},
  };
  for (const Config &c : configs) {
    SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
    test::VideoRelayProcess relay;
    ASSERT_TRUE(relay.Start(c.args)) << relay.lines.join(QLatin1Char('\n')).toStdString();
    Flood silent(200, [](int i) { return QHostAddress(0x7f000000u + 10u + static_cast<quint32>(i)); }, relay.port, {});
    Flood idle(256, [](int) { return QHostAddress(QStringLiteral("127.0.0.2")); }, relay.port, relay.cert);
    // The floods in full swing: silent peers have been closed and come back.
    ASSERT_TRUE(test::PumpUntil([&] { return silent.opened > 200; }, 30000));
    for (int round = 0; round < 3; ++round) {
      SCOPED_TRACE(round);
      TwoPlayersMeet(relay.port, relay.cert, QString::number(round), 100);
      if (HasFatalFailure()) {
        ADD_FAILURE() << "the relay's log:\n" << relay.lines.join(QLatin1Char('\n')).toStdString();
        return;
      }
    }
    // The idle address had its share, and was turned away past it (its
    // flood runs on at its own pace: the players may have met before).
    if (c.placesLeft) {
      EXPECT_TRUE(test::PumpUntil([&] { return idle.encrypted > 0; }, 30000));
    }
    EXPECT_TRUE(test::PumpUntil([&] { return idle.opened > 256; }, 30000)) << idle.opened.load();
  }
}

// Idle peers on the players' own address (players behind one NAT): silent
// plain connections holding the address's handshakes, TLS connections that
// never log in holding its connections, each opened again as soon as the
// relay lets it go. Newcomers from the address displace the oldest of them,
// so the players still log in and see each other, each time.
TEST(VideoRelayUnderPressure, PlayersMeetThroughIdlePeersOnTheirOwnAddress) {
  struct Case {
    const char *what;
    int silent;
    int idle;
  };
  const Case cases[] = {
      {"silent plain connections", 8, 0},
      {"TLS connections that never log in", 0, 16},
      {"both", 8, 16},
  };
  const auto own = [](int) { return QHostAddress(QHostAddress::LocalHost); };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    test::VideoRelayProcess relay;
    ASSERT_TRUE(relay.Start({})) << relay.lines.join(QLatin1Char('\n')).toStdString();
    Flood silent(c.silent, own, relay.port, {});
    Flood idle(c.idle, own, relay.port, relay.cert);
    ASSERT_TRUE(test::PumpUntil([&] { return silent.opened >= c.silent && idle.encrypted >= c.idle; }, 30000));
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      TwoPlayersMeet(relay.port, relay.cert, QString::number(round), 100);
      if (HasFatalFailure()) return;
    }
  }
}

// A relay that may open few files keeps its limits within them, so it
// never runs out: a flood of silent peers is turned away or gives way, and
// players still meet.
TEST(VideoRelayUnderPressure, ARelayWithFewFilesKeepsItsLimitsWithinThem) {
  test::VideoRelayProcess relay;
  ASSERT_TRUE(relay.Start({}, 48)) << relay.lines.join(QLatin1Char('\n')).toStdString();
  ASSERT_GE(relay.IndexOf(QStringLiteral("LIMITS 8 connections, 8 handshakes")), 0)
      << relay.lines.join(QLatin1Char('\n')).toStdString();
  Flood silent(60, [](int i) { return QHostAddress(0x7f000000u + 10u + static_cast<quint32>(i)); }, relay.port, {});
  ASSERT_TRUE(test::PumpUntil([&] { return silent.opened > 60; }, 30000));
  TwoPlayersMeet(relay.port, relay.cert, {});
}

}  // namespace
}  // namespace mj::relay
