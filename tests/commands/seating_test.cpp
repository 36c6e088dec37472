// The roster seats the players; ready marks; banker and wind.
#include "support/command_fixture.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

using testing::CommandFixture;
using testing::PutText;
using testing::ServerFrame;

Frame RosterFrame(int seat, const char *name) {
  Frame f = ServerFrame(3, {{6, seat}});
  PutText(f, 16, name);
  return f;
}

void SendRoster(CommandFixture &f, const std::array<const char *, 4> &names) {
  for (int i = 0; i < 4; ++i) f.Receive(RosterFrame(1 << i, names[static_cast<std::size_t>(i)]));
}

TEST(Roster, TheLocalPlayersEntryGivesEverySeatItsBitAndName) {
  CommandFixture f;
  f.LogIn();
  f.props.state = 1;
  f.table.ready = {true, true, true, true};
  SendRoster(f, {"A", "B", "ab", "D"});  // the local player "ab" is entry 2
  const std::array<std::uint8_t, 4> seats{4, 2, 1, 8};
  const std::array<const char *, 4> names{"ab", "B", "A", "D"};
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(f.d.custom[k].seat, seats[k]) << k;
    EXPECT_EQ(f.d.custom[k].name, QString::fromLatin1(names[k])) << k;
  }
  EXPECT_EQ(f.d.ProfileCount, 0);
  EXPECT_EQ(f.d.table.CountProfiles, -1);
  EXPECT_TRUE(f.d.table.ButtonFlags[2]);
  EXPECT_EQ(f.table.continueShown, 1);
  EXPECT_EQ(f.table.ready, (std::array<bool, 4>{}));
  EXPECT_EQ(f.props.cleared, (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(f.timers.IsRunning(SessionTimer::KeepAlive));  // a seated client's heartbeat stops
}

// A roster frame stops the heartbeat of a seated player in an ordinary room;
// a watcher's and a tournament room's heartbeat go on.
TEST(Roster, TheHeartbeatStopsOnlyForASeatedPlayerOfAnOrdinaryRoom) {
  struct Case {
    int watching;
    int matchType;
    bool heartbeat;
  };
  const Case cases[] = {{0, 0, false}, {0, 1, false}, {0, 2, true}, {-1, 1, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << "watching " << c.watching << " match type " << c.matchType);
    CommandFixture f;
    f.LogIn();
    ASSERT_TRUE(f.timers.IsRunning(SessionTimer::KeepAlive));
    f.d.IsWatching = static_cast<std::int16_t>(c.watching);
    f.match.matchType = c.matchType;
    f.Receive(RosterFrame(1, "A"));
    EXPECT_EQ(f.timers.IsRunning(SessionTimer::KeepAlive), c.heartbeat);
  }
}

TEST(Roster, WithoutTheLocalPlayerTheSeatsStay) {
  CommandFixture f;
  f.LogIn();
  f.d.custom[1].seat = 4;
  f.d.custom[1].name = QStringLiteral("old");
  SendRoster(f, {"A", "B", "C", "D"});
  EXPECT_EQ(f.d.custom[0].seat, 2);
  EXPECT_EQ(f.d.custom[0].name, QStringLiteral("ab"));
  EXPECT_EQ(f.d.custom[1].seat, 4);
  EXPECT_EQ(f.d.custom[1].name, QStringLiteral("old"));
  EXPECT_EQ(f.d.ProfileCount, 0);  // the counter still starts again
  EXPECT_EQ(f.table.continueShown, 1);
}

TEST(Roster, AFrameWithoutASeatBitIsDropped) {
  CommandFixture f;
  f.LogIn();
  for (int seat : {0, 3, 15}) f.Receive(RosterFrame(seat, "x"));
  EXPECT_EQ(f.d.ProfileCount, 0);
  EXPECT_EQ(f.d.table.CountProfiles, 0);
}

Frame ReadyFrame(int flag, const char *name) {
  Frame f = ServerFrame(23, {{15, flag}});
  PutText(f, 16, name);
  return f;
}

TEST(ReadyMark, MarksTheNamedSeatAndResetsTheTableOnceAllOthersAreReady) {
  CommandFixture f;
  f.LogIn();
  const int resetsAtLogin = f.hooks.resets;
  // B's name fills its whole 16-byte field.
  const std::array<const char *, 4> names{"ab", "B234567890123456", "A", "D"};
  for (std::size_t i = 0; i < 4; ++i) {
    f.d.custom[i].name = QString::fromLatin1(names[i]);
    f.table.names[i] = QStringLiteral("[n] ") + f.d.custom[i].name;
  }
  f.table.names[3].clear();  // an empty name line takes no mark
  f.Receive(ReadyFrame(1, names[1]));
  f.Receive(ReadyFrame(0, "A"));  // not ready: nothing is shown, nothing hidden
  f.Receive(ReadyFrame(1, "nobody"));
  f.Receive(ReadyFrame(1, "D"));
  EXPECT_EQ(f.table.ready, (std::array<bool, 4>{false, true, false, false}));

  // All three others ready, but no round started since the login: no reset.
  f.table.ready = {false, true, true, true};
  f.Receive(ReadyFrame(1, "A"));
  EXPECT_EQ(f.hooks.resets, resetsAtLogin);
  EXPECT_EQ(f.table.continueShown, 0);

  f.d.session.RoundStartSeen = 1;
  f.d.session.TableCleared = 0;
  f.Receive(ReadyFrame(0, "nobody"));  // the reset test runs whatever the mark said
  EXPECT_EQ(f.hooks.resets, resetsAtLogin + 1);
  EXPECT_EQ(f.table.continueShown, 1);
  EXPECT_TRUE(f.d.table.ButtonFlags[2]);
  EXPECT_EQ(f.d.session.TableCleared, -1);
}

TEST(BankerWind, ShowsTheWindAndKeepsTheSpecialTiles) {
  struct Case {
    int seat;
    const char *wind;
  };
  for (const Case c : {Case{1, "北"}, Case{2, "西"}, Case{4, "南"}, Case{8, "东"}}) {
    CommandFixture f;
    f.LogIn();
    const int resets = f.hooks.resets;
    f.d.session.TableCleared = 0;
    f.Receive(ServerFrame(41, {{6, 0x30 | c.seat}, {9, 7}, {11, 3}, {13, 0x25}, {15, 0x49}}));
    EXPECT_EQ(f.table.winds, QStringList{QString::fromUtf8(c.wind)});
    EXPECT_EQ(f.d.SpecialTile, 0x25);
    EXPECT_EQ(f.d.commands.SpecialTile2, 0x49);
    EXPECT_EQ(f.d.commands.BankerInfo, (std::array<std::int16_t, 2>{7, 3}));
    EXPECT_EQ(f.d.commands.BankerSeat, c.seat);
    EXPECT_EQ(f.hooks.resets, resets + 1);
    EXPECT_EQ(f.d.session.TableCleared, -1);
    EXPECT_TRUE(f.d.table.ButtonFlags[0] && f.d.table.ButtonFlags[1] && f.d.table.ButtonFlags[2]);
  }
}

// An odd value in command 41 is left out on its own: the table is still
// cleared, the buttons used, the display values and the other tile kept.
TEST(BankerWind, AnOddSeatOrTileIsLeftOutAndTheRestApplied) {
  struct Case {
    int seat, tile1, tile2;
    const char *wind;  // "" leaves the wind label empty
    std::uint8_t bankerSeat;
    std::int16_t special, special2;
  };
  const Case cases[] = {
      {8, 0, 0, "东", 8, 0, 0},            // no special tile is 0
      {4, 0x15, 0x21, "南", 4, 0x15, 0x21},  // the red dragon is a special tile
      {3, 0x21, 0x49, "", 0, 0x21, 0x49},    // two seat bits: no wind named
      {0, 0x21, 0x49, "", 0, 0x21, 0x49},    // no seat bit
      {1, 0x1A, 0x49, "北", 1, 0, 0x49},     // rank 10: no tile
      {2, 0x21, 0x80, "西", 2, 0x21, 0},     // suit bit alone
      {2, 0xFF, 0x3A, "西", 2, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.seat * 0x10000 + c.tile1 * 0x100 + c.tile2);
    CommandFixture f;
    f.LogIn();
    f.d.commands.BankerSeat = 4;  // last round's banker
    f.d.table.ButtonFlags = {};
    const int resets = f.hooks.resets;
    f.Receive(ServerFrame(41, {{6, c.seat}, {9, 5}, {11, 6}, {13, c.tile1}, {15, c.tile2}}));
    EXPECT_EQ(f.table.winds, QStringList{QString::fromUtf8(c.wind)});
    EXPECT_EQ(f.d.commands.BankerSeat, c.bankerSeat);
    EXPECT_EQ(f.d.SpecialTile, c.special);
    EXPECT_EQ(f.d.commands.SpecialTile2, c.special2);
    EXPECT_EQ(f.d.commands.BankerInfo, (std::array<std::int16_t, 2>{5, 6}));
    EXPECT_EQ(f.hooks.resets, resets + 1);
    EXPECT_EQ(f.d.session.TableCleared, -1);
    EXPECT_TRUE(f.d.table.ButtonFlags[0] && f.d.table.ButtonFlags[1] && f.d.table.ButtonFlags[2]);
  }
}

}  // namespace
}  // namespace mj
