/*
 * Covers the match tables from lookups up to the module that owns them. Definitions and current
 * matches are joined by index, split into display rows and given prize texts; BuildMatchList runs
 * these steps and then draws. Further tests decode command 47 into scores, and drive
 * TournamentModule through start-up, login reset, message decoding and goods lookups. Tables keep
 * a blank slot 0 and a separate count, so index 0 means not found or not linked. Fakes record the
 * drawing and room calls, which lets the tests check their order.
 */
#include "match/match_list.h"
#include "match/match_panels.h"
#include "match/match_room.h"
#include "match/match_tables.h"
#include "match/tournament_module.h"
#include "match_fakes.h"

#include <gtest/gtest.h>

#include <vector>

namespace mj {
namespace {

using testing::At;
using testing::MatchEnvFixture;
using testing::MatchFrame;
using testing::U;

TEST(MatchTables, LookupsByIdTakeTheFirstEntryAndNeverIdZero) {
  MatchEnvFixture f;
  f.Ready();
  f.m.AllMatch.push_back(f.m.AllMatch[2]);  // a second 12
  f.m.AllMatchNum = 4;
  // Id 0 now stands inside the counted part of both tables, yet looking it up must still give 0
  // and not 3 or 2. The same change removes match 12 from the current matches, hence its result 0
  // there.
  f.m.AllMatch[3].id = 0;
  f.Cur(2).CId = 0;
  struct Case {
    std::int32_t id;
    int all, cur;
  };
  for (const Case c : {Case{11, 1, 1}, Case{12, 2, 0}, Case{0, 0, 0}, Case{99, 0, 0}}) {
    EXPECT_EQ(GetAllMatchIndex(f.m, c.id), c.all) << c.id;
    EXPECT_EQ(GetCurMatchIndex(f.m, c.id), c.cur) << c.id;
  }
  // With no entries beyond slot 0 a lookup ends at once with 0.
  MatchRecords empty;
  EXPECT_EQ(GetAllMatchIndex(empty, 11), 0);
  EXPECT_EQ(GetCurMatchIndex(empty, 11), 0);
}

TEST(MatchTables, MatchTypeIsOneUnlessADefinitionNamesIt) {
  MatchEnvFixture f;
  // Type 1 is the fallback for an id that no definition holds: 12 answers 1 before loading and 2
  // after it. Id 0 keeps the fallback in both states.
  EXPECT_EQ(GetMatchType(f.m, 0), 1);
  EXPECT_EQ(GetMatchType(f.m, 12), 1);
  f.LoadDefinitions();
  EXPECT_EQ(GetMatchType(f.m, 12), 2);
  EXPECT_EQ(GetMatchType(f.m, 13), 3);
  EXPECT_EQ(GetMatchType(f.m, 0), 1);
}

TEST(MatchTables, SplitGivesAComingAndAFinishedRowPerMatch) {
  MatchEnvFixture f;
  f.Ready();
  // This match has no start text, so it can give a finished row but no coming one. Its states and
  // sign-ups are non-zero so that their clearing shows.
  CurMatchRec third;
  third.CId = 13;
  third.LStratTime = QStringLiteral("07:00:00");
  third.CLastFlg = true;
  third.CMstate = 1;
  third.CPstate = 1;
  third.SignUpCount = 9;
  f.m.CurMatch.push_back(third);
  f.m.CurMatchNum = 3;
  // Match 11: coming and finished; 12: finished round without a champion
  // flag gives no row, so only the coming one; 13: only finished.
  f.Cur(1).LStratTime = QStringLiteral("08:00:00");
  f.Cur(1).CLastFlg = true;
  f.Cur(2).LStratTime = QStringLiteral("08:00:00");
  splitMatchInfo(f.m);
  // Two rows for 11 and one each for 12 and 13 make 4; the table is one larger because of slot 0.
  ASSERT_EQ(f.m.CurMatchShowNum, 4);
  ASSERT_EQ(f.m.CurMatchShow.size(), 5u);
  struct Row {
    std::int32_t id;
    const char *start;
    bool last;
  };
  const Row rows[] = {{11, "10:00:00", false}, {11, "08:00:00", true}, {12, "11:00:00", false}, {13, "07:00:00", true}};
  for (int i = 0; i < 4; ++i) {
    const CurMatchRec &r = f.m.CurMatchShow[static_cast<std::size_t>(i + 1)];
    EXPECT_EQ(r.CId, rows[i].id) << i;
    EXPECT_EQ(r.StratTime, U(rows[i].start)) << i;
    EXPECT_EQ(r.CLastFlg, rows[i].last) << i;
  }
  // Row 4 comes from match 13, whose states were 1 and sign-ups 9. A finished row describes a past
  // round, so these start again from 0.
  const CurMatchRec &fin = f.m.CurMatchShow[4];
  EXPECT_EQ(fin.CMstate, 0);
  EXPECT_EQ(fin.CPstate, 0);
  EXPECT_EQ(fin.SignUpCount, 0);

  // A rank list to the last place a batch can name stays with the match
  // alone: the rows (rebuilt by many frames) carry none of it.
  f.Cur(1).RankList.resize(32767 + 6);
  f.Cur(1).RankList[32767].name = QStringLiteral("last");
  splitMatchInfo(f.m);
  // Size 1 is the blank slot 0 by itself.
  for (std::size_t i = 1; i < f.m.CurMatchShow.size(); ++i) EXPECT_EQ(f.m.CurMatchShow[i].RankList.size(), 1u) << i;
  // The split must leave the source list whole; moving it out to keep the rows small would fail
  // here.
  ASSERT_EQ(f.Cur(1).RankList.size(), 32773u);
  EXPECT_EQ(f.Cur(1).RankList[32767].name, QStringLiteral("last"));
  // The match entries are still in the vector, but the count rules: at 0 the old rows go and slot
  // 0 remains.
  f.m.CurMatchNum = 0;
  splitMatchInfo(f.m);
  EXPECT_EQ(f.m.CurMatchShowNum, 0);
  EXPECT_EQ(f.m.CurMatchShow.size(), 1u);
}

TEST(MatchTables, PrizeTableTakesTheRateOrTheMatchBase) {
  struct Case {
    const char *name;
    std::int32_t id, rate;
    const char *start;
    std::int16_t base;
    bool ok;
    const char *row0, *row2;
  };
  // The first and third prize rows have jade counts 50 and 5. Rate 3 gives 150 and 15; rate 0
  // falls back to the match's base, so base 2 gives 100 and 10, and base 0 gives 0 in both.
  const Case cases[] = {
      {"rate 3", 11, 3, "", 2, true, "500金币+150个翡翠", "15个翡翠"},
      {"base when rate 0", 11, 0, "10:00:00", 2, true, "500金币+100个翡翠", "10个翡翠"},
      {"base 0", 11, 0, "", 0, true, "500金币+0个翡翠", "0个翡翠"},
      {"another round", 11, 3, "09:00:00", 2, false, "", ""},
      {"id below 1", 0, 3, "", 2, false, "", ""},
      {"unknown id", 99, 3, "", 2, false, "", ""},
  };
  for (const Case &c : cases) {
    MatchEnvFixture f;
    f.Ready();
    f.Cur(1).PrizeBase = c.base;
    EXPECT_EQ(SetCurMatchPrize(f.m, c.id, c.rate, U(c.start)), c.ok) << c.name;
    const PrizeTable &t = f.Cur(1).PrizeTable;
    if (!c.ok) {
      // After a refusal the table still has the one row it started with.
      EXPECT_EQ(t.size(), 1u) << c.name;
      continue;
    }
    ASSERT_EQ(t.size(), 3u) << c.name;
    EXPECT_EQ(t[0][0], U("第1名")) << c.name;
    EXPECT_EQ(t[0][1], U(c.row0)) << c.name;
    EXPECT_EQ(t[0][2], QStringLiteral("50")) << c.name;
    // The middle row has no jade item, so its text is the same at any rate.
    EXPECT_EQ(t[1][1], U("200金币")) << c.name;
    EXPECT_EQ(t[2][1], U(c.row2)) << c.name;
  }
}

TEST(MatchTables, PrizeTableRewordsOnlyTheMatchingJadeItem) {
  MatchEnvFixture f;
  f.Ready();
  // At rate 3 the first row gives 2.5 × 3 = 7.5, cut to 7, and leaves ×25 alone because the text
  // ×2.5 does not occur in it. In the third row the number is read from the front of 4k, so 4 × 3
  // = 12.
  f.m.AllMatch[1].PrizeTable = {{U("第1名"), U("翡翠奖励×2.5+翡翠奖励×25"), QStringLiteral("2.5")},
                                {U("第2名"), U("翡翠奖励×50+翡翠奖励×5"), QStringLiteral("5")},
                                {U("第3名"), U("翡翠奖励×4K"), QStringLiteral("4k")}};
  f.Cur(1).AllMatchIdx = 1;
  ASSERT_TRUE(SetCurMatchPrize(f.m, 11, 3, QString()));
  // The item is found whatever the letter case of its count.
  EXPECT_EQ(f.Cur(1).PrizeTable[2][1], U("12个翡翠"));
  EXPECT_EQ(f.Cur(1).PrizeTable[0][1], U("7个翡翠+翡翠奖励×25"));
  // The count 5 also matches the start of 50.
  EXPECT_EQ(f.Cur(1).PrizeTable[1][1], U("15个翡翠0+15个翡翠"));
  // An unlinked match has no table to take.
  f.Cur(2).AllMatchIdx = 0;
  EXPECT_FALSE(SetCurMatchPrize(f.m, 12, 3, QString()));
  // The fixture has three definitions, so link 9 points past the table and must be refused before
  // it is used as an index.
  f.Cur(2).AllMatchIdx = 9;
  EXPECT_FALSE(SetCurMatchPrize(f.m, 12, 3, QString()));
}

TEST(MatchTables, PrizeOfAPlace) {
  // A rank text names a single place or a range with both ends included, so 3 falls in 2-3 and 7
  // in 4-10. The rows without a number must not be taken for place 0, which has no prize, just
  // like 11 beyond the last range.
  const PrizeTable t = {{U("第1名"), U("a"), {}}, {U("第2-3名"), U("b"), {}}, {U("名"), U("c"), {}},
                        {U("第名"), U("d"), {}}, {U("第4-10名"), U("e"), {}}, {U("第1-2-3名"), U("f"), {}}};
  struct Case {
    int place;
    const char *prize;
  };
  for (const Case c : {Case{1, "a"}, Case{3, "b"}, Case{7, "e"}, Case{11, ""}, Case{0, ""}}) {
    // No prize comes back as an empty optional, which value_or turns into the empty text of the
    // table above.
    EXPECT_EQ(PrizeOfPlace(t, c.place).value_or(QString()), U(c.prize)) << c.place;
  }
}

TEST(MatchTables, RoundTextsAreOrderedAsTimesOfTheirKind) {
  struct Case {
    const char *a, *b;
    int kind;
    std::optional<std::int64_t> secs;
  };
  // Kind 1 texts hold a time of day and kind 2 texts a month and day as well. Kind 1 does not wrap
  // at midnight: from 23:00 to 01:00 is -22 hours, not +2. February 29 is accepted as a day and
  // lies 86400 seconds before March 1. A text that cannot be read gives no result, which callers
  // must keep apart from 0.
  const Case cases[] = {
      {"10:00:00", "10:00:30", 1, 30},
      {"23:00:00", "01:00:00", 1, -22 * 3600},
      {"01-01 10:00:00", "01-02 10:00:00", 2, 86400},
      {"02-29 00:00:00", "03-01 00:00:00", 2, 86400},
      {"", "10:00:00", 1, std::nullopt},
      {"10:00:00", "garbage", 1, std::nullopt},
  };
  for (const Case &c : cases) EXPECT_EQ(RoundSecondsBetween(U(c.a), U(c.b), c.kind), c.secs) << c.a << " " << c.b;
}

// ------------------------------------------------------------ the list

TEST(MatchList, BuildLinksSplitsDrawsAndShows) {
  MatchEnvFixture f;
  f.Ready();
  f.m.MatchListOk = false;
  // The links are cleared so that the build has to find them again by id.
  for (int i : {1, 2}) f.Cur(i).AllMatchIdx = 0;
  ASSERT_TRUE(BuildMatchList(f.env));
  EXPECT_TRUE(f.m.MatchListOk);
  // The page must be drawn before the strips are shown, and each call is made once.
  EXPECT_EQ(f.drawing.calls, (QStringList{QStringLiteral("DrawMatchPage(1)"), QStringLiteral("ShowMatchStrips")}));
  for (int i : {1, 2}) {
    const CurMatchRec &c = f.Cur(i);
    EXPECT_EQ(c.AllMatchIdx, i);
    EXPECT_EQ(c.MatchKind, i);
    // The table for the last round gets as many rows as the definition has, with their cells still
    // empty.
    EXPECT_EQ(c.LastPrizeTable.size(), 3u);
    EXPECT_TRUE(c.LastPrizeTable[0][0].isEmpty());
    // Building fills in the prize texts too: 50 × 2 = 100.
    EXPECT_EQ(c.PrizeTable[0][1], U("500金币+100个翡翠"));
  }
  // With both matches linked, the name left behind is that of the second.
  EXPECT_EQ(f.m.CurMatchName, U("赛2"));
  EXPECT_EQ(f.m.CurMatchShowNum, 2);
  EXPECT_EQ(f.m.CurMatchShow[1].AllMatchIdx, 1);  // the rows are split after linking
}

TEST(MatchList, ALinkedListIsNotLinkedAgain) {
  MatchEnvFixture f;
  f.Ready();
  // The matching definition for 12 is at index 2, so a second linking pass would turn this 3 back
  // into 2.
  f.Cur(2).AllMatchIdx = 3;  // as an earlier link left it
  ASSERT_TRUE(LinkCurMatches(f.m));
  EXPECT_EQ(f.Cur(2).AllMatchIdx, 3);
  // The name is set while linking, so it stays empty when that pass is skipped.
  EXPECT_TRUE(f.m.CurMatchName.isEmpty());
}

TEST(MatchList, BuildFailsWithoutMatchesDefinitionsOrPage) {
  struct Case {
    const char *name;
    int curNum;
    std::int32_t secondId;
    bool pageDrawn;
    QStringList drawing;
    int linkedFirst;
  };
  // The three cases fail at successive stages. Linking goes in table order, so match 11 keeps its
  // link 1 even when id 99 then finds no definition. The page is tried only after linking has
  // succeeded.
  const Case cases[] = {
      {"no match", 0, 12, true, {}, 0},
      {"no definition", 2, 99, true, {}, 1},
      {"no page", 2, 12, false, {QStringLiteral("DrawMatchPage(1)")}, 1},
  };
  for (const Case &c : cases) {
    MatchEnvFixture f;
    f.Ready();
    // The loading flag is set first to show that a failure at any of these stages clears it
    // together with the two ready flags.
    f.m.MatchCfgLoading = true;
    for (int i : {1, 2}) f.Cur(i).AllMatchIdx = 0;
    f.Cur(2).CId = c.secondId;
    f.m.CurMatchNum = static_cast<std::int16_t>(c.curNum);
    f.drawing.pageDrawn = c.pageDrawn;
    EXPECT_FALSE(BuildMatchList(f.env)) << c.name;
    EXPECT_FALSE(f.m.MatchListOk || f.m.MatchCfgOk || f.m.MatchCfgLoading) << c.name;
    EXPECT_EQ(f.drawing.calls, c.drawing) << c.name;
    EXPECT_EQ(f.Cur(1).AllMatchIdx, c.linkedFirst) << c.name;
  }
}

// ------------------------------------------------------------ command 47

class RecordingRoom : public MatchRoomView {
 public:
  int ordinary = 0;
  std::vector<std::int32_t> values;
  // Calls are recorded instead of drawn, so a test can check how often the room was told something
  // and in which order.
  void ShowOrdinaryRoom() override { ++ordinary; }
  void ShowMatchValue(std::int32_t v) override { values.push_back(v); }
};

// Builds a command 47 frame: the value at byte 16, the count at 24, then records of 28 bytes from
// byte 28. Within a record the name takes 16 bytes, the score is at +20 and the rank at +24, so
// the second record starts at 56 with its score at 76. The count is passed separately so that it
// can disagree with the records given.
MatchFrame MatchInfo(std::uint32_t value, std::uint32_t count, const std::vector<std::pair<std::string, int>> &recs) {
  MatchFrame f(47);
  // The field at 20, like the one at +16 in a record, is filled with ones, so a decoder reading
  // the wrong offset would not find a harmless zero.
  f.U32(16, value).U32(20, 0xFFFFFFFF).U32(24, count);
  for (std::size_t k = 0; k < recs.size(); ++k) {
    const int b = 28 + 28 * static_cast<int>(k);
    f.Text(b, recs[k].first).U32(b + 16, 0xFFFFFFFF).U32(b + 20, static_cast<std::uint32_t>(recs[k].second)).U32(b + 24, static_cast<std::uint32_t>(k + 1));
  }
  return f;
}

TEST(MatchInfo, ScoresAreKeptAndTheSeatingForgotten) {
  MatchRecords m;
  ClientData d;
  RecordingRoom room;
  // Gives all four seats a non-zero value (1, 2, 4, 8) and a name, so that clearing any of them
  // can be seen.
  const auto seat = [&d] {
    d.ProfileCount = 3;
    for (int i = 0; i < 4; ++i) {
      d.custom[static_cast<std::size_t>(i)].seat = static_cast<std::uint8_t>(1 << i);
      d.RosterNames[static_cast<std::size_t>(i)] = QStringLiteral("n");
    }
  };
  seat();
  // The second name fills its 16 bytes with no terminator, and the byte after it is 0xFF. The
  // decoder has to stop at the field's length.
  MsgDecode_47(m, d, room, MatchInfo(5, 4, {{"aa", 10}, {std::string(16, 'p'), 20}, {"c", 30}, {"d", 40}}));
  EXPECT_EQ(m.MatchScores[1].username, QString(16, u'p'));
  EXPECT_EQ(m.MatchScores[3].match_score, 40);
  EXPECT_EQ(m.MatchScores[3].match_sort, 4);
  EXPECT_EQ(room.values, std::vector<std::int32_t>{5});
  EXPECT_EQ(d.ProfileCount, 0);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(d.custom[static_cast<std::size_t>(i)].seat, 0);
    EXPECT_TRUE(d.RosterNames[static_cast<std::size_t>(i)].isEmpty());
  }
  // Count 2 replaces entries 0 and 1 only; count 0 stores nothing.
  MsgDecode_47(m, d, room, MatchInfo(0, 2, {{"x", 1}, {"abcde", 2}}));
  EXPECT_EQ(m.MatchScores[0].username, QStringLiteral("x"));
  EXPECT_EQ(m.MatchScores[1].username, QStringLiteral("abcde"));
  EXPECT_EQ(m.MatchScores[2].username, QStringLiteral("c"));
  // The seating is filled again because the earlier messages cleared it; otherwise the count 0
  // message would have nothing to forget.
  seat();
  MsgDecode_47(m, d, room, MatchInfo(0, 0, {}));
  EXPECT_EQ(m.MatchScores[0].username, QStringLiteral("x"));
  // The value goes to the room with each accepted message, including the one that carries no
  // scores.
  EXPECT_EQ(room.values, (std::vector<std::int32_t>{5, 0, 0}));
  EXPECT_EQ(d.custom[1].seat, 0);

