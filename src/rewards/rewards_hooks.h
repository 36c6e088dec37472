// What the table's round reset asks of the rewards part.
#pragma once

namespace mj {

class RewardsHooks {
 public:
  virtual ~RewardsHooks() = default;
  // Hides the jade-task panel and empties the list of jade tasks done.
  virtual void ResetJadeTask() = 0;
};

// Rewards that show nothing.
class NoRewards final : public RewardsHooks {
 public:
  void ResetJadeTask() override {}
};

}  // namespace mj
