/*
 * Feeds hand-built frames of commands 85 to 93 to their handlers and checks what they leave behind
 * in the match records, the seats' coins and the recorded calls. Small helpers seed the records
 * and write the frame fields, and each table case runs on a fresh environment so that nothing
 * carries over. Refused frames are tested by seeding a known state first and showing that it and
 * the logs are unchanged. Records count from 1, with slot 0 as a placeholder, which is why sizes
 * are one larger than the number of entries.
 */
#include "match/match_goods.h"
#include "match/goods_lookup.h"

#include "match/recording_match_env.h"
#include "match_fakes.h"
#include "media/ticker.h"

#include <gtest/gtest.h>

#include <vector>

namespace mj {
namespace {

using match_testing::CommandFrame;
using match_testing::PutLe;
using match_testing::PutText;
using match_testing::RecordingMatchEnv;

// A catalogue of goods 3 (cigarettes) and 7.
void Catalogue(MatchRecords &m) {
  // Three slots for two goods, as slot 0 is unused. Good 3 is entry 1 and good 7 is entry 2; these
  // entry numbers are the third value in the expected lists below.
  m.GoodsList.resize(3);
  m.GoodsList[1].id = 3;
  m.GoodsList[2].id = 7;
  m.GoodsNum = 2;
}

// One item as the frame carries it. The fields are unsigned so that a case can set the top bit,
// which the handlers have to deal with.
struct Item {
  std::uint16_t id;
  std::uint32_t count;
};

// The announced number n is written apart from the items given, so a frame can claim more items
// than it carries.
Frame GoodsFrame(int n, const std::vector<Item> &items) {
  Frame f = CommandFrame(85);
  f[16] = static_cast<std::uint8_t>(n);
  for (std::size_t k = 0; k < items.size(); ++k) {
    // Six bytes an item: the first id is at byte 17 with its count at 19, the second id at 23.
    // Item 42 starts at 263 and ends at 268.
    const int at = 17 + 6 * static_cast<int>(k);
    PutLe(f, at, items[k].id, 2);
    PutLe(f, at + 2, items[k].count, 4);
  }
  return f;
}

// Replaces whatever was owned. The first record given lands in slot 1, behind the placeholder,
// where the handlers' 1-based entries begin.
void Own(MatchRecords &m, std::vector<MyGoodsRec> owned) {
  m.MyGoods.assign(1, MyGoodsRec{});
  m.MyGoods.insert(m.MyGoods.end(), owned.begin(), owned.end());
}

// Flattens the records to id, count and flag, leaving out slot 0, so that a whole list can be
// compared at once and in order.
std::vector<std::array<std::int32_t, 3>> Owned(const MatchRecords &m) {
  std::vector<std::array<std::int32_t, 3>> out;
  for (std::size_t i = 1; i < m.MyGoods.size(); ++i) out.push_back({m.MyGoods[i].id, m.MyGoods[i].count, m.MyGoods[i].flag});
  return out;
}

// The new list replaces the old one completely and keeps the frame's order, repeated ids included.
// An id missing from the catalogue is still stored, with entry 0.
TEST(MyGoodsMsg, ReplacesTheGoodsOwnedItemByItem) {
  struct Case {
    const char *what;
    std::vector<Item> items;
    std::vector<std::array<std::int32_t, 3>> want;  // id, count, catalogue entry
    // The lookup takes the first entry with id 3 and does not add up: counts 4 and 6 read as 4.
    const char *smoke;
    // Slots expected in MyGoodsShow beyond slot 0. Goods without a catalogue entry take none.
    std::size_t windowSlots;
  } cases[] = {
      {"nothing owned", {}, {}, "0", 0},
      {"counts low byte first", {{3, 0x01020304}, {7, 5}}, {{3, 0x01020304, 1}, {7, 5, 2}}, "16909060", 18},
      {"the same id twice keeps both", {{3, 4}, {3, 6}}, {{3, 4, 1}, {3, 6, 1}}, "4", 2},
      {"unknown and high ids", {{0xFFFF, 2}, {9, 1}}, {{65535, 2, 0}, {9, 1, 0}}, "0", 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    RecordingMatchEnv t;
    Catalogue(t.m);
    // An old holding that must be gone afterwards, even when the frame lists no items.
    Own(t.m, {{7, 99, 2}});
    // The page must come from this tag, so a value other than the usual first page shows that it
    // is really asked for.
    t.drawing.goodsTag = 3;
    MyGoodsMsg(t.env, GoodsFrame(static_cast<int>(c.items.size()), c.items));
    EXPECT_EQ(Owned(t.m), c.want);
    EXPECT_EQ(t.drawing.calls, (QStringList{"ShowGoodsButton", "ShowGoodsPage 3"}));
    // The stake area's cigarette label reads the count owned.
    EXPECT_EQ(QString::number(GetMyGoodsNum(t.m, 3)), c.smoke);
    // The stake goes out again, then the prize pool is asked for.
    EXPECT_EQ(t.rewards.calls, (QStringList{"SendRoundStake 0", "Send95"}));
    // The goods window's slots follow.
    EXPECT_EQ(t.m.MyGoodsShow.size(), 1 + c.windowSlots);
  }
}

// A 43rd item would start at byte 269 and run past the frame's last byte, 271, so 42 is the
// largest number accepted. A larger number drops the whole frame instead of being cut to 42.
TEST(MyGoodsMsg, FortyTwoItemsFillTheFrameAndMoreAreDropped) {
  std::vector<Item> items;
  // Counts are ten times the id, so checking the last entry also shows that no item slipped by a
  // byte.
  for (int k = 1; k <= 42; ++k) items.push_back({static_cast<std::uint16_t>(k), static_cast<std::uint32_t>(k * 10)});
  RecordingMatchEnv t;
  MyGoodsMsg(t.env, GoodsFrame(42, items));
  ASSERT_EQ(t.m.MyGoods.size(), 43u);
  EXPECT_EQ(t.m.MyGoods[42].id, 42);
  EXPECT_EQ(t.m.MyGoods[42].count, 420);

  // In the last case the first item is good and only the second is not. The old list must survive
  // that too, so the items have to be checked before anything is replaced.
  struct Bad {
    const char *what;
    Frame f;
  } bad[] = {
      {"43 items", GoodsFrame(43, items)},
      {"255 items", GoodsFrame(255, items)},
      {"a count with its top bit set", GoodsFrame(2, {{3, 1}, {7, 0x80000000u}})},
  };
  for (const Bad &b : bad) {
    SCOPED_TRACE(b.what);
    RecordingMatchEnv u;
    Own(u.m, {{3, 8, 0}});
    MyGoodsMsg(u.env, b.f);
    EXPECT_EQ(Owned(u.m), (std::vector<std::array<std::int32_t, 3>>{{3, 8, 0}}));
    EXPECT_TRUE(u.drawing.calls.isEmpty());
    EXPECT_TRUE(u.rewards.calls.isEmpty());
  }
}

// Id in bytes 16 and 17, count in 18 to 21: a single item without the number byte that command 85
// puts first.
Frame ChangeFrame(std::uint16_t id, std::uint32_t count) {
  Frame f = CommandFrame(86);
  PutLe(f, 16, id, 2);
  PutLe(f, 18, count, 4);
  return f;
}

TEST(GoodsChangeMsg, UpdatesAppendsOrRemovesOneEntry) {
  struct Case {
    const char *what;
    std::uint16_t id;
    std::uint32_t count;
    std::vector<std::array<std::int32_t, 3>> want;
  } cases[] = {
      {"new count", 7, 12, {{5, 1, 0}, {7, 12, 2}, {9, 4, 0}}},
      {"count 0 removes it, the order kept", 7, 0, {{5, 1, 0}, {9, 4, 0}}},
      {"not owned yet: appended with its entry", 3, 2, {{5, 1, 0}, {7, 3, 2}, {9, 4, 0}, {3, 2, 1}}},
      {"not owned and count 0: nothing", 3, 0, {{5, 1, 0}, {7, 3, 2}, {9, 4, 0}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    RecordingMatchEnv t;
    Catalogue(t.m);
    // Goods 5 and 9 are not in the catalogue and carry entry 0. The changed good sits in the
    // middle, so a removal that swapped in the last entry would show as a wrong order.
    Own(t.m, {{5, 1, 0}, {7, 3, 2}, {9, 4, 0}});
    t.drawing.goodsTag = 2;
    GoodsChangeMsg(t.env, ChangeFrame(c.id, c.count));
    EXPECT_EQ(Owned(t.m), c.want);
    // The goods window is refilled at its page whatever changed.
    EXPECT_EQ(t.drawing.calls, QStringList{"ShowGoodsPage 2"});
    // Good 3 is left out here because its effect on the stake depends on the box and the saved
    // stake, which the next test sets.
    if (c.id != 3) {
      EXPECT_TRUE(t.rewards.calls.isEmpty());
    }
  }
}

// The direction of the change decides. Going down, the stake is sent again only if the box exceeds
// the new count (8 > 5, but not 5 > 5), and StakeDone becomes -1 either way. Going up, it is sent
// again only if the box differs from the saved stake, and StakeDone stays 0. An equal count does
// nothing, even with 9 in the box and 5 owned.
TEST(GoodsChangeMsg, CigarettesReSendTheStakeWhenItNoLongerFits) {
  struct Case {
    const char *what;
    std::int32_t before;
    std::uint32_t after;
    double box;
    std::int32_t saved;
    bool resend, done;
  } cases[] = {
      {"down below the box", 10, 5, 8, 8, true, true},
      {"down, the box still fits", 10, 5, 3, 3, false, true},
      {"down to the box", 10, 5, 5, 2, false, true},
      {"up, the box holds the saved stake", 5, 10, 4, 4, false, false},
      {"up, the box differs from the saved stake", 5, 10, 6, 4, true, false},
      {"unchanged", 5, 5, 9, 4, false, false},
      {"none owned before", 0, 3, 0, 1, true, false},
      {"all gone", 4, 0, 1, 1, true, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    RecordingMatchEnv t;
    Catalogue(t.m);
    // A count of 0 before means no entry at all, so that case also takes the appending path.
    if (c.before > 0) Own(t.m, {{3, c.before, 1}});
    t.rewards.stakeBox = c.box;
    t.rewards.savedStake = c.saved;
    GoodsChangeMsg(t.env, ChangeFrame(3, c.after));
    EXPECT_EQ(t.rewards.calls, c.resend ? QStringList{"SendRoundStake 0"} : QStringList{});
    EXPECT_EQ(t.d->session.StakeDone, c.done ? -1 : 0);
    EXPECT_EQ(GetMyGoodsNum(t.m, 3), static_cast<std::int32_t>(c.after));
  }
}

// Read as a signed number this count would be -1. The frame is dropped before the goods window is
// refilled, unlike a change that merely has no effect.
TEST(GoodsChangeMsg, CountWithItsTopBitSetIsDropped) {
  RecordingMatchEnv t;
  Own(t.m, {{3, 5, 1}});
  GoodsChangeMsg(t.env, ChangeFrame(3, 0xFFFFFFFFu));
  EXPECT_EQ(t.m.MyGoods[1].count, 5);
  EXPECT_TRUE(t.drawing.calls.isEmpty());
  EXPECT_TRUE(t.rewards.calls.isEmpty());
}

// Match 5 whose coming round starts at 10:00:00, linked to a definition
// with one jade prize row, and the match list split.
void OneMatch(MatchRecords &m) {
  // The entries are appended behind slot 0 of fresh records, so both land in slot 1, which
  // AllMatchIdx and the tests' CurMatch[1] rely on. Call it once per environment.
  AllMatchRec def;
  def.id = 5;
  def.PrizeTable = {PrizeRow{QStringLiteral("第1名"), QStringLiteral("翡翠奖励×10"), QStringLiteral("10")}};
  m.AllMatch.push_back(def);
  m.AllMatchNum = 1;
  CurMatchRec e;
  e.CId = 5;
  e.StratTime = QStringLiteral("10:00:00");
  e.AllMatchIdx = 1;
  // The value that shows an untouched count: frames that must not change it carry another number.
  e.SignUpCount = 3;
  m.CurMatch.push_back(e);
  m.CurMatchNum = 1;
}

// Equal to the StratTime that OneMatch sets, so a frame with this time means the coming round; one
// second or one minute more already means another round.
constexpr std::uint32_t kTen = 10 * 3600;  // 10:00:00 on 1970-01-01

// Id at byte 16, time at 20, a two-byte count at 24 and the base at 26.
Frame CounterFrame(std::uint32_t id, std::uint32_t time, std::uint16_t count, std::uint32_t base) {
  Frame f = CommandFrame(87);
  PutLe(f, 16, id, 4);
  PutLe(f, 20, time, 4);
  PutLe(f, 24, count, 2);
  PutLe(f, 26, base, 4);
  return f;
}

// Command 88 has no count, so its base starts at byte 24, where 87 keeps the count.
// MatchCountersMsg takes both commands and has to tell them apart by the command byte.
Frame BaseFrame(std::uint32_t id, std::uint32_t time, std::uint32_t base) {
  Frame f = CommandFrame(88);
  PutLe(f, 16, id, 4);
  PutLe(f, 20, time, 4);
  PutLe(f, 24, base, 4);
  return f;
}

// For the coming round the count goes to SignUpCount and the prize is the definition's 10 times
// the base of 3, giving 30. For another round of a known match the count goes to Counter87 only,
// and the table is not rebuilt.
TEST(MatchCountersMsg, CountOfTheComingRoundRebuildsThePrizeTable) {
  struct Case {
    const char *what;
    std::uint32_t id, time;
    std::uint16_t count;
    std::int32_t signUps, counter87;
    const char *prize;  // empty: not rebuilt
  } cases[] = {
      {"the coming round", 5, kTen, 0x0102, 0x0102, 0, "30个翡翠"},
      {"another round", 5, kTen + 60, 44, 3, 44, ""},
      {"an unknown match", 6, kTen, 44, 3, 0, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    RecordingMatchEnv t;
    OneMatch(t.m);
    MatchCountersMsg(t.env, CounterFrame(c.id, c.time, c.count, 3));
    const CurMatchRec &e = t.m.CurMatch[1];
    EXPECT_EQ(e.SignUpCount, c.signUps);
    EXPECT_EQ(e.Counter87, c.counter87);
    if (*c.prize) {
      ASSERT_EQ(e.PrizeTable.size(), 1u);
      EXPECT_EQ(e.PrizeTable[0][1], QString::fromUtf8(c.prize));
    } else {
      EXPECT_TRUE(e.PrizeTable.empty());
    }
    // The rows are split again in every case.
    ASSERT_EQ(t.m.CurMatchShowNum, 1);
    EXPECT_EQ(t.m.CurMatchShow[1].SignUpCount, c.signUps);
  }
}

// The row before and the row after the redraw differ on purpose, so the number in ShowMatchDetail
// tells when it was read. Command 87 skips the detail if the row was 0, while 89 passes on even a
// 0. Command 88 does not redraw the page.
TEST(MatchCountersMsg, OpenPanelRefreshesInEachCommandsOwnWay) {
  struct Case {
    const char *what;
    std::uint8_t cmd;
    bool shown;
    std::int16_t before, after;  // first line's row before and after a redraw
    QStringList calls;
  } cases[] = {
      {"87: the row read before the redraw", 87, true, 2, 4, {"DrawMatchPage 3", "ShowMatchDetail 2"}},
      {"87: no row before the redraw", 87, true, 0, 4, {"DrawMatchPage 3"}},
      {"87: panel closed", 87, false, 2, 4, {}},
      {"88: the detail only", 88, true, 2, 4, {"ShowMatchDetail 2"}},
      {"88: panel closed", 88, false, 2, 4, {}},
      {"89: the row read after the redraw", 89, true, 2, 4, {"DrawMatchPage 3", "ShowMatchDetail 4"}},
      {"89: whatever that row is", 89, true, 2, 0, {"DrawMatchPage 3", "ShowMatchDetail 0"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    RecordingMatchEnv t;
    OneMatch(t.m);
    t.drawing.panelShown = c.shown;
    t.drawing.panelPage = 3;
    t.drawing.firstLineRow = c.before;
    t.drawing.firstLineRowAfterDraw = c.after;
    Frame f = CounterFrame(5, kTen, 9, 2);
    if (c.cmd == 88) {
      MatchCountersMsg(t.env, BaseFrame(5, kTen, 2));
    } else if (c.cmd == 89) {
      // Id and time sit at the same bytes in 87 and 89, so changing the command byte is enough for
      // them.
      f[3] = 89;
      // Bytes 24 to 29 held the count and base; in command 89 the champion's name starts at 24, so
      // they are cleared to give an empty name.
      std::fill(f.begin() + 24, f.begin() + 30, 0);
      ChampionMsg(t.env, f);
    } else {
      MatchCountersMsg(t.env, f);
    }
    EXPECT_EQ(t.drawing.calls, c.calls);
  }
  // An open panel without rows is left alone.
  RecordingMatchEnv t;
  // OneMatch is not called here, so there is no row to show although the panel is open.
  t.drawing.panelShown = true;
  MatchCountersMsg(t.env, CounterFrame(5, kTen, 9, 2));
  EXPECT_TRUE(t.drawing.calls.isEmpty());
}

// The base 0x00010002 is 65538, and 10 times that is 655380. Reading only its low two bytes would
// give 20, so the case proves all four are used.
TEST(MatchCountersMsg, PrizeBaseOnlyForTheComingRound) {
  struct Case {
    const char *what;
    std::uint32_t id, time, base;
    const char *prize;  // empty: refused, nothing split
  } cases[] = {
      {"the coming round", 5, kTen, 0x00010002, "655380个翡翠"},
      {"another round", 5, kTen + 1, 4, ""},
      {"an unknown match", 6, kTen, 4, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    RecordingMatchEnv t;
    OneMatch(t.m);
    // The panel is open, so a refused frame that went on to the drawing would be caught by the
    // empty call list.
    t.drawing.panelShown = true;
    MatchCountersMsg(t.env, BaseFrame(c.id, c.time, c.base));
    const PrizeTable &p = t.m.CurMatch[1].PrizeTable;
    if (*c.prize) {
      ASSERT_EQ(p.size(), 1u);
      EXPECT_EQ(p[0][1], QString::fromUtf8(c.prize));
      EXPECT_EQ(t.m.CurMatchShowNum, 1);
    } else {
      EXPECT_TRUE(p.empty());
      // A refused 88 does not even split the rows, whereas 87 splits them in every case above
      // except a bad field.
      EXPECT_EQ(t.m.CurMatchShowNum, 0);
      EXPECT_TRUE(t.drawing.calls.isEmpty());
    }
  }
}

// Each frame has a single field beyond its signed range, the rest being valid, so the drop can
// only come from that field. 0x8000 is 32768, the first count refused.
TEST(MatchCountersMsg, FieldsOutOfRangeDropTheFrame) {
  struct Case {
    const char *what;
    Frame f;
  } cases[] = {
      {"87 count above 32767", CounterFrame(5, kTen, 0x8000, 2)},
      {"87 base with its top bit", CounterFrame(5, kTen, 9, 0x80000000u)},
      {"87 id with its top bit", CounterFrame(0x80000005u, kTen, 9, 2)},
      {"87 time with its top bit", CounterFrame(5, 0xFFFFFFFFu, 9, 2)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    RecordingMatchEnv t;
    OneMatch(t.m);
    t.drawing.panelShown = true;
    MatchCountersMsg(t.env, c.f);
    // Still the values from OneMatch: the frame's count of 9 reached neither field.
    EXPECT_EQ(t.m.CurMatch[1].SignUpCount, 3);
    EXPECT_EQ(t.m.CurMatch[1].Counter87, 0);
    EXPECT_EQ(t.m.CurMatchShowNum, 0);
    EXPECT_TRUE(t.drawing.calls.isEmpty());
  }
  RecordingMatchEnv t;
  OneMatch(t.m);
  // The same limit holds for the base of command 88, which lies at another offset.
  MatchCountersMsg(t.env, BaseFrame(5, kTen, 0x80000000u));
  EXPECT_TRUE(t.m.CurMatch[1].PrizeTable.empty());
}

// The name's window is bytes 24 to 55 and the prize's 56 to 255. A name of 32 bytes therefore
// touches the prize with no zero between them.
Frame ChampionFrame(std::uint32_t id, std::uint32_t time, const QString &name, const QString &prize) {
  Frame f = CommandFrame(89);
  PutLe(f, 16, id, 4);
  PutLe(f, 20, time, 4);
  PutText(f, 24, name);
  PutText(f, 56, prize);
  return f;
}

// The second ticker text needs two things: MyRoundTime equals the finished round's 09:00:00, and a
// coming round exists. The three message lines are pushed in every case, even without a coming
// round.
TEST(ChampionMsg, AnnouncesTheChampionInTheLinesAndTheTicker) {
  struct Case {
    const char *what;
    const char *name;
    const char *myRound;
    const char *coming;
    QStringList ticker;
  } cases[] = {
      {"the own round with a coming one",
       "小明",
       "09:00:00",
       "10:00:00",
       {"09:00:00的比赛已经结束，玩家小明夺得了冠军，获得了100金币奖励！",
        "10:00:00的比赛开始接受报名，请大家点击左上按钮参与报名！"}},
      {"another round", "小明", "08:00:00", "10:00:00", {"09:00:00的比赛已经结束，玩家小明夺得了冠军，获得了100金币奖励！"}},
      {"no coming round", "小明", "09:00:00", "", {"09:00:00的比赛已经结束，玩家小明夺得了冠军，获得了100金币奖励！"}},
      {"an empty name", "", "", "10:00:00", {"09:00:00的比赛已经结束，玩家夺得了冠军，获得了100金币奖励！"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    RecordingMatchEnv t;
    OneMatch(t.m);
    t.m.CurMatch[1].MyRoundTime = QString::fromUtf8(c.myRound);
    t.m.CurMatch[1].StratTime = QString::fromUtf8(c.coming);
    // 9 * 3600 seconds is 09:00:00, the finished round, an hour before the coming one.
    ChampionMsg(t.env, ChampionFrame(5, 9 * 3600, QString::fromUtf8(c.name), QStringLiteral("100金币")));
    const CurMatchRec &e = t.m.CurMatch[1];
    EXPECT_EQ(e.LStratTime, "09:00:00");
    EXPECT_EQ(e.ChampionName, QString::fromUtf8(c.name));
    EXPECT_EQ(e.ChampionPrize, "100金币");
    EXPECT_TRUE(e.CLastFlg);
    EXPECT_EQ(t.lines.pushed, (QStringList{QStringLiteral("冠军(09:00:00)：") + QString::fromUtf8(c.name),
                                            "冠军奖励：100金币", "下一场比赛开始接受报名!"}));
    EXPECT_EQ(t.ticker.texts(), c.ticker);
    for (const auto &l : t.ticker.lines) {
      EXPECT_EQ(l.fore, TickerQueue::kDefaultColour);
      EXPECT_EQ(l.pri, 0);
    }
    // The finished round gets its row.
    const int rows = *c.coming ? 2 : 1;
    ASSERT_EQ(t.m.CurMatchShowNum, rows);
    EXPECT_EQ(t.m.CurMatchShow[rows].StratTime, "09:00:00");
    EXPECT_TRUE(t.m.CurMatchShow[rows].CLastFlg);
  }
}

TEST(ChampionMsg, NameIsCutAtItsWindowAndBadFramesChangeNothing) {
  RecordingMatchEnv t;
  OneMatch(t.m);
  // A name filling its 32 bytes ends there: the prize text follows at once.
  ChampionMsg(t.env, ChampionFrame(5, 9 * 3600, QString(32, u'n'), QStringLiteral("x")));
  EXPECT_EQ(t.m.CurMatch[1].ChampionName, QString(32, u'n'));
  EXPECT_EQ(t.m.CurMatch[1].ChampionPrize, "x");

  // A prize text that fills bytes 56 to 255 is taken whole; a lead byte on
  // byte 255 takes byte 256.
  ChampionMsg(t.env, ChampionFrame(5, 9 * 3600, QStringLiteral("a"), QString(200, u'p')));
  EXPECT_EQ(t.m.CurMatch[1].ChampionPrize, QString(200, u'p'));
  // 199 letters fill bytes 56 to 254, leaving 255 and 256 for the two bytes of one GBK character,
  // U+4E2D.
  Frame leadOn255 = ChampionFrame(5, 9 * 3600, QStringLiteral("a"), QString(199, u'p'));
  leadOn255[255] = 0xD6;
  leadOn255[256] = 0xD0;
  ChampionMsg(t.env, leadOn255);
  EXPECT_EQ(t.m.CurMatch[1].ChampionPrize, QString(199, u'p') + QChar(0x4E2D));
  EXPECT_EQ(t.lines.pushed.last(), QStringLiteral("下一场比赛开始接受报名!"));
  EXPECT_TRUE(t.ticker.texts().last().contains(QString(199, u'p') + QChar(0x4E2D)));

  struct Case {
    const char *what;
    Frame f;
  } cases[] = {
      {"an unknown match", ChampionFrame(6, 9 * 3600, QStringLiteral("a"), QStringLiteral("b"))},
      {"match id 0", ChampionFrame(0, 9 * 3600, QStringLiteral("a"), QStringLiteral("b"))},
      {"a time with its top bit", ChampionFrame(5, 0x80000000u, QStringLiteral("a"), QStringLiteral("b"))},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    RecordingMatchEnv u;
    OneMatch(u.m);
    // With the panel open, a refused frame must still cause no drawing, besides leaving the
    // records, lines and ticker alone.
    u.drawing.panelShown = true;
    ChampionMsg(u.env, c.f);
    EXPECT_TRUE(u.m.CurMatch[1].LStratTime.isEmpty());
    EXPECT_FALSE(u.m.CurMatch[1].CLastFlg);
    EXPECT_TRUE(u.lines.pushed.isEmpty());
    EXPECT_TRUE(u.ticker.lines.empty());
    EXPECT_TRUE(u.drawing.calls.isEmpty());
  }
}

// The preset 77 separates the two outcomes: 0 is a valid lead and replaces it, while a value with
// its top bit set leaves it in place. 0x12C is 300.
TEST(SignUpLeadMsg, SetsTheLeadOrDropsAValueOutOfRange) {
  struct Case {
    std::uint32_t value;
    std::int32_t want;
  } cases[] = {{0x0000012C, 300}, {0, 0}, {0x80000000u, 77}};
  for (const Case &c : cases) {
    RecordingMatchEnv t;
    t.m.AutoSignSecs = 77;
    Frame f = CommandFrame(90);
    PutLe(f, 16, c.value, 4);
    SignUpLeadMsg(t.env, f);
    EXPECT_EQ(t.m.AutoSignSecs, c.want) << c.value;
  }
}

// Sign at byte 16 and an eight-byte amount at 17 to 24, shared by 91 and 92. What follows from
// byte 25, a text or a user id, is added by the caller.
Frame CoinFrame(std::uint8_t cmd, std::uint8_t sign, std::uint64_t amount) {
  Frame f = CommandFrame(cmd);
  f[16] = sign;
  PutLe(f, 17, amount, 8);
  return f;
}

// A sign byte of 0 adds and any other takes, with the result held at 0: 100 less 500 gives 0. Each
// %d or %D in the text becomes the amount, and an empty text pushes no line. The eight-byte case
// is 2 to the power of 40, which a double holds exactly.
TEST(CoinTextMsg, ChangesTheOwnCoinsAndAddsTheLine) {
  struct Case {
    const char *what;
    double held;
    std::uint8_t sign;
    std::uint64_t amount;
    const char *text;
    double coins;
    const char *cash;
    QStringList lines;
  } cases[] = {
      {"added", 100, 0, 500, "获得%d金币", 600, "600金币", {"获得500金币"}},
      {"taken, the placeholder in capitals", 1000, 1, 500, "扣除%D金币 %d", 500, "500金币", {"扣除500金币 500"}},
      {"taken beyond what is held", 100, 1, 500, "", 0, "0金币", {}},
      {"any sign byte takes", 100, 7, 30, "x", 70, "70金币", {"x"}},
      {"all eight bytes", 0, 0, 0x0000010000000000ull, "%d", 1099511627776.0, "1099511627776金币", {"1099511627776"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    RecordingMatchEnv t;
    t.d->Detail[0].ucoin = c.held;
    Frame f = CoinFrame(91, c.sign, c.amount);
    PutText(f, 25, QString::fromUtf8(c.text));
    CoinTextMsg(t.env, f);
    EXPECT_EQ(t.d->Detail[0].ucoin, c.coins);
    // The stake area learns the change as it was made (orders it pays).
    EXPECT_EQ(t.rewards.coinChanges, std::vector<double>{c.coins - c.held});
    EXPECT_EQ(t.drawing.cash[0], QString::fromUtf8(c.cash));
    EXPECT_EQ(t.lines.pushed, c.lines);
  }
  // A text that fills its window is taken whole, also with a lead byte on
  // byte 255 (its trail byte is byte 256).
  struct Full {
    const char *what;
    bool leadOn255;
    QString line;
  } full[] = {
      {"filled to byte 255", false, QString(231, u'a')},
      {"a lead byte on 255", true, QString(230, u'a') + QChar(0x4E2D)},
  };
  for (const Full &c : full) {
    SCOPED_TRACE(c.what);
    RecordingMatchEnv t;
    t.d->Detail[0].ucoin = 100;
    Frame f = CoinFrame(91, 0, 5);
    std::fill(f.begin() + 25, f.begin() + 256, 'a');
    if (c.leadOn255) f[255] = 0xD6, f[256] = 0xD0;
    CoinTextMsg(t.env, f);
    EXPECT_EQ(t.d->Detail[0].ucoin, 105);
    EXPECT_EQ(t.drawing.cash[0], QStringLiteral("105金币"));
    // Only the first 45 characters go to this line, while the log checked next keeps the whole
    // text, wrapped.
    EXPECT_EQ(t.lines.pushed, QStringList{c.line.left(45)});  // the line under the table
    EXPECT_EQ(testing::LoggedText(t.d->Talk), c.line);
  }
}

// The id's window is bytes 25 to 41, so a 17-byte id has no zero after it and must still match
// seat 3. Its first 16 bytes alone must not. Seat 0 is the own one and is skipped even if its id
// is sent.
TEST(CoinChangeMsg, ChangesTheCoinsOfTheSeatWithThatUserId) {
  const QString full = QStringLiteral("ABCDEFGHIJKLMNOPQ");  // all 17 bytes, no zero
  struct Case {
    const char *what;
    QString uid;
    std::uint8_t sign;
    std::uint64_t amount;
    std::array<double, 4> coins;
    std::array<const char *, 4> cash;
  } cases[] = {
      {"seat 2 gains", QStringLiteral("u2"), 0, 50, {100, 100, 150, 100}, {"", "", "150金币", ""}},
      {"seat 3 loses all", full, 1, 500, {100, 100, 100, 0}, {"", "", "", "0金币"}},
      {"the own id is never matched", QStringLiteral("me"), 0, 50, {100, 100, 100, 100}, {"", "", "", ""}},
      {"an id not at the table", QStringLiteral("zz"), 0, 50, {100, 100, 100, 100}, {"", "", "", ""}},
      {"17 bytes compare all 17", full.left(16), 0, 50, {100, 100, 100, 100}, {"", "", "", ""}},
      {"an empty id names no empty seat", QString(), 0, 50, {100, 100, 100, 100}, {"", "", "", ""}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    RecordingMatchEnv t;
    const QString uids[4] = {QStringLiteral("me"), QStringLiteral("u1"), QStringLiteral("u2"), full};
    for (int i = 0; i < 4; ++i) {
      t.d->Detail[static_cast<std::size_t>(i)].uid = uids[i];
      t.d->Detail[static_cast<std::size_t>(i)].ucoin = 100;
    }
    // Seat 1 had an id and loses it, so an empty id in the frame would find it if empty ids were
    // compared.
    t.d->Detail[1].uid.clear();  // an empty seat
    Frame f = CoinFrame(92, c.sign, c.amount);
    PutText(f, 25, c.uid);
    // Reading past the window would turn seat 3's id into one ending in QZ, and that seat would be
    // missed.
    f[42] = 'Z';  // the byte after the window is not part of the id
    CoinChangeMsg(t.env, f);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(t.d->Detail[static_cast<std::size_t>(i)].ucoin, c.coins[static_cast<std::size_t>(i)]) << i;
      // Only the seat that changed gets a new cash text; the others must stay empty, not be
      // redrawn with the same amount.
      EXPECT_EQ(t.drawing.cash[static_cast<std::size_t>(i)], QString::fromUtf8(c.cash[static_cast<std::size_t>(i)]))
          << i;
    }
  }
}

TEST(TickerMsg, PutsTheTextOnTheTickerInItsDefaultColour) {
  struct Case {
    const char *what;
    Frame f;
    QStringList want;
  };
  Frame text = CommandFrame(93);
  PutText(text, 16, QStringLiteral("欢迎光临"));
  Frame fills = CommandFrame(93);
  // The end of the fill is exclusive, so byte 255 stays zero and ends the text: bytes 16 to 254
  // are 239 letters. The two frames below start from this one and differ only from byte 255 on.
  std::fill(fills.begin() + 16, fills.begin() + 255, 'w');
  Frame whole = fills;
  whole[255] = 'w';
  Frame leadOn255 = fills;
  leadOn255[255] = 0xD6;
  leadOn255[256] = 0xD0;
  const Case cases[] = {
      {"a text", text, {"欢迎光临"}},
      {"an empty text is still added", CommandFrame(93), {""}},
      {"a text ending on byte 254", fills, {QString(239, u'w')}},
      {"a text that fills its window", whole, {QString(240, u'w')}},
      {"a lead byte on byte 255 takes byte 256", leadOn255, {QString(239, u'w') + QChar(0x4E2D)}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    RecordingMatchEnv t;
    TickerMsg(t.env, c.f);
    EXPECT_EQ(t.ticker.texts(), c.want);
    // Both colours must be the default, the shade as well as the front one.
    for (const auto &l : t.ticker.lines) {
      EXPECT_EQ(l.fore, TickerQueue::kDefaultColour);
      EXPECT_EQ(l.shade, TickerQueue::kDefaultColour);
    }
  }
}

}  // namespace
}  // namespace mj
