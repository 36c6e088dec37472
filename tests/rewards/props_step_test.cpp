// The main loop's props step: the plug-in's queued items and the round's
// result held by the plug-in; the props display cleared once per round.
#include "rewards/props_step.h"
#include "rewards/props_link.h"
#include "support/scripted_props.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

using testing::ScriptedProps;

// Stands in for the client behind the props step. Nearly every call leaves one entry in done, in
// call order, so comparing the list checks what happened, in what order, and that nothing else
// did. The countdown runs on every tick and would flood that list, so it is only counted.
struct RecordingStepPorts : PropsStepPorts {
  QStringList done;
  std::vector<Frame> frames;
  // Set to make SendFrame refuse, as the send ring does when it has no room.
  bool ringFull = false;
  bool chestsRun = true;
  // A refusal is returned before anything is recorded, so a failed try leaves no entry in done;
  // the tests look at PluginFrameWaiting for it.
  bool SendFrame(Frame &frame) override {
    if (ringFull) return false;
    frames.push_back(frame);
    done << QStringLiteral("frame");
    return true;
  }
  void AddPropSysMsg(const QString &text) override { done << QStringLiteral("text ") + text; }
  void ShowPropLabel(const PropsItem &item) override { done << QStringLiteral("label ") + item.text; }
  void AvatarClick(int p) override { done << QStringLiteral("click %1").arg(p); }
  void TableKey(int code) override { done << QStringLiteral("key %1").arg(code); }
  void AvatarHover(int p) override { done << QStringLiteral("hover %1").arg(p); }
  void ShowRoundResult() override { done << QStringLiteral("result"); }
  void ShowDrawnResult() override { done << QStringLiteral("drawn result"); }
  // The call is recorded even when chestsRun is false, which tells the step that the phase did not
  // start and the result is still owed.
  bool StartChestPhase() override {
    done << QStringLiteral("chests");
    return chestsRun;
  }
  void ChestCountdown() override { ++countdowns; }
  void HidePropWidgets() override { done << QStringLiteral("hide"); }
  bool ChestPhaseOwesResult() override { return phaseOwes; }
  // Clearing phaseOwes here makes the phase owe nothing from now on, so a step that called this
  // twice would show up as a second entry.
  void FinishChestPhase() override {
    done << QStringLiteral("chests finished");
    phaseOwes = false;
  }
  std::int64_t NowMs() override { return now; }
  int countdowns = 0;
  bool phaseOwes = false;
  // The step's only clock. It stands still unless a test moves it, so the bound on the held result
  // can't pass by accident.
  std::int64_t now = 0;
};

PropsItem Item(int kind, const QString &text = {}) {
  PropsItem i;
  i.kind = kind;
  i.text = text;
  return i;
}

// A label needs four rectangle values and five style values, the first style value being its time
// in ms, where 0 means untimed.
PropsItem Label(QList<int> rect, QList<int> style, const QString &text = QStringLiteral("hi")) {
  PropsItem i = Item(PropsItem::kLabel, text);
  i.rect = rect;
  i.style = style;
  return i;
}

// Each byte is 7, so a frame that was cut or shifted on its way shows at its first or last byte.
PropsItem FrameItem(int size) {
  PropsItem i = Item(PropsItem::kFrame);
  i.bytes = QByteArray(size, '\x07');
  return i;
}

struct StepFixture {
  ClientData d;
  ScriptedProps props;
  RecordingStepPorts ports;
  // TableJoined is a flag with -1 for true: by default the player is seated, and 0 means the table
  // was left.
  StepFixture() { d.session.TableJoined = -1; }
  void Run() { RunPropsStep(d, props, ports); }
  // Seat 1's chest results: 40 coins and one line.
  void ChestResults() {
    // The amount stands in two places, the chest scores and the line shown with the result, and
    // forgetting the chests has to clear both.
    d.settle.ChestScores.amounts[1] = 40;
    d.settle.ScoreAmounts[1] = 40;
    d.settle.ScoreTexts[1] = QStringLiteral("宝箱");
  }
  // Steps every 50 ms from 'start' until the bound on the held result has
  // passed; true when nothing showed before the bound.
  bool HeldUpToTheBound(std::int64_t start) {
    // With a bound of 30000 ms this makes 600 steps, the last at 29950 ms after the start.
    for (std::int64_t t = 0; t < kHeldResultLimitMs; t += 50) {
      ports.now = start + t;
      Run();
    }
    // Taken before the step at the bound, since that one is expected to show something.
    const bool quiet = ports.done.isEmpty();
    ports.now = start + kHeldResultLimitMs;
    Run();
    return quiet;
  }
};

