/*
 * Stores a round's result lists in an INI section named after the round, and reads them back into
 * lists the caller owns. Saving builds the new text from the file's old content and replaces the
 * file in one step. Loading is driven by the stored line counts and changes the lists in place, so
 * what it cannot read keeps its earlier content or the default set first. Both directions build
 * their keys with the same helpers.
 */
#include "commands/score_history.h"

#include "session/ini_file.h"
#include "session/regular_file.h"

#include <QLoggingCategory>
#include <cmath>
#include <optional>

Q_LOGGING_CATEGORY(lcHistory, "mj.history")

namespace mj {

namespace {

QString CountKey(int i) { return QStringLiteral("count( %1 )").arg(i); }
QString LineKey(int i, int j) { return CountKey(i) + QStringLiteral("( %1 )").arg(j); }
QString ColorKey(int i) { return CountKey(i) + QStringLiteral(" ForeColor"); }


// A stored number's whole part, when it is a finite number.
std::optional<double> WholeNumber(const QString &v) {
  bool ok = false;
  const double n = v.toDouble(&ok);
  if (!ok || !std::isfinite(n)) return std::nullopt;
  return std::trunc(n);
}

}  // namespace

QString HistorySection(int juNum) { return QStringLiteral("juNum:") + QString::number(juNum); }

void SaveScoreHistory(const QString &path, const ResultLists &lists, int juNum) {
  // Only a regular file is read: a link reads as absent (and is replaced
  // below), a FIFO or a folder is left and the round not saved.
  const std::optional<QByteArray> old = ReadOwnFile(path, kIniFileMaxBytes);
  // Going on without the old content would replace the file with this round alone.
  if (!old) {
    qCWarning(lcHistory) << "score history unreadable; round" << juNum << "not saved";
    return;
  }
  std::vector<std::pair<QString, QString>> values;
  for (int i = 0; i < 8; ++i) {
    const QStringList &list = lists.State[static_cast<std::size_t>(i)];
    // An empty list still writes its count of 0, because a missing count stops the loading.
    values.emplace_back(CountKey(i), QString::number(list.size()));
    for (int j = 0; j < list.size(); ++j) values.emplace_back(LineKey(i, j), list.at(j));
  }
  for (int i = 0; i < 4; ++i) {
    values.emplace_back(ColorKey(i), QString::number(lists.Color[static_cast<std::size_t>(i)]));
  }
  QString error;
  if (!ReplaceOwnFile(path, IniWithValues(*old, HistorySection(juNum), values), &error)) {
    qCWarning(lcHistory) << "score history not written:" << error;
  }
}

void LoadScoreHistory(const QString &path, ResultLists &lists, int juNum) {
  if (juNum == 0) return;
  // An unreadable file counts as empty: the colours below are reset, then the first count is
  // missing and the lists stay untouched.
  const QByteArray content = ReadOwnFile(path, kIniFileMaxBytes).value_or(QByteArray());
  // The round's section is gone through once for its up to 1,600 keys.
  const IniSection section(content, HistorySection(juNum));
  lists.Color.fill(0);
  lists.IdColor.fill(0xFF);
  for (int i = 0; i < 8; ++i) {
    const QString v = section.Value(CountKey(i));
    // Returning also skips the colour loop, so the colours stay black; lists read before this one
    // keep their loaded lines.
    if (v.isEmpty()) return;
    const auto c = WholeNumber(v);
    // The range is tested on the double, since casting one too large for int is undefined. Only
    // this list is skipped.
    if (!c || *c < 0 || *c > kMaxHistoryLines) {
      qCWarning(lcHistory) << "round" << juNum << "list" << i << "has a bad line count; kept as it is";
      continue;
    }
    QStringList &list = lists.State[static_cast<std::size_t>(i)];
    const int n = static_cast<int>(*c);
    while (list.size() < n) list.append(QStringLiteral(" "));
    while (list.size() > n) list.removeLast();
    for (int j = 0; j < n; ++j) {
      const QString line = section.Value(LineKey(i, j));
      list[j] = line.isEmpty() ? QStringLiteral(" ") : line;
    }
  }
  for (int i = 0; i < 4; ++i) {
    const auto colour = WholeNumber(section.Value(ColorKey(i)));
    // A missing or out-of-range colour leaves the black set above.
    if (colour && *colour >= 0 && *colour <= 0xFFFFFF) lists.Color[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(*colour);
  }
}

}  // namespace mj
