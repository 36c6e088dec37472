#include "platform/lobby_link.h"
#include "support/category_log.h"
#include "support/fake_lobby_link.h"
#include "support/lobby_process.h"

#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QStandardPaths>
#include <QTimer>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <numeric>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace mj {
namespace {

using test::LobbyProcess;
using test::PumpUntil;

const QString kCaption = QStringLiteral("游戏中心 大厅");

TEST(LobbyRecordCodec, ThreeLittleEndianIntegers) {
  const LobbyRecord r{274, 61728, -2};
  const QByteArray b = EncodeLobbyRecord(r);
  EXPECT_EQ(b.toHex(), QByteArray("12010000" "20f10000" "feffffff"));
  EXPECT_EQ(DecodeLobbyRecord(b.constData()), r);
}

TEST(LobbyEndpoint, PrivateFolderAndNameFromTheCaption) {
  const QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
  const auto owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
  ASSERT_TRUE(QFile::setPermissions(dir, owner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther));
  const QString path = LobbyEndpointPath(kCaption);
  const auto mode = QFile::permissions(dir);
  QFile::setPermissions(dir, owner);
  EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(dir).absoluteFilePath());
  EXPECT_EQ(mode & (QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther), 0) << "the folder was made private";
  EXPECT_EQ(path, LobbyEndpointPath(kCaption));
  EXPECT_NE(path, LobbyEndpointPath(kCaption + " "));
  EXPECT_LT(path.toUtf8().size(), 100) << "fits a local socket address";
}

TEST(LobbyLinkNull, EmptyCaptionGivesALinkThatDoesNothing) {
  auto link = MakeLobbyLink(QString());
  EXPECT_NE(dynamic_cast<NullLobbyLink *>(link.get()), nullptr);
  EXPECT_FALSE(link->Exists());
  EXPECT_FALSE(link->Send({771, 0, 0}));
  EXPECT_TRUE(RestoreLobbyOrEnd(kCaption, *link)) << "no lobby takes the request: the program ends";
  EXPECT_NE(dynamic_cast<LocalLobbyLink *>(MakeLobbyLink(QStringLiteral(" ")).get()), nullptr);
}

TEST(LobbyLinkLocal, NoLobbyListening) {
  LocalLobbyLink link(QStringLiteral("nobody listens here"));
  EXPECT_FALSE(link.Exists());
  EXPECT_FALSE(link.Send({22, 0, 0}));
}

TEST(LobbyLinkLocal, PartialRecordsAndForeignMessages) {
  QLocalServer server;
  ASSERT_TRUE(server.listen(LobbyEndpointPath(kCaption)));
  LocalLobbyLink link(kCaption);
  QList<LobbyRecord> got;
  QObject::connect(&link, &LobbyLink::MessageReceived, [&](const LobbyRecord &r) { got.append(r); });
  ASSERT_TRUE(link.Exists());
  ASSERT_TRUE(PumpUntil([&] { return server.hasPendingConnections(); }));
  QLocalSocket *peer = server.nextPendingConnection();
  const QByteArray stream = EncodeLobbyRecord({1125, 0, 0}) + EncodeLobbyRecord({99, 1, 2}) +
                            EncodeLobbyRecord({22, 3, 4});
  peer->write(stream.left(5));
  peer->flush();
  ASSERT_TRUE(PumpUntil([&] { return peer->bytesToWrite() == 0; }));
  peer->write(stream.mid(5) + QByteArray("\x01\x02", 2));
  peer->flush();
  ASSERT_TRUE(PumpUntil([&] { return got.size() >= 2; }));
  EXPECT_EQ(got, (QList<LobbyRecord>{{1125, 0, 0}, {22, 3, 4}}));
}

// A lobby linked to an in-process peer that the test reads from, or not.
struct LinkedPeer {
  QLocalServer server;
  std::unique_ptr<LocalLobbyLink> link;
  QLocalSocket *peer = nullptr;

  ::testing::AssertionResult Open() {
    if (!server.listen(LobbyEndpointPath(kCaption))) return ::testing::AssertionFailure() << "cannot listen";
    link = std::make_unique<LocalLobbyLink>(kCaption);
    if (!link->Exists()) return ::testing::AssertionFailure() << "no link";
    if (!PumpUntil([&] { return server.hasPendingConnections(); })) return ::testing::AssertionFailure() << "no peer";
    peer = server.nextPendingConnection();
    return ::testing::AssertionSuccess();
  }
};

