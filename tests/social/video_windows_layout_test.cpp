/*
 * Pins the geometry of the video windows at two screen scales by comparing computed values with
 * fixed pixel tables. A size and a scale give a layout (outer window, picture pane, background
 * entry, three buttons), and that layout's window size is then what the placement functions need,
 * together with the table window's rectangle, to find a top-left corner. Opening and stepping to a
 * size are checked separately because they give different button lefts and different corners.
 */
#include "social/video_windows_layout.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

constexpr Scale kFull{1.0, 1.0};
// 0.78125 is 800/1024 and also 600/768, the ratio between the two table window sizes used further
// down. Window sizes round to the nearest pixel: 175 x 0.78125 = 136.7 gives 137, and 341 x
// 0.78125 = 266.4 gives 266.
constexpr Scale kSmallScreen{0.78125, 0.78125};

struct SizeRow {
  const char *name;
  Scale scale;
  VideoSize size;
  QSize window;
  QRect pane;
  // Size index 0 to 2, plus 3 on the small screen, so medium there is 1 + 3 = 4.
  int background;
  std::array<QRect, 3> buttons;  // after a step to this size
};

const SizeRow kSizeRows[] = {
    {"small", kFull, VideoSize::Small, {175, 138}, {7, 15, 160, 120}, 0,
     {QRect(160, 2, 10, 11), QRect(146, 2, 10, 11), QRect(132, 2, 10, 11)}},
    {"medium", kFull, VideoSize::Medium, {276, 215}, {10, 16, 256, 192}, 1,
     {QRect(250, 0, 15, 16), QRect(225, 0, 15, 16), QRect(200, 0, 15, 16)}},
    {"large", kFull, VideoSize::Large, {434, 341}, {16, 32, 400, 300}, 2,
     {QRect(402, 5, 23, 24), QRect(375, 5, 23, 24), QRect(349, 5, 23, 24)}},
    {"small, small screen", kSmallScreen, VideoSize::Small, {137, 108}, {6, 12, 125, 94}, 3,
     {QRect(125, 2, 8, 8), QRect(114, 2, 8, 8), QRect(103, 2, 8, 8)}},
    {"medium, small screen", kSmallScreen, VideoSize::Medium, {216, 168}, {8, 13, 200, 150}, 4,
     {QRect(195, 0, 12, 13), QRect(176, 0, 12, 13), QRect(156, 0, 12, 13)}},
    {"large, small screen", kSmallScreen, VideoSize::Large, {339, 266}, {13, 25, 313, 234}, 5,
     {QRect(314, 4, 18, 19), QRect(293, 4, 18, 19), QRect(272, 4, 18, 19)}},
};

TEST(VideoWindowsLayout, SizesPanesBackgroundsAndButtonsAfterAStep) {
  for (const SizeRow &r : kSizeRows) {
    // The checks below are the same lines for all rows, so without this trace a failure would not
    // tell which size and scale it came from.
    SCOPED_TRACE(r.name);
    const VideoWindowLayout l = VideoWindowSteppedLayout(r.size, r.scale);
    EXPECT_EQ(l.size, r.size);
    EXPECT_EQ(l.window, r.window);
    EXPECT_EQ(l.pane, r.pane);
    EXPECT_EQ(l.backgroundEntry, r.background);
    EXPECT_EQ(l.buttons, r.buttons);
    // The way back: the width alone must identify the size at the same scale, which works only
    // while the three widths of a scale stay distinct.
    EXPECT_EQ(VideoSizeOfWidth(r.window.width(), r.scale), r.size);
  }
}

TEST(VideoWindowsLayout, TheOpeningLayoutIsMediumWithItsOwnButtonRule) {
  const VideoWindowLayout full = VideoWindowLoadLayout(kFull);
  EXPECT_EQ(full.window, QSize(276, 215));
  EXPECT_EQ(full.pane, QRect(10, 16, 256, 192));
  EXPECT_EQ(full.backgroundEntry, 1);
  // 3765, 3427.5 and 3090 twips: close to, not equal to, a step's lefts.
  EXPECT_EQ(full.buttons, (std::array<QRect, 3>{QRect(251, 0, 15, 16), QRect(229, 0, 15, 16), QRect(206, 0, 15, 16)}));

  const VideoWindowLayout small = VideoWindowLoadLayout(kSmallScreen);
  EXPECT_EQ(small.window, QSize(216, 168));
  EXPECT_EQ(small.pane, QRect(8, 13, 200, 150));
  EXPECT_EQ(small.backgroundEntry, 4);
  // Scaled from the unrounded lefts: 228.5 x 0.78125 = 178.5 gives 179. Starting from the rounded
  // 229 would give 178.9, which hides the difference here but need not elsewhere.
  EXPECT_EQ(small.buttons, (std::array<QRect, 3>{QRect(196, 0, 12, 13), QRect(179, 0, 12, 13), QRect(161, 0, 12, 13)}));
  EXPECT_EQ(VideoSizeOffset(kSmallScreen), 3);
  EXPECT_EQ(VideoSizeOffset(kFull), 0);
}

