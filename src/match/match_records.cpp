/*
 * Puts one set of tournament records back to its start values in place. The tables reset here
 * shrink to their single empty slot 0.
 */
#include "match/match_records.h"

namespace mj {

void initMatchData(MatchRecords &m) {
  m.AutoSignSecs = 0;
  m.TurnTexts.assign(1, QString());

  // Count and table go back together: with the count at 0 and one default entry left, the count +
  // 1 slots that readers rely on still exist.
  m.AllMatchNum = 0;
  m.AllMatch.assign(1, AllMatchRec{});
  m.CurMatchNum = 0;
  m.CurMatch.assign(1, CurMatchRec{});
  m.CurMatchShowNum = 0;
  m.CurMatchShow.assign(1, CurMatchRec{});
  m.GoodsNum = 0;
  m.GoodsList.assign(1, GoodsRec{});
  m.MyGoodsShow.assign(1, MyGoodsRec{});
  m.MyGoods.assign(1, MyGoodsRec{});

  m.MatchStartEndKind = 0;
  m.MatchListGot = false;
  m.MatchCfgUrl.clear();
  m.MatchFileName.clear();
  m.MatchListOk = false;
  m.MatchCfgOk = false;
  m.Md5_Server.clear();
  m.MatchCfgLoading = false;
  m.MatchCfgRead = false;

  m.RankRefreshTick = 0;
  m.TurnTick = 0;
  m.TimeReqTick = 0;
  m.ClockStepTick = 0;
  m.ServerTimeTick = 0;
  m.ServerTime = 0;

  m.ListHeadColor = 0xFFFE00;
  m.ListColors = {0xE5FF, 0xFF03, 0xFFFE00, 0xFFFFFF};
  m.ListRowHeight = 28;
  m.ListColWidth = {55, 160, 90};
  m.ListLeft = 25.0f;
  m.ListTop = 68.0f;
}

}  // namespace mj