  EXPECT_EQ(ScoreOf(m, QStringLiteral("abcde"))->match_score, 2);
  // The entry for d dates from the first message and is still found, since the later ones did not
  // reach index 3.
  EXPECT_EQ(ScoreOf(m, QStringLiteral("d"))->match_sort, 4);
  // Names are compared with letter case, and a miss gives an empty result instead of a blank
  // score.
  EXPECT_FALSE(ScoreOf(m, QStringLiteral("ABCDE")));
}

TEST(MatchInfo, CountsPastFourAndTopBitNumbersAreDropped) {
  // One frame for each ground of refusal: a count of 5, a count that is negative as a signed
  // number, a value with the top bit set, and a score of -1 inside a record that is otherwise
  // valid.
  const MatchFrame frames[] = {MatchInfo(5, 5, {{"a", 1}}), MatchInfo(5, 0xFFFFFFFF, {}),
                               MatchInfo(0x80000000, 1, {{"a", 1}}), MatchInfo(5, 1, {{"a", -1}})};
  for (const MatchFrame &fr : frames) {
    MatchRecords m;
    ClientData d;
    d.custom[1].seat = 2;
    RecordingRoom room;
    MsgDecode_47(m, d, room, fr);
    // A refused message has no partial effect: no name is stored, the room hears nothing and the
    // seating stays. Numbers must therefore be checked before the first change is made.
    EXPECT_TRUE(m.MatchScores[0].username.isEmpty());
    EXPECT_TRUE(room.values.empty());
    EXPECT_EQ(d.custom[1].seat, 2);
  }
}

// ------------------------------------------------------------ the module

struct ModuleFixture : MatchEnvFixture {
  // Members are initialised in the order declared: room comes before the module that takes its
  // address, and the module before the reference to its records. Reordering them would use objects
  // that do not exist yet.
  RecordingRoom room;
  TournamentModule module{d, TournamentPorts{&lines, &ticker, &clock, &rewards, &drawing, &config, &room}};
  // These are the module's own records, not the fixture's m; tests that go through the module must
  // set up and read these.
  MatchRecords &r = module.records();
};

TEST(TournamentModule, StartUpMakesAnOrdinaryRoom) {
  ModuleFixture f;
  EXPECT_EQ(f.module.MatchType(), 0);
  f.r.G_MatchType = 5;
  f.r.CurMatchNum = 1;
  f.r.MatchCfgOk = true;
  // The start-up reset clears the room kind along with the records. The kind becomes 1 in the
  // separate step below, which also tells the room view.
  f.module.StartUpReset();
  EXPECT_EQ(f.module.MatchType(), 0);
  EXPECT_EQ(f.r.CurMatchNum, 0);
  EXPECT_FALSE(f.r.MatchCfgOk);
  f.module.StartUpRoomKind();
  EXPECT_EQ(f.module.MatchType(), 1);
  EXPECT_EQ(f.room.ordinary, 1);
  // A login resets the records but keeps the room kind.
  f.r.AllMatchNum = 1;
  f.module.initMatchData();
  EXPECT_EQ(f.r.AllMatchNum, 0);
  EXPECT_EQ(f.module.MatchType(), 1);
}

TEST(TournamentModule, LeavingHidesThePanelsAndKeepsTheRecords) {
  ModuleFixture f;
  f.r.MatchListOk = true;
  f.module.HideMatchPanels();
  // Hiding is purely a drawing call; the list stays marked as ready.
  EXPECT_EQ(f.drawing.calls, QStringList{QStringLiteral("HideMatchPanels")});
  EXPECT_TRUE(f.r.MatchListOk);
}

TEST(TournamentModule, ConfigurationAnnouncementGoesToTheRoadOnceThereIsOne) {
  MatchEnvFixture f;
  RecordingRoom room;
  // The configuration port starts out null and is supplied later through SetConfigRoad.
  TournamentModule module{f.d, TournamentPorts{&f.lines, &f.ticker, &f.clock, &f.rewards, &f.drawing, nullptr, &room}};
  // This announcement comes before there is a receiver, so it is dropped and not kept for later:
  // the one frame that arrives is the i one.
  module.MsgDecode_Match(MatchFrame(80).U8(16, 'h'));
  module.SetConfigRoad(f.config);
  module.MsgDecode_Match(MatchFrame(80).U8(16, 'i'));
  ASSERT_EQ(f.config.frames.size(), 1u);
  EXPECT_EQ(f.config.frames[0][16], 'i');
}

TEST(TournamentModule, DecodesIntoItsOwnRecords) {
  ModuleFixture f;
  f.module.StartUpRoomKind();
  f.r.MatchCfgOk = true;
  // The number at byte 16 becomes the server time.
  f.module.MsgDecode_Match(MatchFrame(81).U32(16, 77));
  EXPECT_EQ(f.r.ServerTime, 77);
  f.module.MsgDecode_47(MatchInfo(1, 1, {{"me", 12}}));
  EXPECT_EQ(f.module.ScoreOf(QStringLiteral("me"))->match_score, 12);
  EXPECT_FALSE(f.module.ScoreOf(QStringLiteral("you")));
}

TEST(TournamentModule, GoodsLookups) {
  ModuleFixture f;
  for (int k = 0; k < 3; ++k) {
    GoodsRec g;
    // Ids come out as 3, 4, 3, so the two goods with id 3 differ in price and name and show which
    // one a lookup takes.
    g.id = k == 2 ? 3 : k + 3;  // 3, 4, 3
    g.price = 100 * (k + 1);
    g.na = QStringLiteral("g%1").arg(k);
    g.un = QStringLiteral("u%1").arg(k);
    f.r.GoodsList.push_back(g);
  }
  f.r.GoodsNum = 3;
  f.r.MyGoods.push_back({3, 12, 1});
  f.r.MyGoods.push_back({3, 99, 1});
  f.r.MyGoods[0].id = 5;  // slot 0 is never read
  f.r.MyGoods[0].count = 8;
  struct Case {
    std::int32_t id, price, owned;
    const char *name;
  };
  // The first entry wins for both goods and own stock: id 3 costs 100, not 300, and 12 are owned,
  // not 99 or the sum. An unknown id gives 0 and an empty name. Id 5 is in slot 0 with count 8 but
  // still reads as none owned.
  for (const Case c : {Case{3, 100, 12, "g0"}, Case{4, 200, 0, "g1"}, Case{5, 0, 0, ""}}) {
    EXPECT_EQ(f.module.goods().GetGoodsPrice(c.id), c.price) << c.id;
    EXPECT_EQ(f.module.goods().GetMyGoodsNum(c.id), c.owned) << c.id;
    EXPECT_EQ(f.module.goods().GoodsName(c.id), U(c.name)) << c.id;
  }
  EXPECT_EQ(f.module.goods().GoodsUnit(4), QStringLiteral("u1"));
  // The entries remain in the vector, but a count of 0 hides them from the price lookup.
  f.r.GoodsNum = 0;
  EXPECT_EQ(f.module.goods().GetGoodsPrice(3), 0);
  EXPECT_EQ(f.module.goods().ListColor(0), 0xE5FFu);
  EXPECT_EQ(f.module.goods().ListColor(3), 0xFFFFFFu);
  // An index past the four list colours gives the same white as index 3.
  EXPECT_EQ(f.module.goods().ListColor(9), 0xFFFFFFu);
}

TEST(TournamentModule, RoomMaxChipByRoomLevel) {
  struct Case {
    const char *name;
    double room;
    std::vector<NameNum> chips;
    std::int32_t max;
  };
  const std::vector<NameNum> table{{QStringLiteral("02"), 20}, {QStringLiteral("3"), 30}, {QStringLiteral("other"), 7}};
  // The level is room divided by 65536, rounded with halves going to even, and cut to its low
  // byte: 40000 over level 2 is about 2.61 and gives 3, 2.5 gives 2, and 258 gives 2. Names are
  // compared as numbers, so 02 is level 2, while other reads as 0. Without an entry the result is
  // the one named other, or else 0; level 0 with no match and an empty table give 99.
  const Case cases[] = {
      {"level 2 by value", 2 * 65536.0, table, 20},
      {"rounded up", 2 * 65536.0 + 40000, table, 30},
      {"half to even", 2 * 65536.0 + 32768, table, 20},
      {"no entry: other", 9 * 65536.0, table, 7},
      {"no entry, no other", 9 * 65536.0, {{QStringLiteral("2"), 20}}, 0},
      {"level 0: a name without a number reads 0", 100, table, 7},
      {"level 0 with other alone", 0, {{QStringLiteral("other"), 150}}, 150},
      {"level 0, no entry reads 0", 0, {{QStringLiteral("1"), 80}}, 99},
      {"level 0, no table", 0, {}, 99},
      {"byte of the level", 258 * 65536.0, table, 20},
      {"no table", 2 * 65536.0, {}, 99},
  };
  for (const Case &c : cases) {
    ModuleFixture f;
    f.d.Detail[0].room = c.room;
    // Slot 0 has an empty name that would also read as 0. The search has to begin at index 1, or
    // level 0 would find it instead of giving 99.
    f.r.RoomChip.assign(1, NameNum{});
    for (const NameNum &n : c.chips) f.r.RoomChip.push_back(n);
    f.r.RoomChipNum = static_cast<std::int16_t>(c.chips.size());
    EXPECT_EQ(f.module.goods().GetRoomMaxChip(), c.max) << c.name;
  }
}

}  // namespace
}  // namespace mj

