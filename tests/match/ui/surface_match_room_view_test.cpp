/*
 * Drives the room view over a table form built on fake pictures, then reads the surface's own
 * widgets back to see which are shown and what text they hold.
 */
#include "match/ui/surface_match_room_view.h"

#include "support/table_form.h"
#include "table/ui/picture_source.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

// Members are built in declaration order: form takes d, pictures and ids, s refers into form, and
// view wraps s. Moving one up would use an object that is not built yet.
struct RoomViewFixture {
  ClientData d;
  FakePictureSource pictures;
  PictureIds ids;
  std::unique_ptr<MainForm> form = testing::ShownTableForm(d, pictures, ids);
  TableSurface &s = form->surface();
  SurfaceMatchRoomView view{s};
};

TEST(SurfaceMatchRoomView, OrdinaryRoomShowsCoinsAndLevelsNotMatchLabels) {
  RoomViewFixture f;
  // Score, sort and cash start in the opposite state, so the checks below fail if ShowOrdinaryRoom
  // leaves them alone.
  for (int i = 0; i < 4; ++i) {
    f.s.lbl_score(i)->setText(QStringLiteral("12"));
    f.s.lbl_score(i)->show();
    f.s.lbl_sort(i)->show();
    f.s.Cash(i)->hide();
  }
  f.s.lbl_matchtime()->setText(QStringLiteral("00:10"));
  f.s.lbl_matchtime()->show();
  f.view.ShowOrdinaryRoom();
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(f.s.lbl_score(i)->isVisible()) << i;
    EXPECT_FALSE(f.s.lbl_sort(i)->isVisible()) << i;
    EXPECT_TRUE(f.s.Cash(i)->isVisible()) << i;
    EXPECT_TRUE(f.s.Level(i)->isVisible()) << i;
  }
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(f.s.lbl_matchinfo(i)->isVisible()) << i;
  EXPECT_FALSE(f.s.lbl_matchtime()->isVisible());
  EXPECT_TRUE(f.s.lbl_matchtime()->text().isEmpty());
}

TEST(SurfaceMatchRoomView, MatchValueGoesToTheThirdInfoLabel) {
  RoomViewFixture f;
  // Zero must appear as text, not as a blank label.
  f.view.ShowMatchValue(0);
  EXPECT_EQ(f.s.lbl_matchinfo(2)->text(), QStringLiteral("0"));
  f.view.ShowMatchValue(4711);
  EXPECT_EQ(f.s.lbl_matchinfo(2)->text(), QStringLiteral("4711"));
  EXPECT_TRUE(f.s.lbl_matchinfo(1)->text().isEmpty());
}

}  // namespace
}  // namespace mj
