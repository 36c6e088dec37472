// The start dice: two throws of two dice, each a short tumble that ends on
// the faces the server chose.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace mj {

// Holder index of the face for a die value: values 1 to 6 give 0 to 5; a
// value outside 1..6 gives the nearest valid face.
int DieFaceIndex(int value);

// The pictures of the two dice in one frame (holder indexes 0 to 15).
struct DiceFrame {
  int left;
  int right;
  bool operator==(const DiceFrame &) const = default;
};

// One throw: 21 to 25 frames of tumbling pictures, the last one already on
// the final faces. random gives uniform numbers in [0, 1).
std::vector<DiceFrame> PlanDiceThrow(std::int16_t finalLeft, std::int16_t finalRight,
                                     const std::function<double()> &random);

// The kong draw's single die: 21 to 25 tumbling pictures (holder indexes
// 6 to 15), then the face of value (kept inside 1 to 6) as the last entry.
std::vector<int> PlanDieThrow(int value, const std::function<double()> &random);

// A die value of 0 becomes 1 in the caller's array (the wall's break point
// is computed from the corrected values).
void FixZeroDie(std::array<std::int16_t, 4> &dice, int k);

}  // namespace mj
