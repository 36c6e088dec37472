// The props link's start and stop over a scripted plug-in.
#include "rewards/props_link.h"
#include "rewards/test_chests.h"
#include "support/scripted_props.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

using testing::ScriptedProps;

// A complete set of chest data that the link accepts as it stands; the cases below each spoil one
// thing in it.
PropsChestData GoodChests() { return testing::TestChests(); }

// The link keeps a pointer to raw, and its login callback captures this, so a fixture must stay
// where it was built: a copy's link would still point into the first one. raw and loggedIn are
// declared ahead of link and so outlive it.
struct LinkFixture {
  ScriptedProps raw;
  bool loggedIn = true;
  // These start values come back in the plug-in's recorded call as "Initdll me 2 7", which shows
  // that they reach it unchanged and in this order.
  PropsLink link{&raw, [this] { return loggedIn; }, [] {
                   PropsStart s;
                   s.userName = QStringLiteral("me");
                   s.sizeMode = 2;
                   s.param = 7;
                   return s;
                 }};
};

TEST(PropsLink, WithoutAPlugInTheLinkIsOff) {
  PropsLink link(nullptr, [] { return true; }, [] { return PropsStart{}; });
  link.InitGameDll();
  // State -1 is off, for want of a plug-in or a login; 0 is not running, 1 running without chests
  // and 2 running with chest data.
  EXPECT_EQ(link.State(), -1);
  EXPECT_FALSE(link.Exists());
  EXPECT_FALSE(link.Ready());
  // Every member is safe to call without a plug-in.
  Frame f{};
  link.Rec_MSG(f);
  EXPECT_EQ(link.CheckSendBuff(), 0);
  PropsScores s;
  EXPECT_EQ(link.GetScoreInfo(s), 0);
  link.ExitGameDll(0);
  EXPECT_EQ(link.State(), -1);
}

TEST(PropsLink, NotLoggedInTheLinkIsOff) {
  LinkFixture f;
  f.loggedIn = false;
  f.link.InitGameDll();
  EXPECT_EQ(f.link.State(), -1);
  // The login is asked about before the plug-in is touched: not one call reaches it.
  EXPECT_TRUE(f.raw.calls.isEmpty());
}

