// The profile command: where a profile goes, the seat panels, the batch end
// with the voices, the badges.
#include "commands/voices.h"
#include "support/command_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace mj {
namespace {

using testing::CommandFixture;
using testing::ProfileFrame;
using testing::PutText;
using testing::Seated;
using testing::ServerFrame;

// The local seat is bit 2, so bits 1, 8 and 4 fall on positions 1, 2 and 3, while 15 stands for
// the local player. One frame must reach the panel, Detail, custom and ScoreSeat alike.
TEST(Profile, TargetPositionBySeatValue) {
  struct Case {
    int seat;
    int position;
  };
  for (const Case c : {Case{15, 0}, Case{1, 1}, Case{8, 2}, Case{4, 3}}) {
    Seated f;
    // Locks the continue button. The local player's own profile (15) unlocks it; another player's
    // leaves it locked.
    f.d.table.ButtonFlags[2] = true;
    f.Receive(ProfileFrame(c.seat, "pl", "w3", 0, 2));
    const auto p = static_cast<std::size_t>(c.position);
    ASSERT_EQ(f.table.panels[p].size(), 1u) << c.seat;
    EXPECT_EQ(f.table.panels[p][0].username, QStringLiteral("pl"));
    EXPECT_EQ(f.d.Detail[p].username, QStringLiteral("pl"));
    EXPECT_EQ(f.d.custom[p].name, QStringLiteral("pl"));
    EXPECT_EQ(f.d.commands.ScoreSeat[p].name, QStringLiteral("pl"));
    EXPECT_EQ(f.d.commands.ScoreSeat[p].faceIndex, QStringLiteral("12"));
    EXPECT_EQ(f.d.table.ButtonFlags[2], c.seat != 15) << c.seat;
    EXPECT_EQ(f.d.ProfileCount, 1);
  }
}

// A profile under the local seat bit is not stored: the plug-in is given the name already in
// Detail[0], not the frame's "other". Only the wealth factor is taken from the frame.
TEST(Profile, TheOwnSeatBitOnlyTellsThePluginAndSetsTheWealth) {
  Seated f;
  f.props.state = 1;
  f.props.exists = true;
  f.d.Prop_swicth = 1;
  f.d.Detail[0].username = QStringLiteral("me");
  f.d.Detail[0].ucoin = 10;
  Frame own = ProfileFrame(2, "other");
  // ProfileFrame puts 1 here, which would turn the plug-in off before it could be told of the
  // user.
  own[255] = 0;
  // The ready byte, set to show that it is ignored for the own seat bit.
  own[208] = 1;
  own[234] = 7;
  f.Receive(own);
  EXPECT_EQ(f.d.Detail[0].username, QStringLiteral("me"));
  for (const auto &panel : f.table.panels) EXPECT_TRUE(panel.empty());
  EXPECT_FALSE(f.table.ready[0]);
  ASSERT_EQ(f.props.users.size(), 1u);
  EXPECT_EQ(f.props.users[0].username, QStringLiteral("me"));
  EXPECT_EQ(f.props.users[0].seat, 2);
  EXPECT_TRUE(f.table.avatarHidden[0]);
  EXPECT_EQ(f.d.table.SeatWealth[0], 7);
  EXPECT_TRUE(f.table.wealthShown);
  EXPECT_EQ(f.table.videoReset, (std::vector<int>{1, 2, 3}));  // the remote panels' reset
}

// With nobody present the first joiner gets position 1. After that the name lines decide: position
// 2 is blocked by a text, so j2 goes to 3, and j3 takes 2 once its line is empty.
TEST(Profile, AJoiningPlayerTakesAFreePlaceOrIsIgnored) {
  Seated f;
  f.Receive(ProfileFrame(0, "j1"));  // nobody present yet: position 1, whatever its name line says
  EXPECT_EQ(f.d.custom[1].name, QStringLiteral("j1"));
  EXPECT_EQ(f.d.commands.OthersPresent, 1);
  f.table.names[2] = QStringLiteral("[x] taken");
  f.Receive(ProfileFrame(0, "j2"));  // the first empty name line of 1-3
  EXPECT_EQ(f.d.custom[3].name, QStringLiteral("j2"));
  f.table.names[2].clear();
  f.Receive(ProfileFrame(0, "j3"));
  EXPECT_EQ(f.d.custom[2].name, QStringLiteral("j3"));
  EXPECT_EQ(f.d.commands.OthersPresent, 3);
  EXPECT_EQ(f.table.windowRestores, 1);  // the third restores the table window
  EXPECT_EQ(f.lobby.minimizes, 1);

  // A full table: no free place, the frame is ignored (it would overwrite
  // the local player's records).
  f.d.Detail[0].username = QStringLiteral("me");
  const int count = f.d.ProfileCount;
  f.Receive(ProfileFrame(0, "j4"));
  EXPECT_EQ(f.d.Detail[0].username, QStringLiteral("me"));
  EXPECT_EQ(f.d.custom[0].name, QStringLiteral("ab"));
  EXPECT_EQ(f.d.ProfileCount, count);
  EXPECT_EQ(f.d.commands.OthersPresent, 3);
}

// These values have two or three bits set and so name no single seat. Such a frame must leave the
// records, the count and the panels alone.
TEST(Profile, SeatValuesOtherThanZeroFifteenAndOneBitAreIgnored) {
  for (int seat : {3, 5, 6, 7, 9, 12, 14}) {
    Seated f;
    f.d.Detail[0].username = QStringLiteral("me");
    f.Receive(ProfileFrame(seat, "bad"));
    EXPECT_EQ(f.d.Detail[0].username, QStringLiteral("me")) << seat;
    EXPECT_EQ(f.d.ProfileCount, 0) << seat;
    for (const auto &panel : f.table.panels) EXPECT_TRUE(panel.empty());
  }
}

// The first three profiles only fill seats. The fourth ends the batch, which places the wind tiles
// and compass and assigns the voices; a fifth must not repeat any of that.
TEST(Profile, TheFourthProfileAfterARosterEndsTheBatchOnce) {
  Seated f;
  // Both flags must be released by the end of the batch.
  f.d.table.ButtonFlags[5] = f.d.table.ButtonFlags[6] = true;
  f.d.session.SessionClosed = -1;
  f.result.seatChangeShown = f.result.seatChangeTimer = true;
  f.d.commands.ShuffleOn = f.d.commands.ShuffleShown = -1;
  f.Receive(ProfileFrame(15, "ab", "m1", 0));
  // A profile stops the seat-change display and opens the session again.
  EXPECT_FALSE(f.result.seatChangeShown);
  EXPECT_FALSE(f.result.seatChangeTimer);
  EXPECT_EQ(f.d.commands.ShuffleOn, 0);
  EXPECT_EQ(f.d.session.SessionClosed, 0);
  f.Receive(ProfileFrame(1, "A", "m2", 0));
  f.Receive(ProfileFrame(8, "D", "w1", 0));
  EXPECT_TRUE(f.table.windTiles.empty());
  f.Receive(ProfileFrame(4, "C", "w2", 0));
  EXPECT_EQ(f.table.windTiles, std::vector<int>{1});  // BitIndex of the own seat bit 2
  EXPECT_EQ(f.table.compass, 1);
  // One more than the four profiles received: ending the batch moves the count past four, so a
  // later profile cannot end it again.
  EXPECT_EQ(f.d.ProfileCount, 5);
  EXPECT_EQ(f.d.table.CountProfiles, 0);
  EXPECT_FALSE(f.d.table.ButtonFlags[5]);
  EXPECT_FALSE(f.d.table.ButtonFlags[6]);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(f.d.Detail[i].voiceNo, 2);
    EXPECT_EQ(f.d.Detail[i].voiceLang, QStringLiteral("27"));
    EXPECT_EQ(f.d.commands.SeatVoiceKind[i], f.d.Detail[i].voiceKind);
  }
  f.Receive(ProfileFrame(1, "A", "m2", 0));
  EXPECT_EQ(f.table.windTiles.size(), 1u);
  EXPECT_EQ(f.table.compass, 1);
  EXPECT_EQ(f.d.ProfileCount, 5);  // not counted outside a batch
}

