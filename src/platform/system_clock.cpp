#include "platform/system_clock.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QThread>
#include <QTime>
#include <cmath>

Q_LOGGING_CATEGORY(lcWaits, "mj.platform.waits")

namespace mj {

double SystemClock::SecondsSinceMidnight() { return QTime::currentTime().msecsSinceStartOfDay() / 1000.0; }

TimeLapseClock::TimeLapseClock(Clock &base, double rate)
    : base_(base), rate_(rate > 0 ? rate : 1.0), startSecs_(base.SecondsSinceMidnight()), startMs_(base.MonotonicMs()) {}

double TimeLapseClock::ElapsedMs() { return static_cast<double>(base_.MonotonicMs() - startMs_) * rate_; }

double TimeLapseClock::SecondsSinceMidnight() {
  if (rate_ == 1.0) return base_.SecondsSinceMidnight();
  return std::fmod(startSecs_ + ElapsedMs() / 1000.0, 86400.0);
}

std::int64_t TimeLapseClock::MonotonicMs() {
  if (rate_ == 1.0) return base_.MonotonicMs();
  return startMs_ + std::llround(ElapsedMs());
}

void EventLoopWaits::Delay(double seconds) {
  ++depth_;
  const bool ticking = tick_ != nullptr && tick_->isActive();
  if (ticking) tick_->stop();
  const double start = clock_.SecondsSinceMidnight();
  for (;;) {
    const double elapsed = clock_.SecondsSinceMidnight() - start;
    if (elapsed > seconds || elapsed < 0) {
      break;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(1);
  }
  if (ticking && !tick_->isActive()) tick_->start();
  LeaveWait();
}

void EventLoopWaits::LeaveWait() {
  if (--depth_ == 0 && (!after_.empty() || end_) && !afterPosted_) {
    // Queued: it runs once the handler that waited has returned.
    afterPosted_ = true;
    QMetaObject::invokeMethod(&context_, [this] { RunAfterSteps(); }, Qt::QueuedConnection);
  }
}

void EventLoopWaits::AfterWaits(std::function<void()> step) {
  if (!step) return;
  if (depth_ == 0) {
    step();
    return;
  }
  if (after_.size() >= kMaxAfterSteps) {
    qCWarning(lcWaits) << "a step that waits for the end of a wait is dropped:" << after_.size() << "wait already";
    return;
  }
  after_.push_back(std::move(step));
}

void EventLoopWaits::EndAfterWaits(std::function<void()> step) {
  if (!step) return;
  if (depth_ == 0) {
    step();
    return;
  }
  end_ = std::move(step);
}

void EventLoopWaits::RunAfterSteps() {
  afterPosted_ = false;
  // A new wait has begun meanwhile: its end posts the steps again.
  if (depth_ > 0) return;
  std::vector<std::function<void()>> steps;
  steps.swap(after_);
  for (std::function<void()> &step : steps) AfterWaits(std::move(step));
  // A step above may have begun a wait of its own; the end then waits for it.
  if (end_ && depth_ == 0) {
    std::function<void()> end = std::move(end_);
    end_ = nullptr;
    EndAfterWaits(std::move(end));
  }
}

void EventLoopWaits::WaitSeconds(double seconds) {
  const auto ms = static_cast<std::int64_t>(std::nearbyint(seconds * 1000.0));
  const std::int64_t end = clock_.MonotonicMs() + ms;
  while (clock_.MonotonicMs() < end) {
    // Only the paints of windows already shown are carried out. No event
    // pass runs here: the event dispatcher (glib's above all) would hand on
    // socket events and queued calls whatever flags it were given.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    QThread::msleep(1);
  }
}

}  // namespace mj
