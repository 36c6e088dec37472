/*
 * Finds matches in the numbered tables and derives data from them: display rows, prize tables and
 * the time between two rounds. Look-ups return an index, with 0 for no entry, and clip the stored
 * count to the real table size. Display rows are copies, so a prize table rebuilt later reaches
 * them only when the rows are split again.
 */
#include "match/match_tables.h"

#include "session/number_text.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <utility>

namespace mj {

namespace {

// Counts are kept beside their tables; a count never reaches past the table.
int Bound(std::int16_t count, std::size_t size) {
  // Slot 0 is not counted: a count of 5 over a vector of 4 slots gives 3, and a vector with slot 0
  // alone gives 0, so loops from 1 do not run.
  return std::min<int>(count, static_cast<int>(size) - 1);
}

// Index (1 .. count) of the first entry that pred accepts; 0 when none.
template <typename Rec, typename Pred>
std::int16_t FirstWith(const std::vector<Rec> &table, std::int16_t count, Pred pred) {
  const int n = Bound(count, table.size());
  for (int i = 1; i <= n; ++i) {
    if (pred(table[static_cast<std::size_t>(i)])) return static_cast<std::int16_t>(i);
  }
  return 0;
}

}  // namespace

std::int16_t GetAllMatchIndex(const MatchRecords &m, std::int32_t id) {
  return id == 0 ? 0 : FirstWith(m.AllMatch, m.AllMatchNum, [id](const AllMatchRec &a) { return a.id == id; });
}

std::int16_t GetCurMatchIndex(const MatchRecords &m, std::int32_t id) {
  return id == 0 ? 0 : FirstWith(m.CurMatch, m.CurMatchNum, [id](const CurMatchRec &c) { return c.CId == id; });
}

std::int32_t GetMatchType(const MatchRecords &m, std::int32_t id) {
  // Unlike the index look-ups, id 0 is searched for like any other id.
  const int i = FirstWith(m.AllMatch, m.AllMatchNum, [id](const AllMatchRec &a) { return a.id == id; });
  return i == 0 ? 1 : m.AllMatch[static_cast<std::size_t>(i)].mtype;
}

void splitMatchInfo(MatchRecords &m) {
  m.CurMatchShow.assign(1, CurMatchRec{});
  const int n = Bound(m.CurMatchNum, m.CurMatch.size());
  for (int i = 1; i <= n; ++i) {
    CurMatchRec &match = m.CurMatch[static_cast<std::size_t>(i)];
    // A display row is the match's record without its rank list, which can
    // run to thousands of places: the rank panel reads the match's own.
    std::vector<NameNum> ranks = std::exchange(match.RankList, std::vector<NameNum>(1));
    const CurMatchRec &c = match;
    // The coming-round row is pushed before the finished one, so a match with both keeps them side
    // by side in that order.
    if (!c.StratTime.isEmpty()) {
      CurMatchRec row = c;
      row.CLastFlg = false;
      m.CurMatchShow.push_back(std::move(row));
    }
    if (!c.LStratTime.isEmpty() && c.CLastFlg) {
      CurMatchRec row = c;
      // The finished row carries its round's start in StratTime, the same field a coming row uses;
      // CLastFlg tells the two apart. The sign-up and playing states belong to the other rounds
      // and are cleared.
      row.StratTime = c.LStratTime;
      row.CLastFlg = true;
      row.CMstate = 0;
      row.CPstate = 0;
      row.SignUpCount = 0;
      m.CurMatchShow.push_back(std::move(row));
    }
    // The rank list was moved out before the copies were made and must go back on every pass, or
    // the match would lose it.
    match.RankList = std::move(ranks);
  }
  m.CurMatchShowNum = static_cast<std::int16_t>(m.CurMatchShow.size() - 1);
}

bool SetCurMatchPrize(MatchRecords &m, std::int32_t id, std::int32_t rate, const QString &startText) {
  if (id < 1) return false;
  const std::int16_t i = GetCurMatchIndex(m, id);
  if (i == 0) return false;
  CurMatchRec &c = m.CurMatch[static_cast<std::size_t>(i)];
  // A start text that differs from the coming round's belongs to another round, so its rate must
  // not change this prize table.
  if (!startText.isEmpty() && startText != c.StratTime) return false;
  const int a = c.AllMatchIdx;
  if (a < 1 || a > Bound(m.AllMatchNum, m.AllMatch.size())) return false;
  // Starts from the definition's unrated texts each time. Rating the match's own table again would
  // find no "翡翠奖励×" item left to replace.
  c.PrizeTable = m.AllMatch[static_cast<std::size_t>(a)].PrizeTable;
  // With rate 0 and a PrizeBase of 5, a row whose jade amount is "20" reads "100个翡翠".
  const double rateUsed = rate != 0 ? rate : c.PrizeBase;
  for (PrizeRow &row : c.PrizeTable) {
    const double v = NumericValue(row[2]);
    if (!(v > 0)) continue;
    double amount = std::trunc(rateUsed * v);
    if (amount == 0) amount = 0;  // no "-0"
    row[1].replace(QStringLiteral("翡翠奖励×") + row[2], QString::number(amount, 'f', 0) + QStringLiteral("个翡翠"),
                   Qt::CaseInsensitive);
  }
  return true;
}

// For kind 1, "10:00:00" to "10:05:30" gives 330. For other kinds, "02-28 23:00:00" to "03-01
// 01:00:00" gives 93600, as the leap year puts 02-29 between them.
std::optional<std::int64_t> RoundSecondsBetween(const QString &a, const QString &b, int matchType) {
  // Day texts carry no year: both are read in one leap year so that 02-29
  // is a date.
  const auto read = [matchType](const QString &t) -> std::optional<QDateTime> {
    QDateTime dt;
    if (matchType == 1) {
      const QTime time = QTime::fromString(t, QStringLiteral("hh:mm:ss"));
      if (!time.isValid()) return std::nullopt;
      dt = QDateTime(QDate(2000, 1, 1), time, QTimeZone::utc());
    } else {
      dt = QDateTime::fromString(QStringLiteral("2000-") + t, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
      if (!dt.isValid()) return std::nullopt;
      // Keeps the date and time as read but counts them as UTC, so no summer-time shift enters the
      // difference.
      dt.setTimeZone(QTimeZone::utc());
    }
    return dt;
  };
  const auto ta = read(a);
  const auto tb = read(b);
  if (!ta || !tb) return std::nullopt;
  return ta->secsTo(*tb);
}

}  // namespace mj