// The random source returns the same number each time, the worst case for collisions. For women a
// constant 0.2 draws slot 1 of six every time: the first takes 1 and blocks 3, the others fall
// back to the first free slots 0, 2 and 4.
TEST(Voices, FourPlayersOfOneSexGetFourDifferentSlots) {
  for (int sex : {0, 1}) {
    for (double r : {0.0, 0.1, 0.2, 0.4, 0.6, 0.8, 0.99}) {
      std::array<UserDetail, 4> detail;
      for (UserDetail &u : detail) u.sex = static_cast<std::uint8_t>(sex);
      CommandState c;
      std::array<int, 4> seatSlot = AssignVoices(detail, c, [r] { return r; });
      // Sorting puts equal slots side by side, so adjacent_find catches any duplicate, and the
      // first element is the smallest, so one check rules out negative slots.
      std::sort(seatSlot.begin(), seatSlot.end());
      EXPECT_EQ(std::adjacent_find(seatSlot.begin(), seatSlot.end()), seatSlot.end()) << sex << " " << r;
      EXPECT_GE(seatSlot[0], 0);
    }
  }
}

// A woman given slot 1 takes slot 3 with it, so a later draw of 3 gives way
// to the first free slot. Draws of 0, 1, 3 and 3 (of six) give slots 0, 1, 2
// and 4: the third woman speaks with slot 2's kind, not slot 3's.
TEST(Voices, AWomansSlotOneTakesSlotThreeWithIt) {
  std::array<UserDetail, 4> detail;
  for (UserDetail &u : detail) u.sex = 0;
  // Times six and rounded down these give 0, 1, 3 and 3. The second blocks slot 3 as well, so the
  // third falls back to 2 and the fourth to 4.
  const std::array<double, 4> draws{0.0, 0.2, 0.55, 0.55};
  std::size_t next = 0;
  CommandState c;
  // at() throws past the fourth draw, so falling back to a free slot must not draw again.
  const std::array<int, 4> seatSlot = AssignVoices(detail, c, [&] { return draws.at(next++); });
  EXPECT_EQ(seatSlot, (std::array<int, 4>{0, 1, 2, 4}));
  EXPECT_EQ(detail[2].voiceKind, QStringLiteral("20"));
  EXPECT_EQ(detail[3].voiceKind, QStringLiteral("20"));
  // -1 marks a taken slot. Slot 3 is marked though nobody received it; only slot 5 stays free.
  EXPECT_EQ(c.FemaleVoiceUsed, (std::array<std::int16_t, 6>{-1, -1, -1, -1, -1, 0}));
}

