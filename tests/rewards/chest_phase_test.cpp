// The treasure-chest phase: the offer, the countdown, the pick, the glides,
// the rolling coins, the final lines and the round's result, all driven by
// hand through the phase's timers; the plug-in's labels; the link's stop.
#include "rewards/chest_phase.h"
#include "rewards/props_step.h"
#include "rewards/test_chests.h"
#include "support/scripted_props.h"

#include <gtest/gtest.h>
#include <map>
#include <optional>

namespace mj {
namespace {

using testing::ScriptedProps;
using testing::TestChests;

// Takes the place of the display and the timers. Nothing fires by itself: armed and labelArmed
// hold the interval last asked for, or -1 when stopped, and a test calls the phase's timer method
// itself.
struct FakeChestPorts : ChestPhasePorts {
  bool picturesOk = true;
  std::map<int, ChestImage> chests;
  // Every place's tops in the order they were applied.
  std::map<int, QList<QPoint>> moves;
  // Every look applied, oldest first, not just the current one, because the tests check the order
  // of the texts and search for earlier looks.
  QList<PropLabelLook> labels;
  int armed = -1;
  int labelArmed = -1;
  QStringList chat;
  QStringList sys;
  // The default picks the middle chest: 0.5 x 4 = 2.
  double random = 0.5;