TEST(PropsLink, StartStatesByChestData) {
  struct Case {
    const char *name;
    bool answer;
    // Changes one part of a good set, so that a lower state can come only from that part.
    std::function<void(PropsChestData &)> spoil;
    int state;
  };
  // The bound of 30 s less the 5 s countdown and 30 turns of 50 ms (1.5 s) leaves 23.5 s for the
  // sequence. One step of 23500 ms just fits and 23501 does not; 470 steps of 1 ms count as 470 x
  // 50 = 23500 ms and fit, 471 count as 23550 and don't. Sizes may reach 1024 x 768, and
  // coordinates from -2048 to 4096 are still taken.
  const std::vector<Case> cases = {
      {"complete", true, [](PropsChestData &) {}, 2},
      {"none", false, [](PropsChestData &) {}, 1},
      {"no closed picture", true, [](PropsChestData &c) { c.closedPicture.clear(); }, 1},
      {"no open picture", true, [](PropsChestData &c) { c.openPicture.clear(); }, 1},
      {"14 places", true, [](PropsChestData &c) { c.places.removeLast(); }, 1},
      {"three seat places", true, [](PropsChestData &c) { c.seatPlaces.removeLast(); }, 1},
      {"no size", true, [](PropsChestData &c) { c.closedSize = QSize(0, 30); }, 1},
      {"no open size", true, [](PropsChestData &c) { c.openSize = QSize(); }, 1},
      {"no steps", true, [](PropsChestData &c) { c.steps = 0; }, 1},
      {"0 ms steps", true, [](PropsChestData &c) { c.interval = 0; }, 1},
      {"steps too long", true, [](PropsChestData &c) { c.interval = 70000; }, 1},
      {"more steps than 16 bits", true, [](PropsChestData &c) { c.steps = 32768; }, 1},
      // The whole phase must end within the bound on the held result: the
      // countdown (5 s), three openings and three reveals (30 turns) and
      // the sequence, each turn of the phase's timer counted as at least
      // one 50 ms tick, whatever shorter step it is given.
      {"the longest step and the most steps (24.8 days)", true,
       [](PropsChestData &c) { c.interval = 65535, c.steps = 32767; }, 1},
      {"one step of 65535 ms", true, [](PropsChestData &c) { c.interval = 65535, c.steps = 1; }, 1},
      {"32767 steps of 1 ms", true, [](PropsChestData &c) { c.interval = 1, c.steps = 32767; }, 1},
      {"23890 steps of 1 ms (30 s by their sum, 20 min in turns)", true,
       [](PropsChestData &c) { c.interval = 1, c.steps = 23890; }, 1},
      {"1000 steps of 10 ms (10 s by their sum, 50 s in turns)", true,
       [](PropsChestData &c) { c.interval = 10, c.steps = 1000; }, 1},
      {"470 steps of 1 ms (23.5 s in turns)", true, [](PropsChestData &c) { c.interval = 1, c.steps = 470; }, 2},
      {"471 steps of 1 ms", true, [](PropsChestData &c) { c.interval = 1, c.steps = 471; }, 1},
      {"a sequence that just fits", true, [](PropsChestData &c) { c.interval = 23500, c.steps = 1; }, 2},
      {"a sequence 1 ms too long", true, [](PropsChestData &c) { c.interval = 23501, c.steps = 1; }, 1},
      {"10 s in steps of 50 ms", true, [](PropsChestData &c) { c.interval = 50, c.steps = 200; }, 2},
      {"chest wider than the table", true, [](PropsChestData &c) { c.closedSize = QSize(1025, 30); }, 1},
      {"open chest taller than the table", true, [](PropsChestData &c) { c.openSize = QSize(30, 769); }, 1},
      {"chest as large as the table", true, [](PropsChestData &c) { c.openSize = QSize(1024, 768); }, 2},
      {"a place far off the table", true, [](PropsChestData &c) { c.places[3] = QPoint(2000000000, 10); }, 1},
      {"a seat place far above", true, [](PropsChestData &c) { c.seatPlaces[1] = QPoint(10, -2049); }, 1},
      {"the centre far off", true, [](PropsChestData &c) { c.center = QPoint(4097, 0); }, 1},
      {"the prompt far off", true, [](PropsChestData &c) { c.tip = QPoint(0, -2000000000); }, 1},
      {"places at the edge of reach", true, [](PropsChestData &c) { c.places[0] = QPoint(-2048, 4096); }, 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    LinkFixture f;
    f.raw.hasChests = c.answer;
    f.raw.chests = GoodChests();
    c.spoil(f.raw.chests);
    f.link.InitGameDll();
    EXPECT_EQ(f.link.State(), c.state);
    // Bad chest data costs only the chests: the link runs on in state 1 and is ready for
    // everything else.
    EXPECT_TRUE(f.link.Ready());
    EXPECT_TRUE(f.link.Exists());
    EXPECT_EQ(f.link.UserData(), QStringLiteral("filled"));
    // The plug-in is started once and then asked once for its chests, whatever it answers; refused
    // data doesn't lead to a second try.
    EXPECT_EQ(f.raw.calls, (QStringList{QStringLiteral("Initdll me 2 7"), QStringLiteral("GetBaoInfo")}));
    // Refused data is not kept in part: outside state 2 no places remain for a caller to draw by
    // mistake.
    EXPECT_EQ(f.link.Chests().places.size(), c.state == 2 ? 15 : 0);
  }
}

TEST(PropsLink, AFailedStartLeavesStateZeroAndIsTriedAgain) {
  LinkFixture f;
  f.raw.startOk = false;
  f.link.InitGameDll();
  EXPECT_EQ(f.link.State(), 0);
  // A failed start keeps no object, unlike a stop, after which Exists() stays true.
  EXPECT_FALSE(f.link.Exists());
  EXPECT_FALSE(f.link.Ready());
  f.raw.startOk = true;
  f.link.InitGameDll();
  // The script offers no chests here, so a good start ends in state 1.
  EXPECT_EQ(f.link.State(), 1);
  EXPECT_EQ(f.raw.calls.count(QStringLiteral("Initdll me 2 7")), 2);
}

TEST(PropsLink, StopOnlyWhileActive) {
  LinkFixture f;
  // State 0 makes the stop do nothing, so a caller may stop the link without first looking at
  // whether it runs.
  f.link.ExitGameDll(0);  // not started: nothing
  EXPECT_TRUE(f.raw.calls.isEmpty());
  f.link.InitGameDll();
  f.raw.calls.clear();
  f.link.ExitGameDll(1);
  // The argument of ExitGameDll is handed on to the plug-in as it is.
  EXPECT_EQ(f.raw.calls, QStringList{QStringLiteral("exit 1")});
  EXPECT_EQ(f.link.State(), 0);
  EXPECT_FALSE(f.link.Ready());
  // The object stays: a later command 20 starts it again.
  EXPECT_TRUE(f.link.Exists());
  f.link.InitGameDll();
  EXPECT_EQ(f.link.State(), 1);
}

}  // namespace
}  // namespace mj