// Sex 2 is neither of the two that draw a slot, so language and kind survive. The kind is still
// copied to SeatVoiceKind and the voice number is still set to 2.
TEST(Voices, OtherSexesKeepTheirCodes) {
  std::array<UserDetail, 4> detail;
  detail[2].sex = 2;
  detail[2].voiceLang = QStringLiteral("31");
  detail[2].voiceKind = QStringLiteral("x9");
  CommandState c;
  AssignVoices(detail, c, [] { return 0.5; });
  EXPECT_EQ(detail[2].voiceLang, QStringLiteral("31"));
  EXPECT_EQ(c.SeatVoiceKind[2], QStringLiteral("x9"));
  EXPECT_EQ(detail[2].voiceNo, 2);
}

TEST(Profile, ReadyMarkRuleLabelsAndTheWealthBadge) {
  Seated f;
  Frame p = ProfileFrame(1, "A");
  p[208] = 1;
  p[238] = 1;
  p[240] = 1;
  // Bytes 234 to 237 form the factor. Read as signed they would give -1, which would count as no
  // wealth and hide the badge.
  for (int i = 0; i < 4; ++i) p[static_cast<std::size_t>(234 + i)] = 0xFF;  // read unsigned
  f.Receive(p);
  EXPECT_TRUE(f.table.ready[1]);
  EXPECT_EQ(f.table.rules, (std::array<bool, 3>{true, true, true}));
  EXPECT_EQ(f.d.table.WealthRate, 4294967295LL);
  EXPECT_EQ(f.table.wealth, 4294967295LL);
  EXPECT_EQ(f.table.wealthPoints, 13);

  // Position 1 still holds 4294967295, so the badge drops to 100, the smaller of the two. The next
  // frame replaces D's 100 with 99, which also crosses to the larger 18-point font.
  Frame q = ProfileFrame(8, "D");
  q[234] = 100;
  f.Receive(q);
  EXPECT_EQ(f.table.wealth, 100);  // the smallest positive seat value
  EXPECT_EQ(f.table.wealthPoints, 13);
  q = ProfileFrame(8, "D");
  q[234] = 99;
  f.Receive(q);
  EXPECT_EQ(f.table.wealth, 99);
  EXPECT_EQ(f.table.wealthPoints, 18);

  // Cleared by hand, so a frame that wrongly set the labels again would show.
  f.table.rules = {};
  Frame z = ProfileFrame(4, "C");  // wealth 0 hides the badge, the rule labels stay as they were
  // Only 1 means ready; 2 must not set the mark.
  z[208] = 2;
  f.Receive(z);
  EXPECT_FALSE(f.table.wealthShown);
  EXPECT_EQ(f.table.rules, (std::array<bool, 3>{}));
  EXPECT_FALSE(f.table.ready[3]);
}

TEST(Profile, TheMemberLevelReachesThePanel) {
  Seated f;
  f.Receive(ProfileFrame(1, "A", "m1", 1, 3));
  ASSERT_EQ(f.table.panels[1].size(), 1u);
  EXPECT_EQ(f.table.panels[1][0].vip, 3);
}

// Three others present and a table not yet cleared are enough for any profile to trigger the
// clearing; no one has to join anew.
TEST(Profile, AFullTableClearsTheTableWhenNotClearedYet) {
  Seated f;
  f.d.commands.OthersPresent = 3;
  f.d.session.TableCleared = 0;
  const int resets = f.hooks.resets;
  f.Receive(ProfileFrame(1, "A"));
  EXPECT_EQ(f.hooks.resets, resets + 1);
  EXPECT_EQ(f.d.session.TableCleared, -1);
  EXPECT_EQ(f.table.sysLine0, QStringList{QStringLiteral("游戏将在15秒内开始")});
}

