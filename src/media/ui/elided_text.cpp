#include "media/ui/elided_text.h"

#include <QLabel>
#include <QVariant>

namespace mj {

QString PlainTextTip(const QString &text) {
  // Marked up as rich text around the escaped text, the tooltip shows the
  // characters themselves whatever they look like.
  return QStringLiteral("<qt>") + text.toHtmlEscaped() + QStringLiteral("</qt>");
}

namespace {
// Set on a widget while its tooltip is the whole of a cut text.
constexpr char kCutTip[] = "mjCutTip";
}  // namespace

void SetCutTip(QWidget *w, const QString &shown, const QString &whole) {
  if (shown != whole) {
    const QString tip = PlainTextTip(whole);
    if (w->toolTip() != tip) w->setToolTip(tip);
    w->setProperty(kCutTip, true);
  } else if (w->property(kCutTip).toBool()) {
    // A tooltip of the widget's owner is left alone.
    w->setToolTip(QString());
    w->setProperty(kCutTip, false);
  }
}

void SetElidedText(QLabel *label, const QString &text) {
  const QString shown = ElidedToWidth(QFontMetrics(label->font()), text, label->contentsRect().width());
  label->setText(shown);
  SetCutTip(label, shown, text);
}

}  // namespace mj
