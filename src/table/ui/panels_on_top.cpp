#include "table/ui/panels_on_top.h"

#include <QChildEvent>
#include <QEvent>
#include <QWidget>
#include <algorithm>

namespace mj {

PanelsOnTop::PanelsOnTop(QWidget &parent) : QObject(&parent), parent_(parent) {
  parent_.installEventFilter(this);
  for (QObject *child : parent_.children()) Watch(child);
}

void PanelsOnTop::Keep(QWidget *panel) {
  if (panel == nullptr || panel->parentWidget() != &parent_ || Kept(panel)) return;
  panels_.emplace_back(panel);
  Restack();
}

bool PanelsOnTop::Kept(const QObject *o) const {
  return std::any_of(panels_.begin(), panels_.end(), [o](const QPointer<QWidget> &p) { return p == o; });
}

void PanelsOnTop::Watch(QObject *child) {
  // A child's raise or lower is told to the child alone.
  if (child != this && child->isWidgetType()) child->installEventFilter(this);
}

void PanelsOnTop::Restack() {
  if (restacking_) return;
  // Most raises on the table come while no panel is shown.
  std::vector<QWidget *> shown;
  for (const QPointer<QWidget> &p : panels_) {
    if (p != nullptr && !p->isHidden()) shown.push_back(p);
  }
  if (shown.empty()) return;
  // The shown panels in their stacking order, bottom first; nothing to do
  // when they already stand above every other child.
  const QObjectList &children = parent_.children();
  std::sort(shown.begin(), shown.end(),
            [&children](QWidget *a, QWidget *b) { return children.indexOf(a) < children.indexOf(b); });
  std::size_t onTop = 0;
  for (auto it = children.rbegin(); it != children.rend() && onTop < shown.size(); ++it) {
    if (!(*it)->isWidgetType()) continue;
    if (*it != shown[shown.size() - 1 - onTop]) break;
    ++onTop;
  }
  if (onTop == shown.size()) return;
  restacking_ = true;
  for (QWidget *w : shown) w->raise();
  restacking_ = false;
}

bool PanelsOnTop::eventFilter(QObject *watched, QEvent *event) {
  switch (event->type()) {
    case QEvent::ChildAdded:
      if (watched == &parent_) {
        Watch(static_cast<QChildEvent *>(event)->child());
        Restack();
      }
      break;
    case QEvent::ZOrderChange:
      // Another child raised or lowered: the shown panels stay above it.
      if (watched != &parent_ && !Kept(watched)) Restack();
      break;
    case QEvent::Show:
      // A panel that opens comes above everything, the other panels too.
      if (watched != &parent_ && Kept(watched)) static_cast<QWidget *>(watched)->raise();
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace mj
