/*
 * Runs the wait between the continue button and the continue message: FinishAwardAnimations starts
 * the sequence and PeriodicWork polls it.
 */
#include "rewards/award_sequence.h"

#include <QLoggingCategory>

namespace mj {

namespace {
Q_LOGGING_CATEGORY(lcStakeArea, "mj.rewards")
}  // namespace

bool AwardSequence::Tick(std::int64_t nowMs) {
  if (!AwardSequenceOn || nowMs - AwardPhaseTime < kPhaseMs) return false;
  // A pending award restarts the wait once: started at 0, the first phase ends at 2000 and true
  // comes at 4000 instead of 2000.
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
  // Tick has switched the sequence off by then, so the message leaves once per sequence.
  if (seq_.AwardSequenceOn && seq_.Tick(clock_.MonotonicMs())) SendMsg(d_, ContinueMsg(seat_));
}

}  // namespace mj

namespace mj {

void TableRewards::Send95() { qCDebug(lcStakeArea) << "prize-pool request not built yet"; }

std::int32_t TableRewards::GetUserChip() {
  qCDebug(lcStakeArea) << "saved stake not built yet";
  return 1;
}

double TableRewards::StakeBoxValue() const { return 0; }

void TableRewards::ShowMySmoke(std::int32_t count) {
  qCDebug(lcStakeArea) << "cigarette label not built yet:" << count;
}

}  // namespace mj