  bool SetChestPictures(const QByteArray &, const QByteArray &) override { return picturesOk; }
  void ApplyChest(int place, const ChestImage &image) override {
    chests[place] = image;
    moves[place].append(image.rect.topLeft());
  }
  void ApplyLabel(const PropLabelLook &label) override { labels.append(label); }
  void ArmStepTimer(int ms) override { armed = ms; }
  void StopStepTimer() override { armed = -1; }
  void ArmLabelTimer(int ms) override { labelArmed = ms; }
  void StopLabelTimer() override { labelArmed = -1; }
  void ChatLine(const QString &line) override { chat << line; }
  void SysItem(const QString &text) override { sys << text; }
  double Random() override { return random; }
  // Needs at least one applied label, since last() must not be called on an empty list.
  const PropLabelLook &label() const { return labels.last(); }
};


// A phase wired to fakes, ready for a seated player on a running link. Members are built in the
// order they are declared, so phase must stay below the four it is built from.
struct ChestFixture {
  ClientData d;
  ScriptedProps props;
  testing::ResultPorts results;
  FakeChestPorts ports;
  ChestPhase phase{d, props, results, ports};
  ChestFixture() {
    // The phase takes clicks in state 2 but not in 0 or 1. TableJoined at -1 counts as seated when
    // RunPropsStep decides about an owed result; 0 means that the table was left.
    props.state = 2;
    d.session.TableJoined = -1;
  }
  // Seat i's chest: its name, its coins and further texts.
  void Give(int i, const QString &name, double amount = 0, const QString &texts = {}) {
    const auto s = static_cast<std::size_t>(i);
    d.settle.ChestScores.chestNames[s] = name;
    d.settle.ChestScores.amounts[s] = amount;
    d.settle.ChestScores.chestTexts[s] = texts;
  }
  bool Start() { return phase.Start(TestChests()); }
  // n seconds of main-loop ticks.
  void Seconds(int n) {
    // Twenty ticks make one second of the countdown, so Seconds(5) calls CountdownTick 100 times.
    for (int i = 0; i < n * 20; ++i) phase.CountdownTick();
  }
  // Runs the step timer while armed; the milliseconds waited.
  int RunSteps(int limit = 100000) {
    int waited = 0;
    // RunSteps(0) runs nothing and RunSteps(8) at most eight steps. The default limit ends a phase
    // that would arm its timer for ever.
    while (ports.armed >= 0 && limit-- > 0) {
      waited += ports.armed;
      // Cleared before the call, as for a timer that fires once: the phase arms it again when it
      // wants a further step. Clearing it afterwards would wipe out that new request and end the
      // run after one step.
      ports.armed = -1;
      phase.OnStepTimer();
    }
    return waited;
  }
  // The result label's first look (yellow).
  std::optional<PropLabelLook> ResultLayout() const {
    // The prompts have colour 0xFF, so the first look with 0xFFFF is the one that opens the
    // result, with its final size.
    for (const PropLabelLook &l : ports.labels) {
      if (l.colour == 0xFFFF) return l;
    }
    return std::nullopt;
  }
  QStringList LabelTexts() const {
    QStringList out;
    for (const PropLabelLook &l : ports.labels) {
      // Drops neighbouring repeats, so a text applied again with another look counts once, while
      // one that comes back later is listed again.
      if (out.isEmpty() || out.last() != l.text) out << l.text;
    }
    return out;
  }
};

TEST(ChestPhase, TheLocalPlayersChestIsOfferedWithARedPrompt) {
  ChestFixture f;
  f.Give(0, QStringLiteral("我"), 500);
  ASSERT_TRUE(f.Start());
  for (int p = 0; p < 5; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(f.ports.chests[p], (ChestImage{QRect(100 + 50 * p, 300, 40, 30), false, true, true}));
  }
  EXPECT_EQ(f.ports.chests.count(5), 0u);
  const PropLabelLook &l = f.ports.label();
  EXPECT_EQ(l.text, QStringLiteral("请选择一个宝箱打开\n5"));
  // The width is 14 pixels for each byte of the caption's first line: nine characters of 2 bytes
  // give 18 x 14 = 252, and half of it, 126, centres the label on x = 512.
  EXPECT_EQ(l.rect, QRect(512 - 126, 200, 252, 50));
  EXPECT_EQ(l.colour, 0xFF);
  EXPECT_EQ(l.align, 2);
  EXPECT_TRUE(l.visible);
  EXPECT_TRUE(f.phase.Running());
}

TEST(ChestPhase, WithoutAClickARandomChestOpensAtZero) {
  ChestFixture f;
  f.Give(0, QStringLiteral("我"), 500);
  f.ports.random = 0.6;  // 2.4 rounds to place 2
  ASSERT_TRUE(f.Start());
  f.Seconds(4);
  EXPECT_EQ(f.LabelTexts().last(), QStringLiteral("请选择一个宝箱打开\n1"));
  EXPECT_EQ(f.phase.pick(0), -1);
  f.Seconds(1);
  EXPECT_EQ(f.phase.pick(0), 2);
  EXPECT_FALSE(f.phase.countingDown());
  QStringList shown = f.LabelTexts();
  // Cuts off whatever was shown after the 1, which leaves the texts for 5, 4, 3, 2 and 1.
  shown.resize(5);
  for (int s = 0; s < 5; ++s) EXPECT_EQ(shown[s], QStringLiteral("请选择一个宝箱打开\n%1").arg(5 - s));
}

// The countdown follows what was offered, whatever the amounts say: a local
// chest with nothing won yet is still picked at 0; a local amount without a
// chest leaves the others' picks to open at 2.
TEST(ChestPhase, TheCountdownFollowsWhatWasOffered) {
  {
    ChestFixture f;
    // The name alone makes the offer, so an amount of 0 must not turn the local player into one
    // who merely waits.
    f.Give(0, QStringLiteral("我"), 0);
    f.ports.random = 0.6;
    ASSERT_TRUE(f.Start());
    // A step every twentieth tick, the last one at the fifth second.
    for (int i = 0; i < 19; ++i) f.phase.CountdownTick();
    EXPECT_FALSE(f.LabelTexts().contains(QStringLiteral("请选择一个宝箱打开\n4")));
    f.phase.CountdownTick();
    EXPECT_EQ(f.LabelTexts().last(), QStringLiteral("请选择一个宝箱打开\n4"));
    f.Seconds(4);
    EXPECT_EQ(f.phase.pick(0), 2);
    EXPECT_EQ(f.LabelTexts().last(), QStringLiteral("请选择一个宝箱打开\n0"));
  }
  {
    ChestFixture f;
    // An amount alone is no chest: seat 0 has neither name nor texts. Seat 2 thus takes the first
    // block, with 0.3 x 4 = 1.2 rounded to place 1, and the caption asks the local player to wait.
    f.Give(0, QString(), 80);
    f.Give(2, QStringLiteral("西家"), 300);
    f.ports.random = 0.3;
    ASSERT_TRUE(f.Start());
    EXPECT_EQ(f.phase.pick(2), 1);
    f.Seconds(3);
    EXPECT_EQ(f.ports.label().text, QStringLiteral("请等待玩家打开宝箱\n2"));
    EXPECT_FALSE(f.phase.countingDown());
    EXPECT_EQ(f.phase.pick(0), -1);
  }
}

TEST(ChestPhase, TheRandomPickFavoursTheMiddleAsTheRoundingDoes) {
  struct Case {
    double random;
    int place;
  };
  // The place is 4 x random rounded to the nearest whole number, halves to even: 0.125 gives 0.5
  // and place 0, 0.375 gives 1.5 and place 2, 0.625 gives 2.5 and place 2, 0.875 gives 3.5 and
  // place 4. The two end places thus get an eighth of the range apiece, the three others a
  // quarter.
  for (const Case c : {Case{0.0, 0}, Case{0.125, 0}, Case{0.126, 1}, Case{0.375, 2}, Case{0.625, 2},
                       Case{0.626, 3}, Case{0.875, 4}, Case{0.9999, 4}}) {
    SCOPED_TRACE(c.random);
    ChestFixture f;
    f.Give(0, QStringLiteral("我"), 1);
    f.ports.random = c.random;
    ASSERT_TRUE(f.Start());
    f.Seconds(5);
    EXPECT_EQ(f.phase.pick(0), c.place);
  }
}

// The pick is made within Click, but the countdown notices it at its next full second. It then
// stops without writing a new number, so the caption still shows 3.
TEST(ChestPhase, AClickOpensAtOnceAndTheCountdownStopsAtItsNextSecond) {
  ChestFixture f;
  f.Give(0, QStringLiteral("我"), 500);
  ASSERT_TRUE(f.Start());
  f.Seconds(2);
  f.phase.CountdownTick();  // "3" is shown
  f.phase.Click(3);
  EXPECT_EQ(f.phase.pick(0), 3);
  // The picked chest is disabled, the rest of its block hidden, the glide on.
  EXPECT_FALSE(f.ports.chests[3].enabled);
  EXPECT_TRUE(f.ports.chests[3].visible);
  EXPECT_FALSE(f.ports.chests[0].visible);
  EXPECT_EQ(f.ports.armed, ChestPhase::kGlideStepMs);
  const QString shown = f.ports.label().text;
  EXPECT_EQ(shown, QStringLiteral("请选择一个宝箱打开\n3"));
  // One tick of this second has already passed, so the countdown reaches its check on the
  // nineteenth of these twenty ticks.
  f.Seconds(1);
  EXPECT_FALSE(f.phase.countingDown());
  EXPECT_EQ(f.ports.label().text, shown);
  // Further clicks do nothing.
  f.phase.Click(1);
  EXPECT_EQ(f.phase.pick(0), 3);
}

TEST(ChestPhase, ClicksOutsideTheChoiceDoNothing) {
  struct Case {
    const char *name;
    int state;
    int place;
    bool started;
  };
  // Apart from the row without a phase, a row spoils one condition: a link state other than 2, or
  // a place outside 0 to 4.
  for (const Case c : {Case{"state 1", 1, 0, true}, Case{"stopped link", 0, 0, true}, Case{"place 5", 2, 5, true},
                       Case{"place -1", 2, -1, true}, Case{"no phase", 2, 0, false}}) {
    SCOPED_TRACE(c.name);
    ChestFixture f;
    f.Give(0, QStringLiteral("我"), 5);
    if (c.started) {
      ASSERT_TRUE(f.Start());
    }
    // Set after Start, so that it is the click that meets the changed state and not the start of
    // the phase.
    f.props.state = c.state;
    f.phase.Click(c.place);
    EXPECT_EQ(f.phase.pick(0), -1);
    EXPECT_EQ(f.ports.armed, -1);
  }
}

TEST(ChestPhase, TheOtherPlayersChestsAreShownAndOpenAtTwo) {
  ChestFixture f;
  f.Give(2, QStringLiteral("西家"), 300);
  f.ports.random = 0.3;  // 1.2: place 1
  ASSERT_TRUE(f.Start());
  for (int p = 0; p < 5; ++p) {
    EXPECT_TRUE(f.ports.chests[p].visible);
    EXPECT_FALSE(f.ports.chests[p].enabled);
  }
  // The other players' picks are drawn in Start already; the countdown merely delays their opening
  // until it shows 2.
  EXPECT_EQ(f.phase.pick(2), 1);
  EXPECT_EQ(f.ports.label().text, QStringLiteral("请等待其他玩家打开宝箱\n5"));
  // Eleven characters of 2 bytes: 22 x 14 = 308.
  EXPECT_EQ(f.ports.label().rect.width(), 308);
  f.phase.Click(1);  // not the local player's
  EXPECT_EQ(f.phase.pick(0), -1);
  f.Seconds(2);
  EXPECT_EQ(f.ports.label().text, QStringLiteral("请等待玩家打开宝箱\n3"));
  EXPECT_EQ(f.ports.armed, -1);
  f.Seconds(1);
  EXPECT_EQ(f.ports.label().text, QStringLiteral("请等待玩家打开宝箱\n2"));
  EXPECT_FALSE(f.phase.countingDown());
  EXPECT_EQ(f.ports.armed, ChestPhase::kGlideStepMs);  // place 1 glides
}

// Seats with a chest take blocks of five places in seat order: seat 1 gets places 0 to 4 and seat
// 3 gets 5 to 9. With 0.9 x 4 = 3.6 rounded to 4, the picks are 0 + 4 and 5 + 4.
TEST(ChestPhase, TwoOtherPlayersUseTwoBlocksAndOpenInSeatOrder) {
  ChestFixture f;
  f.Give(1, QStringLiteral("北"), 10);
  f.Give(3, QStringLiteral("南"), 20);
  f.ports.random = 0.9;  // place 4 of each block
  ASSERT_TRUE(f.Start());
  EXPECT_EQ(f.phase.pick(1), 4);
  EXPECT_EQ(f.phase.pick(3), 9);
  EXPECT_TRUE(f.ports.chests[9].visible);
  EXPECT_EQ(f.ports.chests.count(10), 0u);
  f.Seconds(3);
  f.RunSteps();
  // Each glides in five steps to the opening point (500 - 20, 400 - 15).
  const QList<QPoint> first = f.ports.moves[4];
  // The first two positions were applied before the chest moved, so indices 2 to 6 are the five
  // glide steps. The way is 180 across and 85 down, which makes 36 and 17 a step: the first step
  // reaches (336, 317), the fifth (480, 385).
  ASSERT_GE(first.size(), 7);
  EXPECT_EQ(first[2], QPoint(300 + (480 - 300) / 5, 300 + 17));
  EXPECT_EQ(first[6], QPoint(480, 385));
  // Then both reveal at their owners' places: position 1 first.
  EXPECT_EQ(f.ports.chests[4].rect, QRect(900, 350, 50, 40));
  EXPECT_EQ(f.ports.chests[9].rect, QRect(60, 350, 50, 40));
  EXPECT_TRUE(f.ports.chests[4].open);
  EXPECT_TRUE(f.ports.chests[9].visible);
  EXPECT_FALSE(f.ports.chests[9].enabled);
}

// A seat has a chest by its name or by its further texts alone.
TEST(ChestPhase, FurtherTextsWithoutANameAreAChestToo) {
  ChestFixture f;
  f.Give(1, QString(), 0, QStringLiteral("道具卡|x"));
  f.Give(3, QStringLiteral("南"), 20);
  f.ports.random = 0.0;
  ASSERT_TRUE(f.Start());
  EXPECT_EQ(f.phase.pick(1), 0);
  // Place 5 shows that seat 1 took the first block by its texts alone. If it did not count, seat 3
  // would have place 0.
  EXPECT_EQ(f.phase.pick(3), 5);
  EXPECT_TRUE(f.ports.chests[5].visible);
}

TEST(ChestPhase, NobodyWithAChestStartsNothing) {
  ChestFixture f;
  EXPECT_FALSE(f.Start());
  EXPECT_TRUE(f.ports.chests.empty());
  EXPECT_TRUE(f.ports.labels.isEmpty());
  EXPECT_FALSE(f.phase.Running());
}

TEST(ChestPhase, UnusableChestDataStartsNothing) {
  struct Case {
    const char *name;
    std::function<void(PropsChestData &, FakeChestPorts &)> spoil;
  };
  const std::vector<Case> cases = {
      {"unreadable pictures", [](PropsChestData &, FakeChestPorts &p) { p.picturesOk = false; }},
      {"no closed picture", [](PropsChestData &c, FakeChestPorts &) { c.closedPicture.clear(); }},
      {"ten places", [](PropsChestData &c, FakeChestPorts &) { c.places.resize(10); }},
      {"no seat places", [](PropsChestData &c, FakeChestPorts &) { c.seatPlaces.clear(); }},
      {"no steps", [](PropsChestData &c, FakeChestPorts &) { c.steps = 0; }},
      {"0 ms steps", [](PropsChestData &c, FakeChestPorts &) { c.interval = 0; }},
      {"huge chest", [](PropsChestData &c, FakeChestPorts &) { c.closedSize = QSize(100000, 100000); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ChestFixture f;
    // The local player does have a chest, so a refused start can come from the spoiled data alone.
    f.Give(0, QStringLiteral("我"), 5);
    PropsChestData data = TestChests();
    c.spoil(data, f.ports);
    EXPECT_FALSE(f.phase.Start(data));
    // The data must be checked before anything is shown: a refused start leaves no chest on the
    // table.
    EXPECT_TRUE(f.ports.chests.empty());
    EXPECT_FALSE(f.phase.Running());
  }
}

TEST(ChestPhase, CoinsRollUpThenTheFinalLineAndTheResult) {
  ChestFixture f;
  f.Give(0, QStringLiteral("我"), 500);
  ASSERT_TRUE(f.Start());
  // The prompt's looks are dropped here, so that first() below finds the result's layout.
  f.ports.labels.clear();
  f.phase.Click(0);
  f.props.calls.clear();
  const int waited = f.RunSteps();
  // The label: yellow, 50 high, (2 + 3 + 4) x 14 wide, centred on the anchor.
  const PropLabelLook &layout = f.ports.labels.first();
  // Two bytes for the name, three characters for 500 and four to spare: 9 x 14 = 126, half of it
  // on either side of x = 512.
  EXPECT_EQ(layout.rect, QRect(512 - 63, 200, 126, 50));
  EXPECT_EQ(layout.colour, 0xFFFF);
  QStringList rolled = f.LabelTexts();
  rolled.removeFirst();  // the emptied caption
  ASSERT_EQ(rolled.size(), 20);
  // A step adds 500 / 20 = 25. The number is padded with spaces to the width of the final one, so
  // 25 appears as " 25" and the line keeps its length. The nineteen rolled values run from 0 to
  // 450; the last step shows the full 500, so 475 does not appear.
  for (int k = 0; k < 19; ++k) EXPECT_EQ(rolled[k], QStringLiteral("我%1金币").arg(25 * k, 3));
  EXPECT_EQ(rolled[19], QStringLiteral("我500金币"));
  EXPECT_EQ(f.ports.chat, QStringList{QStringLiteral("我500金币")});
  EXPECT_EQ(f.ports.sys, QStringList{QStringLiteral("我500金币")});
  // Opening glide, twenty steps of 100 ms, the reveal glide, the last second.
  EXPECT_EQ(waited, 5 * 37 + 20 * 100 + 5 * 37 + 1000);
  EXPECT_EQ(f.results.done, QStringList{QStringLiteral("result")});
  // The effect is switched on and off around the roll, and InitShowNext follows the round's
  // result.
  EXPECT_EQ(f.props.calls,
            (QStringList{QStringLiteral("ShowGif 1 1"), QStringLiteral("ShowGif 1 0"), QStringLiteral("InitShowNext 0")}));
  EXPECT_EQ(f.ports.chests[0].rect, QRect(480, 650, 50, 40));
  EXPECT_TRUE(f.ports.chests[0].visible);
  EXPECT_FALSE(f.ports.label().visible);
  EXPECT_FALSE(f.phase.Running());
}

TEST(ChestPhase, ADrawnRoundEndsInTheDrawnResult) {
  ChestFixture f;
  // A -1 here before the start marks the round as drawn, and the phase then asks for the drawn
  // result in place of the usual one.
  f.d.table.ChestPhase = -1;
  f.Give(0, QStringLiteral("我"), 5);
  ASSERT_TRUE(f.Start());
  f.Seconds(5);
  f.RunSteps();
  EXPECT_EQ(f.results.done, QStringList{QStringLiteral("drawn result")});
}

// The three seats' chests of the final-lines test below.
void GiveThree(ChestFixture &f) {
  // Makes six final lines. Seat 0 gives one; seat 1 gives its amount and two texts split at the
  // bar; seat 3 has no amount and so no coin line, but its text begins with a bar and gives an
  // empty line and then "x".
  f.Give(0, QStringLiteral("我"), 120);
  f.Give(1, QStringLiteral("东家"), 7.5, QStringLiteral("恭喜|再来"));
  f.Give(3, QString(), 0, QStringLiteral("|x"));
}

TEST(ChestPhase, ResultLabelSizes) {
  struct Case {
    const char *name;
    std::function<void(ChestFixture &)> give;
    QSize size;
  };
  // A single line is 50 high; more lines take 30 each plus two lines of margin, so three final
  // lines give 5 x 30 and six give 8 x 30. The width is 14 for each byte of the widest name plus
  // the characters of the widest amount, or for each byte of a longer text, with four added.
  const std::vector<Case> cases = {
      {"one amount", [](ChestFixture &f) { f.Give(0, QStringLiteral("我"), 500); }, QSize((2 + 3 + 4) * 14, 50)},
      {"two amounts and a text",
       [](ChestFixture &f) {
         f.Give(0, QStringLiteral("a"), 1);
         f.Give(2, QStringLiteral("b"), 2, QStringLiteral("t"));
       },
       QSize((1 + 1 + 4) * 14, 5 * 30)},
      // Widest: "东家" (4 bytes) and "120" (3 characters); eight lines.
      {"three seats", GiveThree, QSize((4 + 3 + 4) * 14, 8 * 30)},
      {"a text longer than the names", [](ChestFixture &f) { f.Give(0, QStringLiteral("a"), 0, QStringLiteral("恭喜发财了")); },
       QSize((10 + 4) * 14, 50)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ChestFixture f;
    c.give(f);
    ASSERT_TRUE(f.Start());
    f.phase.Click(0);
    f.RunSteps();
    const auto layout = f.ResultLayout();
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->rect.size(), c.size);
  }
}

TEST(ChestPhase, FinalLinesGoToTheLogOneByOneAndToTheSystemLinesAsOneItem) {
  ChestFixture f;
  GiveThree(f);
  ASSERT_TRUE(f.Start());
  f.phase.Click(2);
  f.RunSteps();
  // The empty text before the bar keeps its line here and is an entry of its own in the log.
  const QString text = QStringLiteral("我120金币\n东家7.5金币\n恭喜\n再来\n\nx");
  EXPECT_EQ(f.ports.sys, QStringList{text});
  EXPECT_EQ(f.ports.chat, (QStringList{QStringLiteral("我120金币"), QStringLiteral("东家7.5"), QStringLiteral("恭喜"),
                                       QStringLiteral("再来"), QString(), QStringLiteral("x")}));
}

TEST(ChestPhase, TheLinksStopHandsTheResultBackToThePropsStep) {
  struct Case {
    const char *name;
    int seconds;    // of countdown before the stop
    int steps;      // timer steps run before the stop
    bool seated;
    QStringList done;
  };
  // After five seconds the countdown has opened the local chest, and eight timer steps are the
  // five of the opening glide and three of the roll.
  const std::vector<Case> cases = {
      {"seated, in the countdown", 2, 0, true, {QStringLiteral("result")}},
      {"seated, while the coins roll", 5, 8, true, {QStringLiteral("result")}},
      {"table left, in the countdown", 2, 0, false, {}},
      {"table left, while the coins roll", 5, 8, false, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ChestFixture f;
    f.d.table.PropRoundOn = 1;
    f.Give(0, QStringLiteral("我"), 9);
    ASSERT_TRUE(f.Start());
    f.Seconds(c.seconds);
    f.RunSteps(c.steps);
    // The state goes to 0 before LinkStopped, so the phase finds the link already stopped when it
    // is told.
    f.props.state = 0;
    f.phase.LinkStopped();
    for (const auto &[place, img] : f.ports.chests) EXPECT_FALSE(img.visible) << place;
    EXPECT_FALSE(f.ports.label().visible);
    EXPECT_TRUE(f.ports.label().text.isEmpty());
    EXPECT_EQ(f.ports.armed, -1);
    EXPECT_FALSE(f.phase.Running());
    // The phase does not show the result itself here but leaves it owed. RunPropsStep then shows
    // it to a seated player or drops it if the table was left, and clears the flag either way.
    EXPECT_EQ(f.d.settle.ResultPending, 1);
    if (!c.seated) f.d.session.TableJoined = 0;
    RunPropsStep(f.d, f.props, f.results);
    EXPECT_EQ(f.results.done, c.done);
    EXPECT_EQ(f.d.settle.ResultPending, 0);
    if (!c.seated) { EXPECT_EQ(f.d.table.PropRoundOn, 0); }
    // Nothing of the phase runs later.
    f.Seconds(5);
    EXPECT_EQ(f.ports.armed, -1);
    EXPECT_EQ(f.results.done, c.done);
  }
}

// The result display stops the link (the deferred stop of a player the
// server let go): the phase ends there, the plug-in is told nothing more.
TEST(ChestPhase, ALinkStoppedByTheResultHearsNoMoreOfThePhase) {
  ChestFixture f;
  f.Give(0, QStringLiteral("我"), 9);
  // Runs while the phase is still inside its own call for the result, so the phase is re-entered.
  // It has to look at its state again afterwards, or it would go on to InitShowNext on a stopped
  // link.
  f.results.onShown = [&f] {
    f.props.state = 0;
    f.phase.LinkStopped();
  };
  ASSERT_TRUE(f.Start());
  f.phase.Click(0);
  f.props.calls.clear();
  f.RunSteps();
  EXPECT_EQ(f.results.done, QStringList{QStringLiteral("result")});
  EXPECT_EQ(f.props.calls, (QStringList{QStringLiteral("ShowGif 1 1"), QStringLiteral("ShowGif 1 0")}));
  EXPECT_FALSE(f.ports.label().visible);
}

TEST(ChestPhase, AStopAfterTheResultOwesNothing) {
  ChestFixture f;
  f.Give(0, QStringLiteral("我"), 9);
  ASSERT_TRUE(f.Start());
  f.Seconds(5);
  while (f.results.done.isEmpty() && f.ports.armed >= 0) f.RunSteps(1);
  ASSERT_EQ(f.results.done.size(), 1);
  f.phase.LinkStopped();
  // The result has been shown, so nothing may be owed: a 1 here would make the next RunPropsStep
  // show it a second time.
  EXPECT_EQ(f.d.settle.ResultPending, 0);
}

// The result held too long: the phase goes to its end wherever it stands.
// A chest not picked yet is picked as the countdown would; the final lines
// go to the log once; the opened chest stands at its owner's place; the
// round's result follows with the chests; the label goes a second later.
TEST(ChestPhase, FinishedAtOnceItShowsItsChestsWithTheResult) {
  struct Case {
    const char *name;
    int seconds;
    int steps;
    QStringList calls;
  };
  const QStringList effect{QStringLiteral("ShowGif 1 1"), QStringLiteral("ShowGif 1 0")};
  // Step counts place the cut: 2 falls in the five-step opening glide, 8 is three steps into the
  // roll, and 28 = 5 + 20 + 3 is three steps into the glide home. The first two rows come before
  // the roll, so they have no ShowGif pair.
  const std::vector<Case> cases = {
      {"in the countdown", 2, 0, {QStringLiteral("InitShowNext 0")}},
      {"while the chest glides", 5, 2, {QStringLiteral("InitShowNext 0")}},
      {"while the coins roll", 5, 8, effect + QStringList{QStringLiteral("InitShowNext 0")}},
      {"while the opened chest glides home", 5, 28, effect + QStringList{QStringLiteral("InitShowNext 0")}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ChestFixture f;
    f.Give(0, QStringLiteral("我"), 9);
    ASSERT_TRUE(f.Start());
    f.Seconds(c.seconds);
    f.RunSteps(c.steps);
    ASSERT_TRUE(f.phase.Running());
    ASSERT_TRUE(f.results.done.isEmpty());
    EXPECT_TRUE(f.phase.FinishNow());
    // The phase counts as over at once, although its step timer is armed once more to take the
    // label away.
    EXPECT_FALSE(f.phase.Running());
    EXPECT_EQ(f.results.done, QStringList{QStringLiteral("result")});
    EXPECT_EQ(f.props.calls, c.calls);
    EXPECT_EQ(f.ports.chat, QStringList{QStringLiteral("我9金币")});
    EXPECT_EQ(f.ports.sys, QStringList{QStringLiteral("我9金币")});
    EXPECT_EQ(f.ports.label().text, QStringLiteral("我9金币"));
    EXPECT_TRUE(f.ports.label().visible);
    // The pick (place 2 when drawn) opened at the local player's place.
    const int place = f.phase.pick(0);
    ASSERT_GE(place, 0);
    EXPECT_EQ(f.ports.chests[place], (ChestImage{QRect(480, 650, 50, 40), true, true, false}));
    for (const auto &[p, img] : f.ports.chests) {
      if (p != place) {
        EXPECT_FALSE(img.visible) << p;
      }
    }
    EXPECT_EQ(f.ports.armed, ChestPhase::kLastWaitMs);
    f.RunSteps();
    EXPECT_FALSE(f.ports.label().visible);
    EXPECT_EQ(f.results.done.size(), 1);
    EXPECT_EQ(f.ports.chat.size(), 1);
    // With the phase over there is nothing left to finish, so the call returns false and the
    // result is not repeated.
    EXPECT_FALSE(f.phase.FinishNow());
  }
}

TEST(PropLabels, DisplayTimeAndBounds) {
  struct Case {
    const char *name;
    QList<int> rect;
    QList<int> style;
    QRect shown;
    int font;
    int align;
    int ticksToHide;  // -1: stays
  };
  // An item's rect is width, height, x, y, and its style begins with the step time, the number of
  // steps and the font size, with the alignment last. Out-of-range values are clamped: 1 << 30
  // becomes 2048 as a width and 4096 as x, a height of -5 becomes 0, font sizes stay within 1 to
  // 96 and alignments within 0 to 2.
  const std::vector<Case> cases = {
      {"500 ms x 4", {100, 20, 5, 6}, {500, 4, 12, 0xFF, 1}, QRect(5, 6, 100, 20), 12, 1, 4},
      {"untimed", {100, 20, 5, 6}, {500, 0, 12, 0xFF, 0}, QRect(5, 6, 100, 20), 12, 0, -1},
      {"no step time", {100, 20, 5, 6}, {0, 3, 12, 0xFF, 2}, QRect(5, 6, 100, 20), 12, 2, -1},
      {"huge and far", {1 << 30, -5, 1 << 30, -(1 << 30)}, {1, 1, 100000, 0, 9}, QRect(4096, -2048, 2048, 0), 96, 2,
       1},
      {"tiny font", {1, 1, 0, 0}, {1, 2, -3, 0, -1}, QRect(0, 0, 1, 1), 1, 0, 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ChestFixture f;
    PropsItem item;
    item.kind = PropsItem::kLabel;
    item.text = QStringLiteral("<b>x</b>");
    item.rect = c.rect;
    item.style = c.style;
    f.phase.ShowLabel(item);
    const PropLabelLook shown = f.ports.label();
    EXPECT_EQ(shown.rect, c.shown);
    EXPECT_EQ(shown.fontSize, c.font);
    EXPECT_EQ(shown.align, c.align);
    EXPECT_EQ(shown.text, item.text);
    EXPECT_TRUE(shown.visible);
    int ticks = 0;
    // The phase has to arm the label timer again for every step. The bound of 100 ends the loop if
    // a label would not hide.
    while (f.ports.labelArmed >= 0 && f.ports.label().visible && ticks < 100) {
      EXPECT_EQ(f.ports.labelArmed, c.style[0]);
      f.ports.labelArmed = -1;
      f.phase.OnLabelTimer();
      ++ticks;
    }
    // An untimed label must not arm the timer at all, so the loop above does not run once.
    if (c.ticksToHide < 0) {
      EXPECT_EQ(ticks, 0);
      EXPECT_TRUE(f.ports.label().visible);
    } else {
      EXPECT_EQ(ticks, c.ticksToHide);
      EXPECT_FALSE(f.ports.label().visible);
      EXPECT_TRUE(f.ports.label().text.isEmpty());
    }
  }
}

// A one-pixel label "x" shown for 'ticks' steps of 100 ms.
PropsItem TimedLabel(int ticks) {
  PropsItem item;
  item.kind = PropsItem::kLabel;
  item.text = QStringLiteral("x");
  item.rect = {1, 1, 1, 1};
  item.style = {100, ticks, 9, 0, 0};
  return item;
}

TEST(PropLabels, TheChestsStopALabelsDisplayTime) {
  ChestFixture f;
  f.phase.ShowLabel(TimedLabel(50));
  f.Give(0, QStringLiteral("我"), 9);
  ASSERT_TRUE(f.Start());
  EXPECT_EQ(f.ports.labelArmed, -1);
  // A timer shot that arrives after the chests took over the label must not hide their prompt.
  f.phase.OnLabelTimer();
  EXPECT_TRUE(f.ports.label().visible);  // the prompt stays
}

// A timed label that arrives while the chests' coins roll: its display
// time does not run during the roll, and the roll goes on to the result.
TEST(PropLabels, ALabelsDisplayTimeDoesNotRunWhileTheCoinsRoll) {
  ChestFixture f;
  f.Give(0, QStringLiteral("我"), 500);
  ASSERT_TRUE(f.Start());
  f.phase.Click(0);
  // Goes on one step at a time and stops as soon as the yellow layout appears, so the label below
  // arrives during the roll.
  while (f.ports.armed >= 0 && !f.ResultLayout()) {
    f.ports.armed = -1;
    f.phase.OnStepTimer();
  }
  ASSERT_TRUE(f.ResultLayout()) << "the coins never started to roll";
  f.phase.ShowLabel(TimedLabel(1));
  // A label of one step would be gone after this shot if its time were running.
  f.phase.OnLabelTimer();
  EXPECT_TRUE(f.ports.label().visible);
  EXPECT_EQ(f.ports.label().text, QStringLiteral("x"));
  f.RunSteps();
  EXPECT_EQ(f.results.done, QStringList{QStringLiteral("result")});
}

TEST(PropLabels, HideAllClearsTheChestsAndTheLabelOnce) {
  ChestFixture f;
  f.Give(0, QStringLiteral("我"), 9);
  ASSERT_TRUE(f.Start());
  // Emptied so that the map holds just what HideAll applies. The local player's chest uses five
  // places, so five entries are expected.
  f.ports.chests.clear();
  f.phase.HideAll();
  EXPECT_EQ(f.ports.chests.size(), 5u);
  for (const auto &[place, img] : f.ports.chests) EXPECT_FALSE(img.visible || img.enabled) << place;
  EXPECT_FALSE(f.ports.label().visible);
  f.ports.chests.clear();
  const auto labels = f.ports.labels.size();
  // Nothing is shown any more, so the second call must apply neither a chest nor a label.
  f.phase.HideAll();
  EXPECT_TRUE(f.ports.chests.empty());
  EXPECT_EQ(f.ports.labels.size(), labels);
}

TEST(GetByteLen, CountsFourHexDigitCodesTwice) {
  EXPECT_EQ(GetByteLen(u""), 0);
  EXPECT_EQ(GetByteLen(u"ab"), 2);
  EXPECT_EQ(GetByteLen(u"请选择"), 6);
  // The limit lies at 0x1000, the first code with four hex digits: 0x0FFF counts 1 and 0x1000
  // counts 2, together 3.
  EXPECT_EQ(GetByteLen(u"\u0fff\u1000"), 3);
}

}  // namespace
}  // namespace mj
