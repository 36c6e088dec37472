// The opening zoom of the match and rank panels: the panel grows in ten
// steps from a tenth of its size at the strip that was clicked to its full
// size at its final place, at least 20 ms between two steps, and a stop
// request (the player leaving the table) ends it with the panel hidden.
// The plan and the pace are plain data; a timer on the main loop drives them
// (match/ui/zoom_show.h), so nothing waits in a nested loop.
#pragma once

#include <array>
#include <cstdint>

namespace mj {

inline constexpr int kZoomSteps = 10;
inline constexpr std::int64_t kZoomStepGapMs = 20;

// A panel's place and size in its container's pixels.
struct ZoomFrame {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const ZoomFrame &) const = default;
};

struct ZoomPlan {
  // Where the hidden panel waits before the first step: a tenth of its size
  // at the start point.
  ZoomFrame start;
  // Step i (0 ... 9): (i + 1) tenths of the size, the top-left corner moved
  // i + 1 of ten equal steps from the start point towards the final point;
  // the last step stands at full size at the final point.
  std::array<ZoomFrame, kZoomSteps> steps;
};

// The plan for a panel of width x height whose final top-left corner is
// (left, top), growing from (x0, y0). Fractions are rounded to the nearest
// pixel, halves away from zero.
ZoomPlan PlanZoom(double width, double height, double left, double top, double x0, double y0);

// The pace of one zoom on the monotonic clock.
class ZoomRun {
 public:
  enum class Action {
    Wait,  // nothing to do yet (or no zoom runs)
    Step,  // apply Next::step and show the panel
    Hide,  // stopped: hide the panel; the zoom is over
  };
  struct Next {
    Action action = Action::Wait;
    int step = -1;  // the step to apply, for Action::Step
  };

  // Starts a zoom at nowMs (a zoom already running starts over).
  void Start(std::int64_t nowMs);
  // What to do at nowMs. 'stop' ends the zoom whenever it is asked, before
  // any step that is due; a step is due kZoomStepGapMs after the previous
  // one (after the start for the first).
  Next Poll(std::int64_t nowMs, bool stop);
  // Ends a running zoom without a step (the caller hides the panel).
  void Cancel() { busy_ = false; }
  // True from Start until the last step or the stop.
  bool Busy() const { return busy_; }
  // Milliseconds until the next step is due (0 when it is due now).
  std::int64_t MsUntilNext(std::int64_t nowMs) const;
  int StepsDone() const { return next_; }

 private:
  bool busy_ = false;
  int next_ = 0;
  std::int64_t lastMs_ = 0;
};

}  // namespace mj
