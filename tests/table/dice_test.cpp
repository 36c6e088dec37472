/*
 * Checks the picture sequences planned for a throw of two dice and for the single kong die.
 * Pictures 0 to 5 are the faces and 6 to 15 the tumbling ones; a plan is a run of tumbling
 * pictures that ends on the given value's face. The random source is passed in as a function, so a
 * fixed number makes each plan's length and pictures predictable.
 */
#include "table/dice.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

std::function<double()> Constant(double r) {
  return [r] { return r; };
}

TEST(DiceTest, FaceForEveryValue) {
  // The face is the value less one, held within 0 to 5, so 0 and -32768 show face 0 and 255 shows
  // face 5.
  const std::pair<int, int> cases[] = {{1, 0}, {3, 2}, {6, 5}, {0, 0}, {-4, 0}, {7, 5}, {255, 5}, {-32768, 0}};
  for (auto [value, face] : cases) EXPECT_EQ(DieFaceIndex(value), face) << value;
}

TEST(DiceTest, ThrowLengthAndTumblingPictures) {
  struct Case {
    double r;
    std::size_t frames;
  };
  // n = whole part of 5 r + 20; n + 1 frames. A source straying outside
  // [0, 1) stays within the picture ranges.
  for (const Case c : {Case{0.0, 21}, Case{0.99999, 25}, Case{0.5, 23}, Case{1.5, 25}, Case{-2.0, 21}}) {
    SCOPED_TRACE(c.r);
    const auto frames = PlanDiceThrow(2, 5, Constant(c.r));
    ASSERT_EQ(frames.size(), c.frames);
    for (std::size_t f = 0; f + 1 < frames.size(); ++f) {
      EXPECT_GE(frames[f].left, 6);
      EXPECT_LE(frames[f].left, 15);
      EXPECT_GE(frames[f].right, 6);
      EXPECT_LE(frames[f].right, 15);
    }
    EXPECT_EQ(frames.back(), (DiceFrame{1, 4}));
  }
}

TEST(DiceTest, ZeroBecomesOneInTheCallersArray) {
  std::array<std::int16_t, 4> dice{0, 3, 5, 0};
  FixZeroDie(dice, 0);
  FixZeroDie(dice, 1);
  EXPECT_EQ(PlanDiceThrow(dice[0], dice[1], Constant(0.3)).back(), (DiceFrame{0, 2}));
  FixZeroDie(dice, 2);
  FixZeroDie(dice, 3);
  EXPECT_EQ(PlanDiceThrow(dice[2], dice[3], Constant(0.3)).back(), (DiceFrame{4, 0}));
  // A zero would show face 0 even unfixed, so only the array itself proves that the die was
  // rewritten, and that 3 and 5 were left alone.
  EXPECT_EQ(dice, (std::array<std::int16_t, 4>{1, 3, 5, 1}));
}

TEST(DiceTest, ValuesOutsideTheFacesShowTheNearestFace) {
  const auto frames = PlanDiceThrow(9, -3, Constant(0.1));
  EXPECT_EQ(frames.back(), (DiceFrame{5, 0}));
}

TEST(DiceTest, KongDieTumblesThenEndsOnTheServersFace) {
  struct Case {
    double r;
    int value;
    std::size_t frames;  // n + 1 tumbling pictures and the face
    int face;
  };
  for (const Case c : {Case{0.0, 1, 22, 0}, Case{0.99999, 6, 26, 5}, Case{0.5, 3, 24, 2}, Case{1.5, 9, 26, 5},
                       Case{-2.0, 0, 22, 0}}) {
    SCOPED_TRACE(c.r);
    const auto frames = PlanDieThrow(c.value, Constant(c.r));
    ASSERT_EQ(frames.size(), c.frames);
    for (std::size_t f = 0; f + 1 < frames.size(); ++f) {
      EXPECT_GE(frames[f], 6);
      EXPECT_LE(frames[f], 15);
    }
    EXPECT_EQ(frames.back(), c.face);
  }
  // The first number sets the length, each further one a tumbling picture.
  std::vector<double> numbers{0.2, 0.0, 0.95, 0.31};
  std::size_t next = 0;
  const auto frames = PlanDieThrow(4, [&] { return next < numbers.size() ? numbers[next++] : 0.55; });
  // The first number gives n = 5 x 0.2 + 20 = 21, hence 22 tumbling pictures and the face. Each
  // later number picks 6 plus the whole part of ten times itself: 0.95 gives 15, 0.31 gives 9, and
  // 0.55, used once the list runs out, gives 11.
  ASSERT_EQ(frames.size(), 23u);
  EXPECT_EQ(std::vector<int>(frames.begin(), frames.begin() + 4), (std::vector<int>{6, 15, 9, 11}));
  EXPECT_EQ(frames.back(), 3);
}

}  // namespace
}  // namespace mj
