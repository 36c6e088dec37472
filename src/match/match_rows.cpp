#include "match/match_rows.h"

#include "session/number_text.h"

#include <cmath>

namespace mj {

void splitMatchInfo(MatchRecords &m) {
  m.CurMatchShow.assign(1, CurMatchRec{});
  const int last = std::min<int>(m.CurMatchNum, static_cast<int>(m.CurMatch.size()) - 1);
  for (int i = 1; i <= last; ++i) {
    const CurMatchRec &e = m.CurMatch[static_cast<std::size_t>(i)];
    if (!e.StratTime.isEmpty()) {
      CurMatchRec row = e;
      row.CLastFlg = false;
      m.CurMatchShow.push_back(std::move(row));
    }
    if (!e.LStratTime.isEmpty() && e.CLastFlg) {
      CurMatchRec row = e;
      row.StratTime = e.LStratTime;
      row.CLastFlg = true;
      row.CMstate = 0;
      row.CPstate = 0;
      row.SignUpCount = 0;
      m.CurMatchShow.push_back(std::move(row));
    }
  }
  m.CurMatchShowNum = static_cast<std::int16_t>(std::min<std::size_t>(m.CurMatchShow.size() - 1, 32767));
}

QString RateJadePrize(const QString &prizeText, const QString &jadeText, std::int32_t rate) {
  const double v = NumericValue(jadeText);
  if (!(v > 0)) return prizeText;
  double amount = std::trunc(static_cast<double>(rate) * v);
  if (amount == 0) amount = 0;  // no "-0"
  QString out = prizeText;
  out.replace(QStringLiteral("翡翠奖励×") + jadeText, QString::number(amount, 'f', 0) + QStringLiteral("个翡翠"),
              Qt::CaseInsensitive);
  return out;
}

bool SetCurMatchPrize(MatchRecords &m, std::int32_t id, std::int32_t base, const QString &startText) {
  if (id < 1) return false;
  const int last = std::min<int>(m.CurMatchNum, static_cast<int>(m.CurMatch.size()) - 1);
  for (int i = 1; i <= last; ++i) {
    CurMatchRec &e = m.CurMatch[static_cast<std::size_t>(i)];
    if (e.CId != id) continue;
    if (!startText.isEmpty() && startText != e.StratTime) return false;
    const int a = e.AllMatchIdx;
    if (a < 1 || a >= static_cast<int>(m.AllMatch.size())) return false;
    const std::int32_t rate = base != 0 ? base : e.PrizeBase;
    e.PrizeTable = m.AllMatch[static_cast<std::size_t>(a)].PrizeTable;
    for (PrizeRow &row : e.PrizeTable) row[1] = RateJadePrize(row[1], row[2], rate);
    return true;
  }
  return false;
}

}  // namespace mj
