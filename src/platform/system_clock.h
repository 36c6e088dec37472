// The real clock and waits.
#pragma once

#include "session/session_ports.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>
#include <vector>

namespace mj {

class SystemClock : public Clock {
 public:
  SystemClock() { timer_.start(); }
  double SecondsSinceMidnight() override;
  std::int64_t MonotonicMs() override { return timer_.elapsed(); }

 private:
  QElapsedTimer timer_;
};

// Another clock with its time passing 'rate' times as fast from the moment
// this one is made (a rate of 1 reads the other clock as it is). A test that
// runs the whole client lets its countdowns and waits pass sooner with it;
// the client's tick is a timer of its own and keeps its pace.
class TimeLapseClock : public Clock {
 public:
  TimeLapseClock(Clock &base, double rate);
  double SecondsSinceMidnight() override;
  std::int64_t MonotonicMs() override;

 private:
  // Milliseconds of this clock since it was made.
  double ElapsedMs();

  Clock &base_;
  double rate_;
  double startSecs_;
  std::int64_t startMs_;
};

// Delay handles pending events (clicks, socket data, timers; the tick's own
// timer is stopped while it runs). WaitSeconds runs nothing of the client,
// whatever the event dispatcher: it only carries out the paints the windows
// already on screen were asked for. No timer fires, no click or key is
// taken, no queued call runs, no socket event is handled (received bytes
// wait in the socket); all of them run once the wait is over. A window
// shown just before the wait gets its first paint then too.
class EventLoopWaits : public Waits {
 public:
  explicit EventLoopWaits(Clock &clock) : clock_(clock) {}
  void Delay(double seconds) override;
  void WaitSeconds(double seconds) override;
  // The main loop's timer: it does not tick while Delay handles events.
  void SetTickTimer(QTimer *tick) { tick_ = tick; }

  // Runs 'step' now when no Delay is under way. Inside one, the step waits
  // until the outermost Delay has returned and the handler that called it
  // has gone back to the main loop, so that what the wait interrupted
  // finishes first. At most kMaxAfterSteps wait; more are dropped and logged.
  void AfterWaits(std::function<void()> step);
  // The same for the client's end, held apart from those steps so that no
  // number of them can drop it: it runs after them. One slot: the session
  // hands it the one step that runs its end, and a later one replaces it.
  void EndAfterWaits(std::function<void()> step);
  // How many Delays are under way, one inside another.
  int Depth() const { return depth_; }
  static constexpr std::size_t kMaxAfterSteps = 16;

 private:
  void RunAfterSteps();
  // The end of a wait in which events ran: the steps that waited for it are
  // posted once the outermost has returned.
  void LeaveWait();

  Clock &clock_;
  QTimer *tick_ = nullptr;
  int depth_ = 0;
  std::vector<std::function<void()>> after_;
  std::function<void()> end_;
  bool afterPosted_ = false;
  // The posted run of the waiting steps goes with this object.
  QObject context_;
};

}  // namespace mj
