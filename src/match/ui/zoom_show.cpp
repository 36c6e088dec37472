/*
 * Runs a panel's opening zoom on a single-shot timer. Start places the hidden panel and arms the
 * timer; each Tick asks run_ what is due, applies it, and arms again or finishes. Each way a
 * started zoom ends goes through Finish, which reports the result once.
 */
#include "match/ui/zoom_show.h"

#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <utility>

namespace mj {

namespace {

QRect RectOf(const ZoomFrame &f) { return QRect(f.left, f.top, f.width, f.height); }

}  // namespace

ZoomShow::ZoomShow(Clock &clock, QTimer &timer, std::function<bool()> stop, QObject *parent)
    : QObject(parent), clock_(clock), timer_(timer), stop_(std::move(stop)) {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &ZoomShow::Tick);
}

void ZoomShow::Start(QWidget *panel, const ZoomPlan &plan, std::function<void(bool shown)> done) {
  // An earlier zoom ends first, so its callback gets false before the new plan is stored. With a
  // null panel the new callback is never called.
  Stop();
  if (panel == nullptr) return;
  panel_ = panel;
  plan_ = plan;
  done_ = std::move(done);
  panel->hide();
  panel->raise();
  panel->setGeometry(RectOf(plan.start));
  run_.Start(clock_.MonotonicMs());
  Arm();
}

void ZoomShow::Stop() {
  if (!run_.Busy()) return;
  run_.Cancel();
  if (panel_) panel_->hide();
  Finish(false);
}

void ZoomShow::Tick() {
  if (!run_.Busy()) return;
  if (!panel_) {
    // The panel went away under the zoom: nothing left to show.
    run_.Cancel();
    Finish(false);
    return;
  }
  const ZoomRun::Next next = run_.Poll(clock_.MonotonicMs(), stop_ && stop_());
  switch (next.action) {
    case ZoomRun::Action::Wait:
      Arm();
      return;
    case ZoomRun::Action::Hide:
      panel_->hide();
      Finish(false);
      return;
    case ZoomRun::Action::Step:
      panel_->setGeometry(RectOf(plan_.steps[next.step]));
      panel_->show();
      // Poll clears the busy state as it hands out the last step, so not busy here means the panel
      // has reached full size.
      if (run_.Busy()) {
        Arm();
      } else {
        Finish(true);
      }
      return;
  }
}

void ZoomShow::Arm() { timer_.start(static_cast<int>(std::max<std::int64_t>(1, run_.MsUntilNext(clock_.MonotonicMs())))); }

void ZoomShow::Finish(bool shown) {
  // Stopped before the callback runs, so a zoom started from the callback keeps its own timer
  // shot.
  timer_.stop();
  // The callback may start another zoom: take it first.
  auto done = std::exchange(done_, nullptr);
  if (done) done(shown);
}

}  // namespace mj
