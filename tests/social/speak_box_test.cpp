// The speech bubble's fade, places and outline.
#include "social/speak_box.h"

#include <gtest/gtest.h>

#include <map>

namespace mj {
namespace {

TEST(SpeakFadeTest, TheReceivedQuickReplysCycle) {
  SpeakFade f;
  StartFade(f, SpeakFadeArgs{});
  std::map<int, FadeStep> steps;
  int endTick = 0;
  for (int tick = 1; tick <= 400 && endTick == 0; ++tick) {
    steps[tick] = FadeTick(f);
    if (steps[tick].ended) endTick = tick;
  }
  struct Case {
    int tick;
    int alpha;  // -1: nothing applied (the window keeps its alpha)
  };
  for (const Case &c : {Case{1, 8}, Case{2, 16}, Case{26, 208}, Case{27, -1}, Case{276, -1}, Case{277, 206},
                        Case{278, 202}, Case{328, 2}}) {
    EXPECT_EQ(steps[c.tick].alpha, c.alpha) << "tick " << c.tick;
    EXPECT_FALSE(steps[c.tick].ended) << "tick " << c.tick;
  }
  // Tick 329 falls to -2, which is not applied, and ends the cycle.
  EXPECT_EQ(endTick, 329);
  EXPECT_EQ(steps[329].alpha, -2);
  EXPECT_FALSE(AlphaApplies(steps[329].alpha));
  EXPECT_FALSE(f.running);
  // After the end a tick does nothing.
  EXPECT_EQ(FadeTick(f).alpha, -1);
}

// The tick's three tests at their edges: a count equal to the full alpha is
// not applied, a count equal to full alpha plus the hold does not yet fade
// out, and a falling alpha of exactly 1 ends the cycle.
TEST(SpeakFadeTest, EdgesOfTheTick) {
  struct Case {
    SpeakFadeArgs args;
    std::vector<int> alphas;  // per tick from the first; the last one ends
  };
  for (const Case &c : {Case{{16, 8, 4, 8}, {8, -1, -1, 12, 8, 4, 0}}, Case{{13, 13, 4, 0}, {-1, 9, 5, 1}}}) {
    SpeakFade f;
    StartFade(f, c.args);
    for (std::size_t i = 0; i < c.alphas.size(); ++i) {
      const FadeStep step = FadeTick(f);
      EXPECT_EQ(step.alpha, c.alphas[i]) << c.args.maxAlpha << " tick " << i + 1;
      EXPECT_EQ(step.ended, i + 1 == c.alphas.size()) << c.args.maxAlpha << " tick " << i + 1;
    }
  }
}

TEST(SpeakFadeTest, ANewLineRestartsFromEight) {
  SpeakFade f;
  StartFade(f, SpeakFadeArgs{});
  for (int i = 0; i < 290; ++i) FadeTick(f);  // fading out
  StartFade(f, SpeakFadeArgs{});
  EXPECT_EQ(f.FadeMax, 210);
  EXPECT_EQ(FadeTick(f).alpha, 8);
}

TEST(SpeakBoxPlaceTest, ByPositionAndScale) {
  struct Case {
    int p;
    Scale s;
    QPoint shown, created, label;
  };
  const Scale small{0.78125, 0.78125};
  for (const Case &c : {
           Case{0, {}, {100, 570}, {-174, 570}, {17, 12}},
           Case{1, {}, {70, 200}, {-198, 200}, {38, 23}},
           Case{2, {}, {410, 70}, {410, -104}, {30, 41}},
           Case{3, {}, {760, 200}, {760, -104}, {18, 31}},
           Case{0, small, {78, 445}, {-174, 445}, {14, 9}},
           Case{3, small, {594, 156}, {594, -104}, {14, 24}},
       }) {
    EXPECT_EQ(SpeakBoxShownAt(c.p, c.s), c.shown) << c.p;
    EXPECT_EQ(SpeakBoxCreatedAt(c.p, c.s), c.created) << c.p;
    EXPECT_EQ(SpeakLabelAt(c.p, c.s), c.label) << c.p;
  }
  EXPECT_EQ(SpeakBoxShownAt(4, {}), QPoint());
  EXPECT_EQ(SpeakBoxSize(0), QSize(174, 92));
  EXPECT_EQ(SpeakBoxSize(1), QSize(198, 92));
  EXPECT_EQ(SpeakBoxSize(2), QSize(208, 104));
  EXPECT_EQ(SpeakBoxSize(3), QSize(208, 104));
  EXPECT_EQ(SpeakBoxTag(2), QStringLiteral("speak2"));
}

// Rows of a picture: '.' the key colour, 'x' another colour, 'y' a third.
std::vector<std::uint32_t> Pixels(const std::vector<const char *> &rows) {
  std::vector<std::uint32_t> px;
  for (const char *r : rows) {
    for (const char *c = r; *c != 0; ++c) px.push_back(*c == '.' ? 0x00000000u : *c == 'x' ? 0xff112233u : 0xff445566u);
  }
  return px;
}

TEST(SpeakBoxRunsTest, RowsOfRuns) {
  struct Case {
    const char *what;
    std::vector<const char *> rows;
    std::int64_t passedKey;
    std::vector<QRect> runs;
  };
  const std::vector<Case> cases = {
      {"runs between key pixels", {"..xx..x..", ".xxx....."}, 0, {QRect(2, 0, 2, 1), QRect(6, 0, 1, 1), QRect(1, 1, 3, 1)}},
      // Opaque up to the right edge: cut one pixel before it.
      {"a row opaque to the edge", {"..xxxx"}, 0, {QRect(2, 0, 3, 1)}},
      {"a single pixel in the last column", {".....x"}, 0, {}},
      {"all key", {"....", "...."}, 0, {}},
      // A top-left pixel inside the bubble keys out that colour everywhere.
      {"top-left pixel opaque", {"xxy.x", "yxxyy"}, 0, {QRect(2, 0, 2, 1), QRect(0, 1, 1, 1), QRect(3, 1, 1, 1)}},
      {"a key colour passed in", {"xx.y"}, 0xff445566, {QRect(0, 0, 3, 1)}},
  };
  for (const Case &c : cases) {
    const auto px = Pixels(c.rows);
    const int w = static_cast<int>(std::strlen(c.rows[0]));
    const std::uint32_t key = SpeakBoxKeyColour(c.passedKey, px);
    EXPECT_EQ(SpeakBoxRuns(px, w, static_cast<int>(c.rows.size()), key), c.runs) << c.what;
  }
  // Too few pixels for the size: nothing is read.
  EXPECT_TRUE(SpeakBoxRuns({1, 2, 3}, 2, 2, 0).empty());
}

}  // namespace
}  // namespace mj
