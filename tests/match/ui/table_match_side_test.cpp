// The tournament side on a real table, offscreen, with the real tournament
// module over it: the goods window follows the goods commands the module
// takes through the side's port, and leaving the table takes strips,
// panels and the goods window away.
#include "table_match_side_fixture.h"

#include "hands/ui/table_input_view.h"
#include "media/ui/i_pic.h"
#include "media/ui/inode_pic.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace mj {
namespace {

using testing::SideFixture;

TEST(TableMatchSide, TheOpenGoodsWindowFollowsTheGoodsCommands) {
  SideFixture f;
  f.GoodsChange(11, 5);
  GoodsWindow *goods = f.side.ui().goods();
  ASSERT_NE(goods, nullptr);
  EXPECT_FALSE(goods->isVisible()) << "a goods command does not open the window";
  goods->BankClick();
  ASSERT_TRUE(goods->isVisible());
  ASSERT_TRUE(goods->Item(0)->isVisible());
  EXPECT_EQ(goods->Item(0)->text(), QStringLiteral("5"));
  EXPECT_FALSE(goods->Item(1)->isVisible());

  f.GoodsChange(12, 7);
  EXPECT_EQ(goods->Item(0)->text(), QStringLiteral("5"));
  ASSERT_TRUE(goods->Item(1)->isVisible());
  EXPECT_EQ(goods->Item(1)->text(), QStringLiteral("7"));
  f.GoodsChange(11, 0);
  EXPECT_EQ(goods->Item(0)->text(), QStringLiteral("7"));
  EXPECT_FALSE(goods->Item(1)->isVisible());
}

TEST(TableMatchSide, LeavingTheTableTakesStripsPanelsAndTheGoodsWindowAway) {
  SideFixture f;
  MatchPanels &panels = f.side.panels();
  panels.ShowMatchStrips();
  panels.ShowRankStrip(1);
  panels.state().match.Pic_matchDetail.visible = true;
  f.side.ui().widgets().PanelsChanged();
  f.side.ui().goods()->BankClick();
  const auto &c = f.side.ui().widgets().controls();
  ASSERT_TRUE(c.ImgShowMatch->isVisible() && c.ImgShowSort->isVisible() && c.Pic_matchDetail->isVisible());
  ASSERT_TRUE(f.side.ui().goods()->isVisible());

  f.side.LeaveTable();
  EXPECT_FALSE(c.ImgShowMatch->isVisible());
  EXPECT_FALSE(c.ImgShowSort->isVisible());
  EXPECT_FALSE(c.ImgOpenMatchBtn->isVisible());
  EXPECT_FALSE(c.Pic_matchDetail->isVisible());
  EXPECT_FALSE(c.Pic_sortDetail->isVisible());
  EXPECT_FALSE(f.side.ui().goods()->isVisible());
  EXPECT_FALSE(panels.state().ImgShowMatch.enabled);
  EXPECT_FALSE(panels.state().ImgShowSort.enabled);
}

// Without a module the port takes the frames and knows no match.
TEST(TableMatchSide, WithoutAModuleThePortDropsTheFrames) {
  SideFixture f;
  TableMatchSide lone(f.d, *f.made, f.pictures, f.clock, 1.0, 1.0);
  MatchPort &port = lone.port();
  Frame frame{};
  frame[3] = 86;
  port.MsgDecode_Match(frame);
  port.MsgDecode_47(frame);
  port.initMatchData();
  EXPECT_EQ(port.MatchType(), 0);
  EXPECT_FALSE(port.ScoreOf(QStringLiteral("x")).has_value());
}

}  // namespace
}  // namespace mj
