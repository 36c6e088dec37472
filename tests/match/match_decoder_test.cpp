/*
 * Feeds hand-built server frames to MsgDecode_Match and compares what the decoder leaves behind
 * with literal expectations. A test creates a MatchEnvFixture, calls Ready() to get a working
 * match state, changes the fields it is about, sends a frame, and then reads the match records in
 * f.m, the ordered drawing calls in f.drawing and the system lines in f.lines. MatchFrame setters
 * take a byte position first, so the numbers in the tests spell out the wire layout of a command.
 * Many starting values are sentinels, chosen so that a field the decoder touched can be told from
 * one it left alone.
 */
#include "match/match_decoder.h"

#include "match/match_frame.h"
#include "match/match_tables.h"
#include "match_fakes.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

using testing::At;
using testing::MatchEnvFixture;
using testing::MatchFrame;
using testing::U;

// ------------------------------------------------------------------ entry

TEST(MatchDecoder, EachCodeReachesItsBlockOrNothing) {
  // cmd is the code sent. configFrames counts the frames handed to the configuration side, and
  // prizeFrames lists the codes handed to the rewards side; both are empty for a code without a
  // block here.
  struct Case {
    int cmd;
    int configFrames;
    std::vector<int> prizeFrames;
  };
  const Case cases[] = {{80, 1, {}}, {94, 0, {94}}, {95, 0, {95}}, {76, 0, {}}, {84, 0, {}},
                        {96, 0, {}}, {97, 0, {}},  {98, 0, {}},   {99, 0, {}}};
  for (const Case &c : cases) {
    MatchEnvFixture f;
    // Ready() gives the state later tests count on: match 11 in slot 1 with its coming round at
    // 10:00:00 and a length of 1800 seconds, match 12 in slot 2 with a coming round too, and both
    // Ok flags set.
    f.Ready();
    // The payload would be a successful sign-up for match 11 if the frame were a 72 (id at 16,
    // start at 20, flag at 24). A code that strayed into that block would therefore set CMstate to
    // 1 and push a line.
    MsgDecode_Match(f.env, MatchFrame(c.cmd).U32(16, 11).U32(20, At(10, 0)).U8(24, 1));
    EXPECT_EQ(static_cast<int>(f.config.frames.size()), c.configFrames) << c.cmd;
    EXPECT_EQ(f.rewards.prizeFrames, c.prizeFrames) << c.cmd;
    EXPECT_TRUE(f.drawing.calls.isEmpty()) << c.cmd;
    EXPECT_TRUE(f.lines.pushed.isEmpty()) << c.cmd;
    EXPECT_TRUE(f.m.MatchCfgOk && f.m.MatchListOk) << c.cmd;
    EXPECT_EQ(f.Cur(1).CMstate, 0) << c.cmd;
  }
}

TEST(MatchDecoder, ConfigurationAnnouncementIsHandedOnWhole) {
  MatchEnvFixture f;
  // Byte 271 lies well past the address text at 16, so comparing the whole frame shows that the
  // tail is handed on as well as the text.
  const MatchFrame frame = MatchFrame(80).Text(16, "http://x/y.xml").U8(271, 7);
  MsgDecode_Match(f.env, frame);
  ASSERT_EQ(f.config.frames.size(), 1u);
  EXPECT_EQ(f.config.frames[0], frame.frame());
}

// ------------------------------------------------------------------ gates

TEST(MatchDecoder, GateASwitchesTheDisplayOffWithoutAMessage) {
  struct Case {
    bool cfgOk, listOk;
  };
  for (int cmd : {72, 73}) {
    // These are the three combinations with at least one flag missing. Commands 72 and 73 need
    // both flags, so one false value is enough to stop the frame.
    for (const Case c : {Case{true, false}, Case{false, true}, Case{false, false}}) {
      MatchEnvFixture f;
      f.Ready();
      f.m.MatchCfgOk = c.cfgOk;
      f.m.MatchListOk = c.listOk;
      // A running download does not open this gate, unlike gate B, and the flag is cleared along
      // with the two others. It starts as true so that the clearing can be seen.
      f.m.MatchCfgLoading = true;
      // One frame serves both commands: 72 reads its text from byte 31 and 73 from byte 25.
      MsgDecode_Match(f.env, MatchFrame(cmd).U32(16, 11).U32(20, At(10, 0)).U8(24, 1).Text(31, "ok").Text(25, "ok"));
      EXPECT_FALSE(f.m.MatchCfgOk || f.m.MatchListOk || f.m.MatchCfgLoading) << cmd;
      EXPECT_EQ(f.drawing.calls, QStringList{QStringLiteral("HideMatchUi")}) << cmd;
      EXPECT_TRUE(f.lines.pushed.isEmpty()) << cmd;
      EXPECT_EQ(f.Cur(1).CMstate, 0) << cmd;
    }
  }
}

TEST(MatchDecoder, GateBIgnoresTheFrameOrSwitchesOffForNextRound) {
  struct Case {
    int cmd;
    // True where a closed gate hides the match display and clears MatchListOk. That holds for 82
    // and 83, which bring the list and the next round; the other commands are ignored and leave
    // the state as it was.
    bool uiOff;
  };
  const Case cases[] = {{74, false}, {75, false}, {77, false}, {78, false},
                        {79, false}, {81, false}, {83, true},  {82, true}};
  for (const Case &c : cases) {
    MatchEnvFixture f;
    f.Ready();
    f.m.MatchCfgOk = false;
    // MatchListOk starts as true so that the missing configuration alone closes the gate, and so
    // that the switch-off by 82 and 83 shows as a change to false.
    f.m.MatchListOk = true;
    MsgDecode_Match(f.env, MatchFrame(c.cmd).U8(16, 1).U32(17, 11).U32(21, At(10, 0)).U8(25, 2).Text(25, "msg"));
    EXPECT_EQ(f.drawing.calls.contains(QStringLiteral("HideMatchUi")), c.uiOff) << c.cmd;
    EXPECT_EQ(f.m.MatchListOk, !c.uiOff) << c.cmd;
    EXPECT_TRUE(f.lines.pushed.isEmpty()) << c.cmd;
    EXPECT_FALSE(f.m.MatchListGot) << c.cmd;
    EXPECT_EQ(f.m.ServerTime, 0) << c.cmd;
    EXPECT_EQ(f.Cur(1).CMstate, 0) << c.cmd;
  }
}

