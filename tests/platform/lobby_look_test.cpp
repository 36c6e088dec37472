// The look for the lobby between tables through the real lobby link: a
// lobby that only closed its link is still there, and the look links again,
// so the lobby's next 22 reaches the client; a lobby whose endpoint has gone
// ends the client with 0.
#include "platform/lobby_link.h"
#include "support/category_log.h"
#include "support/pump.h"
#include "support/session_fixture.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <gtest/gtest.h>

#include <memory>

namespace mj {
namespace {

using test::PumpUntil;
using testing::SessionFixture;

// A session whose lobby is a listening endpoint of this test, linked
// through the client's own link; the client has logged in and the lobby
// has taken the link.
struct LinkedLobby {
  QString caption = QStringLiteral("Between tables %1").arg(QCoreApplication::applicationPid());
  QLocalServer server;
  SessionFixture f;
  std::unique_ptr<LocalLobbyLink> link;
  QLocalSocket *peer = nullptr;

  ::testing::AssertionResult Start() {
    QLocalServer::removeServer(LobbyEndpointPath(caption));
    if (!server.listen(LobbyEndpointPath(caption))) return ::testing::AssertionFailure() << "no endpoint";
    f.d.LobbyCaption = caption;
    link = std::make_unique<LocalLobbyLink>(caption);
    f.ports.lobby = link.get();
    QObject::connect(link.get(), &LobbyLink::MessageReceived,
                     [this](const LobbyRecord &r) { f.session->OnLobbyMessage(r.message); });
    f.LogIn();  // the client tells the lobby it has logged in
    peer = NextLink();
    if (peer == nullptr) return ::testing::AssertionFailure() << "the lobby was not linked";
    return ::testing::AssertionSuccess();
  }

  // The lobby asks the client to leave (1024): the client is between
  // tables once its beat runs.
  bool Leave() {
    peer->write(EncodeLobbyRecord({lobby_msg::kLeft, 0, 0}));
    peer->flush();
    return PumpUntil([this] { return f.timers.IsRunning(SessionTimer::LobbyLook); });
  }

  // The next link the client makes to the lobby, looking for it as the
  // beat does until it comes (5 s at the most).
  QLocalSocket *NextLink() {
    if (!PumpUntil([this] {
          if (!f.session->Ending()) f.session->LobbyLookTimer();
          return server.hasPendingConnections();
        })) {
      return nullptr;
    }
    return server.nextPendingConnection();
  }
};

TEST(LobbyLookBetweenTables, ALobbyThatClosedItsLinkIsThereAndItsNextConnectAgainReachesTheClient) {
  LinkedLobby l;
  ASSERT_TRUE(l.Start());
  ASSERT_TRUE(l.Leave());
  l.peer->disconnectFromServer();

  // The beat looks again and again: the lobby is there, and linked again.
  QLocalSocket *again = l.NextLink();
  ASSERT_NE(again, nullptr) << "the look did not link again";
  EXPECT_TRUE(l.f.ended.empty());
  const std::size_t connects = l.f.socket.connects.size();
  again->write(EncodeLobbyRecord({lobby_msg::kConnect, 0, 0}));
  again->flush();
  ASSERT_TRUE(PumpUntil([&] { return l.f.socket.connects.size() > connects; })) << "the 22 did not connect";
  EXPECT_FALSE(l.f.timers.IsRunning(SessionTimer::LobbyLook));
  EXPECT_TRUE(l.f.ended.empty());
}

TEST(LobbyLookBetweenTables, ALobbyWhoseEndpointWentEndsTheClient) {
  LinkedLobby l;
  ASSERT_TRUE(l.Start());
  ASSERT_TRUE(l.Leave());
  const test::CategoryLog log("mj.session");
  l.peer->abort();
  l.server.close();
  ASSERT_TRUE(PumpUntil([&] {
    l.f.session->LobbyLookTimer();
    return !l.f.ended.empty();
  }));
  EXPECT_EQ(l.f.ended, std::vector<int>{0});
  EXPECT_TRUE(log.lines().contains(QStringLiteral("between tables the lobby is gone")));
}

}  // namespace
}  // namespace mj
