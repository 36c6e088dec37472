// Texts too wide for their place: cut at the end with "…" and shown whole
// in a tooltip, always as plain text.
#pragma once

#include "media/ui/tip_text.h"

#include <QFontMetrics>
#include <QString>

class QLabel;
class QWidget;

namespace mj {

// text cut with "…" to width when wider.
inline QString ElidedToWidth(const QFontMetrics &metrics, const QString &text, int width) {
  return metrics.elidedText(text, Qt::ElideRight, width);
}

// The widget's tooltip after showing 'shown' for 'whole': the whole text when
// it was cut; when not, a tooltip set here before is taken away (one its
// owner set stays).
void SetCutTip(QWidget *w, const QString &shown, const QString &whole);

// The label shows text cut to its width, and the whole text in its tooltip
// when cut.
void SetElidedText(QLabel *label, const QString &text);

}  // namespace mj
