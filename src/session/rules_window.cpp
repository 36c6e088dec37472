/*
 * Loads the rules text, bounded in size and decoded with a fallback, and works out where its
 * window goes.
 */
#include "session/rules_window.h"

#include "session/regular_file.h"

#include <QFile>
#include <QLoggingCategory>
#include <QStringDecoder>
#include <cmath>

Q_LOGGING_CATEGORY(lcRules, "mj.session.rules")

namespace mj {

QString ReadRulesText(const QString &path) {
  QFile f;
  if (!OpenRegularFile(f, path)) {
    // A missing file also fails to open, but gives empty text without a log line.
    if (IsOtherThanRegularFile(path)) qCWarning(lcRules) << "the rules file is not a regular file; nothing is shown";
    return {};
  }
  QByteArray bytes = ReadUpTo(f, kRulesMaxBytes);
  if (bytes.size() > kRulesMaxBytes) {
    bytes.truncate(kRulesMaxBytes);
    qCWarning(lcRules) << "rules file longer than" << kRulesMaxBytes << "bytes; the rest is not shown";
  }
  QStringDecoder gbk("GBK");
  if (!gbk.isValid()) {
    qCWarning(lcRules) << "no GBK decoder; rules shown as Latin-1";
    return QString::fromLatin1(bytes);
  }
  return gbk.decode(bytes);
}

QPoint CentreOver(const QRect &main, QSize size) {
  // Floor rounds left and up even below zero: a 337 wide window over a 300 wide main at 0 gives
  // -18.5, so -19.
  const double left = main.left() + (main.width() - size.width()) / 2.0;
  const double top = main.top() + (main.height() - size.height()) / 2.0;
  return {static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top))};
}

}  // namespace mj
