/*
 * Exercises two steps on match records built by hand: splitMatchInfo, which turns the current
 * matches into display rows, and SetCurMatchPrize, which fills a match's prize table from the
 * definition it is linked to. The helpers put real entries from index 1 on, behind a blank slot 0,
 * and set the counts to match. Both steps rely on those counts and on AllMatchIdx, so the tests
 * also give them counts and links outside the tables.
 */
#include "match/match_rows.h"

#include <gtest/gtest.h>

#include <vector>

namespace mj {
namespace {

// The states, sign-up count, link and place are all non-zero, so a row that drops or clears one of
// them can be told from a row that copied it.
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

// Slot 0 is a blank entry that the count leaves out: two matches give a table of size 3 and
// CurMatchNum 2.
void SetMatches(MatchRecords &m, std::vector<CurMatchRec> list) {
  m.CurMatch.assign(1, CurMatchRec{});
  m.CurMatch.insert(m.CurMatch.end(), list.begin(), list.end());
  m.CurMatchNum = static_cast<std::int16_t>(list.size());
}

TEST(SplitMatchInfo, ComingRoundFirstThenTheFinishedOne) {
  struct Row {
    std::int32_t id;
    const char *start;
    bool finished;
  };
  // A coming row needs a start text; a finished row needs both a last start text and the flag.
  // Match 2 in the last case has the flag but neither text, so it adds nothing between the rows of
  // 1 and 3.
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
    // Nine old slots stand in the row table beforehand, so a rebuild that appended to them instead
    // of replacing them would fail the size check.
    m.CurMatchShow.resize(9);
    SetMatches(m, c.matches);
    splitMatchInfo(m);
    ASSERT_EQ(m.CurMatchShowNum, static_cast<int>(c.rows.size()));
    ASSERT_EQ(m.CurMatchShow.size(), c.rows.size() + 1);
    EXPECT_EQ(m.CurMatchShow[0].CId, 0);
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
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

TEST(SplitMatchInfo, RowsAreCopiesTakenAtTheRebuild) {
  MatchRecords m;
  SetMatches(m, {Match(5, "10:00:00", "", false)});
  splitMatchInfo(m);
  m.CurMatch[1].StratTime = QStringLiteral("12:00:00");
  EXPECT_EQ(m.CurMatchShow[1].StratTime, "10:00:00");
  // A count beyond the table reads no entry past it.
  m.CurMatchNum = 40;
  // The table holds slot 0 and one match, so a count of 40 still gives one row.
  splitMatchInfo(m);
  EXPECT_EQ(m.CurMatchShowNum, 1);
}

// A match 5 linked to a definition with the given prize rows.
MatchRecords PrizedMatch(std::vector<PrizeRow> rows, std::int16_t prizeBase) {
  MatchRecords m;
  AllMatchRec def;
  def.id = 5;
  def.PrizeTable = std::move(rows);
  // A new record set already has its slot 0, so this definition lands at index 1, the value
  // Match() puts into AllMatchIdx.
  m.AllMatch.push_back(def);
  m.AllMatchNum = 1;
  CurMatchRec e = Match(5, "10:00:00", "", false);
  // This base is the multiplier when SetCurMatchPrize is called with rate 0.
  e.PrizeBase = prizeBase;
  SetMatches(m, {e});
  return m;
}

// Column 2 holds the jade count as text. It picks the item to reword in column 1 and is also the
// number that gets multiplied.
PrizeRow PrizeLine(const char *rank, const char *prize, const char *jade) {
  return {QString::fromUtf8(rank), QString::fromUtf8(prize), QString::fromUtf8(jade)};
}

TEST(SetCurMatchPrize, JadeItemsAreMultipliedByTheRate) {
  // The item searched for is the jade wording followed by column 2's text, and the product is cut
  // towards zero: 2.5 × 3 = 7.5 gives 7, and 0.5 × -1 = -0.5 gives 0. An empty or zero count
  // leaves the prize text as it was.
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
    // The blank second row must come through unchanged, so rows without a prize still keep their
    // place in the table.
    MatchRecords m = PrizedMatch({PrizeLine("第1名", c.prize, c.jade), PrizeRow{}}, c.prizeBase);
    // An empty start text skips the round check, so the call succeeds although the match starts at
    // 10:00:00.
    ASSERT_TRUE(SetCurMatchPrize(m, 5, c.base, QString()));
    const PrizeTable &t = m.CurMatch[1].PrizeTable;
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0][0], "第1名");
    EXPECT_EQ(t[0][1], QString::fromUtf8(c.want));
    EXPECT_EQ(t[0][2], QString::fromUtf8(c.jade));
    EXPECT_EQ(t[1], PrizeRow{});
    // The definition keeps its text: the same rate again gives the same table.
    EXPECT_EQ(m.AllMatch[1].PrizeTable[0][1], QString::fromUtf8(c.prize));
    ASSERT_TRUE(SetCurMatchPrize(m, 5, c.base, QString()));
    EXPECT_EQ(m.CurMatch[1].PrizeTable[0][1], QString::fromUtf8(c.want));
  }
}

TEST(SetCurMatchPrize, RefusalsChangeNothing) {
  // With a single definition the one valid link is 1, so 0, 2 and -1 cover the values on both
  // sides of it.
  struct Case {
    const char *what;
    std::int32_t id;
    const char *start;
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
    // A recognisable old table shows that a refusal neither clears nor partly fills the match's
    // prizes.
    m.CurMatch[1].PrizeTable = {PrizeLine("old", "old", "old")};
    EXPECT_FALSE(SetCurMatchPrize(m, c.id, 2, QString::fromUtf8(c.start)));
    ASSERT_EQ(m.CurMatch[1].PrizeTable.size(), 1u);
    EXPECT_EQ(m.CurMatch[1].PrizeTable[0][0], "old");
  }
  // The coming round's own start text is accepted.
  MatchRecords m = PrizedMatch({PrizeLine("第1名", "翡翠奖励×5", "5")}, 1);
  EXPECT_TRUE(SetCurMatchPrize(m, 5, 2, QStringLiteral("10:00:00")));
  EXPECT_EQ(m.CurMatch[1].PrizeTable[0][1], "10个翡翠");
}

}  // namespace
}  // namespace mj