TEST(MatchDecoder, GateBPassesWhileTheFileIsLoading) {
  MatchEnvFixture f;
  f.Ready();
  f.m.MatchCfgOk = false;
  // Loading stands in for the missing MatchCfgOk here. Without that rule a server time arriving
  // during the download would be lost.
  f.m.MatchCfgLoading = true;
  MsgDecode_Match(f.env, MatchFrame(81).U32(16, 0x12345678));
  EXPECT_EQ(f.m.ServerTime, 0x12345678);
}

// ---------------------------------------------------------------- 72, 73

TEST(MatchDecoder, SignUpReplyFilesTheRoundItNames) {
  // The reply's start time is compared with the stored coming round (10:00:00) and next round
  // (10:30:00). The fields from stratTime on are the values expected after the frame; signUps is 7
  // where the stored count is kept and 40 where the reply's count is taken.
  struct Case {
    const char *name;
    int flag;
    std::uint32_t start;
    const char *stratTime;  // afterwards
    int cmState;
    int signUps;
    bool prizeRebuilt;
    QStringList drawing;
  };
  const QStringList refresh{QStringLiteral("RefreshSignUpDetail(11)")};
  // Flag 1 alone signs the player up. A reply for 10:30 or 12:00 moves StratTime forward to that
  // round, while one for 9:00 is older than the stored round and changes nothing but the message
  // line. The later round 12:00 matches neither stored time, so its count of 40 is not taken and 7
  // stays.
  const Case cases[] = {
      {"message only", 0, At(10, 0), "10:00:00", 0, 7, false, {}},
      {"flag 2: message only", 2, At(10, 0), "10:00:00", 0, 7, false, {}},
      {"coming round", 1, At(10, 0), "10:00:00", 1, 40, true, refresh},
      {"next round", 1, At(10, 30), "10:30:00", 1, 40, true, {}},
      {"later round", 1, At(12, 0), "12:00:00", 1, 7, true, {}},
      {"earlier round", 1, At(9, 0), "10:00:00", 0, 7, false, {}},
  };
  for (const Case &c : cases) {
    MatchEnvFixture f;
    f.Ready();
    f.Cur(1).SignUpCount = 7;
    f.Cur(1).CPstate = 1;
    f.Cur(1).NextTime = QStringLiteral("10:30:00");
    // Zero marks the list as not rebuilt; a rebuild sets it to 2 because both matches have a
    // coming round.
    f.m.CurMatchShowNum = 0;
    f.clock.now = 777;
    MsgDecode_Match(f.env, MatchFrame(72)
                               .U32(16, 11)
                               .U32(20, c.start)
                               .U8(24, c.flag)
                               .U16(25, 40)
                               .U32(27, 3)
                               .Text(31, "\xB3\xC9\xB9\xA6"));  // 成功
    const CurMatchRec &r = f.Cur(1);
    EXPECT_EQ(r.StratTime, U(c.stratTime)) << c.name;
    EXPECT_EQ(r.CMstate, c.cmState) << c.name;
    EXPECT_EQ(r.SignUpCount, c.signUps) << c.name;
    EXPECT_EQ(r.PlayerTick, c.cmState == 1 ? 777 : 0) << c.name;
    // CPstate starts at 1. It drops to 0 when the sign-up replaces the coming round by another
    // one, since the old playing state belonged to the former round. It stays 1 for the coming
    // round itself and wherever no sign-up was filed.
    EXPECT_EQ(r.CPstate, c.cmState == 1 && std::string(c.name) != "coming round" ? 0 : 1) << c.name;
    // NextTime is left in place even where StratTime has just taken the same time.
    EXPECT_EQ(r.NextTime, QStringLiteral("10:30:00")) << c.name;
    EXPECT_EQ(r.PrizeTable.size(), c.prizeRebuilt ? 3u : 1u) << c.name;
    if (c.prizeRebuilt) {
      // The prize base at byte 27 multiplies the factor in the match's prize text: ×50 with base 3
      // gives 150.
      EXPECT_EQ(r.PrizeTable[0][1], U("500金币+150个翡翠")) << c.name;
    }
    EXPECT_EQ(f.drawing.calls, c.drawing) << c.name;
    // Only a reply about the coming round rebuilds the list: both matches have a row.
    EXPECT_EQ(f.m.CurMatchShowNum, c.drawing.isEmpty() ? 0 : 2) << c.name;
    const QString start = TimeNumToStr(static_cast<std::int32_t>(c.start), true, 1);
    // The line is pushed in every case, also with flag 0 and for the earlier round. Its time comes
    // from the frame, not from the stored record.
    EXPECT_EQ(f.lines.pushed, QStringList{U("报名(") + start + U(")：成功")}) << c.name;
  }
}

TEST(MatchDecoder, SignUpReplyForAnUnknownMatchShowsNothing) {
  MatchEnvFixture f;
  f.Ready();
  // The id is looked up before the text is shown, so an unknown match drops the message too. A 75
  // behaves differently and shows its message even for an unknown id.
  MsgDecode_Match(f.env, MatchFrame(72).U32(16, 99).U32(20, At(10, 0)).U8(24, 1).Text(31, "x"));
  EXPECT_TRUE(f.lines.pushed.isEmpty());
  EXPECT_TRUE(f.drawing.calls.isEmpty());
}

TEST(MatchDecoder, SignUpCancelClearsTheSignUpOnlyWithFlagOne) {
  struct Case {
    int flag;
    const char *text;
    int cmState;
    QStringList lines;
    QStringList drawing;
  };
  // The text and the flag act independently: flag 0 still shows the message, and an empty text
  // pushes no line but does not stop the withdrawal.
  const Case cases[] = {
      {1, "bye", 0, {QStringLiteral("bye")}, {QStringLiteral("RefreshSignUpDetail(11)")}},
      {0, "bye", 1, {QStringLiteral("bye")}, {}},
      {1, "", 0, {}, {QStringLiteral("RefreshSignUpDetail(11)")}},
  };
  for (const Case &c : cases) {
    MatchEnvFixture f;
    f.Ready();
    f.Cur(1).CMstate = 1;
    f.m.CurMatchShowNum = 0;
    // The start time plays no part in a withdrawal. Even a value with its top bit set, which makes
    // a 74 or an 81 be dropped, does not keep the sign-up from being cleared.
    MsgDecode_Match(f.env, MatchFrame(73).U32(16, 11).U32(20, 0xFFFFFFFF).U8(24, c.flag).Text(25, c.text));
    EXPECT_EQ(f.Cur(1).CMstate, c.cmState) << c.text;
    EXPECT_EQ(f.lines.pushed, c.lines) << c.text;
    EXPECT_EQ(f.drawing.calls, c.drawing) << c.text;
    // The list is rebuilt after a withdrawal: both matches have a row.
    EXPECT_EQ(f.m.CurMatchShowNum, c.flag == 1 ? 2 : 0) << c.text;
  }
}

