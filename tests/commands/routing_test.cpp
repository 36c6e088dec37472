// Every command number 0-255 reaches exactly one case of the dispatcher.
#include "support/command_fixture.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

using testing::CommandFixture;
using testing::ServerFrame;

// The routing of every command number, as contiguous ranges.
struct RouteRange {
  // Both ends are inclusive, so a single command has from equal to to, and {10, 12} covers 10, 11
  // and 12.
  int from, to;
  Route route;
};
constexpr RouteRange kRoutes[] = {
    {0, 0, Route::Other},           {1, 1, Route::Deal},           {2, 2, Route::Discarded},
    {3, 3, Route::Roster},          {4, 4, Route::RoundStart},     {5, 5, Route::Draw},
    {6, 6, Route::ActionPrompt},    {7, 7, Route::OperationDone},  {8, 8, Route::Birds},
    {9, 9, Route::PlayerResult},    {10, 12, Route::Other},        {13, 13, Route::CountdownAni},
    {14, 14, Route::Nothing},       {15, 15, Route::HandShown},    {16, 16, Route::RoundEnd},
    {17, 17, Route::SettleDetail},  {18, 18, Route::LoginResult},  {19, 19, Route::ChatRelay},
    {20, 20, Route::PlayerInfo},    {21, 21, Route::PlayerLeft},   {22, 22, Route::SessionClosed},
    {23, 23, Route::ReadyMark},     {24, 28, Route::Other},        {29, 29, Route::ReconnectResult},
    {30, 39, Route::Other},         {40, 40, Route::SeatLayout},   {41, 41, Route::BankerWind},
    {42, 43, Route::Other},         {44, 45, Route::Prop},         {46, 46, Route::PropChest},
    {47, 47, Route::MatchInfo},     {48, 71, Route::Other},        {72, 99, Route::Match},
    {100, 255, Route::Other},
};

TEST(Routing, EveryCommandNumberHasOneCase) {
  int next = 0;
  for (const RouteRange &r : kRoutes) {
    // next is the lowest number not covered yet: after {10, 12} it is 13, so the following row
    // must start there. This only holds while the rows stay in ascending order, and a mismatch
    // ends the test at once.
    ASSERT_EQ(r.from, next) << "the table has a gap or an overlap";
    for (int cmd = r.from; cmd <= r.to; ++cmd) EXPECT_EQ(RouteOf(cmd), r.route) << cmd;
    next = r.to + 1;
  }
  // The loop cannot notice rows missing at the end of the table; the last row ends at 255, which
  // leaves next at 256.
  EXPECT_EQ(next, 256);
}

// With the plug-in running, only the plug-in's commands and those without a
// case reach it; the later handlers get exactly their own commands; the
// tournament part gets 47 and 72-99.
TEST(Routing, DispatchedFramesReachTheirHandlers) {
  CommandFixture f;
  f.LogIn();
  f.props.state = 1;
  f.d.Prop_swicth = 1;  // the profile frame (20) keeps the plug-in on
  for (int cmd = 0; cmd < 256; ++cmd) {
    if (cmd == 18 || cmd == 22 || cmd == 29) continue;  // login, session end, reconnection: tested on their own
    f.d.Msg = ServerFrame(cmd);
    // A fresh MsgInfo keeps fields decoded from the previous command out of this one; only cmd is
    // filled in before the dispatcher runs.
    f.d.Rinfo = MsgInfo{};
    f.d.Rinfo.cmd = static_cast<std::int16_t>(cmd);
    f.dispatcher->ProcessServerMsg();
  }
  // The expected list comes from RouteOf in ascending order, the order in which the frames were
  // sent. The three skipped commands have routes of their own, so they are not expected here.
  std::vector<int> toPlugin;
  for (int cmd = 0; cmd < 256; ++cmd) {
    const Route r = RouteOf(cmd);
    if (r == Route::Other || r == Route::Prop || r == Route::PropChest) toPlugin.push_back(cmd);
  }
  EXPECT_EQ(f.props.frames, toPlugin);
  EXPECT_EQ(f.d.commands.ChestAnnounced, -1);
  EXPECT_EQ(f.match.decoded47, std::vector<int>{47});
  std::vector<int> match;
  for (int cmd = 72; cmd <= 99; ++cmd) match.push_back(cmd);
  EXPECT_EQ(f.match.decoded, match);
}

