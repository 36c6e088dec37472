#include "media/ui/tip_text.h"

#include "media/tip_lines.h"

#include <QApplication>
#include <QToolTip>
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

namespace {

// The tooltip on the screen goes at once: QToolTip::hideText() would leave
// it there a moment longer, fading.
void TakeDownShownTip() {
  for (QWidget *top : QApplication::topLevelWidgets()) {
    if (top->inherits("QTipLabel") && top->isVisible()) top->hide();
  }
}

}  // namespace

void SetTip(QWidget *w, const QString &text) {
  if (w == nullptr) return;
  const QString tip = PlainTextTip(text);
  if (w->toolTip() == tip) return;
  // The widget's tooltip on the screen would read what it no longer says.
  if (!w->toolTip().isEmpty() && QToolTip::isVisible() && QToolTip::text() == w->toolTip()) TakeDownShownTip();
  w->setToolTip(tip);
}

}  // namespace mj