// ---------------------------------------------------------------- 74

TEST(MatchDecoder, MatchStatesFileEachRoundIntoItsSlot) {
  // stored is StratTime before the frame and listed the round in the record. strat, next and
  // nextSecs are the values expected afterwards.
  struct Case {
    const char *name;
    const char *stored;
    std::uint32_t listed;
    const char *strat;
    const char *next;
    int nextSecs;
  };
  // The two slots stay in time order. With 10:00 stored, a listed 9:00 takes StratTime and pushes
  // 10:00 into NextTime, while a listed 12:00 goes straight into NextTime. Filling an empty or
  // equal slot leaves NextTime empty.
  const Case cases[] = {
      {"no coming round", "", At(9, 0), "09:00:00", "", 0},
      {"the coming round", "10:00:00", At(10, 0), "10:00:00", "", 0},
      {"an earlier round", "10:00:00", At(9, 0), "09:00:00", "10:00:00", 1800},
      {"a later round", "10:00:00", At(12, 0), "10:00:00", "12:00:00", 1800},
  };
  for (const Case &c : cases) {
    MatchEnvFixture f;
    f.Ready();
    f.Cur(1).StratTime = U(c.stored);
    f.clock.now = 42;
    // The count is at 16 and the records follow from 17, nine bytes each: id, start time and a
    // state byte. State 1 means signed up and gives CMstate 1 with CPstate 0.
    MsgDecode_Match(f.env, MatchFrame(74).U8(16, 1).U32(17, 11).U32(21, c.listed).U8(25, 1));
    const CurMatchRec &r = f.Cur(1);
    EXPECT_EQ(r.StratTime, U(c.strat)) << c.name;
    EXPECT_EQ(r.NextTime, U(c.next)) << c.name;
    EXPECT_EQ(r.NextRoundSecs, c.nextSecs) << c.name;
    EXPECT_EQ(r.RoundSecs, 1800) << c.name;
    EXPECT_EQ(r.CMstate, 1) << c.name;
    EXPECT_EQ(r.CPstate, 0) << c.name;
    EXPECT_EQ(r.PlayerTick, 42) << c.name;
    EXPECT_TRUE(f.m.MatchListGot) << c.name;
  }
}

TEST(MatchDecoder, MatchStatesBringTheRankStripUpForTheFirstMatchPlayed) {
  MatchEnvFixture f;
  f.Ready();
  // State 2 marks a match being played and gives CPstate 1. The records start at 17, 26 and 35.
  MsgDecode_Match(f.env, MatchFrame(74)
                             .U8(16, 3)
                             .U32(17, 99).U32(21, At(10, 0)).U8(25, 2)   // unknown: skipped
                             .U32(26, 12).U32(30, At(11, 0)).U8(34, 2)
                             .U32(35, 11).U32(39, At(10, 0)).U8(43, 2));
  EXPECT_EQ(f.Cur(1).CPstate, 1);
  EXPECT_EQ(f.Cur(2).CPstate, 1);
  // Two matches are being played, but the strip comes up once, for match 12, because its record
  // precedes that of match 11 in the frame. List order does not decide.
  EXPECT_EQ(f.drawing.calls, (QStringList{QStringLiteral("ShowRankStrip(12)"), QStringLiteral("DrawMatchPage(1)"),
                                          QStringLiteral("ShowMatchStrips")}));
}

TEST(MatchDecoder, MatchStatesBuildTheListOnceTheFileIsIn) {
  // loading and read describe the configuration file, and pageDrawn is what the fake drawing side
  // reports for DrawMatchPage. The remaining fields are expectations.
  struct Case {
    const char *name;
    bool loading, read, pageDrawn;
    bool listOk, cfgOk;
    QStringList drawing;
  };
  const QStringList built{QStringLiteral("DrawMatchPage(1)"), QStringLiteral("ShowMatchStrips")};
  // The list is built when the file has been read and no download is running. Otherwise
  // MatchListGot just records that the states have arrived. If the page cannot be drawn, both Ok
  // flags go off and the strips are not shown.
  const Case cases[] = {
      {"file read", false, true, true, true, true, built},
      {"download running", true, true, true, false, true, {}},
      {"file not read", false, false, true, false, true, {}},
      {"no page", false, true, false, false, false, {QStringLiteral("DrawMatchPage(1)")}},
  };
  for (const Case &c : cases) {
    MatchEnvFixture f;
    f.Ready();
    f.m.MatchListOk = false;
    f.m.MatchCfgLoading = c.loading;
    f.m.MatchCfgRead = c.read;
    f.drawing.pageDrawn = c.pageDrawn;
    // A frame with no records is still a valid answer and sets MatchListGot. In an 82 a count of
    // zero switches the display off instead.
    MsgDecode_Match(f.env, MatchFrame(74).U8(16, 0));
    EXPECT_TRUE(f.m.MatchListGot) << c.name;
    EXPECT_EQ(f.m.MatchListOk, c.listOk) << c.name;
    EXPECT_EQ(f.m.MatchCfgOk, c.cfgOk) << c.name;
    EXPECT_EQ(f.drawing.calls, c.drawing) << c.name;
  }
}

TEST(MatchDecoder, MatchStatesWithoutAddressOrDigestSwitchOff) {
  for (int which = 0; which < 2; ++which) {
    MatchEnvFixture f;
    f.Ready();
    (which == 0 ? f.m.MatchCfgUrl : f.m.Md5_Server).clear();
    MsgDecode_Match(f.env, MatchFrame(74).U8(16, 1).U32(17, 11).U32(21, At(10, 0)));
    EXPECT_EQ(f.drawing.calls, QStringList{QStringLiteral("HideMatchUi")});
    EXPECT_FALSE(f.m.MatchListGot);
    // The check comes before the records are filed, so the listed match keeps its state.
    EXPECT_EQ(f.Cur(1).CMstate, 0);
  }
}

// ---------------------------------------------------------------- 75

