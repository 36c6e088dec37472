// Opens a tournament panel with its zoom: the plan of match/zoom_plan.h
// applied to the panel widget, one step per timer shot, while the main loop
// keeps running (no nested event loop). A stop request hides the panel and
// ends the zoom at once.
#pragma once

#include "match/zoom_plan.h"
#include "session/session_ports.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QTimer;
class QWidget;

namespace mj {

class ZoomShow : public QObject {
  Q_OBJECT
 public:
  // 'timer' paces the steps and belongs to the caller (tests step it by
  // hand through Tick); 'stop' tells whether the player is leaving the
  // table.
  ZoomShow(Clock &clock, QTimer &timer, std::function<bool()> stop, QObject *parent = nullptr);

  // Hides the panel, brings it to the front and places it at the plan's
  // start; the steps follow on the timer. 'done' is told at the end: true
  // after the last step (the panel shown at full size), false when stopped
  // (the panel hidden). A zoom still running is first ended as by Stop.
  void Start(QWidget *panel, const ZoomPlan &plan, std::function<void(bool shown)> done = {});
  // Ends a running zoom with the panel hidden.
  void Stop();
  // True from Start until the last step or the stop: the strip that opened
  // the panel takes no second click meanwhile.
  bool Busy() const { return run_.Busy(); }

  // One shot of the timer: applies the step that is due, or the stop.
  void Tick();

 private:
  void Finish(bool shown);
  void Arm();

  Clock &clock_;
  QTimer &timer_;
  std::function<bool()> stop_;
  QPointer<QWidget> panel_;
  ZoomPlan plan_;
  ZoomRun run_;
  std::function<void(bool)> done_;
};

}  // namespace mj
