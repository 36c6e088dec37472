/*
 * Ties the announced matches to their configured definitions and brings up the list. Linking runs
 * before drawing, because a page needs the definitions; a failure of either clears the flags that
 * the tournament clock waits for.
 */
#include "match/match_list.h"

#include "match/match_log.h"
#include "match/match_tables.h"

#include <algorithm>

namespace mj {

bool LinkCurMatches(MatchRecords &m) {
  const int n = std::min<int>(m.CurMatchNum, static_cast<int>(m.CurMatch.size()) - 1);
  if (n < 1) return false;
  if (m.CurMatch[1].AllMatchIdx > 0) return true;
  for (int i = 1; i <= n; ++i) {
    CurMatchRec &c = m.CurMatch[static_cast<std::size_t>(i)];
    const std::int16_t k = GetAllMatchIndex(m, c.CId);
    c.AllMatchIdx = k;
    if (k < 1) {
      qCInfo(lcMatch) << "announced match" << c.CId << "has no definition in the configuration";
      return false;
    }
    const AllMatchRec &a = m.AllMatch[static_cast<std::size_t>(k)];
    m.CurMatchName = a.na;
    c.MatchKind = a.mtype;
    // At least one empty row is kept even when the definition has no prizes.
    c.LastPrizeTable.assign(std::max<std::size_t>(a.PrizeTable.size(), 1), PrizeRow{});
    SetCurMatchPrize(m, c.CId, 0, QString());
  }
  splitMatchInfo(m);
  return true;
}

bool BuildMatchList(MatchEnv &env) {
  MatchRecords &m = env.m;
  // Needed although linking splits too: a list that is already linked returns early without
  // rebuilding its rows.
  splitMatchInfo(m);
  std::int16_t page = 1;
  const bool ok = LinkCurMatches(m) && env.drawing.DrawMatchPage(page);
  if (!ok) {
    m.MatchCfgOk = false;
    m.MatchListOk = false;
    m.MatchCfgLoading = false;
    qCInfo(lcMatch) << "the match list cannot be shown";
    return false;
  }
  m.MatchListOk = true;
  env.drawing.ShowMatchStrips();
  return true;
}

}  // namespace mj
