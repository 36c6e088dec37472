// The end-of-round award sequence that the continue button arms: its phases
// run from the main loop at least 2000 ms apart, and the last one sends the
// continue message. The jade and prize-pool displays are not shown here; a
// pending prize-pool award only adds its phase.
#pragma once

#include "rewards/rewards_hooks.h"
#include "session/client_data.h"
#include "session/session_ports.h"

#include <cstdint>

namespace mj {

struct AwardSequence {
  static constexpr std::int64_t kPhaseMs = 2000;
  bool AwardSequenceOn = false;
  std::int64_t AwardPhaseTime = 0;
  // A prize-pool award announced and not yet put on screen.
  bool AwardPending = false;

  void Finish(std::int64_t nowMs) {
    AwardSequenceOn = true;
    AwardPhaseTime = nowMs;
  }
  // One tick of the main loop while the sequence runs; true when the
  // continue message is to leave now.
  bool Tick(std::int64_t nowMs);
};

// The rewards of the table as far as they are built: the award sequence on
// the session's monotonic clock.
class TableRewards : public RewardsHooks {
 public:
  TableRewards(ClientData &data, Clock &clock) : d_(data), clock_(clock) {}
  void ResetJadeTask() override {}
  bool FinishAwardAnimations() override;
  // The prize displays are not built yet: their commands are dropped.
  void PrizePoolMsg(const Frame &) override {}
  void PrizeListMsg(const Frame &) override {}
  // The stake area is not built yet: logged, nothing sent or shown.
  void Send95() override;
  std::int32_t GetUserChip() override;
  double StakeBoxValue() const override;
  void ShowMySmoke(std::int32_t count) override;
  // The main loop's periodic work: sends ContinueMsg when the sequence ends.
  void PeriodicWork();
  const AwardSequence &sequence() const { return seq_; }

 private:
  ClientData &d_;
  Clock &clock_;
  AwardSequence seq_;
  // The own seat at the press: a seat change right after it clears the
  // seats before the continue leaves.
  std::uint8_t seat_ = 0;
};

}  // namespace mj
