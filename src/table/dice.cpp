/*
 * Plans dice throws in advance as lists of picture indexes: random tumbling pictures, then the
 * given result. The random numbers are drawn through Pick, which keeps them in range.
 */
#include "table/dice.h"

#include <algorithm>
#include <cmath>

namespace mj {

namespace {
constexpr int kTumbleFirst = 6;
constexpr int kTumbleCount = 10;

// Whole part of k * r for a random number, kept inside 0 .. k - 1 even
// when the source strays outside [0, 1).
int Pick(const std::function<double()> &random, int k) {
  // Without a random source each pick is 0, which gives the shortest throw, showing picture 6
  // throughout the tumble.
  const double r = random ? random() : 0.0;
  const int v = static_cast<int>(std::floor(k * r));
  return std::clamp(v, 0, k - 1);
}
}  // namespace

int DieFaceIndex(int value) { return std::clamp(value, 1, 6) - 1; }

std::vector<DiceFrame> PlanDiceThrow(std::int16_t finalLeft, std::int16_t finalRight,
                                     const std::function<double()> &random) {
  // n is 20 to 24 and the loop includes n, hence 21 to 25 frames. Here the result replaces the
  // last frame; PlanDieThrow appends it as one more.
  const int n = Pick(random, 5) + 20;
  std::vector<DiceFrame> frames;
  frames.reserve(static_cast<std::size_t>(n + 1));
  for (int f = 0; f <= n; ++f) {
    DiceFrame fr{};
    fr.left = Pick(random, kTumbleCount) + kTumbleFirst;
    fr.right = Pick(random, kTumbleCount) + kTumbleFirst;
    if (f == n) {
      fr = DiceFrame{DieFaceIndex(finalLeft), DieFaceIndex(finalRight)};
    }
    frames.push_back(fr);
  }
  return frames;
}

std::vector<int> PlanDieThrow(int value, const std::function<double()> &random) {
  const int n = Pick(random, 5) + 20;
  std::vector<int> frames;
  frames.reserve(static_cast<std::size_t>(n + 2));
  for (int f = 0; f <= n; ++f) frames.push_back(Pick(random, kTumbleCount) + kTumbleFirst);
  frames.push_back(DieFaceIndex(value));
  return frames;
}

void FixZeroDie(std::array<std::int16_t, 4> &dice, int k) {
  // The index wraps, so k = 4 means entry 0.
  auto &v = dice[static_cast<std::size_t>(k & 3)];
  if (v == 0) v = 1;
}

}  // namespace mj
