/*
 * Brings sheet controls in line with sprite records, leaving pace and visibility alone where they
 * already match.
 */
#include "rewards/ui/sprite_widgets.h"

#include "media/ui/apng.h"

#include <QWidget>
#include <algorithm>

namespace mj {

void SetShown(QWidget *w, bool on) {
  // isVisibleTo ignores a hidden parent, which isVisible would report as hidden.
  if (w->isVisibleTo(w->parentWidget()) != on) w->setVisible(on);
}

void ApplySprite(APNG *w, const Sprite &s) {
  if (s.intervalMs > 0) {
    if (!w->Running() || w->Interval() != s.intervalMs) w->Start(s.cell, s.intervalMs);
  } else if (w->Running() || (s.cell >= 0 && w->FrameIndex() != s.cell)) {
    w->Pause(s.cell);
  }
  SetShown(w, s.visible);
}

void RaiseByRank(std::vector<std::pair<int, QWidget *>> ranked) {
  // Stable, so equal ranks keep the order given.
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
  for (const auto &[rank, w] : ranked) {
    if (rank > 0) w->raise();
  }
}

}  // namespace mj
