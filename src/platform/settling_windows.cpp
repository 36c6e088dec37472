#include "platform/settling_windows.h"

#include <QCoreApplication>
#include <QEvent>
#include <QExposeEvent>
#include <QGuiApplication>

namespace mj {

SettlingWindows::SettlingWindows(std::function<std::int64_t()> nowMs, QObject *parent)
    : QObject(parent), nowMs_(std::move(nowMs)) {}

void SettlingWindows::Watch() {
  if (QCoreApplication *app = QCoreApplication::instance()) app->installEventFilter(this);
}

void SettlingWindows::Begin(QWindow *w) {
  // Windows gone or past their time are forgotten here, so the list holds
  // no more than the windows shown lately.
  const std::int64_t now = nowMs_();
  settling_.removeIf([now](const auto &it) { return it.value().window == nullptr || now - it.value().sinceMs > kSettleMs; });
  Settling &s = settling_[w];
  s.window = w;
  s.exposed = QRegion();
  s.sinceMs = now;
}

bool SettlingWindows::eventFilter(QObject *watched, QEvent *event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::Show && type != QEvent::Resize && type != QEvent::Expose && type != QEvent::Hide) {
    return false;
  }
  auto *w = qobject_cast<QWindow *>(watched);
  if (w == nullptr || w->parent() != nullptr) return false;
  switch (type) {
    case QEvent::Show:
    case QEvent::Resize:
      Begin(w);
      break;
    case QEvent::Expose: {
      const auto it = settling_.find(w);
      if (it != settling_.end()) {
        // The exposure of a window the system has just shown is all of it
        // or the part it shows now; the rest comes in later exposures.
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        const QRegion region = static_cast<QExposeEvent *>(event)->region();
        QT_WARNING_POP
        it->exposed += region;
      }
      break;
    }
    default:
      settling_.remove(w);
      break;
  }
  return false;
}

bool SettlingWindows::Any() const {
  const std::int64_t now = nowMs_();
  for (const Settling &s : settling_) {
    QWindow *w = s.window;
    if (w == nullptr || !w->isVisible() || now - s.sinceMs > kSettleMs) continue;
    if (!w->isExposed()) return true;
    if (!(QRegion(QRect(QPoint(), w->size())) - s.exposed).isEmpty()) return true;
  }
  return false;
}

}  // namespace mj