TEST(MatchDecoder, RoundStartForAPlayerNotSignedUp) {
  MatchEnvFixture f;
  f.Ready();
  // Leftovers of an earlier round are planted here; a round start has to clear them so that old
  // results are not shown with the new round.
  f.Cur(1).CLastFlg = true;
  f.Cur(1).LStratTime = QStringLiteral("08:00:00");
  f.Cur(1).ChampionName = QStringLiteral("c");
  MsgDecode_Match(f.env, MatchFrame(75).U32(16, 11).U32(20, At(10, 0)).U8(24, 1).Text(25, "go"));
  const CurMatchRec &r = f.Cur(1);
  // Without a sign-up the started round no longer counts as coming, so StratTime is emptied and
  // the match loses its row in the rebuilt list.
  EXPECT_TRUE(r.StratTime.isEmpty());
  EXPECT_FALSE(r.CLastFlg);
  EXPECT_TRUE(r.LStratTime.isEmpty() && r.ChampionName.isEmpty());
  EXPECT_EQ(r.CPstate, 1);
  // The kind is reset to 0 rather than set to 1, so an 83 that follows puts its round straight
  // into the emptied StratTime.
  EXPECT_EQ(f.m.MatchStartEndKind, 0);
  EXPECT_EQ(f.lines.pushed, (QStringList{U("10:00:00比赛开始了！"), QStringLiteral("go")}));
  EXPECT_EQ(f.drawing.calls, QStringList{QStringLiteral("RefreshShownDetail(11)")});
  EXPECT_EQ(f.m.CurMatchShowNum, 1);  // only match 12 has a coming round
}

TEST(MatchDecoder, RoundStartForAPlayerSignedUpClosesTheOpenRankPanel) {
  for (bool panelOpen : {false, true}) {
    MatchEnvFixture f;
    f.Ready();
    f.Cur(1).CMstate = 1;
    f.Cur(1).MyRoundTime = QStringLiteral("08:00:00");
    f.Cur(1).RankList.push_back({QStringLiteral("a"), 3});
    // Two filled rows make the reset visible: the table must come back as a single blank row, not
    // as an empty table.
    f.Cur(1).LastPrizeTable.assign(2, PrizeRow{U("第1名"), U("100金币"), QString()});
    f.drawing.rankPanel = panelOpen;
    f.m.RankRefreshTick = 99;
    MsgDecode_Match(f.env, MatchFrame(75).U32(16, 11).U32(20, At(10, 0)).U8(24, 1));
    const CurMatchRec &r = f.Cur(1);
    // A signed-up player is in the round, so its start time stays, in contrast to the case without
    // a sign-up.
    EXPECT_EQ(r.StratTime, QStringLiteral("10:00:00"));
    EXPECT_EQ(r.CPstate, 1);
    EXPECT_EQ(f.m.MatchStartEndKind, 1);
    EXPECT_TRUE(r.MyRoundTime.isEmpty());
    EXPECT_EQ(r.RankList.size(), 1u);
    EXPECT_EQ(r.LastPrizeTable, PrizeTable(1));
    // The refresh tick is reset only when the rank panel is open; otherwise the planted 99
    // survives.
    EXPECT_EQ(f.m.RankRefreshTick, panelOpen ? 0 : 99);
    QStringList want{QStringLiteral("ShowRankStrip(11)")};
    if (panelOpen) want << QStringLiteral("RankRoundStarted(10:00:00)");
    want << QStringLiteral("RefreshShownDetail(11)");
    EXPECT_EQ(f.drawing.calls, want);
    EXPECT_EQ(f.lines.pushed, QStringList{U("10:00:00比赛开始了！")});  // blank message skipped
  }
}

TEST(MatchDecoder, RoundEndMovesTheRoundsUp) {
  struct Case {
    // Kind 2 is a round that was played to its end. Kind 3 also closes the round but saves no
    // results and pushes no line of its own.
    int kind;
    bool withNext;
  };
  for (const Case c : {Case{2, false}, Case{2, true}, Case{3, false}, Case{3, true}}) {
    MatchEnvFixture f;
    f.Ready();
    CurMatchRec &r = f.Cur(1);
    r.CMstate = 1;
    r.CPstate = 1;
    r.SignUpCount = 30;
    r.CLastFlg = true;
    r.PlayerTick = 55;
    r.StrDuration = U("30分");
    r.PrizeTable = f.m.AllMatch[1].PrizeTable;
    r.RankList.push_back({QStringLiteral("a"), 3});
    // A known next round has to move into the current fields, and its three source fields must be
    // blank afterwards so that it is not taken twice.
    if (c.withNext) {
      r.NextTime = QStringLiteral("12:00:00");
      r.NextRoundSecs = 600;
      r.NextStrDuration = QStringLiteral("10分");
    }
    f.m.RankRefreshTick = 5;
    MsgDecode_Match(f.env, MatchFrame(75).U32(16, 11).U32(20, At(10, 0)).U8(24, c.kind).Text(25, "m"));
    const std::string name = std::to_string(c.kind) + (c.withNext ? " next" : "");
    EXPECT_EQ(r.CMstate, 0) << name;
    EXPECT_EQ(r.CPstate, 0) << name;
    EXPECT_FALSE(r.CLastFlg) << name;
    EXPECT_EQ(f.m.RankRefreshTick, 0) << name;
    EXPECT_EQ(f.m.MatchStartEndKind, c.kind) << name;
    EXPECT_EQ(r.SignUpCount, 0) << name;
    // With a next round its time is taken over. Without one, kind 2 empties StratTime, while kind
    // 3 leaves 10:00:00 standing.
    EXPECT_EQ(r.StratTime, c.withNext ? QStringLiteral("12:00:00") : (c.kind == 3 ? QStringLiteral("10:00:00") : QString()))
        << name;
    EXPECT_EQ(r.RoundSecs, c.withNext ? 600 : 1800) << name;
    EXPECT_EQ(r.StrDuration, c.withNext ? U("10分") : U("30分")) << name;
    // The tick belongs to the old round, so it is cleared when another round moves up and kept at
    // 55 when none does.
    EXPECT_EQ(r.PlayerTick, c.withNext ? 0 : 55) << name;
    EXPECT_TRUE(r.NextTime.isEmpty()) << name;
    EXPECT_EQ(r.NextRoundSecs, 0) << name;
    EXPECT_TRUE(r.NextStrDuration.isEmpty()) << name;
    if (c.kind == 2) {
      EXPECT_EQ(r.MyRoundTime, QStringLiteral("10:00:00")) << name;
      EXPECT_EQ(r.LastSignUpCount, 30) << name;
      // The results must be saved before the next round moves up. LastPrizeTable still holds the
      // unmultiplied prize texts, although PrizeTable is rebuilt in the same call when there is a
      // next round.
      EXPECT_EQ(r.LastPrizeTable, f.m.AllMatch[1].PrizeTable) << name;
      EXPECT_EQ(r.RankList.size(), 2u) << name;
      EXPECT_EQ(f.lines.pushed, (QStringList{U("10:00:00比赛结束了！"), QStringLiteral("m")})) << name;
    } else {
      EXPECT_TRUE(r.MyRoundTime.isEmpty()) << name;
      EXPECT_EQ(r.RankList.size(), 1u) << name;
      EXPECT_EQ(f.lines.pushed, QStringList{QStringLiteral("m")}) << name;
    }
    // The next round's prize table is rebuilt with the match's own base.
    if (c.withNext) {
      // The text ×50 becomes 100 with the match's own base, against 150 with the base that the
      // sign-up reply carries in its test.
      EXPECT_EQ(r.PrizeTable[0][1], U("500金币+100个翡翠")) << name;
    }
    QStringList want{QStringLiteral("HideRankRefresh")};
    if (c.kind == 2) {
      want << QStringLiteral("ShowRankStrip(11)");
    } else {
      // After kind 2 the strip stays up to show the final ranks; after kind 3 there is nothing to
      // show and it is hidden.
      want << QStringLiteral("HideRankStrip");
    }
    want << QStringLiteral("HideRankTimeLeft") << QStringLiteral("RefreshShownDetail(11)");
    EXPECT_EQ(f.drawing.calls, want) << name;
  }
}