// The handler of the first record runs a nested event loop (as the leave's
// close does) while the lobby sends two more: they are handed on after it
// returns, in order, with nothing more arriving to announce them.
TEST(LobbyLinkLocal, RecordsThatCameDuringAHandlerAreHandedOnAfterIt) {
  LinkedPeer p;
  ASSERT_TRUE(p.Open());
  QList<LobbyRecord> got;
  QObject::connect(p.link.get(), &LobbyLink::MessageReceived, [&](const LobbyRecord &r) {
    got.append(r);
    if (got.size() != 1) return;
    p.peer->write(EncodeLobbyRecord({1024, 2, 0}) + EncodeLobbyRecord({22, 3, 0}));
    p.peer->flush();
    PumpUntil([&] { return p.peer->bytesToWrite() == 0; });
    // The link's socket reads them meanwhile; the link holds them.
    EXPECT_TRUE(PumpUntil([&] {
      return got.size() > 1 || p.link->WaitingRecords() + p.link->UnreadBytes() / kLobbyRecordSize >= 2;
    }));
    EXPECT_EQ(got.size(), 1) << "handed on inside the handler";
  });
  p.peer->write(EncodeLobbyRecord({1024, 1, 0}));
  p.peer->flush();
  ASSERT_TRUE(PumpUntil([&] { return got.size() >= 3; }, 10000)) << got.size();
  EXPECT_EQ(got, (QList<LobbyRecord>{{1024, 1, 0}, {1024, 2, 0}, {22, 3, 0}}));
}

// The lobby's records as it sends them: the messages in turn, each wParam
// its place in the burst.
QByteArray Burst(int count, const QList<std::int32_t> &messages, QList<LobbyRecord> &records) {
  QByteArray bytes;
  for (int i = 0; i < count; ++i) {
    records.append({messages[i % messages.size()], i, 0});
    bytes += EncodeLobbyRecord(records.last());
  }
  return bytes;
}

// The lobby sends 20,000 records in one write. They are handed on in its
// order, a few in each pass of the event loop, so whatever else waits for
// the loop (painting, input, an end signal) runs between them; the records
// read and not yet handed on stay within their bound all along.
TEST(LobbyLinkLocal, ABurstIsHandedOnAFewAtATimeInOrder) {
  LinkedPeer p;
  ASSERT_TRUE(p.Open());
  LocalLobbyLink &link = *p.link;
  QList<LobbyRecord> sent;
  const QByteArray burst = Burst(20000, {22, 1024, 771, 1125}, sent);

  // A turn of the event loop notes how many records came since the last.
  QList<LobbyRecord> got;
  qsizetype lastTurnAt = 0;
  qsizetype mostInOneTurn = 0;
  qsizetype mostWaiting = 0;
  // The turns end with the test, passed or not: a turn still due then
  // never comes.
  QObject turns;
  std::function<void()> turn = [&] {
    mostInOneTurn = std::max(mostInOneTurn, got.size() - lastTurnAt);
    lastTurnAt = got.size();
    if (got.size() < sent.size()) QTimer::singleShot(0, &turns, turn);
  };
  QObject::connect(&link, &LobbyLink::MessageReceived, [&](const LobbyRecord &r) {
    got.append(r);
    mostWaiting = std::max(mostWaiting, link.WaitingRecords());
  });
  QTimer::singleShot(0, &turns, turn);
  p.peer->write(burst);
  ASSERT_TRUE(PumpUntil([&] { return got.size() >= sent.size(); }, 60000)) << got.size();
  EXPECT_EQ(got, sent);
  EXPECT_LE(mostInOneTurn, 2 * LocalLobbyLink::kRecordsPerPass);
  EXPECT_GT(mostWaiting, 0) << "the burst was read ahead";
  EXPECT_LE(mostWaiting, LocalLobbyLink::kWaitingRecords);
}

// The lobby sends a burst and closes the link at once; a handler looks for
// the lobby (as answering does), which finds it gone. Every record it sent
// before it went is still handed on, in order.
TEST(LobbyLinkLocal, WhatTheLobbySentBeforeItWentIsHandedOn) {
  LinkedPeer p;
  ASSERT_TRUE(p.Open());
  LocalLobbyLink &link = *p.link;
  QList<LobbyRecord> sent;
  const QByteArray burst = Burst(3000, {1024, 22}, sent);
  QList<LobbyRecord> got;
  QObject::connect(&link, &LobbyLink::MessageReceived, [&](const LobbyRecord &r) {
    got.append(r);
    link.Exists();
  });
  p.peer->write(burst);
  p.peer->disconnectFromServer();
  p.server.close();
  ASSERT_TRUE(PumpUntil([&] { return got.size() >= sent.size(); }, 20000)) << got.size();
  EXPECT_EQ(got, sent);
  EXPECT_FALSE(link.Exists());
}

