// Waits in tests without sleeping: runs the event loop until a condition
// holds or a time limit passes.
#pragma once

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>

namespace mj::test {

// A loaded machine runs the client and its child processes several times
// slower than a free one, and the instrumented tree slower still: the
// limits are stretched so that they only ever end a wait that would never
// succeed (a wait that succeeds ends as soon as its condition holds).
#ifdef MJ_SANITIZER_TREE
inline constexpr int kWaitStretch = 3;
#else
inline constexpr int kWaitStretch = 2;
#endif

namespace detail {
// Returns whether pred() held before the deadline.
template <class Pred>
bool PumpUntilDeadline(Pred pred, const QDeadlineTimer &deadline) {
  while (!pred()) {
    if (deadline.hasExpired()) {
      return false;
    }
    QEventLoop loop;
    // Wake up now and then to test the condition and the deadline again.
    QTimer::singleShot(std::min<qint64>(10, deadline.remainingTime()), &loop, &QEventLoop::quit);
    loop.exec();
  }
  return true;
}
}  // namespace detail

// Returns whether pred() held before msecs (stretched as above) passed.
template <class Pred>
bool PumpUntil(Pred pred, int msecs = 5000) {
  return detail::PumpUntilDeadline(pred, QDeadlineTimer(static_cast<qint64>(msecs) * kWaitStretch));
}

// Runs the event loop for msecs, NOT stretched: only for a check that
// something does not happen, where no event marks the end of the wait. The
// caller picks msecs well clear of the clocks of the client that could make
// it happen; a stretched pause could grow into one of them.
inline void PauseUnstretched(int msecs) { detail::PumpUntilDeadline([] { return false; }, QDeadlineTimer(msecs)); }

}  // namespace mj::test