TEST(MatchDecoder, RoundNoticeForAnotherRoundOnlyShowsAndRedraws) {
  struct Case {
    std::int32_t id;
    std::uint32_t start;
    int kind;
  };
  // The four cases are an unknown match, a known match at another time, and the right round with
  // kinds 0 and 4, which are neither a start nor an end.
  for (const Case c : {Case{99, At(10, 0), 2}, Case{11, At(9, 0), 2}, Case{11, At(10, 0), 0}, Case{11, At(10, 0), 4}}) {
    MatchEnvFixture f;
    f.Ready();
    f.Cur(1).CMstate = 1;
    MsgDecode_Match(f.env, MatchFrame(75).U32(16, static_cast<std::uint32_t>(c.id)).U32(20, c.start).U8(24, c.kind).Text(25, "m"));
    // For the right round the kind is stored as it came, even 0 or 4, in both CPstate and
    // MatchStartEndKind. Sign-up and start time stay untouched because no start or end step runs.
    const bool ours = c.id == 11 && c.start == At(10, 0);
    EXPECT_EQ(f.Cur(1).CPstate, ours ? c.kind : 0);
    EXPECT_EQ(f.m.MatchStartEndKind, ours ? c.kind : 0);
    EXPECT_EQ(f.Cur(1).CMstate, 1);
    EXPECT_EQ(f.Cur(1).StratTime, QStringLiteral("10:00:00"));
    EXPECT_EQ(f.lines.pushed, QStringList{QStringLiteral("m")});
    // The redraw is asked for with the id from the frame, so 99 is passed on although no such
    // match is listed.
    EXPECT_EQ(f.drawing.calls, QStringList{QStringLiteral("RefreshShownDetail(%1)").arg(c.id)});
    EXPECT_EQ(f.m.CurMatchShowNum, 2);
  }
}

// ------------------------------------------------------------ 77, 78

TEST(MatchDecoder, PlaceCommandsKeepPlaceAndScore) {
  struct Case {
    int cmd;
    std::uint32_t place;
    int storedPlace;
    int wantPlace;
  };
  // Place 0 means different things: a running 77 keeps the stored 5, while the final 78 overwrites
  // it with 0. Any other place is stored by both.
  const Case cases[] = {{77, 0, 0, 0}, {77, 0, 5, 5}, {77, 3, 5, 3}, {78, 0, 5, 0}, {78, 7, 5, 7}};
  for (const Case &c : cases) {
    MatchEnvFixture f;
    f.Ready();
    f.Cur(1).MyPlace = static_cast<std::int16_t>(c.storedPlace);
    f.m.RankRefreshTick = 9;
    MsgDecode_Match(f.env, MatchFrame(c.cmd).U32(16, 11).U32(20, At(10, 0)).U32(24, c.place).U32(28, 1234));
    const std::string name = std::to_string(c.cmd) + "/" + std::to_string(c.place);
    EXPECT_EQ(f.Cur(1).MyPlace, c.wantPlace) << name;
    EXPECT_EQ(f.Cur(1).MyScore, 1234) << name;
    // Final figures need no further refresh, so 78 resets the tick and hides the refresh display;
    // 77 leaves the planted 9.
    EXPECT_EQ(f.m.RankRefreshTick, c.cmd == 78 ? 0 : 9) << name;
    QStringList want{QStringLiteral("ShowRankStrip(11)")};
    if (c.cmd == 78) want << QStringLiteral("HideRankRefresh");
    want << QStringLiteral("ShowRankFigures(11)");
    if (c.cmd == 78) want << QStringLiteral("FillEmptyPrizeLine");
    EXPECT_EQ(f.drawing.calls, want) << name;
  }
}

TEST(MatchDecoder, FinalPlaceCongratulatesAPlaceWithAPrize) {
  struct Case {
    std::uint32_t place;
    const char *prize;  // empty: no congratulation
  };
  // Place 12's row has a blank prize text: no congratulation either.
  const Case cases[] = {{1, "500金币+翡翠奖励×50"}, {3, "200金币"}, {7, "翡翠奖励×5"}, {11, ""}, {0, ""}, {12, ""}};
  for (const Case &c : cases) {
    MatchEnvFixture f;
    f.Ready();
    // Ready() leaves a single blank prize row, so the match's full table is copied in first;
    // otherwise no place could win anything.
    f.Cur(1).PrizeTable = f.m.AllMatch[1].PrizeTable;
    f.Cur(1).PrizeTable.push_back(PrizeRow{U("第12名"), QStringLiteral("  "), QString()});
    MsgDecode_Match(f.env, MatchFrame(78).U32(16, 11).U32(20, At(10, 0)).U32(24, c.place).U32(28, 1));
    QStringList want;
    if (*c.prize != 0) {
      // Two lines are pushed, one naming the round and the place and one the prize. The prize text
      // is taken from the row as it stands, so ×50 is not multiplied out here.
      want << U("恭喜您在10:00:00开始的比赛中取得第") + QString::number(c.place) + U("名!")
           << U("获得") + U(c.prize) + U("!");
    }
    EXPECT_EQ(f.lines.pushed, want) << c.place;
  }
}

