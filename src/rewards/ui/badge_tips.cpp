/*
 * Keeps the tooltips of the two multiplier badges in step with their captions by filtering mouse
 * moves on the badge pictures and labels. The text is built on each move, so a changed caption
 * needs no separate update.
 */
#include "rewards/ui/badge_tips.h"

#include "media/ui/tip_text.h"
#include "rewards/rules_panel.h"
#include "table/ui/table_surface.h"

#include <QEvent>
#include <QLabel>

namespace mj {

BadgeTips::BadgeTips(ClientData &data, TableSurface &surface) : QObject(&surface), d_(data), surface_(surface) {
  for (QWidget *w : {static_cast<QWidget *>(surface_.imgBeishu()), static_cast<QWidget *>(surface_.lblDifen()),
                     static_cast<QWidget *>(surface_.Imgwealth()), static_cast<QWidget *>(surface_.lbwealth())}) {
    if (w == nullptr) continue;
    // Without tracking, a widget gets move events only while a mouse button is held, and plain
    // hovering would set no tooltip.
    w->setMouseTracking(true);
    w->installEventFilter(this);
  }
}

bool BadgeTips::eventFilter(QObject *w, QEvent *e) {
  if (e->type() != QEvent::MouseMove) return QObject::eventFilter(w, e);
  QWidget *dice[2] = {surface_.imgBeishu(), surface_.lblDifen()};
  QWidget *wealth[2] = {surface_.Imgwealth(), surface_.lbwealth()};
  const auto set = [](QWidget *const (&pair)[2], const QString &text) {
    for (QWidget *x : pair) SetTip(x, text);
  };
  if ((w == dice[0] || w == dice[1]) && d_.settle.doubling.DiceMultiple != 0 && surface_.lblDifen() != nullptr) {
    set(dice, DiceBadgeTip(surface_.lblDifen()->text()));
  } else if ((w == wealth[0] || w == wealth[1]) && d_.table.WealthRate != 0 && surface_.lbwealth() != nullptr) {
    set(wealth, WealthBadgeTip(surface_.lbwealth()->text()));
  }
  // The base filter returns false, so the move still reaches the widget.
  return QObject::eventFilter(w, e);
}

}  // namespace mj