// The peer reads nothing while the link sends (the test's event loop does
// not run): Send never waits; what the system does not take is held up to
// the bound, and records beyond it are dropped, whole. Once the peer reads
// again it gets every record held, in order, and later records as usual.
TEST(LobbyLinkLocal, ALobbyThatTakesNothingIsNotWaitedFor) {
  LinkedPeer p;
  ASSERT_TRUE(p.Open());
  LocalLobbyLink &link = *p.link;
  std::int32_t accepted = 0;
  while (link.HeldBytes() + kLobbyRecordSize <= LocalLobbyLink::kHeldBytes && accepted < 1000000) {
    ASSERT_TRUE(link.Send({1024, accepted, 0}));
    ++accepted;
  }
  ASSERT_LT(accepted, 1000000) << "the system took everything";
  const qint64 held = link.HeldBytes();
  EXPECT_LE(held, LocalLobbyLink::kHeldBytes);
  for (int i = 0; i < 50; ++i) {
    EXPECT_TRUE(link.Send({1024, accepted + i, 0})) << "the lobby is there";
  }
  EXPECT_EQ(link.HeldBytes(), held) << "records beyond the bound are dropped";

  QByteArray got;
  const qsizetype want = qsizetype{accepted} * kLobbyRecordSize;
  ASSERT_TRUE(PumpUntil([&] {
    got += p.peer->readAll();
    return got.size() >= want && link.HeldBytes() == 0;
  }, 20000)) << got.size() << " of " << want;
  ASSERT_EQ(got.size(), want);
  for (std::int32_t i = 0; i < accepted; ++i) {
    ASSERT_EQ(DecodeLobbyRecord(got.constData() + qsizetype{i} * kLobbyRecordSize), (LobbyRecord{1024, i, 0})) << i;
  }
  ASSERT_TRUE(link.Send({771, 7, 8}));
  ASSERT_TRUE(PumpUntil([&] {
    got += p.peer->readAll();
    return got.size() > want;
  }));
  EXPECT_EQ(got.mid(want), EncodeLobbyRecord({771, 7, 8}));
}

// An endpoint at the lobby's path that the test controls below the local
// socket: missing, bound but not listening (it refuses), listening with a
// backlog the test fills and nothing accepted (busy), or listening with room
// for the test to accept the link.
class RawEndpoint {
 public:
  enum class Kind { kMissing, kRefuses, kBusy, kListens };

  explicit RawEndpoint(Kind kind) : path_(LobbyEndpointPath(kCaption).toUtf8()) {
    ::unlink(path_.constData());
    if (kind == Kind::kMissing) return;
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    const sockaddr_un addr = Address();
    ok_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<const sockaddr *>(&addr), sizeof addr) == 0;
    if (kind == Kind::kBusy) ok_ = ok_ && ::listen(fd_, 0) == 0 && FillBacklog();
    if (kind == Kind::kListens) ok_ = ok_ && ::listen(fd_, 8) == 0;
  }
  ~RawEndpoint() {
    for (int fd : fds_) ::close(fd);
    if (fd_ >= 0) ::close(fd_);
    ::unlink(path_.constData());
  }
  bool ok() const { return ok_; }

  // Takes every connection waiting in the backlog and closes it; returns
  // the last one taken (the newest) still open, or -1.
  int AcceptAll() {
    int last = -1;
    for (int fd; (fd = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK)) >= 0;) {
      if (last >= 0) ::close(last);
      last = fd;
    }
    return last;
  }
  void Keep(int fd) { fds_.push_back(fd); }

 private:
  sockaddr_un Address() const {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path_.constData(), sizeof addr.sun_path - 1);
    return addr;
  }
  // Connections that are never accepted, until the next one would wait.
  bool FillBacklog() {
    const sockaddr_un addr = Address();
    for (int i = 0; i < 64; ++i) {
      const int c = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
      if (::connect(c, reinterpret_cast<const sockaddr *>(&addr), sizeof addr) == 0) {
        fds_.push_back(c);
        continue;
      }
      const int e = errno;
      ::close(c);
      return e == EAGAIN;
    }
    return false;
  }

  QByteArray path_;
  int fd_ = -1;
  bool ok_ = true;
  std::vector<int> fds_;
};

