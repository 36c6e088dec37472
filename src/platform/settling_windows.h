// The windows that the window system has not yet shown whole: a window
// shown (or resized) whose exposure has not yet covered it. A blocking wait
// asks this so that a box shown just before the wait is painted at once
// rather than when the wait is over.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QWindow>
#include <functional>

namespace mj {

class SettlingWindows : public QObject {
  Q_OBJECT
 public:
  // 'nowMs': a monotonic clock in milliseconds.
  explicit SettlingWindows(std::function<std::int64_t()> nowMs, QObject *parent = nullptr);
  // Watches every window of the application (an event filter on it).
  void Watch();
  // Whether a visible top-level window is still waiting for the window
  // system: not exposed yet, or its exposure since it was shown or resized
  // has not covered it. A window gives up waiting kSettleMs after its show
  // or resize, so a window system that never covers it costs no more.
  bool Any() const;
  static constexpr int kSettleMs = 1500;

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  struct Settling {
    QPointer<QWindow> window;
    QRegion exposed;
    std::int64_t sinceMs = 0;
  };
  void Begin(QWindow *w);

  std::function<std::int64_t()> nowMs_;
  QHash<QWindow *, Settling> settling_;
};

}  // namespace mj
