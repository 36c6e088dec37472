#include "media/ui/elided_text.h"

#include <QLabel>
#include <QVariant>

namespace mj {

namespace {
// Set on a widget while its tooltip is the whole of a cut text.
constexpr char kCutTip[] = "mjCutTip";
}  // namespace

void SetCutTip(QWidget *w, const QString &shown, const QString &whole) {
  if (shown != whole) {
    SetTip(w, whole);
    w->setProperty(kCutTip, true);
  } else if (w->property(kCutTip).toBool()) {
    // A tooltip of the widget's owner is left alone.
    SetTip(w, QString());
    w->setProperty(kCutTip, false);
  }
}

void SetElidedText(QLabel *label, const QString &text) {
  const QString shown = ElidedToWidth(QFontMetrics(label->font()), text, label->contentsRect().width());
  label->setText(shown);
  SetCutTip(label, shown, text);
}

}  // namespace mj