TEST(PropsStep, ItemsAreCarriedOutInQueueOrder) {
  StepFixture f;
  // The last item has a kind the step doesn't know. It is taken off the queue and dropped, so it
  // can't block the items behind it.
  f.props.queue = {Item(PropsItem::kText, QStringLiteral("送达")), FrameItem(272),
                   Label({100, 20, 5, 6}, {500, 4, 12, 0xFF0000, 2}), Item(7, QStringLiteral("x"))};
  f.Run();
  EXPECT_EQ(f.ports.done,
            (QStringList{QStringLiteral("text 送达"), QStringLiteral("frame"), QStringLiteral("label hi")}));
  ASSERT_EQ(f.ports.frames.size(), 1u);
  EXPECT_EQ(f.ports.frames[0][0], 7);
  EXPECT_EQ(f.ports.frames[0][271], 7);
  EXPECT_TRUE(f.props.queue.empty());
  EXPECT_EQ(f.ports.countdowns, 1);  // the chest countdown runs every tick
}

TEST(PropsStep, ItemChecks) {
  struct Case {
    const char *name;
    PropsItem item;
    QStringList done;
  };
  const QStringList none;
  // Numbers in items are rounded first, a half going to the even side, and checked after that: 2.5
  // becomes click 2, while 3.5 becomes 4 and falls outside 1 to 3. A hover may also be 0, and a
  // key must fit a signed 16-bit number. A text only has to be non-empty, so blanks pass; a frame
  // must be exactly 272 bytes.
  const std::vector<Case> cases = {
      {"text of blanks", Item(PropsItem::kText, QStringLiteral("  ")), {QStringLiteral("text   ")}},
      {"empty text", Item(PropsItem::kText), none},
      {"label untimed", Label({1, 2, 3, 4}, {0, 0, 9, 0, 0}), {QStringLiteral("label hi")}},
      {"label at the longest step", Label({1, 2, 3, 4}, {65535, 1, 9, 0, 0}), {QStringLiteral("label hi")}},
      {"label without text", Label({1, 2, 3, 4}, {1, 1, 9, 0, 0}, QString()), none},
      {"label with three rectangle values", Label({1, 2, 3}, {1, 1, 9, 0, 0}), none},
      {"label with five rectangle values", Label({1, 2, 3, 4, 5}, {1, 1, 9, 0, 0}), none},
      {"label with four style values", Label({1, 2, 3, 4}, {1, 1, 9, 0}), none},
      {"label timed beyond 65535 ms", Label({1, 2, 3, 4}, {65536, 1, 9, 0, 0}), none},
      {"label timed below 0", Label({1, 2, 3, 4}, {-1, 1, 9, 0, 0}), none},
      {"frame of 271 bytes", FrameItem(271), none},
      {"frame of 273 bytes", FrameItem(273), none},
      {"empty frame", FrameItem(0), none},
      {"click 1", Item(PropsItem::kAvatarClick, QStringLiteral("1")), {QStringLiteral("click 1")}},
      {"click 3", Item(PropsItem::kAvatarClick, QStringLiteral("3")), {QStringLiteral("click 3")}},
      {"click 0", Item(PropsItem::kAvatarClick, QStringLiteral("0")), none},
      {"click 4", Item(PropsItem::kAvatarClick, QStringLiteral("4")), none},
      {"click 2.5 rounds to 2", Item(PropsItem::kAvatarClick, QStringLiteral("2.5")), {QStringLiteral("click 2")}},
      {"click 3.5 rounds to 4", Item(PropsItem::kAvatarClick, QStringLiteral("3.5")), none},
      {"click 0.6 rounds to 1", Item(PropsItem::kAvatarClick, QStringLiteral("0.6")), {QStringLiteral("click 1")}},
      {"click no number", Item(PropsItem::kAvatarClick, QStringLiteral("abc")), none},
      {"hover 0", Item(PropsItem::kAvatarHover, QStringLiteral("0")), {QStringLiteral("hover 0")}},
      {"hover -1", Item(PropsItem::kAvatarHover, QStringLiteral("-1")), none},
      {"key 112", Item(PropsItem::kKey, QStringLiteral("112")), {QStringLiteral("key 112")}},
      {"key -32768", Item(PropsItem::kKey, QStringLiteral("-32768")), {QStringLiteral("key -32768")}},
      {"key past 16 bits", Item(PropsItem::kKey, QStringLiteral("32768")), none},
      {"key huge", Item(PropsItem::kKey, QStringLiteral("1e300")), none},
      {"key not a number", Item(PropsItem::kKey, QStringLiteral("nan")), none},
      {"kind 6", Item(6, QStringLiteral("1")), none},
      {"kind -1", Item(-1, QStringLiteral("1")), none},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    StepFixture f;
    f.props.queue = {c.item};
    f.Run();
    EXPECT_EQ(f.ports.done, c.done);
  }
}