// A lobby counts as gone only when its endpoint is missing or refuses. One
// that is there but does not accept within the wait (a full backlog) is
// busy: it counts as there at once and on every later look, and what is
// sent meanwhile reaches it once it accepts.
TEST(LobbyLinkLocal, ABusyLobbyCountsAsThere) {
  struct Case {
    const char *name;
    RawEndpoint::Kind kind;
    bool there;
  };
  const Case cases[] = {{"missing", RawEndpoint::Kind::kMissing, false},
                        {"refuses", RawEndpoint::Kind::kRefuses, false},
                        {"busy", RawEndpoint::Kind::kBusy, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    RawEndpoint endpoint(c.kind);
    ASSERT_TRUE(endpoint.ok());
    LocalLobbyLink link(kCaption, nullptr, 20);
    EXPECT_EQ(link.Exists(), c.there);
    EXPECT_EQ(link.Exists(), c.there) << "a second look";
    EXPECT_EQ(link.Send({771, 1, 2}), c.there);
    EXPECT_EQ(link.Send({1024, 0, 0}, LobbyRecordKind::kAnswer), c.there);
    if (!c.there) continue;
    EXPECT_EQ(link.HeldBytes(), 2 * kLobbyRecordSize) << "held until the lobby accepts";

    // The lobby takes the connections that filled its backlog, then the link's.
    int peer = -1;
    ASSERT_TRUE(PumpUntil([&] {
      const int fd = endpoint.AcceptAll();
      if (fd >= 0) {
        if (peer >= 0) ::close(peer);
        peer = fd;
      }
      return peer >= 0 && link.HeldBytes() == 0;
    }));
    endpoint.Keep(peer);
    QByteArray got;
    ASSERT_TRUE(PumpUntil([&] {
      char buf[64];
      const ssize_t n = ::recv(peer, buf, sizeof buf, MSG_DONTWAIT);
      if (n > 0) got.append(buf, n);
      return got.size() >= 2 * kLobbyRecordSize;
    }));
    EXPECT_EQ(got, EncodeLobbyRecord({771, 1, 2}) + EncodeLobbyRecord({1024, 0, 0}));
    EXPECT_TRUE(link.Exists());
  }
}

// A lobby linked through the raw endpoint: the test writes below the local
// socket, without waiting, and closes its end at once. The lobby goes
// before the link ends, so the end waits for nothing.
struct RawPeer {
  std::unique_ptr<LocalLobbyLink> link;
  RawEndpoint endpoint{RawEndpoint::Kind::kListens};
  int fd = -1;

  ~RawPeer() { Close(); }
  ::testing::AssertionResult Open() {
    if (!endpoint.ok()) return ::testing::AssertionFailure() << "cannot listen";
    link = std::make_unique<LocalLobbyLink>(kCaption);
    if (!link->Exists()) return ::testing::AssertionFailure() << "no link";
    fd = endpoint.AcceptAll();
    if (fd < 0) return ::testing::AssertionFailure() << "the link was not taken";
    return ::testing::AssertionSuccess();
  }
  // What the system takes of 'bytes' from 'from' on now; returns how much.
  qsizetype Write(const QByteArray &bytes, qsizetype from = 0) {
    const ssize_t n = ::send(fd, bytes.constData() + from, static_cast<size_t>(bytes.size() - from),
                             MSG_NOSIGNAL | MSG_DONTWAIT);
    return n > 0 ? n : 0;
  }
  void Close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
};

// The lobby writes a burst of questions, more than the link reads at once,
// then asks the client to leave, and closes its end at once. The handler
// answers every question, as the session does; the first answer already
// meets the closed link. Every record the lobby wrote is handed on all the
// same, in order, and what is told to the link that no longer reads is
// dropped and said once.
TEST(LobbyLinkLocal, WhatTheLobbyWroteBeforeItClosedIsHandedOnThoughTheAnswersFindItClosed) {
  RawPeer p;
  ASSERT_TRUE(p.Open());
  LocalLobbyLink &link = *p.link;
  QList<LobbyRecord> sent;
  QByteArray burst = Burst(2 * LocalLobbyLink::kWaitingRecords + 500, {lobby_msg::kRoundQuery}, sent);
  sent.append({lobby_msg::kLeft, -1, 0});
  burst += EncodeLobbyRecord(sent.last());
  ASSERT_EQ(p.Write(burst), burst.size());
  p.Close();

  const test::CategoryLog log("mj.lobby");
  QList<LobbyRecord> got;
  QObject::connect(&link, &LobbyLink::MessageReceived, [&](const LobbyRecord &r) {
    got.append(r);
    if (r.message == lobby_msg::kRoundQuery) link.Send({lobby_msg::kLeft, r.wParam, 0}, LobbyRecordKind::kAnswer);
  });
  ASSERT_TRUE(PumpUntil([&] { return got.size() >= sent.size(); }, 10000)) << got.size() << " of " << sent.size();
  EXPECT_EQ(got, sent);
  const QStringList lines = log.lines();
  EXPECT_EQ(lines.filter(QStringLiteral("no longer reads")).size(), 1) << lines.join('\n').toStdString();
}

// The lobby stops reading while records are held for it, then closes its
// end. What is told to it from then on is dropped: the records held, the one
// whose write finds the end closed and those told after. When the link lets
// the closed one go it says how many, exactly.
TEST(LobbyLinkLocal, TheRecordsDroppedForAClosedLobbyAreCountedOnceTheLinkGoes) {
  LinkedPeer p;
  ASSERT_TRUE(p.Open());
  LocalLobbyLink &link = *p.link;
  std::int32_t told = 0;
  while (link.HeldBytes() == 0 && told < 1000000) {
    ASSERT_TRUE(link.Send({1024, told++, 0}));
  }
  ASSERT_GT(link.HeldBytes(), 0) << "the system took everything";
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(link.Send({1024, told++, 0}));
  }
  // A record partly handed to the system counts as one.
  const qint64 held = (link.HeldBytes() + kLobbyRecordSize - 1) / kLobbyRecordSize;
  const test::CategoryLog log("mj.lobby");
  p.peer->abort();
  p.server.close();
  constexpr int kAfter = 5;
  for (int i = 0; i < kAfter; ++i) {
    EXPECT_TRUE(link.Send({771, i, 0})) << "the closed end is not seen yet";
  }
  ASSERT_TRUE(PumpUntil([&] { return !link.Exists(); }));
  const QStringList said = log.lines().filter(QStringLiteral("were dropped"));
  ASSERT_EQ(said.size(), 1) << log.lines().join('\n').toStdString();
  EXPECT_TRUE(said[0].startsWith(QStringLiteral("%1 records ").arg(held + kAfter)))
      << said[0].toStdString() << " (" << held << " held)";
}

