#include "rewards/award_sequence.h"

namespace mj {

bool AwardSequence::Tick(std::int64_t nowMs) {
  if (!AwardSequenceOn || nowMs - AwardPhaseTime < kPhaseMs) return false;
  if (AwardPending) {
    AwardPending = false;
    AwardPhaseTime = nowMs;
    return false;
  }
  AwardSequenceOn = false;
  return true;
}

bool TableRewards::FinishAwardAnimations() {
  seq_.Finish(clock_.MonotonicMs());
  seat_ = d_.custom[0].seat;
  return true;
}

void TableRewards::PeriodicWork() {
  if (seq_.AwardSequenceOn && seq_.Tick(clock_.MonotonicMs())) SendMsg(d_, ContinueMsg(seat_));
}

}  // namespace mj
