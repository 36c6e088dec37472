#include "match/match_records.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

// Every record a login resets goes back to its start value, every table to
// its empty slot 0, the drawing constants to theirs; the panels' guards,
// the room kind, the match scores, the last match name and the stake limits
// keep what they held. Twice in a row leaves the same as once.
TEST(MatchRecords, InitEmptiesTablesAndFlagsButKeepsGuardsAndRoomKind) {
  MatchRecords m;
  m.AllMatchNum = 2;
  m.AllMatch.resize(3);
  m.CurMatchNum = 1;
  m.CurMatch.resize(2);
  m.CurMatchShowNum = 1;
  m.CurMatchShow.resize(2);
  m.GoodsNum = 3;
  m.GoodsList.resize(4);
  m.MyGoods.resize(4);
  m.MyGoodsShow.resize(5);
  m.MatchCfgOk = m.MatchCfgRead = m.MatchListOk = m.MatchListGot = m.MatchCfgLoading = true;
  m.MatchCfgUrl = "http://x/a.xml";
  m.MatchFileName = "a.xml";
  m.Md5_Server = "0123";
  m.MatchStartEndKind = 2;
  m.ServerTime = 99;
  m.ServerTimeTick = m.ClockStepTick = m.TimeReqTick = m.TurnTick = m.RankRefreshTick = 5;
  m.AutoSignSecs = 30;
  m.TurnTexts.assign(5, "x");
  m.ListColors = {1, 2, 3, 4};
  m.ListHeadColor = 5;
  m.ListRowHeight = 3;
  m.ListColWidth = {1, 2, 3};
  m.ListLeft = 1;
  m.ListTop = 2;
  m.MatchPanelBusy = 7;
  m.RankPanelBusy = 8;
  m.G_MatchType = 1;
  m.G_MatchID = 9;
  m.MatchScores[2].match_score = 40;
  m.CurMatchName = "kept";
  m.RoomChipNum = 1;
  m.RoomChip.resize(2);

  initMatchData(m);
  MatchRecords once = m;
  initMatchData(m);

  for (const MatchRecords *r : {&once, &m}) {
    EXPECT_EQ(r->AllMatchNum, 0);
    EXPECT_EQ(r->AllMatch.size(), 1u);
    EXPECT_EQ(r->CurMatchNum, 0);
    EXPECT_EQ(r->CurMatch.size(), 1u);
    EXPECT_EQ(r->CurMatchShowNum, 0);
    EXPECT_EQ(r->CurMatchShow.size(), 1u);
    EXPECT_EQ(r->GoodsNum, 0);
    EXPECT_EQ(r->GoodsList.size(), 1u);
    EXPECT_EQ(r->MyGoods.size(), 1u);
    EXPECT_EQ(r->MyGoodsShow.size(), 1u);
    EXPECT_FALSE(r->MatchCfgOk || r->MatchCfgRead || r->MatchListOk || r->MatchListGot || r->MatchCfgLoading);
    EXPECT_TRUE(r->MatchCfgUrl.isEmpty());
    EXPECT_TRUE(r->MatchFileName.isEmpty());
    EXPECT_TRUE(r->Md5_Server.isEmpty());
    EXPECT_EQ(r->MatchStartEndKind, 0);
    EXPECT_EQ(r->ServerTime, 0);
    for (const std::int32_t tick : {r->ServerTimeTick, r->ClockStepTick, r->TimeReqTick, r->TurnTick, r->RankRefreshTick})
      EXPECT_EQ(tick, 0);
    EXPECT_EQ(r->AutoSignSecs, 0);
    EXPECT_EQ(r->TurnTexts.size(), 1u);
    EXPECT_EQ(r->ListColors, (std::array<std::uint32_t, 4>{0xE5FF, 0xFF03, 0xFFFE00, 0xFFFFFF}));
    EXPECT_EQ(r->ListHeadColor, 0xFFFE00u);
    EXPECT_EQ(r->ListRowHeight, 28);
    EXPECT_EQ(r->ListColWidth, (std::array<std::int16_t, 3>{55, 160, 90}));
    EXPECT_EQ(r->ListLeft, 25.0f);
    EXPECT_EQ(r->ListTop, 68.0f);
    // Kept.
    EXPECT_EQ(r->MatchPanelBusy, 7);
    EXPECT_EQ(r->RankPanelBusy, 8);
    EXPECT_EQ(r->G_MatchType, 1);
    EXPECT_EQ(r->G_MatchID, 9);
    EXPECT_EQ(r->MatchScores[2].match_score, 40);
    EXPECT_EQ(r->CurMatchName, "kept");
    EXPECT_EQ(r->RoomChipNum, 1);
    EXPECT_EQ(r->RoomChip.size(), 2u);
  }
}

}  // namespace
}  // namespace mj