// While a handler waits (as the leave's close does), the lobby writes all
// the system takes. The link reads ahead no more than its bound: the rest
// stays with the system, and once that is full the lobby's writes are no
// longer taken, however long the handler waits. After it has returned every
// record is handed on, in order.
TEST(LobbyLinkLocal, WhileAHandlerWaitsTheLinkReadsAheadNoMoreThanItsBound) {
  RawPeer p;
  ASSERT_TRUE(p.Open());
  LocalLobbyLink &link = *p.link;
  const int sendBuffer = 16 * 1024;  // the system holds little for the lobby
  ASSERT_EQ(::setsockopt(p.fd, SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer), 0);
  QList<LobbyRecord> sent;
  const QByteArray bytes = Burst(40000, {lobby_msg::kConnect}, sent);
  qsizetype written = 0;
  const auto writeMore = [&] {
    const qsizetype n = p.Write(bytes, written);
    written += n;
    return n > 0;
  };
  constexpr qint64 kBound = qint64{LocalLobbyLink::kWaitingRecords} * kLobbyRecordSize;

  QList<LobbyRecord> got;
  qint64 readAhead = -1;
  bool heldBack = false;
  QObject::connect(&link, &LobbyLink::MessageReceived, [&](const LobbyRecord &r) {
    got.append(r);
    if (got.size() != 1) return;
    // The lobby writes until the system takes no more, or has taken it all.
    PumpUntil([&] { return (!writeMore() && link.UnreadBytes() >= kBound) || written == bytes.size(); }, 30000);
    // More turns of the event loop: the link reads no further.
    int turns = 0;
    PumpUntil([&] { return ++turns > 20; });
    readAhead = link.UnreadBytes();
    heldBack = !writeMore();
  });
  ASSERT_TRUE(writeMore());
  ASSERT_TRUE(PumpUntil([&] { return readAhead >= 0; }, 30000));
  EXPECT_LE(readAhead, kBound);
  EXPECT_TRUE(heldBack) << "the system took on; written: " << written << " of " << bytes.size();
  EXPECT_LT(written, bytes.size());
  ASSERT_TRUE(PumpUntil([&] {
    writeMore();
    return got.size() >= sent.size();
  }, 30000)) << got.size() << " of " << sent.size();
  EXPECT_EQ(got, sent);
}

// The program ends inside the handler of the lobby's first record, with the
// other 1,499 of its write read and not handed on: more than wait to be
// handed on, the rest in the socket. They are dropped, and the end says so
// once, with their count.
TEST(LobbyLinkLocal, TheEndSaysOnceHowManyRecordsFromTheLobbyItDrops) {
  LinkedPeer p;
  ASSERT_TRUE(p.Open());
  LocalLobbyLink &link = *p.link;
  QList<LobbyRecord> sent;
  p.peer->write(Burst(1500, {lobby_msg::kConnect, lobby_msg::kRoundQuery}, sent));
  p.peer->flush();
  const test::CategoryLog log("mj.lobby");
  int handed = 0;
  QObject::connect(&link, &LobbyLink::MessageReceived, [&](const LobbyRecord &) {
    if (++handed != 1) return;
    PumpUntil([&] { return link.WaitingRecords() + link.UnreadBytes() / kLobbyRecordSize >= 1499; });
    link.FlushBeforeEnd();
  });
  ASSERT_TRUE(PumpUntil([&] { return handed > 0; }));
  p.link.reset();
  EXPECT_EQ(handed, 1) << "handed on after the end";
  const QStringList said = log.lines().filter(QStringLiteral("drops"));
  ASSERT_EQ(said.size(), 1) << log.lines().join('\n').toStdString();
  EXPECT_TRUE(said[0].contains(QStringLiteral(" 1499 "))) << said[0].toStdString();
}