// A frame the send ring has no room for waits, and the items behind it stay
// in the plug-in's queue; once there is room they follow in their order.
// A stopped link's waiting frame is not sent.
TEST(PropsStep, AFrameWithoutRoomWaitsAndTheQueueWaitsBehindIt) {
  StepFixture f;
  f.ports.ringFull = true;
  f.props.queue = {Item(PropsItem::kText, QStringLiteral("a")), FrameItem(272),
                   Item(PropsItem::kText, QStringLiteral("b"))};
  f.Run();
  // The second step tries the waiting frame again, fails again, and must not reach past it to "b".
  f.Run();
  EXPECT_EQ(f.ports.done, QStringList{QStringLiteral("text a")});
  // The frame itself has left the queue and waits in the client's data; only "b" is still with the
  // plug-in.
  EXPECT_EQ(f.props.queue.size(), 1u);
  ASSERT_TRUE(f.d.net.PluginFrameWaiting.has_value());
  f.ports.ringFull = false;
  f.Run();
  EXPECT_EQ(f.ports.done, (QStringList{QStringLiteral("text a"), QStringLiteral("frame"), QStringLiteral("text b")}));
  ASSERT_EQ(f.ports.frames.size(), 1u);
  EXPECT_EQ(f.ports.frames[0][100], 7);
  EXPECT_FALSE(f.d.net.PluginFrameWaiting.has_value());

  f.ports.ringFull = true;
  f.props.queue = {FrameItem(272)};
  f.Run();
  ASSERT_TRUE(f.d.net.PluginFrameWaiting.has_value());
  // The link stops while the frame waits: the next step throws the frame away although the ring
  // has room again.
  f.props.state = 0;
  f.ports.ringFull = false;
  f.Run();
  EXPECT_FALSE(f.d.net.PluginFrameWaiting.has_value());
  EXPECT_EQ(f.ports.frames.size(), 1u);
}

// The link stopped while a frame waited (the props step no longer runs):
// a later start of the link does not send the old frame.
TEST(PropsStep, AStoppedLinksWaitingFrameIsNotSentAfterARestart) {
  StepFixture f;
  f.ports.ringFull = true;
  f.props.queue = {FrameItem(272)};
  f.Run();
  ASSERT_TRUE(f.d.net.PluginFrameWaiting.has_value());
  // Drops the waiting frame at the moment of the stop. Without it the frame would stay in the
  // client's data, and the first step after a restart would send it ahead of the new items.
  PropsLinkStopped(f.d);
  f.ports.ringFull = false;
  f.props.queue = {Item(PropsItem::kText, QStringLiteral("new"))};
  f.Run();
  EXPECT_TRUE(f.ports.frames.empty());
  EXPECT_EQ(f.ports.done, QStringList{QStringLiteral("text new")});
}

TEST(PropsStep, TheQueueIsLeftAloneWhileInactiveAndBoundedPerTick) {
  StepFixture f;
  f.props.state = 0;
  f.props.queue = {Item(PropsItem::kText, QStringLiteral("a"))};
  f.Run();
  EXPECT_TRUE(f.ports.done.isEmpty());
  EXPECT_EQ(f.props.queue.size(), 1u);

  f.props.state = 1;
  // Five items more than one tick may take: the first step carries out exactly the bound and the
  // second the remaining five, so a plug-in that keeps filling its queue can't hold up the main
  // loop.
  f.props.queue.assign(kMaxPropItemsPerTick + 5, Item(PropsItem::kText, QStringLiteral("a")));
  f.Run();
  EXPECT_EQ(f.ports.done.size(), kMaxPropItemsPerTick);
  EXPECT_EQ(f.props.queue.size(), 5u);
  f.Run();
  EXPECT_TRUE(f.props.queue.empty());
}