// The list's rows and the prize tables on records made here, without the
// shared fixture's matches.
namespace mj {
namespace {
namespace rows {

// Fills the fields a finished row must clear (states and sign-ups) and those it must keep (link
// and place) with non-zero values, so both rules can be checked on one record.
CurMatchRec Match(std::int32_t id, const char *start, const char *last, bool lastFlag) {
  CurMatchRec r;
  r.CId = id;
  r.StratTime = QString::fromUtf8(start);
  r.LStratTime = QString::fromUtf8(last);
  r.CLastFlg = lastFlag;
  r.CMstate = 1;
  r.CPstate = 1;
  r.SignUpCount = 17;
  r.AllMatchIdx = 1;
  r.MyPlace = 3;
  return r;
}

void SetMatches(MatchRecords &m, std::vector<CurMatchRec> list) {
  // The list restarts with a blank slot 0, so the first match given is CurMatch[1] and the count
  // equals the last valid index.
  m.CurMatch.assign(1, CurMatchRec{});
  m.CurMatch.insert(m.CurMatch.end(), list.begin(), list.end());
  m.CurMatchNum = static_cast<std::int16_t>(list.size());
}

TEST(MatchTables, SplitRowsPerMatchComingRoundFirst) {
  struct Row {
    std::int32_t id;
    const char *start;
    bool finished;
  };
  // The last case mixes matches giving two, no and one row, which shows that rows are packed
  // without gaps: match 3 lands at index 3 right after the two rows of match 1.
  struct Case {
    const char *what;
    std::vector<CurMatchRec> matches;
    std::vector<Row> rows;
  } cases[] = {
      {"no match", {}, {}},
      {"coming and finished",
       {Match(5, "10:00:00", "09:00:00", true)},
       {{5, "10:00:00", false}, {5, "09:00:00", true}}},
      {"finished only", {Match(5, "", "09:00:00", true)}, {{5, "09:00:00", true}}},
      {"a finished round without its flag gives no row", {Match(5, "", "09:00:00", false)}, {}},
      {"2, 0 and 1 rows",
       {Match(1, "10:00:00", "09:00:00", true), Match(2, "", "", true), Match(3, "11:00:00", "", true)},
       {{1, "10:00:00", false}, {1, "09:00:00", true}, {3, "11:00:00", false}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    MatchRecords m;
    // Leftover slots from a longer list must disappear in the rebuild, even when there is no match
    // at all.
    m.CurMatchShow.resize(9);
    SetMatches(m, c.matches);
    splitMatchInfo(m);
    ASSERT_EQ(m.CurMatchShowNum, static_cast<int>(c.rows.size()));
    ASSERT_EQ(m.CurMatchShow.size(), c.rows.size() + 1);
    EXPECT_EQ(m.CurMatchShow[0].CId, 0);
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      // Expected rows count from 0, the table from 1.
      const CurMatchRec &r = m.CurMatchShow[i + 1];
      EXPECT_EQ(r.CId, c.rows[i].id);
      EXPECT_EQ(r.StratTime, QString::fromUtf8(c.rows[i].start));
      EXPECT_EQ(r.CLastFlg, c.rows[i].finished);
      // A finished-run row has no sign-ups and no states; the rest is kept.
      EXPECT_EQ(r.SignUpCount, c.rows[i].finished ? 0 : 17);
      EXPECT_EQ(r.CMstate, c.rows[i].finished ? 0 : 1);
      EXPECT_EQ(r.CPstate, c.rows[i].finished ? 0 : 1);
      EXPECT_EQ(r.MyPlace, 3);
      EXPECT_EQ(r.AllMatchIdx, 1);
    }
  }
}

TEST(MatchTables, SplitRowsAreCopiesTakenAtTheRebuild) {
  MatchRecords m;
  SetMatches(m, {Match(5, "10:00:00", "", false)});
  splitMatchInfo(m);
  // A change to a match does not reach its row until splitMatchInfo runs again, so code that edits
  // matches has to rebuild the rows.
  m.CurMatch[1].StratTime = QStringLiteral("12:00:00");
  EXPECT_EQ(m.CurMatchShow[1].StratTime, "10:00:00");
  // A count beyond the table reads no entry past it.
  m.CurMatchNum = 40;
  // The loop has to be bounded by the table size as well as the count, since there is just one
  // real entry behind the 40.
  splitMatchInfo(m);
  EXPECT_EQ(m.CurMatchShowNum, 1);
}

// A match 5 linked to a definition with the given prize rows.
MatchRecords PrizedMatch(std::vector<PrizeRow> rows, std::int16_t prizeBase) {
  MatchRecords m;
  AllMatchRec def;
  def.id = 5;
  def.PrizeTable = std::move(rows);
  // The definition becomes AllMatch[1], which is where the link set by Match() points.
  m.AllMatch.push_back(def);
  m.AllMatchNum = 1;
  CurMatchRec e = Match(5, "10:00:00", "", false);
  // Used as the multiplier when the rate passed in is 0, as in 50 × 2 = 100.
  e.PrizeBase = prizeBase;
  SetMatches(m, {e});
  return m;
}

// The columns are rank text, prize text and jade count, in the order SetCurMatchPrize reads them.
PrizeRow PrizeLine(const char *rank, const char *prize, const char *jade) {
  return {QString::fromUtf8(rank), QString::fromUtf8(prize), QString::fromUtf8(jade)};
}

TEST(MatchTables, PrizeTableJadeItemsAreMultipliedByTheRate) {
  // A case runs with rate base, or with prizeBase when base is 0. The rewording replaces plain
  // text: jade item plus count becomes the product plus unit, and the rest of the prize, such as
  // the 500 coins, is left alone.
  struct Case {
    const char *what;
    const char *prize;
    const char *jade;
    std::int32_t base;
    std::int16_t prizeBase;
    const char *want;
  } cases[] = {
      {"the worked example", "500金币+翡翠奖励×50", "50", 3, 0, "500金币+150个翡翠"},
      {"base 0 takes the match's own", "翡翠奖励×50", "50", 0, 2, "100个翡翠"},
      {"base 0 and own base 0", "翡翠奖励×50", "50", 0, 0, "0个翡翠"},
      {"no jade count", "500金币", "", 3, 0, "500金币"},
      {"jade count 0", "500金币+翡翠奖励×0", "0", 3, 0, "500金币+翡翠奖励×0"},
      {"only the item of column 2's count", "翡翠奖励×7+翡翠奖励×9", "9", 2, 0, "翡翠奖励×7+18个翡翠"},
      {"a count that begins a longer one", "翡翠奖励×50", "5", 2, 0, "10个翡翠0"},
      {"a fraction is truncated", "翡翠奖励×2.5", "2.5", 3, 0, "7个翡翠"},
      {"every occurrence", "翡翠奖励×4 翡翠奖励×4", "4", 2, 0, "8个翡翠 8个翡翠"},
      {"a negative base truncated to zero", "翡翠奖励×0.5", "0.5", -1, 0, "0个翡翠"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // A blank row follows the real one to show that the result has as many rows as the definition
    // and that an empty count is harmless.
    MatchRecords m = PrizedMatch({PrizeLine("第1名", c.prize, c.jade), PrizeRow{}}, c.prizeBase);
    ASSERT_TRUE(SetCurMatchPrize(m, 5, c.base, QString()));
    const PrizeTable &t = m.CurMatch[1].PrizeTable;
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0][0], "第1名");
    EXPECT_EQ(t[0][1], QString::fromUtf8(c.want));
    EXPECT_EQ(t[0][2], QString::fromUtf8(c.jade));
    EXPECT_EQ(t[1], PrizeRow{});
    // The definition keeps its text: the same rate again gives the same table.
    EXPECT_EQ(m.AllMatch[1].PrizeTable[0][1], QString::fromUtf8(c.prize));
    // The second call starts from the definition's text again. Working on its own earlier result,
    // it would no longer find the item to multiply.
    ASSERT_TRUE(SetCurMatchPrize(m, 5, c.base, QString()));
    EXPECT_EQ(m.CurMatch[1].PrizeTable[0][1], QString::fromUtf8(c.want));
  }
}

TEST(MatchTables, PrizeTableRefusalsChangeNothing) {
  struct Case {
    const char *what;
    std::int32_t id;
    const char *start;
    // Overrides the link for the case; since one definition exists, any value but 1 has nothing to
    // point to.
    std::int16_t allIdx;
  } cases[] = {
      {"id below 1", 0, "", 1},
      {"no entry with the id", 6, "", 1},
      {"another round's start text", 5, "11:00:00", 1},
      {"not linked", 5, "", 0},
      {"linked past the definitions", 5, "", 2},
      {"linked below 0", 5, "", -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    MatchRecords m = PrizedMatch({PrizeLine("第1名", "翡翠奖励×5", "5")}, 1);
    m.CurMatch[1].AllMatchIdx = c.allIdx;
    // The old row must survive a refusal, so the id, round and link checks have to come before the
    // table is replaced.
    m.CurMatch[1].PrizeTable = {PrizeLine("old", "old", "old")};
    EXPECT_FALSE(SetCurMatchPrize(m, c.id, 2, QString::fromUtf8(c.start)));
    ASSERT_EQ(m.CurMatch[1].PrizeTable.size(), 1u);
    EXPECT_EQ(m.CurMatch[1].PrizeTable[0][0], "old");
  }
  // The coming round's own start text is accepted.
  MatchRecords m = PrizedMatch({PrizeLine("第1名", "翡翠奖励×5", "5")}, 1);
  EXPECT_TRUE(SetCurMatchPrize(m, 5, 2, QStringLiteral("10:00:00")));
  // Rate 2 takes precedence over the match's base of 1: 5 × 2 = 10.
  EXPECT_EQ(m.CurMatch[1].PrizeTable[0][1], "10个翡翠");
}

}  // namespace rows
}  // namespace
}  // namespace mj