// A handler waits (as a leave the lobby asked for does) while records wait
// behind its own: some came with it, some come during the wait. The
// questions among them are handed on inside the wait, in their order; the
// others after the handler has returned, in theirs.
TEST(LobbyLinkLocal, QuestionsAreHandedOnInsideAHandlersWait) {
  LinkedPeer p;
  ASSERT_TRUE(p.Open());
  LocalLobbyLink &link = *p.link;
  link.SetAnsweredAtOnce([](const LobbyRecord &r) { return r.message == lobby_msg::kRoundQuery; });
  const auto bytes = [](const QList<LobbyRecord> &records) {
    QByteArray out;
    for (const LobbyRecord &r : records) out += EncodeLobbyRecord(r);
    return out;
  };
  QList<LobbyRecord> got;
  QList<LobbyRecord> inTheWait;
  QObject::connect(&link, &LobbyLink::MessageReceived, [&](const LobbyRecord &r) {
    got.append(r);
    if (got.size() != 1) return;
    p.peer->write(bytes({{1125, 3, 0}, {22, 4, 0}, {1125, 5, 0}}));
    p.peer->flush();
    PumpUntil([&] { return got.size() >= 4; });
    inTheWait = got;
  });
  p.peer->write(bytes({{1024, 0, 0}, {22, 1, 0}, {1125, 2, 0}}));
  p.peer->flush();
  ASSERT_TRUE(PumpUntil([&] { return got.size() >= 6; }, 10000)) << got.size();
  EXPECT_EQ(inTheWait, (QList<LobbyRecord>{{1024, 0, 0}, {1125, 2, 0}, {1125, 3, 0}, {1125, 5, 0}}));
  EXPECT_EQ(got.mid(4), (QList<LobbyRecord>{{22, 1, 0}, {22, 4, 0}}));
}

// The link's waits on a clock the test moves: each pause is recorded and
// moves the clock on by its length, and may let the lobby act.
struct RecordedWaits {
  struct : Clock {
    std::int64_t ms = 0;
    double SecondsSinceMidnight() override { return static_cast<double>(ms) / 1000.0; }
    std::int64_t MonotonicMs() override { return ms; }
  } clock;
  std::vector<int> pauses;
  std::function<void()> onPause;

  LobbyLinkWaits Waits() {
    return {&clock, [this](int ms) {
              pauses.push_back(ms);
              clock.ms += ms;
              if (onPause) onPause();
            }};
  }
};

// The link ends with records held for a busy lobby (its endpoint there, its
// backlog full). Within the end's bound it tries the lobby again, pausing
// between the tries so that no try follows another at once: one try before
// each pause and one after the last, so a lobby that never accepts costs
// the bound in pauses and no more tries than pauses fit into it; one that
// accepts during a pause gets what is held at the next try.
TEST(LobbyLinkLocal, TheEndTriesABusyLobbyAgainWithPausesBetween) {
  struct Case {
    const char *name;
    int acceptAtPause;  // the lobby accepts during this pause (1, 2, ...); 0: never
    std::size_t pauses;
  };
  const Case cases[] = {
      {"never accepts", 0, LocalLobbyLink::kEndFlushMs / LocalLobbyLink::kConnectPauseMs},
      {"accepts during the third pause", 3, 3},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    RawEndpoint endpoint(RawEndpoint::Kind::kBusy);
    ASSERT_TRUE(endpoint.ok());
    RecordedWaits waits;
    auto link = std::make_unique<LocalLobbyLink>(kCaption, nullptr, 100, waits.Waits());
    ASSERT_TRUE(link->Exists());
    EXPECT_EQ(std::accumulate(waits.pauses.begin(), waits.pauses.end(), 0), 100) << "the wait for a new link";
    ASSERT_TRUE(link->Send({771, 0, 0}));
    ASSERT_FALSE(RestoreLobbyOrEnd(kCaption, *link));
    ASSERT_EQ(link->HeldBytes(), 2 * kLobbyRecordSize);

    waits.pauses.clear();
    waits.onPause = [&] {
      if (static_cast<int>(waits.pauses.size()) != c.acceptAtPause) return;
      if (const int fd = endpoint.AcceptAll(); fd >= 0) ::close(fd);  // the backlog taken: room for the link
    };
    const test::CategoryLog log("mj.lobby");
    link.reset();

    ASSERT_EQ(waits.pauses.size(), c.pauses);
    EXPECT_EQ(test::BusyLobbyEndTries(log.lines()), static_cast<int>(c.pauses) + 1)
        << log.lines().join('\n').toStdString();
    for (const int ms : waits.pauses) {
      EXPECT_GT(ms, 0);
      EXPECT_LE(ms, LocalLobbyLink::kConnectPauseMs);
    }
    if (c.acceptAtPause == 0) {
      EXPECT_EQ(std::accumulate(waits.pauses.begin(), waits.pauses.end(), 0), LocalLobbyLink::kEndFlushMs)
          << "the end keeps its bound";
      continue;
    }
    const int peer = endpoint.AcceptAll();
    ASSERT_GE(peer, 0) << "the link came at the try after the pause";
    endpoint.Keep(peer);
    QByteArray got;
    char buf[64];
    for (ssize_t n; (n = ::recv(peer, buf, sizeof buf, MSG_DONTWAIT)) > 0;) got.append(buf, n);
    EXPECT_EQ(got, EncodeLobbyRecord({771, 0, 0}) + EncodeLobbyRecord({274, lobby_msg::kRestore, 0}));
  }
}

