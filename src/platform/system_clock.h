// The real clock and waits.
#pragma once

#include "session/session_ports.h"

#include <QElapsedTimer>
#include <QTimer>

namespace mj {

class SystemClock : public Clock {
 public:
  SystemClock() { timer_.start(); }
  double SecondsSinceMidnight() override;
  std::int64_t MonotonicMs() override { return timer_.elapsed(); }

 private:
  QElapsedTimer timer_;
};

// Delay handles pending events (clicks, socket data, timers; the tick's own
// timer is stopped while it runs); WaitSeconds lets the windows paint what
// they were asked to paint and nothing else: no timer fires, no queued call
// runs, and received bytes wait in the socket.
class EventLoopWaits : public Waits {
 public:
  explicit EventLoopWaits(Clock &clock) : clock_(clock) {}
  void Delay(double seconds) override;
  void WaitSeconds(double seconds) override;
  // The main loop's timer: it does not tick while Delay handles events.
  void SetTickTimer(QTimer *tick) { tick_ = tick; }

 private:
  Clock &clock_;
  QTimer *tick_ = nullptr;
};

}  // namespace mj
