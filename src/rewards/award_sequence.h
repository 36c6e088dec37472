// The end-of-round award sequence that the continue button arms: its phases
// run from the main loop at least 2000 ms apart, and the last one sends the
// continue message. A prize-pool award still pending when it starts adds a
// phase in which the pool's final digits stand.
#pragma once

#include "rewards/award_state.h"

#include <cstdint>

namespace mj {

struct AwardSequence {
  static constexpr std::int64_t kPhaseMs = 2000;
  bool AwardSequenceOn = false;
  std::int64_t AwardPhaseTime = 0;

  // What a tick asks of the displays.
  enum class Step {
    None,
    // The jade display goes; the pool frame stands with its final digits.
    ShowFinalPool,
    // Every award display goes and the continue message leaves.
    SendContinue,
  };

  void Finish(std::int64_t nowMs) {
    AwardSequenceOn = true;
    AwardPhaseTime = nowMs;
  }
  // One tick of the main loop while the sequence runs; a pending pool
  // award is taken off award.AwardPending by its phase.
  Step Tick(std::int64_t nowMs, AwardState &award);
};

}  // namespace mj