// Records in the lobby's order, read from the peer until 'last' came and
// nothing is held (what the link has handed to its socket may still be on
// the way when its hold is empty).
QList<LobbyRecord> ReadRecords(QLocalSocket &peer, const LobbyRecord &last, const LocalLobbyLink &link) {
  QByteArray got;
  const QByteArray lastBytes = EncodeLobbyRecord(last);
  PumpUntil([&] {
    got += peer.readAll();
    return got.size() % kLobbyRecordSize == 0 && got.endsWith(lastBytes) && link.HeldBytes() == 0;
  }, 20000);
  got += peer.readAll();
  QList<LobbyRecord> out;
  for (qsizetype pos = 0; pos + kLobbyRecordSize <= got.size(); pos += kLobbyRecordSize) {
    out.append(DecodeLobbyRecord(got.constData() + pos));
  }
  return out;
}

// The lobby stops reading and asks 30,000 times whether a round runs, then
// asks the client to leave and reads again. The hold stays bounded; the
// oldest answers give way, never the news: the table left (1024) and the
// request to restore the lobby's window reach it, last and in order, after
// the newest answers.
TEST(LobbyLinkLocal, NewsIsNeverDroppedForRepeatedAnswers) {
  LinkedPeer p;
  ASSERT_TRUE(p.Open());
  LocalLobbyLink &link = *p.link;
  ASSERT_TRUE(link.Send({771, 0, 0}));  // logged in
  constexpr int kQueries = 30000;
  for (int i = 0; i < kQueries; ++i) {
    ASSERT_TRUE(link.Send({1125, i, 0}, LobbyRecordKind::kAnswer));
    ASSERT_LE(link.HeldBytes(), LocalLobbyLink::kHeldBytes) << i;
  }
  ASSERT_TRUE(link.Send({1024, 0, 0}));
  ASSERT_FALSE(RestoreLobbyOrEnd(kCaption, link));
  EXPECT_LE(link.HeldBytes(), LocalLobbyLink::kHeldBytes);

  const QList<LobbyRecord> got = ReadRecords(*p.peer, {274, lobby_msg::kRestore, 0}, link);
  ASSERT_GE(got.size(), 3);
  EXPECT_LT(got.size(), kQueries) << "the hold is bounded";
  EXPECT_EQ(got.first(), (LobbyRecord{771, 0, 0}));
  EXPECT_EQ(got.mid(got.size() - 3),
            (QList<LobbyRecord>{{1125, kQueries - 1, 0}, {1024, 0, 0}, {274, lobby_msg::kRestore, 0}}));
  // The answers that came are in the order asked, the newest among them.
  for (qsizetype i = 2; i < got.size() - 2; ++i) {
    ASSERT_EQ(got[i].message, 1125) << i;
    ASSERT_GT(got[i].wParam, got[i - 1].wParam) << i;
  }
}

// With nothing but news held, the hold is full of what the lobby must know:
// the newest record is the one dropped, and an answer never pushes news out.
TEST(LobbyLinkLocal, AFullHoldOfNewsDropsTheNewRecord) {
  LinkedPeer p;
  ASSERT_TRUE(p.Open());
  LocalLobbyLink &link = *p.link;
  std::int32_t accepted = 0;
  while (link.HeldBytes() + kLobbyRecordSize <= LocalLobbyLink::kHeldBytes && accepted < 1000000) {
    ASSERT_TRUE(link.Send({1127, accepted++, 0}));
  }
  ASSERT_TRUE(link.Send({1125, -1, 0}, LobbyRecordKind::kAnswer));
  ASSERT_TRUE(link.Send({1127, -2, 0}));
  const QList<LobbyRecord> got = ReadRecords(*p.peer, {1127, accepted - 1, 0}, link);
  ASSERT_EQ(got.size(), accepted);
  EXPECT_EQ(got.last(), (LobbyRecord{1127, accepted - 1, 0}));
}