// A plug-in that stops itself halfway through the queue: the rest stays.
TEST(PropsStep, AStopInsideTheQueueLeavesTheRest) {
  // Ports whose key handler stops the link from inside the step, so the step has to look at the
  // state again before each item and not just once at its start.
  struct StoppingPorts : RecordingStepPorts {
    ScriptedProps *props = nullptr;
    void TableKey(int code) override {
      // The key is recorded before the stop, as the item that causes the stop is itself still
      // carried out.
      RecordingStepPorts::TableKey(code);
      props->state = 0;
    }
  };
  StepFixture f;
  StoppingPorts ports;
  ports.props = &f.props;
  f.props.queue = {Item(PropsItem::kKey, QStringLiteral("27")), Item(PropsItem::kText, QStringLiteral("a"))};
  RunPropsStep(f.d, f.props, ports);
  EXPECT_EQ(ports.done, QStringList{QStringLiteral("key 27")});
  EXPECT_EQ(f.props.queue.size(), 1u);
}

TEST(PropsStep, TheHeldResult) {
  struct Case {
    const char *name;
    int state;
    bool announced;
    bool drawn;
    // What the plug-in answers to GetScoreInfo, one entry for each call; only 1 means that its
    // chest results are filled.
    std::deque<int> answers;
    int ticks;
    QStringList done;
    QStringList calls;
  };
  const QString next = QStringLiteral("InitShowNext 0");
  const QString ask = QStringLiteral("GetScoreInfo");
  // Without an active plug-in the result shows at once and nothing is asked. With chests
  // announced, GetScoreInfo is asked once a tick until it answers 1, 0 and 2 both meaning wait;
  // then the result shows and InitShowNext follows. In the ready case the fourth tick adds no
  // call, so a finished round is left alone. With chest data the step only starts the chest phase
  // and leaves the result to it, so neither the result nor InitShowNext appears.
  const std::vector<Case> cases = {
      {"no plug-in", 0, false, false, {}, 1, {QStringLiteral("result")}, {}},
      {"no plug-in, drawn", -1, true, true, {}, 1, {QStringLiteral("drawn result")}, {}},
      {"active, no chests announced", 1, false, false, {}, 1, {QStringLiteral("result")}, {next}},
      {"chests announced, not ready yet", 1, true, false, {0, 2}, 2, {}, {ask, ask}},
      {"chests announced, ready on the third tick", 1, true, false, {0, 0, 1}, 4, {QStringLiteral("result")},
       {ask, ask, ask, next}},
      {"chest data: the chest phase", 2, true, true, {1}, 2, {QStringLiteral("chests")}, {ask}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    StepFixture f;
    f.props.state = c.state;
    f.props.scoreAnswers = c.answers;
    f.props.scores.lines[2] = QStringLiteral("宝箱|奖励");
    f.props.scores.amounts[2] = 40;
    f.d.settle.ResultPending = 1;
    f.d.table.PropRoundOn = 1;
    // Flags use -1 for true. ChestPhase, set below, picks the drawn result over the plain one.
    f.d.commands.ChestAnnounced = c.announced ? -1 : 0;
    f.d.table.ChestPhase = c.drawn ? -1 : 0;
    for (int i = 0; i < c.ticks; ++i) f.Run();
    EXPECT_EQ(f.ports.done, c.done);
    EXPECT_EQ(f.props.calls, c.calls);
    // Anything shown means that the result was let go, and ResultPending must be cleared in the
    // same step or it would show again at the next.
    const bool released = !c.done.isEmpty();
    EXPECT_EQ(f.d.settle.ResultPending, released ? 0 : 1);
    // Only a plug-in that was asked has filled the scores; then its lines and amounts must stand
    // in the client's settlement data.
    if (released && c.announced && c.state > 0) {
      EXPECT_EQ(f.d.commands.ChestAnnounced, 0);
      EXPECT_EQ(f.d.settle.ScoreTexts[2], QStringLiteral("宝箱|奖励"));
      EXPECT_EQ(f.d.settle.ScoreAmounts[2], 40);
    }
  }
}

// The plug-in holds the round's result at most 30 s from the step that first
// saw it held: then the plug-in's chest results are forgotten, the result
// shows and nothing more is asked for that round.
TEST(PropsStep, AResultHeldThirtySecondsShowsWithoutThePlugIn) {
  struct Case {
    const char *name;
    bool drawn;
    QStringList done;
  };
  const std::vector<Case> cases = {
      {"chest results never filled", false, {QStringLiteral("result")}},
      {"chest results never filled, drawn", true, {QStringLiteral("drawn result")}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    StepFixture f;
    f.props.state = 2;
    f.d.settle.ResultPending = 1;
    f.d.commands.ChestAnnounced = -1;
    f.d.table.ChestPhase = c.drawn ? -1 : 0;
    // Chest results already in place let the checks below see that they are cleared, not merely
    // never set.
    f.ChestResults();
    EXPECT_TRUE(f.HeldUpToTheBound(5000));
    EXPECT_EQ(f.ports.done, c.done);
    ASSERT_FALSE(f.props.calls.isEmpty());
    // The plug-in is still told to go on to the next round, though it never delivered.
    EXPECT_EQ(f.props.calls.last(), QStringLiteral("InitShowNext 0"));
    EXPECT_EQ(f.d.settle.ResultPending, 0);
    EXPECT_EQ(f.d.commands.ChestAnnounced, 0);
    EXPECT_EQ(f.d.settle.ScoreAmounts[1], 0);
    EXPECT_TRUE(f.d.settle.ScoreTexts[1].isEmpty());
    EXPECT_EQ(f.d.settle.ChestScores.amounts[1], 0);
    // Chest results that come late are not asked for.
    const qsizetype asked = f.props.calls.count(QStringLiteral("GetScoreInfo"));
    // The plug-in would now answer that it is ready, but with nothing pending the step doesn't
    // ask: the count of GetScoreInfo calls stays as it was.
    f.props.scoreAnswers = {1};
    f.ports.now += 50;
    f.Run();
    EXPECT_EQ(f.props.calls.count(QStringLiteral("GetScoreInfo")), asked);
    EXPECT_EQ(f.ports.done, c.done);
  }
}

// A chest phase still running 30 s after the result arrived (its results
// came late, or its turns ran long) is brought to its end: the chests show
// with the result, nothing of them is dropped.
TEST(PropsStep, AChestPhasePastThirtySecondsEndsWithItsChests) {
  StepFixture f;
  f.props.state = 2;
  // ResultPending is not set here: the chest phase has already taken the result over, and the step
  // learns that it is still owed from ChestPhaseOwesResult.
  f.ports.phaseOwes = true;
  f.d.table.ChestPhase = -1;
  f.ChestResults();
  EXPECT_TRUE(f.HeldUpToTheBound(5000));
  // The step doesn't show the result itself here; ending the phase is the single call it makes.
  EXPECT_EQ(f.ports.done, QStringList{QStringLiteral("chests finished")});
  EXPECT_EQ(f.d.settle.ScoreAmounts[1], 40);
  EXPECT_EQ(f.d.settle.ScoreTexts[1], QStringLiteral("宝箱"));
  EXPECT_EQ(f.d.settle.ChestScores.amounts[1], 40);
  f.ports.now += 50;
  f.Run();
  EXPECT_EQ(f.ports.done.size(), 1);
}

// Chest results just in time show with the result; the next round's held
// result gets its own 30 s.
TEST(PropsStep, EachHeldResultGetsItsOwnThirtySeconds) {
  StepFixture f;
  f.props.state = 1;
  f.props.scores.lines[1] = QStringLiteral("宝箱");
  f.props.scores.amounts[1] = 40;
  f.d.settle.ResultPending = 1;
  f.d.commands.ChestAnnounced = -1;
  // The loop ends at 29900 ms; the step at 29950, one tick before the bound, is the last that can
  // still take the chest results.
  for (std::int64_t t = 0; t < kHeldResultLimitMs - 50; t += 50) {
    f.ports.now = t;
    f.Run();
  }
  f.props.scoreAnswers = {1};
  f.ports.now = kHeldResultLimitMs - 50;
  f.Run();
  EXPECT_EQ(f.ports.done, QStringList{QStringLiteral("result")});
  EXPECT_EQ(f.d.settle.ScoreAmounts[1], 40);

  // A step with nothing held forgets when the first result was seen. Were that start, 0, kept, the
  // second result would be past its bound as soon as it came at 40050.
  f.ports.now = 40000;
  f.Run();  // nothing held
  f.d.settle.ResultPending = 1;
  f.d.commands.ChestAnnounced = -1;
  for (std::int64_t t = 0; t < kHeldResultLimitMs; t += 50) {
    f.ports.now = 40050 + t;
    f.Run();
  }
  EXPECT_EQ(f.ports.done.size(), 1);
  // The second result is first seen at 40050, so its bound falls at 70050.
  f.ports.now = 40050 + kHeldResultLimitMs;
  f.Run();
  EXPECT_EQ(f.ports.done, (QStringList{QStringLiteral("result"), QStringLiteral("result")}));
}

TEST(PropsStep, AChestPhaseThatCannotRunShowsTheResult) {
  StepFixture f;
  f.props.state = 2;
  f.props.scoreAnswers = {1};
  // With the phase refused there is no one left to show the result, so the step shows it in the
  // same tick, after the attempt.
  f.ports.chestsRun = false;
  f.d.settle.ResultPending = 1;
  f.d.commands.ChestAnnounced = -1;
  f.Run();
  EXPECT_EQ(f.ports.done, (QStringList{QStringLiteral("chests"), QStringLiteral("result")}));
}

// The link stopped while the plug-in held the result (a rejected player):
// seated, the result shows at the next tick; after leaving the table it is
// dropped, and nothing shows it later.
TEST(PropsStep, AStopWhileTheResultIsHeld) {
  for (bool seated : {true, false}) {
    SCOPED_TRACE(seated ? "seated" : "left");
    StepFixture f;
    f.d.settle.ResultPending = 1;
    f.d.table.PropRoundOn = 1;
    f.d.commands.ChestAnnounced = -1;
    f.props.state = -1;
    // 0 means the player has left the table: there is no one to show the result to, and what
    // belongs to the round is cleared along with it.
    if (!seated) f.d.session.TableJoined = 0;
    f.Run();
    // The second step shows that the result comes once when seated, and not late after leaving.
    f.Run();
    EXPECT_EQ(f.ports.done, seated ? QStringList{QStringLiteral("result")} : QStringList{});
    EXPECT_EQ(f.d.settle.ResultPending, 0);
    if (!seated) {
      EXPECT_EQ(f.d.table.PropRoundOn, 0);
      EXPECT_EQ(f.d.commands.ChestAnnounced, 0);
    }
  }
}

TEST(PropsStep, NothingHeldNothingShown) {
  StepFixture f;
  f.props.scoreAnswers = {1};
  // An announcement alone isn't enough: with no result pending the plug-in is not even asked for
  // its scores.
  f.d.commands.ChestAnnounced = -1;
  f.Run();
  EXPECT_TRUE(f.ports.done.isEmpty());
  EXPECT_TRUE(f.props.calls.isEmpty());
}

TEST(HidePropButtons, OncePerRound) {
  for (int state : {1, 0}) {
    StepFixture f;
    f.props.state = state;
    f.d.settle.ScoreNames[1] = QStringLiteral("x");
    f.d.settle.ScoreAmounts[1] = 5;
    HidePropButtons(f.d, f.props, f.ports);
    // The second call finds the round already cleared and does nothing, so the plug-in is not told
    // twice.
    HidePropButtons(f.d, f.props, f.ports);
    EXPECT_EQ(f.ports.done, QStringList{QStringLiteral("hide")});
    // Only an active plug-in hears of the clearing, with 1 where the end of a held result passes
    // 0; the widgets and scores are cleared in either case.
    EXPECT_EQ(f.props.calls, state > 0 ? QStringList{QStringLiteral("InitShowNext 1")} : QStringList{});
    EXPECT_TRUE(f.d.settle.ScoreNames[1].isEmpty());
    EXPECT_EQ(f.d.settle.ScoreAmounts[1], 0);
    // PropRoundGuard marks the round as cleared, and setting it to 0 lets the next call work
    // again.
    f.d.table.PropRoundGuard = 0;  // the next round
    HidePropButtons(f.d, f.props, f.ports);
    EXPECT_EQ(f.ports.done.size(), 2);
  }
}

}  // namespace
}  // namespace mj