// Off: refused (-1) or never started (0).
TEST(Routing, WithThePluginOffItsCommandsDoNothing) {
  for (const int state : {-1, 0}) {
    // Each state gets its own fixture, so nothing recorded for -1 can show up in the checks for 0.
    CommandFixture f;
    f.LogIn();
    f.props.state = state;
    // 44 to 46 are the plug-in's own commands; the rest are routed to Other, which reaches a
    // running plug-in as well.
    for (int cmd : {44, 45, 46, 0, 10, 71, 100, 255}) f.Receive(ServerFrame(cmd));
    EXPECT_TRUE(f.props.frames.empty()) << state;
    EXPECT_EQ(f.d.commands.ChestAnnounced, 0) << state;
  }
}

TEST(Routing, WatchingClientsUseTheSpectatorTwins) {
  CommandFixture f;
  f.LogIn();
  f.d.IsWatching = -1;
  f.d.custom[0].seat = 1;
  f.Receive(ServerFrame(1, {{11, 4}, {16, 1}, {17, 2}}));
  f.Receive(ServerFrame(2, {{6, 4}, {15, 0x23}}));
  f.Receive(ServerFrame(5, {{6, 8}, {11, 1}}));
  f.Receive(ServerFrame(7, {{6, 1}, {9, 8}, {11, 0x23}, {13, 0x23}, {15, 0x23}}));
  f.Receive(ServerFrame(4));
  using M = testing::RecordingRound::Move;
  const std::array<std::int16_t, 4> packet{0x21, 0, 0, 0};
  // The single command 1 frame produces four packets of four, for seat bits 1, 2, 4 and 8 in that
  // order. The fifth entry is the one-tile draw of command 5 for seat 8.
  EXPECT_EQ(f.round.deals, (std::vector<M>{{1, 4, packet, true}, {2, 4, packet, true}, {4, 4, packet, true},
                                           {8, 4, packet, true}, {8, 1, {0, 1, 0, 0}, true}}));
  EXPECT_EQ(f.round.discards, (std::vector<std::tuple<int, int, bool>>{{4, 0x23, true}}));
  EXPECT_EQ(f.d.commands.SeenTiles[1][3], 0);  // a watching client does not count
  using Claim = std::tuple<int, int, std::array<std::int16_t, 3>>;
  // A claim reads operation, seat, tiles: byte 9 gives 8, byte 6 gives 1, and bytes 11, 13 and 15
  // give the three tiles.
  EXPECT_EQ(f.round.watchedClaims, (std::vector<Claim>{{8, 1, {0x23, 0x23, 0x23}}}));
}

TEST(Routing, ARedDragonLaidAsideReachesTheWatchingClaimDisplay) {
  CommandFixture f;
  f.LogIn();
  f.d.IsWatching = -1;
  f.Receive(ServerFrame(7, {{6, 2}, {9, 64}, {11, 0x15}, {13, 0x15}, {15, 0x15}, {16, 1}}));
  // Other operations still need real tiles.
  f.Receive(ServerFrame(7, {{6, 2}, {9, 16}, {11, 0x15}, {13, 0x15}, {15, 0x15}, {16, 1}}));
  using Claim = std::tuple<int, int, std::array<std::int16_t, 3>>;
  // Two frames were sent but one claim is expected: 0x15 passes with operation 64 and is dropped
  // with operation 16.
  EXPECT_EQ(f.round.watchedClaims, (std::vector<Claim>{{64, 2, {0x15, 0x15, 0x15}}}));
}

TEST(Routing, MatchInformationEmptiesTheProfileCounter) {
  CommandFixture f;
  f.LogIn();
  // Laying out seats with command 40 advances this same counter, and the fourth frame completes a
  // group. Starting from 3, one short of that, shows that command 47 really clears it.
  f.d.ProfileCount = 3;
  f.Receive(ServerFrame(47));
  EXPECT_EQ(f.d.ProfileCount, 0);
}

}  // namespace
}  // namespace mj