TEST(LobbyLinkFake, RecordsAndDelivers) {
  FakeLobbyLink link;
  QList<LobbyRecord> got;
  QObject::connect(&link, &LobbyLink::MessageReceived, [&](const LobbyRecord &r) { got.append(r); });
  link.Deliver(1024);
  link.Deliver(5);
  EXPECT_EQ(got, (QList<LobbyRecord>{{1024, 0, 0}}));
  EXPECT_FALSE(MinimizeLobbyOrEnd(kCaption, link));
  link.present = false;
  EXPECT_FALSE(link.Send({771, 0, 0}));
  EXPECT_EQ(link.sent, (QList<LobbyRecord>{{274, 61472, 0}}));
}

TEST(LobbyLinkStandIn, RoundTripWithTheStandInLobby) {
  ASSERT_TRUE(QFileInfo::exists(LobbyProcess::Program())) << "build mj-lobby first";
  LobbyProcess lobby;
  ASSERT_TRUE(lobby.Start(kCaption, {"--listen-only"}));

  LocalLobbyLink link(kCaption);
  QList<LobbyRecord> got;
  QObject::connect(&link, &LobbyLink::MessageReceived, [&](const LobbyRecord &r) { got.append(r); });

  // Client to lobby.
  ASSERT_TRUE(link.Exists());
  PostToLobby(link, 22);
  PostToLobby(link, 771);
  ASSERT_FALSE(RestoreLobbyOrEnd(kCaption, link));
  ASSERT_FALSE(MinimizeLobbyOrEnd(kCaption, link));
  ASSERT_TRUE(lobby.WaitLine("LOBBY RECV msg=274 w=61472 l=0"));
  const QStringList wanted{"LOBBY RECV msg=22 w=0 l=0", "LOBBY RECV msg=771 w=0 l=0",
                           "LOBBY RECV msg=274 w=61728 l=0", "LOBBY RECV msg=274 w=61472 l=0"};
  QStringList recv;
  for (const QString &l : lobby.lines) {
    if (l.startsWith("LOBBY RECV")) recv.append(l);
  }
  EXPECT_EQ(recv, wanted);

  // Lobby to client: only the four lobby messages come through.
  for (const char *cmd : {"send 1125", "send 7 1 1", "send 771", "send 1024", "send 22 5 6"}) {
    lobby.Command(cmd);
  }
  ASSERT_TRUE(PumpUntil([&] { return got.size() >= 4; }));
  EXPECT_EQ(got, (QList<LobbyRecord>{{1125, 0, 0}, {771, 0, 0}, {1024, 0, 0}, {22, 5, 6}}));

  // A scripted answer: the lobby waits for 1024 before it sends 22.
  lobby.Command("expect 1024");
  lobby.Command("send 22");
  PostToLobby(link, 1125);
  ASSERT_TRUE(lobby.WaitLine("LOBBY RECV msg=1125"));
  EXPECT_EQ(lobby.IndexOf("LOBBY MATCHED msg=1024"), -1);
  PostToLobby(link, 1024);
  ASSERT_TRUE(PumpUntil([&] { return got.size() >= 5; }));
  EXPECT_EQ(got.last(), (LobbyRecord{22, 0, 0}));

  // The lobby gone: the link no longer answers.
  lobby.Stop();
  EXPECT_TRUE(PumpUntil([&] { return !link.Exists(); }));
  EXPECT_TRUE(RestoreLobbyOrEnd(kCaption, link)) << "the lobby is gone: the program ends";
}

// The link ends while the lobby has stopped reading and records are held,
// the last of them the request to restore the lobby's window; the lobby
// reads again just then: everything held reaches it before the link is gone.
TEST(LobbyLinkStandIn, WhatIsHeldAtTheEndReachesALobbyThatReadsAgain) {
  ASSERT_TRUE(QFileInfo::exists(LobbyProcess::Program())) << "build mj-lobby first";
  LobbyProcess lobby;
  ASSERT_TRUE(lobby.Start(kCaption, {"--listen-only"}));
  lobby.Command("hold");
  ASSERT_TRUE(lobby.WaitLine("LOBBY HOLDING"));
  auto link = std::make_unique<LocalLobbyLink>(kCaption);
  ASSERT_TRUE(link->Exists());
  ASSERT_TRUE(lobby.WaitLine("LOBBY CONNECTED"));
  int sent = 0;
  while (link->HeldBytes() < 10 * kLobbyRecordSize && sent < 1000000) {
    ASSERT_TRUE(link->Send({1024, sent++, 0}));
  }
  ASSERT_FALSE(RestoreLobbyOrEnd(kCaption, *link));
  lobby.Command("resume");
  ASSERT_TRUE(lobby.proc.waitForBytesWritten(5000));
  link.reset();
  ASSERT_TRUE(lobby.WaitLine("LOBBY RECV msg=274 w=61728 l=0", 10000));
  EXPECT_EQ(lobby.Count("LOBBY RECV msg=1024"), sent);
}

}  // namespace
}  // namespace mj
