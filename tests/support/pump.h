// Waits in tests without sleeping: runs the event loop until a condition
// holds or a time limit passes.
#pragma once

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace mj::test {

// Returns whether pred() held before msecs passed.
template <class Pred>
bool PumpUntil(Pred pred, int msecs = 5000) {
  QDeadlineTimer deadline(msecs);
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

}  // namespace mj::test