TEST(MatchDecoder, PlaceForAnotherRoundOrMatchHasNoEffect) {
  for (const auto &[id, start] : {std::pair{11u, At(9, 0)}, std::pair{99u, At(10, 0)}}) {
    for (int cmd : {77, 78}) {
      MatchEnvFixture f;
      f.Ready();
      // With the prize table filled, place 1 would bring a congratulation, so a missing check of
      // id or start time would show up in the pushed lines.
      f.Cur(1).PrizeTable = f.m.AllMatch[1].PrizeTable;
      MsgDecode_Match(f.env, MatchFrame(cmd).U32(16, id).U32(20, start).U32(24, 1).U32(28, 1));
      EXPECT_EQ(f.Cur(1).MyPlace, 0);
      EXPECT_TRUE(f.drawing.calls.isEmpty());
      EXPECT_TRUE(f.lines.pushed.isEmpty());
    }
  }
}

// ---------------------------------------------------------------- 79

MatchFrame RankBatch(std::uint32_t id, std::uint32_t start, int first, const std::vector<std::pair<std::string, int>> &rows) {
  // Builds a 79 frame: id at 16, round start at 20, place of the first entry at 24 and number of
  // entries at 26, the last two as 16-bit values.
  MatchFrame fr(79);
  fr.U32(16, id).U32(20, start).U16(24, static_cast<std::uint32_t>(first)).U16(26, static_cast<std::uint32_t>(rows.size()));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Entries are 36 bytes from byte 28 on: 32 for the name, 4 for the score. The second entry
    // thus starts at 64 with its score at 96.
    const int b = 28 + 36 * static_cast<int>(i);
    fr.Text(b, rows[i].first).U32(b + 32, static_cast<std::uint32_t>(rows[i].second));
  }
  return fr;
}

TEST(MatchDecoder, RankBatchFillsTheListAndFindsTheOwnPlace) {
  MatchEnvFixture f;
  f.Ready();
  f.d.Detail[0].username = QStringLiteral("me");
  MsgDecode_Match(f.env, RankBatch(11, At(10, 0), 1, {{"a", 90}, {"b", 80}, {"c", 70}, {"me", 60}, {"e", 50}, {"f", 40}}));
  const CurMatchRec &r = f.Cur(1);
  // Row 0 is a blank placeholder, so that a place is also its index; six entries give seven rows.
  // The own name is the fourth entry of a batch starting at place 1, hence place 4.
  ASSERT_EQ(r.RankList.size(), 7u);
  EXPECT_TRUE(r.RankList[0].name.isEmpty());
  EXPECT_EQ(r.RankList[1].name, QStringLiteral("a"));
  EXPECT_EQ(r.RankList[6].num, 40);
  EXPECT_EQ(r.MyPlace, 4);
  EXPECT_EQ(r.MyScore, 60);
  const QStringList changed{QStringLiteral("SetRankMatch(11)"), QStringLiteral("RankListChanged(11,1)")};
  EXPECT_EQ(f.drawing.calls, changed);

  // A later batch lengthens the list; a batch from place 1 that is shorter
  // cuts the list.
  f.drawing.calls.clear();
  MsgDecode_Match(f.env, RankBatch(11, At(10, 0), 11, {{"k", 9}, {"l", 8}, {"m", 7}, {"n", 6}}));
  // Places 11 to 14 need rows 0 to 14. Places 7 to 10 have not been sent, yet their rows exist, so
  // code reading the list must expect gaps.
  EXPECT_EQ(r.RankList.size(), 15u);
  EXPECT_EQ(f.drawing.calls, (QStringList{QStringLiteral("SetRankMatch(11)"), QStringLiteral("RankListChanged(11,11)")}))
      << "the panels learn where the batch starts";
  f.drawing.calls.clear();
  // The name "mez" begins with the own name "me" and must not be taken for it.
  MsgDecode_Match(f.env, RankBatch(11, At(10, 0), 1, {{"mez", 99}, {"y", 98}}));
  EXPECT_EQ(r.RankList.size(), 3u);
  EXPECT_EQ(r.MyPlace, 4);  // a batch without the own name (exactly) keeps it
  EXPECT_EQ(f.drawing.calls, changed);
}

TEST(MatchDecoder, RankBatchEdges) {
  struct Case {
    const char *name;
    std::uint32_t id, start;
    int first;
    std::vector<std::pair<std::string, int>> rows;
    QStringList drawing;
  };
  // An empty batch for the right round still selects the match for the panels but reports no
  // changed list. A wrong id or round stops before that call.
  const Case cases[] = {
      {"empty batch", 11, At(10, 0), 1, {}, {QStringLiteral("SetRankMatch(11)")}},
      {"unknown match", 99, At(10, 0), 1, {{"a", 1}}, {}},
      {"another round", 11, At(9, 0), 1, {{"a", 1}}, {}},
  };
  for (const Case &c : cases) {
    MatchEnvFixture f;
    f.Ready();
    MsgDecode_Match(f.env, RankBatch(c.id, c.start, c.first, c.rows));
    EXPECT_EQ(f.drawing.calls, c.drawing) << c.name;
    EXPECT_EQ(f.Cur(1).RankList.size(), 1u) << c.name;
  }
}

// ------------------------------------------------------------ 81, 82, 83

TEST(MatchDecoder, ServerTimeStartsTheClock) {
  MatchEnvFixture f;
  f.Ready();
  f.m.TimeReqTick = 77;
  f.clock.now = 123456;
  // The time is sent byte by byte to pin down the order: the lowest byte comes first.
  MsgDecode_Match(f.env, MatchFrame(81).U8(16, 0x78).U8(17, 0x56).U8(18, 0x34).U8(19, 0x12));
  EXPECT_EQ(f.m.ServerTime, 0x12345678);
  // A pending time request is settled by the answer. Both clock ticks start from the same local
  // reading, from which the server time can be carried on.
  EXPECT_EQ(f.m.TimeReqTick, 0);
  EXPECT_EQ(f.m.ServerTimeTick, 123456);
  EXPECT_EQ(f.m.ClockStepTick, 123456);
}

