// The profile command's video blocks.
#include "support/command_fixture.h"

#include <gtest/gtest.h>

namespace mj::testing {
namespace {

struct Video : Seated {
  Video() {
    d.session.VideoOn = -1;
    d.commands.VideoReady = -1;
    d.commands.OthersPresent = 0;
  }
};

TEST(SeatVideo, ASeatBitProfileResetsTheRemotePanels) {
  Video f;
  f.props.exists = true;
  f.d.commands.VideoSeatNo = {-1, -1, -1};
  f.d.commands.VideoSeatState = {-1, -1, -1};
  f.Receive(ProfileFrame(1, "A"));
  EXPECT_EQ(f.table.videoReset, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(f.d.commands.VideoSeatNo, (std::array<std::int16_t, 3>{}));
  ASSERT_GE(f.props.states.size(), 3u);
  EXPECT_EQ(f.props.states[0], std::make_tuple(2, true, 1));
  EXPECT_EQ(f.props.states[2], std::make_tuple(2, true, 3));
}

TEST(SeatVideo, JoinersThatDifferResetOnceAndCount) {
  Video f;
  f.d.settle.PrevNames = {QStringLiteral("old1"), QStringLiteral("old2"), QString()};
  f.peers.names[3] = QStringLiteral("old1");
  f.Receive(ProfileFrame(0, "new1"));  // position 1
  EXPECT_EQ(f.d.commands.VideoResetPending, 1);
  EXPECT_EQ(f.table.videoToAvatar, (std::vector<int>{1, 2, 3}));
  // Position 3's previous name is empty, like the free slots 1 and 2.
  EXPECT_EQ(f.peers.calls, (std::vector<QString>{QStringLiteral("drop 3"), QStringLiteral("drop 1"),
                                                 QStringLiteral("drop 2"), QStringLiteral("stop"),
                                                 QStringLiteral("request 3 new1")}));
  f.table.names[1] = QStringLiteral("x");
  f.Receive(ProfileFrame(0, "new2"));  // position 2
  EXPECT_EQ(f.d.commands.VideoResetPending, 2);
  EXPECT_EQ(f.table.videoToAvatar.size(), 3u);
}

// Each round end with a new banker starts the count again, so the next
// changed joiner resets the panels and drops the old peers once more.
TEST(SeatVideo, TheNewBankerLogsInAgainAndTheNextChangeResetsAgain) {
  Video f;
  f.d.settle.PrevNames = {QStringLiteral("old1"), QString(), QString()};
  f.peers.names[3] = QStringLiteral("old1");
  f.Receive(ProfileFrame(0, "new1"));  // position 1
  ASSERT_EQ(f.d.commands.VideoResetPending, 1);
  f.peers.calls.clear();

  f.Receive(ServerFrame(16, {{6, 1}, {15, 2}}));
  EXPECT_EQ(f.d.commands.VideoResetPending, 0);
  EXPECT_EQ(f.d.commands.VideoReady, 0);
  EXPECT_EQ(f.peers.calls, std::vector<QString>{QStringLiteral("login ab")});
  EXPECT_EQ(f.d.settle.PrevNames[0], QStringLiteral("new1"));

  // The relay takes the login; new1 connects in slot 2, then leaves and
  // another player takes the place.
  f.d.commands.VideoReady = -1;
  f.peers.names = {QString(), QString(), QStringLiteral("new1"), QString()};
  f.peers.calls.clear();
  f.table.videoToAvatar.clear();
  f.table.names[1].clear();
  f.Receive(ProfileFrame(0, "new2"));
  EXPECT_EQ(f.d.commands.VideoResetPending, 1);
  EXPECT_EQ(f.table.videoToAvatar, (std::vector<int>{1, 2, 3}));
  ASSERT_FALSE(f.peers.calls.empty());
  EXPECT_EQ(f.peers.calls[0], QStringLiteral("drop 2"));
  EXPECT_NE(std::find(f.peers.calls.begin(), f.peers.calls.end(), QStringLiteral("stop")), f.peers.calls.end());
}

TEST(SeatVideo, TheNewBankerWithVideoOffOnlyClearsTheCount) {
  Video f;
  f.d.session.VideoOn = 0;
  f.d.commands.VideoResetPending = 2;
  f.Receive(ServerFrame(16, {{6, 1}, {15, 2}}));
  EXPECT_EQ(f.d.commands.VideoResetPending, 0);
  EXPECT_EQ(f.d.commands.VideoReady, -1);
  EXPECT_TRUE(f.peers.calls.empty());
  // Nothing pending: the transport is left alone.
  f.d.session.VideoOn = -1;
  f.Receive(ServerFrame(16, {{6, 1}, {15, 2}}));
  EXPECT_TRUE(f.peers.calls.empty());
}

TEST(SeatVideo, AJoinerLikeThePreviousHolderChangesNothing) {
  Video f;
  f.d.settle.PrevNames = {QStringLiteral("same"), QString(), QString()};
  f.Receive(ProfileFrame(0, "same"));
  EXPECT_EQ(f.d.commands.VideoResetPending, 0);
  EXPECT_TRUE(f.table.videoToAvatar.empty());
}

TEST(SeatVideo, PeerSlotChoice) {
  struct Case {
    std::array<const char *, 3> names;
    std::array<int, 3> states;
    const char *call;  // nullptr: no request
  };
  for (const Case c : {Case{{"", "j", ""}, {0, 5, 0}, "request 2 j"},    // the slot holding the joiner
                       Case{{"x", "y", "z"}, {0, 0, 0}, "request 3 j"},  // the last free slot
                       Case{{"", "j", ""}, {0, 10, 0}, nullptr},         // already connected
                       Case{{"x", "y", "z"}, {5, 5, 5}, "request 1 j"}}) {  // none free: p
    Video f;
    for (int k = 1; k <= 3; ++k) {
      f.peers.names[static_cast<std::size_t>(k)] = QString::fromUtf8(c.names[static_cast<std::size_t>(k - 1)]);
      f.peers.states[static_cast<std::size_t>(k)] = c.states[static_cast<std::size_t>(k - 1)];
    }
    f.Receive(ProfileFrame(0, "j"));  // position 1
    std::vector<QString> requests;
    for (const QString &call : f.peers.calls) {
      if (call.startsWith(QStringLiteral("request"))) requests.push_back(call);
    }
    EXPECT_EQ(requests, c.call ? std::vector<QString>{QString::fromUtf8(c.call)} : std::vector<QString>{})
        << c.names[0] << c.names[1] << c.names[2];
  }
}

TEST(SeatVideo, TheOwnProfileLogsInAndStartsTheCameraOnce) {
  Video f;
  f.table.cameraWorks = true;
  f.Receive(ProfileFrame(15, "ab"));
  EXPECT_EQ(f.table.cameraStarts, 1);
  EXPECT_TRUE(f.d.table.VideoDevice);
  f.Receive(ProfileFrame(15, "ab"));
  EXPECT_EQ(f.table.cameraStarts, 1);  // only the login again
  EXPECT_EQ(std::count(f.peers.calls.begin(), f.peers.calls.end(), QStringLiteral("login ab")), 2);
}

// Watching, position 0 is the watched player's: the own-profile step logs
// the transport in under the spectator's own name and starts no camera.
TEST(SeatVideo, AWatchersOwnProfileStepKeepsTheSpectatorsNameAndNoCamera) {
  Video f;
  f.table.cameraWorks = true;
  f.d.IsWatching = -1;
  f.d.Prop_UserName = QStringLiteral("watcher");
  for (int i = 0; i < 4; ++i) f.Receive(ProfileFrame(15, "ab"));
  EXPECT_EQ(f.d.custom[0].name, QStringLiteral("ab"));
  EXPECT_EQ(f.peers.calls, std::vector<QString>{QStringLiteral("login watcher")});
  EXPECT_EQ(f.table.cameraStarts, 0);
  EXPECT_FALSE(f.d.table.VideoDevice);
  // The new banker's login again: the spectator's name too.
  f.d.commands.VideoResetPending = 1;
  f.peers.calls.clear();
  f.Receive(ServerFrame(16, {{6, 1}, {15, 2}}));
  EXPECT_EQ(f.peers.calls, std::vector<QString>{QStringLiteral("login watcher")});
}

TEST(SeatVideo, VideoOffDoesNothingButTheResets) {
  Video f;
  f.d.session.VideoOn = 0;
  f.d.settle.PrevNames = {QStringLiteral("old"), QString(), QString()};
  f.Receive(ProfileFrame(15, "ab"));
  f.Receive(ProfileFrame(0, "n"));
  EXPECT_EQ(f.table.cameraStarts, 0);
  EXPECT_TRUE(f.peers.calls.empty());
  EXPECT_EQ(f.d.commands.VideoResetPending, 1);
}

TEST(SeatVideo, ThePluginLearnsTheVideoState) {
  Video f;
  f.props.exists = true;
  f.d.table.VideoDevice = true;
  Frame own = ProfileFrame(15, "ab");
  own[96] = 1;  // some coins, so the plug-in is given the player
  f.Receive(own);
  Frame other = ProfileFrame(0, "n");
  other[96] = 1;
  f.Receive(other);
  bool ownOff = false, seatOn = false;
  for (const auto &s : f.props.states) {
    ownOff |= s == std::make_tuple(2, false, 0);
    seatOn |= s == std::make_tuple(2, true, 1);
  }
  EXPECT_TRUE(ownOff);
  EXPECT_TRUE(seatOn);
  EXPECT_EQ(f.table.paneHidden, std::vector<int>{1});
}

}  // namespace
}  // namespace mj::testing
