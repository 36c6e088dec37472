#include "match/match_clock.h"

#include "match_panels_fixture.h"

#include <functional>

namespace mj::testing {
namespace {

TEST(MatchClockText, DurationAndClockForms) {
  struct Case {
    std::int32_t secs;
    const char *duration;
    const char *clock;
  };
  for (const Case c : {Case{-5, "0秒", "00:00:00"}, Case{0, "0秒", "00:00:00"}, Case{59, "59秒", "00:00:59"},
                       Case{61, "1分1秒", "00:01:01"}, Case{3601, "1小时1秒", "01:00:01"},
                       Case{86399, "23小时59分59秒", "23:59:59"}, Case{86400, "1天0秒", "24:00:00"},
                       Case{360000, "4天4小时", "100:00:00"}}) {
    EXPECT_EQ(TimeNumToStr(c.secs, false, 1), QString::fromUtf8(c.duration)) << c.secs;
    EXPECT_EQ(TimeNumToClock(c.secs), c.clock) << c.secs;
  }
  EXPECT_EQ(ServerClockText(At(1, 2, 3)), "2024-10-04 01:02:03");
}

TEST(MatchClockText, StartTextsAndTheDayWrap) {
  EXPECT_EQ(SecondOfDay("10:00:05"), 36005);
  EXPECT_EQ(SecondOfDay("12-31 23:59:59"), 86399);
  for (const char *bad : {"", "1:00:00", "24:00:00", "10-00-00", "aa:bb:cc", "10:60:00"})
    EXPECT_FALSE(SecondOfDay(bad).has_value()) << bad;

  struct Case {
    std::int32_t start, now, ahead;
  };
  for (const Case c : {Case{36000, At(9, 55, 0), 300}, Case{36000, At(10, 0, 0), 0}, Case{36000, At(10, 0, 10), -10},
                       Case{30, At(23, 59, 50), 40},           // just after midnight: ahead
                       Case{86390, At(0, 0, 10), -20},         // just before midnight: behind
                       Case{43200, At(0, 0, 0), -43200}, Case{43199, At(0, 0, 0), 43199}})
    EXPECT_EQ(SecondsToStart(c.start, c.now), c.ahead) << c.start << " " << c.now;
}

TEST(MatchClockText, CountdownByPhase) {
  struct Case {
    std::int32_t since;
    int cp;
    std::int32_t left;
  };
  // Length 600 s throughout.
  for (const Case c : {Case{-100, 0, 100}, Case{0, 0, 0}, Case{5, 0, 3}, Case{700, 0, 3}, Case{-100, 1, 3},
                       Case{100, 1, 500}, Case{600, 1, 0}, Case{601, 1, 3}, Case{-100, 2, 100}, Case{100, 2, 500},
                       Case{700, 2, 100}, Case{700, 3, 100}})
    EXPECT_EQ(LeftSecsOf(c.since, c.cp, 600), c.left) << c.since << " " << c.cp;
  for (const auto &[rest, minutes] : {std::pair{61, 2}, {60, 1}, {0, 1}, {-30, 1}, {121, 3}})
    EXPECT_EQ(MinutesUp(rest), minutes) << rest;
  EXPECT_EQ(TickDiff(5, -5), 10);
  EXPECT_EQ(TickDiff(INT32_MIN + 10, INT32_MAX - 9), 20);
}

// ---- refreshLeftTime ----

struct ClockTest : PanelsTest {
  int k = 0;
  ClockTest() {
    k = AddDef(7, QStringLiteral("周赛"));
    m.CurMatchName = QStringLiteral("周赛");
  }
  void Tick(std::int64_t ms) {
    clock.ms += ms;
    p.RefreshLeftTime();
  }
  // The clock's request `cmd`, refused by a full send ring at the step
  // `gapMs` on, leaves nothing pending (`mark` stays 0) and is asked again,
  // once, a second later.
  void ExpectRefusedThenAskedAgain(int cmd, const std::int32_t &mark, std::int64_t gapMs) {
    req.refused = {cmd};
    Tick(gapMs);
    EXPECT_EQ(req.Count(cmd), 0);
    EXPECT_EQ(mark, 0);
    req.refused.clear();
    Tick(1000);
    EXPECT_EQ(req.Count(cmd), 1);
    EXPECT_NE(mark, 0);
    Tick(1000);
    EXPECT_EQ(req.Count(cmd), 1);  // one at a time
  }
};

TEST_F(ClockTest, NothingBeforeTheServerTimeOrWithoutTheTournament) {
  AddMatch(70, k, StartText(10, 0, 0));
  Split();
  ClockAt(At(9, 0, 0));
  struct Case {
    const char *what;
    std::function<void()> breakIt;
  };
  for (const Case &c : {Case{"config", [&] { m.MatchCfgOk = false; }}, Case{"list", [&] { m.MatchListOk = false; }},
                        Case{"time", [&] { m.ServerTime = 0; }}, Case{"tick", [&] { m.ServerTimeTick = 0; }},
                        Case{"login", [&] { d.session.LoggedIn = 0; }}}) {
    ClockAt(At(9, 0, 0));
    d.session.LoggedIn = -1;
    c.breakIt();
    const int before = view.changes;
    Tick(5000);
    EXPECT_EQ(view.changes, before) << c.what;
    EXPECT_TRUE(s.match.LblServerTime.caption.isEmpty()) << c.what;
  }
}

TEST_F(ClockTest, StepsWholeSecondsOnceASecondWithoutFallingBehind) {
  ClockAt(At(9, 0, 0));
  Tick(0);  // the first call after a server time works at once
  EXPECT_EQ(s.match.LblServerTime.caption, "2024-10-04 09:00:00");
  Tick(999);
  EXPECT_EQ(m.ServerTime, At(9, 0, 0));
  Tick(1501);  // 2500 ms after the step
  EXPECT_EQ(m.ServerTime, At(9, 0, 2));
  // 60 ms ticks for a minute: the clock counts the whole minute and the
  // 500 ms it had left over.
  for (int i = 0; i < 1000; ++i) Tick(60);
  EXPECT_EQ(m.ServerTime, At(9, 1, 2));
}

TEST_F(ClockTest, AutomaticSignUpWithinTheLead) {
  m.AutoSignSecs = 300;
  AddMatch(70, k, StartText(10, 0, 0));
  AddMatch(71, k, StartText(10, 0, 1));      // 301 s ahead
  AddMatch(72, k, StartText(9, 55, 0));      // starts now
  AddMatch(73, k, StartText(9, 56, 0)).CMstate = 1;  // signed up already
  AddMatch(74, k, StartText(9, 57, 0)).CPstate = 1;
  Split();
  CurMatchRec &open = m.CurMatch[1];
  ClockAt(At(9, 55, 0));
  Tick(0);
  ASSERT_EQ(req.Count(72), 1);
  EXPECT_EQ(req.sent[0].second, 70);
  EXPECT_NE(open.PlayerTick, 0);
  // Not again while the server has not answered.
  Tick(1000);
  EXPECT_EQ(req.Count(72), 2);  // 71 is now 300 s ahead
  EXPECT_EQ(req.sent[1].second, 71);
  Tick(1000);
  EXPECT_EQ(req.Count(72), 2);

  // A lead of 0 never signs up.
  m.AutoSignSecs = 0;
  open.PlayerTick = 0;
  Tick(1000);
  EXPECT_EQ(req.Count(72), 2);
}

TEST_F(ClockTest, ASignUpTheSendRingRefusedIsAskedAgainTheNextSecond) {
  m.AutoSignSecs = 300;
  CurMatchRec &open = AddMatch(70, k, StartText(9, 57, 0));
  Split();
  ClockAt(At(9, 55, 0));
  ExpectRefusedThenAskedAgain(72, open.PlayerTick, 0);
}

TEST_F(ClockTest, AStartJustAfterMidnightLiesAhead) {
  m.AutoSignSecs = 300;
  AddMatch(70, k, StartText(0, 2, 0));
  Split();
  ClockAt(At(23, 59, 0));
  Tick(0);
  EXPECT_EQ(req.Count(72), 1);
  EXPECT_EQ(m.CurMatchShow[1].LeftSeconds, 180);
}

TEST_F(ClockTest, CountdownsOfRowsAndTheMatchRoomLabels) {
  AddMatch(70, k, StartText(10, 0, 0)).CMstate = 1;
  auto &running = AddMatch(71, k, StartText(9, 50, 0));
  running.CPstate = 1;
  auto &late = AddMatch(72, k, StartText(9, 0, 0));  // start passed, not started
  late.SignUpCount = 5;
  Split();
  ClockAt(At(9, 55, 0));
  Tick(0);
  EXPECT_EQ(m.CurMatchShow[1].LeftSeconds, 300);
  EXPECT_EQ(m.CurMatchShow[2].LeftSeconds, 1500);
  EXPECT_EQ(m.CurMatchShow[3].LeftSeconds, 3);
  EXPECT_TRUE(s.lbl_matchtime.visible);
  EXPECT_EQ(s.lbl_matchinfo[1].caption, "0");

  m.CurMatchShow[1].CPstate = 1;
  m.CurMatchShow[1].StratTime = StartText(9, 50, 0);
  m.CurMatchShow[1].SignUpCount = 12;
  Tick(1000);
  EXPECT_FALSE(s.lbl_matchtime.visible);
  EXPECT_EQ(s.lbl_matchinfo[0].caption, "00:24:59");
  EXPECT_EQ(s.lbl_matchinfo[1].caption, "12");
}

TEST_F(ClockTest, StripModesAndTheirTurn) {
  auto &c = AddMatch(70, k, StartText(10, 0, 0));
  m.AllMatch[k].PrizeTable[0][1] = QStringLiteral("五百金币加翡翠一百个");
  Split();
  p.ShowMatchStrips();
  ClockAt(At(9, 55, 0));
  Tick(0);  // mode C
  EXPECT_EQ(m.TurnTexts, (std::vector<QString>{"云雀周赛", "五百金币加翡翠...", "点击报名"}));
  EXPECT_EQ(s.ImgShowMatch.caption, "云雀周赛");
  Tick(14000);
  EXPECT_EQ(s.ImgShowMatch.caption, "云雀周赛");
  Tick(1000);  // 15 s: the next line
  EXPECT_EQ(s.ImgShowMatch.caption, "五百金币加翡翠...");

  c.CMstate = 1;  // mode B starts again at line 0
  c.SignUpCount = 8;
  Tick(1000);
  EXPECT_EQ(m.TurnTexts, (std::vector<QString>{"云雀周赛", "8人已报名", "剩5分开始", "点击查看详细"}));
  EXPECT_EQ(s.ImgShowMatch.caption, "云雀周赛");

  c.CPstate = 1;  // mode A
  c.StratTime = StartText(9, 30, 0);
  c.MyScore = 12.5;
  Tick(1000);
  EXPECT_EQ(m.TurnTexts, (std::vector<QString>{"云雀周赛", "12.5积分", "无排名", "剩5分结束", "点击查看排名"}));
  c.MyPlace = 4;
  c.StratTime = StartText(9, 26, 0);  // 42 s left
  Tick(1000);
  EXPECT_EQ(m.TurnTexts[2], "第4名");
  EXPECT_EQ(m.TurnTexts[3], "剩1分结束");

  // A disabled strip is left alone.
  p.HideMatchUi();
  c.CMstate = 0;
  Tick(1000);
  EXPECT_EQ(m.TurnTexts.size(), 5u);
}

TEST_F(ClockTest, OpenMatchPageTicksAndAsksForTheTimeAfterThreeMinutes) {
  AddMatch(70, k, StartText(10, 0, 0)).SignUpCount = 3;
  auto &run = AddMatch(71, k, StartText(9, 50, 0));
  run.CPstate = 1;
  run.SignUpCount = 4;
  auto &done = AddMatch(72, k, QString());
  done.CLastFlg = true;
  done.LStratTime = StartText(9, 0, 0);
  Split();
  ClockAt(At(9, 55, 0));
  OpenMatchPanel();
  p.OnLineClick(1);
  Tick(0);
  const auto &lines = s.match.lines;
  EXPECT_EQ(lines[0].LblMathLeft.caption, "距离开赛时间：5分");
  EXPECT_EQ(lines[0].LblMathNum.caption, "3人已报名");
  EXPECT_EQ(lines[1].LblMathLeft.caption, "距离结束时间：25分");
  // The finished round stands on line 2 as its pop-up.
  EXPECT_EQ(s.match.popupLine, 2);
  EXPECT_EQ(s.match.LblInfoLMatch[2].caption, "已结束");
  EXPECT_EQ(s.match.LblShowLeftTime.caption, "剩余时间：25分");
  EXPECT_TRUE(s.match.LblShowLeftTime.visible);

  Tick(179000);
  EXPECT_EQ(req.Count(81), 0);
  ExpectRefusedThenAskedAgain(81, m.TimeReqTick, 1001);
  // The server answers (command 81): a new base, no request pending.
  m.TimeReqTick = 0;
  m.ServerTimeTick = m.ClockStepTick = static_cast<std::int32_t>(clock.ms);
  Tick(1000);
  EXPECT_EQ(req.Count(81), 1);
}

// The pending server-time request holds the clock's tick when it was
// queued; a tick that reads 0 is held as 1, since 0 means none pending.
TEST_F(ClockTest, TheTimeRequestHoldsTheTickItWasQueuedAtAndNeverZero) {
  AddMatch(70, k, StartText(10, 0, 0));
  Split();
  struct Case {
    std::int64_t startMs;
    std::int32_t held;
  };
  constexpr std::int64_t kWrap = std::int64_t{1} << 32;
  ClockAt(At(9, 55, 0));
  OpenMatchPanel();
  p.OnLineClick(1);
  for (const Case c : {Case{100000, 100000 + 180001}, Case{kWrap - 180001, 1}}) {
    SCOPED_TRACE(c.startMs);
    clock.ms = c.startMs;
    m.TimeReqTick = 0;
    req.sent.clear();
    ClockAt(At(9, 55, 0));
    Tick(0);
    Tick(180001);
    ASSERT_EQ(req.Count(81), 1);
    EXPECT_EQ(m.TimeReqTick, c.held);
  }
}

TEST_F(ClockTest, OpenRankPanelShowsTheTimeLeftAndAsksNoTime) {
  auto &run = AddMatch(70, k, StartText(9, 50, 0));
  run.CPstate = 1;
  Split();
  ClockAt(At(9, 55, 0));
  p.ShowRankStrip(70);
  p.OnRankStripClick();
  p.ZoomEnded(MatchPanelId::Rank, false);
  Tick(0);
  EXPECT_EQ(s.rank.LblSortInfo[3].caption, "还有25分");
  EXPECT_TRUE(s.rank.LblSortInfo[3].visible);
  Tick(1600000);
  EXPECT_EQ(req.Count(81), 0);
  // Past its end: the line goes.
  EXPECT_FALSE(s.rank.LblSortInfo[3].visible);

  // A running round whose start still lies ahead shows no time left either.
  run.StratTime = StartText(11, 0, 0);
  s.rank.LblSortInfo[3].caption = "x";
  s.rank.LblSortInfo[3].visible = true;
  Tick(1000);
  EXPECT_FALSE(s.rank.LblSortInfo[3].visible);
  EXPECT_TRUE(s.rank.LblSortInfo[3].caption.isEmpty());
}

}  // namespace
}  // namespace mj::testing
