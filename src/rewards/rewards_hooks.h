// What the table's round reset asks of the rewards part.
#pragma once

#include "session/frame.h"

#include <cstdint>

namespace mj {

class RewardsHooks {
 public:
  virtual ~RewardsHooks() = default;
  // Hides the jade-task panel and empties the list of jade tasks done.
  virtual void ResetJadeTask() = 0;
  // Command 93: kind 2 buys cigarettes (goods 3), kind 3 stakes.
  virtual void SendCmd93(int kind, std::int32_t goodsId, std::int32_t count) { (void)kind, (void)goodsId, (void)count; }
  // The stake for the coming round, sent unless unchanged.
  virtual void SendRoundStake(bool flag) { (void)flag; }
  // The award digits jump to their end and the round's award sequence
  // starts; true when that sequence will send the continue at its end.
  virtual bool FinishAwardAnimations() { return false; }
  // Asks the server for the prize information (command 95).
  virtual void Send95() = 0;
  // Command 95: the own prize, the prize pool and jade award, notices.
  virtual void PrizePoolMsg(const Frame &msg) = 0;
  // Command 94: the prize lists.
  virtual void PrizeListMsg(const Frame &msg) = 0;

  // What the goods commands ask of the stake area:
  // the stake saved for the current user (1 when none);
  virtual std::int32_t GetUserChip() = 0;
  // the numeric value of the stake box's text;
  virtual double StakeBoxValue() const = 0;
  // the own coins changed by 'amount' (a fall pays for orders sent).
  virtual void OwnCoinsChanged(double amount) = 0;
};

// Rewards that show nothing (tests derive their recording fakes from it).
class NoRewards : public RewardsHooks {
 public:
  void ResetJadeTask() override {}
  void Send95() override {}
  void PrizePoolMsg(const Frame &) override {}
  void PrizeListMsg(const Frame &) override {}
  std::int32_t GetUserChip() override { return 1; }
  double StakeBoxValue() const override { return 0; }
  void OwnCoinsChanged(double) override {}
};

}  // namespace mj