TEST(MatchDecoder, MatchListReplacesTheAnnouncedMatches) {
  MatchEnvFixture f;
  f.Ready();
  f.Cur(1).MyPlace = 3;
  // After the count at 16 come records of 14 bytes: id, start time, round length in seconds and a
  // 16-bit prize base. They start at 17, 31 and 45.
  MsgDecode_Match(f.env, MatchFrame(82)
                             .U8(16, 3)
                             .U32(17, 13).U32(21, At(8, 30)).U32(25, 3661).U16(29, 4)
                             .U32(31, 11).U32(35, 0x80000000).U32(39, 60).U16(43, 0)
                             .U32(45, 12).U32(49, 0x7F000000).U32(53, 60).U16(57, 0));
  ASSERT_EQ(f.m.CurMatchNum, 3);
  // Slot 0 is not used for a match, so three matches need four elements.
  ASSERT_EQ(f.m.CurMatch.size(), 4u);
  // A top byte of 127 is still a start time.
  EXPECT_EQ(f.Cur(3).StratTime, TimeNumToStr(0x7F000000, true, 1));
  const CurMatchRec &a = f.Cur(1);
  EXPECT_EQ(a.CId, 13);
  EXPECT_EQ(a.StratTime, QStringLiteral("08:30:00"));
  EXPECT_EQ(a.RoundSecs, 3661);
  // 3661 seconds are 1 hour, 1 minute and 1 second. Parts that are zero are left out, as the plain
  // 1分 for 60 seconds shows below.
  EXPECT_EQ(a.StrDuration, U("1小时1分1秒"));
  EXPECT_EQ(a.PrizeBase, 4);
  EXPECT_EQ(a.AllMatchIdx, 0);
  EXPECT_EQ(a.PrizeTable.size(), 1u);
  EXPECT_EQ(a.LastPrizeTable.size(), 1u);
  EXPECT_EQ(a.RankList.size(), 1u);
  const CurMatchRec &b = f.Cur(2);
  EXPECT_EQ(b.CId, 11);
  EXPECT_TRUE(b.StratTime.isEmpty());  // top byte 0x80: no coming round
  // Match 11 was listed before with place 3. Its record is built anew, so nothing of the old one
  // carries over, not even for the same id.
  EXPECT_EQ(b.MyPlace, 0);
  EXPECT_EQ(b.StrDuration, U("1分"));
  EXPECT_TRUE(f.drawing.calls.isEmpty());
  EXPECT_TRUE(f.m.MatchListOk);
}

TEST(MatchDecoder, MatchListPreconditionSwitchesOff) {
  // The three runs lack the address, the digest and any match in the list, in this order.
  for (int which = 0; which < 3; ++which) {
    MatchEnvFixture f;
    f.Ready();
    if (which == 0) f.m.MatchCfgUrl.clear();
    if (which == 1) f.m.Md5_Server.clear();
    MsgDecode_Match(f.env, MatchFrame(82).U8(16, which == 2 ? 0 : 1).U32(17, 13));
    EXPECT_EQ(f.drawing.calls, QStringList{QStringLiteral("HideMatchUi")}) << which;
    EXPECT_FALSE(f.m.MatchCfgOk) << which;
    // The switch-off happens before the list is replaced, so the two old matches are still
    // counted.
    EXPECT_EQ(f.m.CurMatchNum, 2) << which;
  }
}

TEST(MatchDecoder, NextRoundIsTakenOverUnlessTheMatchJustStarted) {
  // Kind 1 is what a round start leaves behind for a signed-up player. StratTime then still names
  // the round being played, so the announced one has to wait in the Next fields until the end
  // notice moves it up.
  for (int kind : {0, 1, 2}) {
    MatchEnvFixture f;
    f.Ready();
    f.m.MatchStartEndKind = static_cast<std::int16_t>(kind);
    CurMatchRec &r = f.Cur(1);
    r.CMstate = 1;
    r.SignUpCount = 8;
    MsgDecode_Match(f.env, MatchFrame(83).U32(16, 11).U32(20, At(14, 0)).U32(24, 120));
    // The kind is used up by one 83, so a second announcement would be filed as the coming round.
    EXPECT_EQ(f.m.MatchStartEndKind, 0) << kind;
    if (kind == 1) {
      EXPECT_EQ(r.NextTime, QStringLiteral("14:00:00"));
      EXPECT_EQ(r.NextRoundSecs, 120);
      EXPECT_EQ(r.NextStrDuration, U("2分"));
      EXPECT_EQ(r.StratTime, QStringLiteral("10:00:00"));
      EXPECT_EQ(r.CMstate, 1);
    } else {
      EXPECT_EQ(r.StratTime, QStringLiteral("14:00:00")) << kind;
      EXPECT_EQ(r.RoundSecs, 120) << kind;
      EXPECT_TRUE(r.NextTime.isEmpty()) << kind;
      // The sign-up and its count belonged to the former round and must not pass to the new one.
      EXPECT_EQ(r.CMstate, 0) << kind;
      EXPECT_EQ(r.SignUpCount, 0) << kind;
      EXPECT_EQ(r.PrizeTable.size(), 3u) << kind;
    }
    EXPECT_EQ(f.drawing.calls, QStringList{QStringLiteral("RefreshShownDetail(11)")}) << kind;
  }
}

TEST(MatchDecoder, NextRoundMarkedAbsentOrForAnUnknownMatch) {
  MatchEnvFixture f;
  f.Ready();
  // A start time with top byte 0xFF means no coming round. The match then drops out of the shown
  // list, which leaves one row, and the frame is not thrown away for its top bit.
  MsgDecode_Match(f.env, MatchFrame(83).U32(16, 11).U32(20, 0xFF000000).U32(24, 60));
  EXPECT_TRUE(f.Cur(1).StratTime.isEmpty());
  EXPECT_EQ(f.m.CurMatchShowNum, 1);

  MatchEnvFixture g;
  g.Ready();
  g.m.MatchStartEndKind = 1;
  MsgDecode_Match(g.env, MatchFrame(83).U32(16, 99).U32(20, At(1, 0)).U32(24, 60));
  // An announcement for an unknown match must not use up the start notice, or the next one for the
  // right match would be filed into the wrong slot.
  EXPECT_EQ(g.m.MatchStartEndKind, 1);
  EXPECT_TRUE(g.drawing.calls.isEmpty());
}

// ------------------------------------------------- frames that are dropped

