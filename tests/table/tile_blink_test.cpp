// The middle tile's blink, step by step.
#include "session/session_state.h"
#include "table/tile_blink.h"
#include "table/tile_pictures.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

TEST(TileBlink, TheMiddleTileBlinksThenStaysShown) {
  SessionState s;
  TilePictures tiles;
  s.CurTileImg = 40;
  s.BlinkImg = 12;  // the tile that blinked before, left hidden
  s.BlinkCount = 3;
  tiles.SetVisible(40, true);
  std::vector<bool> seen;
  for (int step = 0; step < 5; ++step) {
    MiddleTileBlinkStep(s, tiles);
    seen.push_back(tiles.pic[40].visible);
    EXPECT_TRUE(tiles.pic[12].visible) << step;
  }
  EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true, true}));
  EXPECT_EQ(s.BlinkCount, 0);
  EXPECT_EQ(s.BlinkImg, 40);
}

// The last blink hides the tile; before the next step a discard takes
// the middle, with no blink of its own yet. The tile that blinked is shown
// again at that step, not left hidden until the next blink.
TEST(TileBlink, ATileHiddenByTheLastBlinkIsShownWhenAnotherTakesTheMiddle) {
  SessionState s;
  TilePictures tiles;
  s.CurTileImg = 40;
  s.BlinkCount = 3;
  tiles.SetVisible(40, true);
  for (int step = 0; step < 3; ++step) MiddleTileBlinkStep(s, tiles);
  ASSERT_EQ(s.BlinkCount, 0);
  ASSERT_FALSE(tiles.pic[40].visible);
  s.CurTileImg = 41;  // the next discard
  tiles.SetVisible(41, true);
  MiddleTileBlinkStep(s, tiles);
  EXPECT_TRUE(tiles.pic[40].visible);
  EXPECT_TRUE(tiles.pic[41].visible);
  EXPECT_EQ(s.BlinkImg, 41);
}

TEST(TileBlink, NoMiddleTileTouchesNothing) {
  for (int img : {-1, kTablePictures, 30000}) {
    SessionState s;
    TilePictures tiles;
    s.CurTileImg = static_cast<std::int16_t>(img);
    s.BlinkCount = 2;
    MiddleTileBlinkStep(s, tiles);
    MiddleTileBlinkStep(s, tiles);
    MiddleTileBlinkStep(s, tiles);
    for (const TilePicture &p : tiles.pic) EXPECT_FALSE(p.visible) << img;
    EXPECT_EQ(s.BlinkCount, 0) << img;
  }
}

}  // namespace
}  // namespace mj
