/*
 * Computes the frames of an opening zoom and decides when each one is due. PlanZoom works out all
 * positions in advance; ZoomRun only counts steps and time, so its caller supplies the clock and
 * moves the panel.
 */
#include "match/zoom_plan.h"

#include <algorithm>
#include <cmath>

namespace mj {

namespace {

int Pixel(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

ZoomPlan PlanZoom(double width, double height, double left, double top, double x0, double y0) {
  ZoomPlan plan;
  plan.start = {Pixel(x0), Pixel(y0), Pixel(width / kZoomSteps), Pixel(height / kZoomSteps)};
  for (int i = 0; i < kZoomSteps; ++i) {
    const int k = i + 1;
    ZoomFrame &f = plan.steps[i];
    // k / 10 of the size and of the way, multiplied before dividing so the
    // tenths of round sizes stay exact.
    f.width = Pixel(width * k / kZoomSteps);
    f.height = Pixel(height * k / kZoomSteps);
    // The last step takes the final corner directly, free of any rounding error from the
    // interpolation. For example, from x0 = 20 to left = 120, step k = 3 stands at 50.
    if (k == kZoomSteps) {
      f.left = Pixel(left);
      f.top = Pixel(top);
    } else {
      f.left = Pixel(x0 + (left - x0) * k / kZoomSteps);
      f.top = Pixel(y0 + (top - y0) * k / kZoomSteps);
    }
  }
  return plan;
}

void ZoomRun::Start(std::int64_t nowMs) {
  busy_ = true;
  next_ = 0;
  lastMs_ = nowMs;
}

ZoomRun::Next ZoomRun::Poll(std::int64_t nowMs, bool stop) {
  if (!busy_) return {};
  if (stop) {
    busy_ = false;
    return {Action::Hide, -1};
  }
  if (nowMs - lastMs_ < kZoomStepGapMs) return {};
  const int step = next_++;
  // Counted from the actual time, not the due time: a step due at 20 but polled at 50 puts the
  // next at 70, so late steps never bunch up.
  lastMs_ = nowMs;
  if (next_ == kZoomSteps) busy_ = false;
  return {Action::Step, step};
}

std::int64_t ZoomRun::MsUntilNext(std::int64_t nowMs) const {
  return std::max<std::int64_t>(0, kZoomStepGapMs - (nowMs - lastMs_));
}

}  // namespace mj
