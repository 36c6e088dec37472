#include "platform/fake_lobby_link.h"
#include "platform/lobby_link.h"
#include "support/lobby_process.h"

#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <memory>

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
  EXPECT_FALSE(link->RequestRestore());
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

TEST(LobbyLinkFake, RecordsAndDelivers) {
  FakeLobbyLink link;
  QList<LobbyRecord> got;
  QObject::connect(&link, &LobbyLink::MessageReceived, [&](const LobbyRecord &r) { got.append(r); });
  link.Deliver(1024);
  link.Deliver(5);
  EXPECT_EQ(got, (QList<LobbyRecord>{{1024, 0, 0}}));
  EXPECT_TRUE(link.RequestMinimise());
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
  ASSERT_TRUE(link.RequestRestore());
  ASSERT_TRUE(link.RequestMinimise());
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
  EXPECT_FALSE(link.RequestRestore());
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
  ASSERT_TRUE(link->RequestRestore());
  lobby.Command("resume");
  ASSERT_TRUE(lobby.proc.waitForBytesWritten(5000));
  link.reset();
  ASSERT_TRUE(lobby.WaitLine("LOBBY RECV msg=274 w=61728 l=0", 10000));
  EXPECT_EQ(lobby.Count("LOBBY RECV msg=1024"), sent);
}

}  // namespace
}  // namespace mj