// A profile that finds the three other seats marked ready after a round
// marks the continue as pressed and clears the table.
TEST(Profile, AllOthersReadyClearTheTable) {
  // Without a round seen before, the ready marks would not stand for players waiting to continue.
  Seated f;
  f.d.session.RoundStartSeen = 1;
  f.d.table.ButtonFlags[2] = false;
  // Entry 0 is the local player, whose missing mark must not hold the clearing back.
  f.table.ready = {false, true, true, true};
  const int resets = f.hooks.resets;
  const int shown = f.table.continueShown;
  f.Receive(ProfileFrame(1, "A"));
  EXPECT_EQ(f.hooks.resets, resets + 1);
  EXPECT_TRUE(f.d.table.ButtonFlags[2]);
  EXPECT_EQ(f.table.continueShown, shown + 1);
  EXPECT_EQ(f.d.session.TableCleared, -1);
}

// The state goes to 1 when the plug-in starts and to -1 when a frame or the room forbids it. -1 is
// final: the same frame that started it before no longer does.
TEST(Profile, ThePluginStartsOnlyWhenTheRoomOffersPropsAndTheFrameAllows) {
  Seated f;
  f.d.Prop_swicth = 1;
  Frame p = ProfileFrame(1, "A");
  p[255] = 0;
  f.Receive(p);
  EXPECT_EQ(f.props.inits, 1);
  EXPECT_EQ(f.props.state, 1);
  f.Receive(ProfileFrame(8, "D"));  // byte 255 = 1
  EXPECT_EQ(f.props.state, -1);
  f.Receive(p);
  EXPECT_EQ(f.props.inits, 1);  // once off, later profiles do not start it

  // Only props switch 1 with byte 255 at 0 starts it; anything else turns
  // it off.
  const struct {
    int propsSwitch;
    std::uint8_t byte255;
    int inits, state;
  } cases[] = {{1, 0, 1, 1}, {0, 0, 0, -1}, {2, 0, 0, -1}, {1, 1, 0, -1}};
  for (const auto &c : cases) {
    // A fresh fixture for each case, since a state of -1 would carry over and hide the next
    // result.
    Seated g;
    g.d.Prop_swicth = static_cast<std::int16_t>(c.propsSwitch);
    Frame q = ProfileFrame(1, "A");
    q[255] = c.byte255;
    g.Receive(q);
    EXPECT_EQ(g.props.inits, c.inits) << c.propsSwitch << " " << int(c.byte255);
    EXPECT_EQ(g.props.state, c.state) << c.propsSwitch << " " << int(c.byte255);
  }
}

// The plug-in is already running, so inits stays 0 throughout. Refusing the user shuts it down
// with code 0 and sets -1, and the second identical frame must neither start it nor offer the user
// again.
TEST(Profile, APlayerThePluginRejectsStopsItForTheRestOfTheRun) {
  Seated f;
  f.props.state = 1;
  f.props.exists = true;
  f.props.accept = false;
  f.d.Prop_swicth = 1;
  f.d.Detail[0].ucoin = 10;
  Frame own = ProfileFrame(2, "other");
  own[255] = 0;
  f.Receive(own);
  ASSERT_EQ(f.props.users.size(), 1u);
  EXPECT_EQ(f.props.exitCodes, std::vector<int>{0});
  EXPECT_EQ(f.props.state, -1);
  f.Receive(own);
  EXPECT_EQ(f.props.inits, 0);
}

// A watcher has no seat of its own, so bit 2 is stored like the others. Nothing is shown until
// four profiles are there; then all are shown together, in order of arrival.
TEST(Profile, AWatchingClientStoresThreeProfilesAndShowsTheFourth) {
  Seated f;
  f.d.IsWatching = -1;
  f.Receive(ProfileFrame(1, "A"));
  f.Receive(ProfileFrame(2, "B"));
  f.Receive(ProfileFrame(4, "C"));
  EXPECT_TRUE(f.table.watched.empty());
  for (const auto &panel : f.table.panels) EXPECT_TRUE(panel.empty());
  f.Receive(ProfileFrame(8, "D"));
  ASSERT_EQ(f.table.watched.size(), 1u);
  EXPECT_EQ(f.table.watched[0], (std::array<std::uint8_t, 4>{1, 2, 4, 8}));
  f.Receive(ProfileFrame(8, "E"));  // no slot is free any more: dropped
  EXPECT_EQ(f.table.watched.size(), 1u);
}

}  // namespace
}  // namespace mj
