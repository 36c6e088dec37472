/*
 * Checks two parts of a skinned title bar: the rectangles computed for the window frame, and the
 * button pictures that follow the mouse. LayoutTitleBar turns sizes into positions in one call, so
 * its results are compared with fixed numbers. TitleButtons keeps state, so its test runs one
 * object through an ordered list of mouse steps and checks the pictures and the flag after each.
 */
#include "session/title_bar.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

TEST(TitleBarLayout, PaintsTheSkinAroundTheWindow) {
  const TitleBarLayout l = LayoutTitleBar({15600, 11940}, 15600, {240, 240}, {240, 240}, true);
  // Top band 15360 wide from x 120; edges 11520 high from y 300; bottom
  // corners at y 11820.
  const SkinPiece expected[8] = {
      {{0, 0, 120, 300}, {0, 0, 120, 300}},
      {{120, 0, 15360, 300}, {120, 0, 120, 300}},
      {{15480, 0, 120, 300}, {570, 0, 120, 300}},
      {{0, 300, 120, 11520}, {0, 300, 120, 2880}},
      {{15480, 300, 120, 11520}, {570, 300, 120, 2880}},
      {{0, 11820, 120, 120}, {0, 3180, 120, 120}},
      {{120, 11820, 15360, 120}, {120, 3180, 120, 120}},
      {{15480, 11820, 120, 120}, {570, 3180, 120, 120}},
  };
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(l.pieces[i].target, expected[i].target) << "piece " << i;
    EXPECT_EQ(l.pieces[i].source, expected[i].source) << "piece " << i;
  }
  EXPECT_EQ(l.tableArea, QRect(120, 300, 15360, 11520));
  // Every source lies inside the skin.
  for (const SkinPiece &p : l.pieces) {
    EXPECT_TRUE(QRect(0, 0, kSkinWidthTw, kSkinHeightTw).contains(p.source)) << p.source.x() << "," << p.source.y();
  }
}

TEST(TitleBarLayout, PlacesButtonsDragAreaCaptionAndIcon) {
  const TitleBarLayout l = LayoutTitleBar({15600, 11940}, 15600, {240, 240}, {240, 240}, true);
  // Close ends at 15290 + 240 = 15530, 70 short of the right edge, and minimise ends 30 before
  // close begins.
  EXPECT_EQ(l.close, QRect(15290, 25, 240, 240));
  EXPECT_EQ(l.minimise, QRect(15020, 25, 240, 240));
  // Ends where minimise starts, so the drag area does not cover the buttons.
  EXPECT_EQ(l.dragArea, QRect(290, 0, 15020 - 290, 290));
  EXPECT_EQ(l.caption, QPoint(300, 25));
  // The test must stop here if there is no icon, because the next line dereferences it.
  ASSERT_TRUE(l.icon.has_value());
  EXPECT_EQ(*l.icon, QRect(50, 50, 240, 240));

  const TitleBarLayout noIcon = LayoutTitleBar({15600, 11940}, 15600, {240, 240}, {240, 240}, false);
  EXPECT_FALSE(noIcon.icon.has_value());
}

TEST(TitleButtons, PicturesFollowTheMouse) {
  using B = TitleButton;
  using P = ButtonPicture;
  struct Step {
    const char *what;
    std::function<void(TitleButtons &)> act;
    P close, min;
    // While this is set a move can bring up a hover picture, which clears it. RestoreNormal acts
    // only when it is clear, and a press leaves it alone.
    bool reset;
  };
  const std::vector<Step> steps = {
      {"start", [](TitleButtons &) {}, P::Normal, P::Normal, true},
      {"move over close", [](TitleButtons &t) { t.MouseMove(B::Close); }, P::Hover, P::Normal, false},
      {"again over close", [](TitleButtons &t) { t.MouseMove(B::Close); }, P::Hover, P::Normal, false},
      // Straight onto the other button: no hover until the flag is reset.
      {"straight onto min", [](TitleButtons &t) { t.MouseMove(B::Minimise); }, P::Hover, P::Normal, false},
      {"over the window", [](TitleButtons &t) { t.RestoreNormal(); }, P::Normal, P::Normal, true},
      {"now over min", [](TitleButtons &t) { t.MouseMove(B::Minimise); }, P::Normal, P::Hover, false},
      {"press close", [](TitleButtons &t) { t.MouseDown(B::Close); }, P::Pressed, P::Hover, false},
      // Released outside: the hover picture stays until the next reset.
      {"release close", [](TitleButtons &t) { t.MouseUp(B::Close); }, P::Hover, P::Hover, false},
      {"drag area", [](TitleButtons &t) { t.RestoreNormal(); }, P::Normal, P::Normal, true},
      {"window again", [](TitleButtons &t) { EXPECT_FALSE(t.RestoreNormal()); }, P::Normal, P::Normal, true},
      {"press while reset", [](TitleButtons &t) { t.MouseDown(B::Minimise); }, P::Normal, P::Pressed, true},
      // The press left the flag set, so nothing restores the pictures.
      {"window after press", [](TitleButtons &t) { t.RestoreNormal(); }, P::Normal, P::Pressed, true},
      {"layout", [](TitleButtons &t) { t.Laid(); }, P::Normal, P::Normal, true},
  };
  // One object goes through the whole list, so each step starts from what the one before left, and
  // inserting or moving a step changes later results.
  TitleButtons t;
  for (const Step &s : steps) {
    s.act(t);
    EXPECT_EQ(t.picture(B::Close), s.close) << s.what;
    EXPECT_EQ(t.picture(B::Minimise), s.min) << s.what;
    EXPECT_EQ(t.reset(), s.reset) << s.what;
  }
}

}  // namespace
}  // namespace mj
