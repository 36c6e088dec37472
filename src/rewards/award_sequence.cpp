#include "rewards/award_sequence.h"

namespace mj {

AwardSequence::Step AwardSequence::Tick(std::int64_t nowMs, AwardState &award) {
  if (!AwardSequenceOn || nowMs - AwardPhaseTime < kPhaseMs) return Step::None;
  if (award.AwardPending) {
    award.AwardPending = false;
    AwardPhaseTime = nowMs;
    return Step::ShowFinalPool;
  }
  AwardSequenceOn = false;
  return Step::SendContinue;
}

}  // namespace mj
