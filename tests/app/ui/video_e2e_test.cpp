// Video between the seats with the real client in this process: the
// transport's login at start-up and its end against a video relay on
// loopback.
#include "app/client_app.h"
#include "support/client_on_standin.h"
#include "support/video_relay.h"

#include <gtest/gtest.h>

#include <QDir>
#include <optional>

namespace mj {
namespace {

using test::ClientOnStandin;
using test::DemoScript;
using test::PumpUntil;

// The seated demo table, with its first profiles in.
bool Seated(ClientApp &client) {
  return PumpUntil([&] { return client.form().surface().OK(3)->isVisibleTo(&client.form().surface()); }, 20000);
}

TEST(VideoEndToEnd, TheClientLogsInToTheRelayAtStartAndOutAtItsEnd) {
  test::VideoRelayForClients relay;
  ASSERT_TRUE(relay.ok());
  std::optional<ClientOnStandin> run(std::in_place);
  ASSERT_TRUE(run->Start(DemoScript(), QStringLiteral("player1"), QStringLiteral("token123")));
  if (run->client.data().session.VideoOn == 0) {
    GTEST_SKIP() << "vidiosetting.ini beside the test programs switches video off";
  }
  EXPECT_EQ(run->client.data().session.VideoIniState, -1);
  ASSERT_TRUE(PumpUntil([&] { return relay.server.hub().Holds(QStringLiteral("player1")); }, 20000));
  ASSERT_TRUE(Seated(run->client));
  run.reset();
  EXPECT_TRUE(PumpUntil([&] { return relay.server.hub().Connections() == 0; }));
}

// A relay whose certificate the client does not trust is a refused login:
// nobody is logged in there, and the table plays on.
TEST(VideoEndToEnd, AnUntrustedRelayLeavesVideoOffAndPlayGoesOn) {
  test::VideoRelayForClients relay;
  test::VideoRelayForClients other;  // its certificate is the one trusted
  ASSERT_TRUE(relay.ok() && other.ok());
  qputenv("MJ_TEST_VIDEO_PORT", QByteArray::number(relay.server.Port()));
  ClientOnStandin run;
  ASSERT_TRUE(run.Start(DemoScript(), QStringLiteral("player1"), QStringLiteral("token123")));
  ASSERT_TRUE(Seated(run.client));
  EXPECT_FALSE(relay.server.hub().Holds(QStringLiteral("player1")));
  EXPECT_EQ(run.client.data().commands.VideoReady, 0);
}

}  // namespace
}  // namespace mj
