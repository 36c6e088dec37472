#include "media/ui/tip_text.h"

#include "media/tip_lines.h"

#include <QWidget>

namespace mj {

QString PlainTextTip(const QString &text) {
  const QStringList lines = TipLines(text);
  if (lines.isEmpty()) return QString();
  // Marked up as rich text around the escaped lines, the tooltip shows the
  // characters themselves whatever they look like; a tooltip label word-
  // wraps rich text into a narrow box of its own choosing, which lines
  // that keep their blanks and never wrap rule out.
  QString tip = QStringLiteral("<qt><p style=\"white-space:pre\">");
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (i > 0) tip += QStringLiteral("<br>");
    tip += lines[i].toHtmlEscaped();
  }
  return tip + QStringLiteral("</p></qt>");
}

void SetTip(QWidget *w, const QString &text) {
  if (w == nullptr) return;
  const QString tip = PlainTextTip(text);
  if (w->toolTip() != tip) w->setToolTip(tip);
}

}  // namespace mj
