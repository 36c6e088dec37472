// Test support: what a player sees of a widget among its siblings, from
// the widgets' geometry and stacking order alone.
#pragma once

#include <QRegion>
#include <QWidget>

namespace mj::testing_support {

// The pixels of w that no shown sibling stacked above it covers.
inline int UncoveredPixels(const QWidget *w) {
  QRegion shown(w->geometry());
  bool above = false;
  for (const QObject *o : w->parentWidget()->children()) {
    if (o == w) {
      above = true;
      continue;
    }
    const auto *x = qobject_cast<const QWidget *>(o);
    if (above && x != nullptr && !x->isHidden()) shown -= x->geometry();
  }
  int n = 0;
  for (const QRect &r : shown) n += r.width() * r.height();
  return n;
}

// At least a fifth of w shows: a tile hidden under another but for a strip
// or a row shows far less.
inline bool FifthShows(const QWidget *w) {
  const QRect g = w->geometry();
  return UncoveredPixels(w) * 5 >= g.width() * g.height();
}

}  // namespace mj::testing_support
