/*
 * Checks lenient reading of numbers from text, with overflow held to the finite double range, and
 * rounding to 32-bit integers.
 */
#include "session/number_text.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

TEST(NumberText, NumericValueTakesTheLeadingNumber) {
  // Spaces are skipped even between digits, so "1 2" gives 12; an exponent without digits is
  // ignored, so "1e" gives 1.
  struct Case {
    const char *text;
    double want;
  } cases[] = {
      {"", 0},        {"abc", 0},      {"12", 12},       {"  -7x", -7},   {"+3.5", 3.5},
      {"1 2", 12},    {".5", 0.5},     {"1e3", 1000},    {"2E-1", 0.2},   {"1e", 1},
      {"-", 0},       {"3.", 3},       {"12元", 12},      {"1e999", std::numeric_limits<double>::max()}, {"-1e999", std::numeric_limits<double>::lowest()}, {"1e-999", 0},
  };
  for (const Case &c : cases) EXPECT_DOUBLE_EQ(NumericValue(QString::fromUtf8(c.text)), c.want) << c.text;
}

TEST(NumberText, RoundingIsHalfToEvenAndBounded) {
  // Ties go to the even neighbour, 1.5 and 2.5 both to 2; 1e20 stops at the 32-bit maximum.
  struct Case {
    double v;
    std::int32_t want;
  } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-2.5, -2}, {2.6, 3}, {1e20, 2147483647}, {-1e20, -2147483647 - 1}};
  for (const Case &c : cases) EXPECT_EQ(RoundHalfEven32(c.v), c.want) << c.v;
  EXPECT_EQ(NumberText(-42), "-42");
}

}  // namespace
}  // namespace mj