TEST(VideoWindowsLayout, StepsAndTheStepsThatDoNothing) {
  struct Row {
    // Empty stands for a window whose width matched no size; a step from there yields nothing in
    // either direction.
    std::optional<VideoSize> from;
    bool larger;
    std::optional<VideoSize> to;
  };
  const Row rows[] = {
      {VideoSize::Small, true, VideoSize::Medium}, {VideoSize::Medium, true, VideoSize::Large},
      {VideoSize::Large, false, VideoSize::Medium}, {VideoSize::Medium, false, VideoSize::Small},
      {VideoSize::Large, true, std::nullopt},      {VideoSize::Small, false, std::nullopt},
      {std::nullopt, true, std::nullopt},          {std::nullopt, false, std::nullopt},
  };
  for (const Row &r : rows) EXPECT_EQ(VideoSizeStep(r.from, r.larger), r.to);
  // A width that matches no size, and a full-scale width on a small screen.
  EXPECT_EQ(VideoSizeOfWidth(300, kFull), std::nullopt);
  // On the small screen medium is 216 wide, so the scale passed in must be the one the window was
  // laid out with.
  EXPECT_EQ(VideoSizeOfWidth(276, kSmallScreen), std::nullopt);
}

// The table window away from the screen's corner, so that its offsets show.
const QRect kMain(100, 50, 1024, 768);

TEST(VideoWindowsLayout, PlacesAtOpening) {
  const QSize medium(276, 215);
  // These corners centre the window on a fraction of the table window: 30% across and 70% down for
  // window 0, then 25%, 50% and 75% across at 30% down. Window 0: 100 + 0.3 x 1024 - 138 = 269.2,
  // so 269.
  const QPoint want[4] = {{269, 480}, {218, 173}, {474, 173}, {730, 173}};
  for (int w = 0; w < 4; ++w) EXPECT_EQ(VideoWindowPlaceAtOpen(w, kMain, medium), want[w]) << "window " << w;
}

TEST(VideoWindowsLayout, PlacesAfterASizeStep) {
  struct Row {
    VideoSize size;
    QSize window;
    // Indexed by window. Small and medium are centred at 30% or 70% of the table window, and
    // windows 1 and 3 land on the same spot, unlike at opening.
    QPoint want[4];
  };
  const Row rows[] = {
      {VideoSize::Small, {175, 138}, {{320, 519}, {320, 211}, {729, 211}, {320, 211}}},
      {VideoSize::Medium, {276, 215}, {{269, 480}, {269, 173}, {679, 173}, {269, 173}}},
      // Near the table window's corners, inside it.
      {VideoSize::Large, {434, 341}, {{151, 423}, {151, 104}, {639, 104}, {151, 104}}},
  };
  for (const Row &r : rows) {
    for (int w = 0; w < 4; ++w) {
      EXPECT_EQ(VideoWindowPlaceAfterStep(w, r.size, kMain, r.window), r.want[w])
          << "size " << static_cast<int>(r.size) << " window " << w;
    }
  }
}

TEST(VideoWindowsLayout, PlacesScaleWithTheTableWindow) {
  const QRect main(0, 0, 800, 600);
  const QSize medium = VideoWindowLoadLayout(kSmallScreen).window;  // 216 x 168
  EXPECT_EQ(VideoWindowPlaceAtOpen(0, main, medium), QPoint(132, 336));
  EXPECT_EQ(VideoWindowPlaceAtOpen(3, main, medium), QPoint(492, 96));
  const QSize large = VideoWindowSteppedLayout(VideoSize::Large, kSmallScreen).window;  // 339 x 266
  EXPECT_EQ(VideoWindowPlaceAfterStep(0, VideoSize::Large, main, large), QPoint(40, 292));
  // Right edge at 95% of 800 = 760, less the width 339, gives 421; the top is 7% of 600 = 42.
  EXPECT_EQ(VideoWindowPlaceAfterStep(2, VideoSize::Large, main, large), QPoint(421, 42));
}

}  // namespace
}  // namespace mj