TEST(MatchDecoder, FramesOutsideWhatTheClientHandlesAreDropped) {
  struct Case {
    const char *name;
    MatchFrame frame;
  };
  // Most cases carry one value that does not fit a signed 32-bit or 16-bit field; the others
  // exceed a count limit or start at place 0. In the case past 32767 the first entry still fits,
  // but the second would be place 32768.
  const Case cases[] = {
      {"72 id top bit", MatchFrame(72).U32(16, 0x8000000B).U32(20, At(10, 0)).U8(24, 1).Text(31, "x")},
      {"72 count above 32767", MatchFrame(72).U32(16, 11).U32(20, At(10, 0)).U8(24, 1).U16(25, 0x8000).Text(31, "x")},
      {"74 over 28 records", MatchFrame(74).U8(16, 29).U32(17, 11).U32(21, At(9, 0))},
      {"74 time top bit", MatchFrame(74).U8(16, 1).U32(17, 11).U32(21, 0x90000000)},
      {"77 place above 32767", MatchFrame(77).U32(16, 11).U32(20, At(10, 0)).U32(24, 40000)},
      {"78 score top bit", MatchFrame(78).U32(16, 11).U32(20, At(10, 0)).U32(24, 1).U32(28, 0xFFFFFFFF)},
      {"79 over 6 entries", RankBatch(11, At(10, 0), 1, {{"a", 1}}).U16(26, 7)},
      {"79 first place 0", RankBatch(11, At(10, 0), 0, {{"a", 1}})},
      {"79 place past 32767", RankBatch(11, At(10, 0), 32767, {{"a", 1}, {"b", 2}})},
      {"81 time top bit", MatchFrame(81).U32(16, 0x80000000)},
      {"82 over 18 matches", MatchFrame(82).U8(16, 19).U32(17, 13)},
      {"82 prize base above 32767", MatchFrame(82).U8(16, 1).U32(17, 13).U16(29, 0x9000)},
      {"83 length top bit", MatchFrame(83).U32(16, 11).U32(20, At(1, 0)).U32(24, 0x80000001)},
  };
  for (const Case &c : cases) {
    MatchEnvFixture f;
    f.Ready();
    // State is planted so that a partly applied frame would show, such as a prize line for the 78.
    f.Cur(1).CMstate = 1;
    f.Cur(1).PrizeTable = f.m.AllMatch[1].PrizeTable;
    MsgDecode_Match(f.env, c.frame);
    EXPECT_TRUE(f.drawing.calls.isEmpty()) << c.name;
    EXPECT_TRUE(f.lines.pushed.isEmpty()) << c.name;
    // A dropped frame differs from a closed gate: the display stays on and both flags keep their
    // value.
    EXPECT_TRUE(f.m.MatchCfgOk && f.m.MatchListOk) << c.name;
    EXPECT_FALSE(f.m.MatchListGot) << c.name;
    EXPECT_EQ(f.m.ServerTime, 0) << c.name;
    EXPECT_EQ(f.m.CurMatchNum, 2) << c.name;
    const CurMatchRec &r = f.Cur(1);
    EXPECT_EQ(r.CId, 11) << c.name;
    EXPECT_EQ(r.StratTime, QStringLiteral("10:00:00")) << c.name;
    EXPECT_EQ(r.CMstate, 1) << c.name;
    EXPECT_EQ(r.MyPlace, 0) << c.name;
    EXPECT_EQ(r.RankList.size(), 1u) << c.name;
    EXPECT_TRUE(r.NextTime.isEmpty()) << c.name;
  }
}

// A text with no zero byte in its window is the whole window; a lead byte
// on byte 255 takes byte 256. The frame still acts.
TEST(MatchDecoder, TextsThatFillTheirWindowAreTakenWhole) {
  const QString zhong(QChar(0x4E2D));  // 中, D6 D0 in GBK
  // Fills the bytes from first up to 255 with x, leaving no zero byte to end the text. With
  // leadOn255 the last x is replaced by the first half of a two-byte character.
  const auto filled = [](MatchFrame fr, int first, bool leadOn255) {
    fr.Fill(first, 255);
    if (leadOn255) fr.Text(255, "\xD6\xD0");  // the trail byte is byte 256
    return fr;
  };
  struct Case {
    const char *name;
    MatchFrame frame;
    QString line;  // the system line shown
  };
  const MatchFrame signUp = MatchFrame(72).U32(16, 11).U32(20, At(10, 0)).U8(24, 1).U16(25, 40).U32(27, 3);
  const MatchFrame cancel = MatchFrame(73).U32(16, 11).U8(24, 1);
  const MatchFrame ended = MatchFrame(75).U32(16, 11).U32(20, At(10, 0)).U8(24, 2);
  // The window runs to byte 255: from 31 that is 225 characters, from 25 it is 231. With the lead
  // byte on 255 one x fewer remains and the two-byte character ends the text.
  const Case cases[] = {
      {"72", filled(signUp, 31, false), U("报名(10:00:00)：") + QString(225, u'x')},
      {"72, lead byte on 255", filled(signUp, 31, true), U("报名(10:00:00)：") + QString(224, u'x') + zhong},
      {"73", filled(cancel, 25, false), QString(231, u'x')},
      {"73, lead byte on 255", filled(cancel, 25, true), QString(230, u'x') + zhong},
      {"75", filled(ended, 25, false), QString(231, u'x')},
      {"75, lead byte on 255", filled(ended, 25, true), QString(230, u'x') + zhong},
  };
  for (const Case &c : cases) {
    MatchEnvFixture f;
    f.Ready();
    f.Cur(1).CMstate = 1;
    MsgDecode_Match(f.env, c.frame);
    ASSERT_FALSE(f.lines.pushed.isEmpty()) << c.name;
    // The pushed line is cut to 45 characters, prefix included, so the full text has to be checked
    // in the Talk log.
    EXPECT_EQ(f.lines.pushed.last(), c.line.left(45)) << c.name;  // the line under the table
    EXPECT_TRUE(testing::LoggedText(f.d.Talk).endsWith(c.line)) << c.name;
    const CurMatchRec &r = f.Cur(1);
    // Byte 3 of the frame holds the command. The checks below make sure that a full window does
    // not keep the rest of the command from taking effect.
    switch (c.frame.frame()[3]) {
      case 72:
        EXPECT_EQ(r.SignUpCount, 40) << c.name;
        EXPECT_EQ(r.CMstate, 1) << c.name;
        break;
      case 73:
        EXPECT_EQ(r.CMstate, 0) << c.name;
        break;
      default:  // the round ended
        EXPECT_TRUE(r.StratTime.isEmpty()) << c.name;
        EXPECT_EQ(r.MyRoundTime, QStringLiteral("10:00:00")) << c.name;
        break;
    }
  }

  // Rank names that fill their 32 bytes: the score follows at once.
  MatchEnvFixture f;
  f.Ready();
  // Both names use their whole field. Reading past 32 bytes would draw the score bytes into the
  // name, which the exact comparisons of names and scores would reveal.
  MsgDecode_Match(f.env, RankBatch(11, At(10, 0), 1, {{std::string(32, 'n'), 7}, {std::string(32, 'o'), 5}}));
  const CurMatchRec &r = f.Cur(1);
  ASSERT_EQ(r.RankList.size(), 3u);
  EXPECT_EQ(r.RankList[1].name, QString(32, u'n'));
  EXPECT_EQ(r.RankList[1].num, 7);
  EXPECT_EQ(r.RankList[2].name, QString(32, u'o'));
  EXPECT_EQ(r.RankList[2].num, 5);
}

}  // namespace
}  // namespace mj
