#include "table/ui/panels_on_top.h"

#include <QChildEvent>
#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <utility>

namespace mj {

PanelsOnTop::PanelsOnTop(QWidget &parent, std::function<bool(const QObject *)> over)
    : QObject(&parent), parent_(parent), over_(std::move(over)) {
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
  // From the lowest shown panel up: the shown panels and the children raised
  // over them by right, in their stacking order. Nothing to do when no other
  // child stands among them.
  const QObjectList &children = parent_.children();
  qsizetype lowest = children.size();
  for (QWidget *w : shown) lowest = std::min(lowest, children.indexOf(w));
  std::vector<QWidget *> top;
  bool under = false;
  for (qsizetype i = lowest; i < children.size(); ++i) {
    if (!children[i]->isWidgetType()) continue;
    auto *w = static_cast<QWidget *>(children[i]);
    if (std::find(shown.begin(), shown.end(), w) != shown.end() || Over(w)) {
      top.push_back(w);
    } else {
      under = true;
    }
  }
  if (!under) return;
  restacking_ = true;
  for (QWidget *w : top) w->raise();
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
      // Another child raised or lowered: the shown panels stay above it,
      // unless it is one that stands over them.
      if (watched != &parent_ && !Kept(watched) && !Over(watched)) Restack();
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
