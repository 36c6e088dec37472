/*
 * Converts between clock texts and seconds, and works out how far off a round is and what its row
 * counts down. Days are taken as 86400 seconds, and nothing here keeps state.
 */
#include "match/match_clock.h"

#include <QDateTime>
#include <QTimeZone>

namespace mj {

QString TimeNumToClock(std::int32_t seconds) {
  if (seconds < 1) return QStringLiteral("00:00:00");
  const auto two = [](std::int32_t v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
  return two(seconds / 3600) + u':' + two((seconds % 3600) / 60) + u':' + two(seconds % 60);
}

std::optional<std::int32_t> SecondOfDay(const QString &text) {
  if (text.size() < 8) return std::nullopt;
  const QString t = text.right(8);
  if (t[2] != u':' || t[5] != u':') return std::nullopt;
  std::int32_t parts[3] = {};
  for (int i = 0; i < 3; ++i) {
    const QChar a = t[i * 3], b = t[i * 3 + 1];
    // isDigit accepts digits of other scripts as well, which the subtraction below would turn into
    // wrong numbers.
    if (!a.isDigit() || !b.isDigit() || a.unicode() > '9' || b.unicode() > '9') return std::nullopt;
    parts[i] = (a.unicode() - '0') * 10 + (b.unicode() - '0');
  }
  if (parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return std::nullopt;
  return parts[0] * 3600 + parts[1] * 60 + parts[2];
}

std::int32_t SecondsToStart(std::int32_t start, std::int32_t serverTime) {
  std::int32_t now = serverTime % 86400;
  // The remainder of a negative time is negative in C++.
  if (now < 0) now += 86400;
  std::int32_t d = start - now;
  if (d >= 43200) d -= 86400;
  // Start 60 seen from 86340 gives -86280, which becomes 120. Exactly half a day either way comes
  // out as -43200.
  if (d < -43200) d += 86400;
  return d;
}

std::int32_t LeftSecsOf(std::int32_t e, int cpState, std::int32_t dur) {
  if (cpState == 0) {
    // Phase 0 counts down to the start, phase 1 to the end at dur; other phases take whichever
    // fits the clock.
    if (e < 0) return -e;
    return e == 0 ? 0 : 3;
  }
  if (cpState == 1) return e >= 0 && e <= dur ? dur - e : 3;
  if (e < 0) return -e;
  return e <= dur ? dur - e : e - dur;
}

std::int32_t MinutesUp(std::int32_t rest) {
  if (rest < 1) rest = 1;
  // 60 gives 1 and 61 gives 2.
  return rest / 60 + (rest % 60 != 0 ? 1 : 0);
}

QString ServerClockText(std::int32_t serverTime) {
  return QDateTime::fromSecsSinceEpoch(serverTime, QTimeZone::utc()).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

}  // namespace mj
