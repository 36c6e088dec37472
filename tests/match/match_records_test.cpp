#include "match/match_records.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

TEST(MatchRecords, InitEmptiesTablesAndFlagsButKeepsGuardsAndRoomKind) {
  MatchRecords m;
  m.AllMatchNum = 2;
  m.AllMatch.resize(3);
  m.CurMatchNum = 1;
  m.CurMatch.resize(2);
  m.MyGoods.resize(4);
  m.MatchCfgOk = m.MatchCfgRead = m.MatchListOk = m.MatchListGot = m.MatchCfgLoading = true;
  m.MatchCfgUrl = "http://x/a.xml";
  m.ServerTime = 99;
  m.AutoSignSecs = 30;
  m.TurnTexts.assign(5, "x");
  m.ListRowHeight = 3;
  m.MatchPanelBusy = 7;
  m.RankPanelBusy = 8;
  m.G_MatchType = 1;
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
    EXPECT_EQ(r->MyGoods.size(), 1u);
    EXPECT_FALSE(r->MatchCfgOk || r->MatchCfgRead || r->MatchListOk || r->MatchListGot || r->MatchCfgLoading);
    EXPECT_TRUE(r->MatchCfgUrl.isEmpty());
    EXPECT_EQ(r->ServerTime, 0);
    EXPECT_EQ(r->AutoSignSecs, 0);
    EXPECT_EQ(r->TurnTexts.size(), 1u);
    EXPECT_EQ(r->ListRowHeight, 28);
    EXPECT_EQ(r->ListColors[3], 0xFFFFFFu);
    EXPECT_EQ(r->MatchPanelBusy, 7);
    EXPECT_EQ(r->RankPanelBusy, 8);
    EXPECT_EQ(r->G_MatchType, 1);
    EXPECT_EQ(r->CurMatchName, "kept");
  }
}

}  // namespace
}  // namespace mj
