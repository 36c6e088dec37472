#include "match/match_panel_layout.h"
#include "match/match_records.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

TEST(MatchPanelLayout, TableControlsScaleAndPanelsDoNot) {
  const LabelSizes sizes;
  struct Case {
    double sx, sy;
    QPointF strip, button, rankStrip;
  };
  for (const Case &c : {Case{1, 1, {3, 230}, {97, 230}, {3, 271}},
                        Case{0.78125, 0.78125, {2.34375, 179.6875}, {96.34375, 179.6875}, {2.34375, 219.59375}}}) {
    SCOPED_TRACE(c.sx);
    const MatchPanelLayout l = PlanMatchPanels(c.sx, c.sy, sizes);
    EXPECT_EQ(l.ImgShowMatch, c.strip);
    EXPECT_EQ(l.ImgOpenMatchBtn, c.button);
    EXPECT_EQ(l.ImgShowSort, c.rankStrip);
    // Inside the panels nothing scales.
    EXPECT_EQ(l.LblShowName, QRectF(377, 22, 196, 24));
    EXPECT_EQ(l.ImgRefresh, QPointF(560, 368));
    EXPECT_EQ(l.closeMatch, QPointF(592, 8));
  }
}

TEST(MatchPanelLayout, ListLinesStepDownAndSmallTablesLowerTheCountdown) {
  LabelSizes sizes;
  sizes.startHeight = 15;
  const MatchPanelLayout full = PlanMatchPanels(1, 1, sizes);
  const MatchPanelLayout small = PlanMatchPanels(0.78125, 0.78125, sizes);
  const double tops[5] = {55, 120, 185, 250, 315};
  for (const MatchPanelLayout *l : {&full, &small}) {
    const double lower = l == &small ? 2 : 0;
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(l->lines[i].ImgMatch, QPointF(15, tops[i]));
      EXPECT_EQ(l->lines[i].LblMathName, QRectF(25, tops[i] + 5, 175, 25));
      EXPECT_EQ(l->lines[i].LblMathStart, QPointF(202, tops[i] + 10));
      EXPECT_EQ(l->lines[i].LblMathLeft, QRectF(25, tops[i] + 30 + lower, 175, 0));
      EXPECT_EQ(l->lines[i].LblMathNum, QPointF(202, tops[i] + 30 + lower));
    }
  }
  EXPECT_DOUBLE_EQ(small.LblPrizeInfo0.y() - full.LblPrizeInfo0.y(), 2);
  // The pop-up repeats the first line's layout.
  EXPECT_EQ(full.LblInfoLMatch[0], QRectF(10, 5, 175, 25));
  EXPECT_EQ(full.LblInfoLMatch[1], QRectF(187, 10, 0, 0));
  EXPECT_EQ(full.LblInfoLMatch[2], QRectF(10, 30, 175, 15));
  // The four results fill the lines of their framed box, one under another.
  EXPECT_EQ(full.LMatchShowRows, QRectF(8, 56, 308, 112));
  for (int i = 3; i < 7; ++i) EXPECT_EQ(full.LblInfoLMatch[i], QRectF(96, 56 + 28 * (i - 3), 216, 28)) << i;
  EXPECT_TRUE(full.LMatchShow.contains(full.LMatchShowRows));
}

// Every control the panels place, at both scales: inside the panels nothing
// scales, so the two tables differ only where a small table lowers a line.
// The detail box's note stands below the fourth caption line, the prize
// lines below their caption.
TEST(MatchPanelLayout, EveryPanelControlStandsAtItsPlace) {
  LabelSizes sizes;
  sizes.tipWidths = {70, 71, 72, 73};
  sizes.tipHeight = 12;
  sizes.prizeTipHeight = 11;
  sizes.prizeLineHeight = 13;
  for (const double scale : {1.0, 0.78125}) {
    SCOPED_TRACE(scale);
    const bool small = scale < 1;
    const MatchPanelLayout l = PlanMatchPanels(scale, scale, sizes);
    const struct {
      const char *name;
      QRectF at;        // where the plan puts it
      QRectF expected;  // an empty size: a place only
    } cases[] = {
        {"ImgMatchListName", {l.ImgMatchListName, QSizeF(0, 0)}, {5, 5, 0, 0}},
        {"LblServerTime", {l.LblServerTime, QSizeF(0, 0)}, {128, 16, 0, 0}},
        {"ImgCloseList(0)", {l.closeMatch, QSizeF(0, 0)}, {592, 8, 0, 0}},
        {"ImgCloseList(1)", {l.closeRank, QSizeF(0, 0)}, {592, 8, 0, 0}},
        {"LblShowName", l.LblShowName, {377, 22, 196, 24}},
        {"LblShowTip(0)", {l.LblShowTip[0], QSizeF(0, 0)}, {377, 53, 0, 0}},
        {"LblShowTip(1)", {l.LblShowTip[1], QSizeF(0, 0)}, {377, 71, 0, 0}},
        {"LblShowTip(2)", {l.LblShowTip[2], QSizeF(0, 0)}, {377, 89, 0, 0}},
        {"LblShowTip(3)", {l.LblShowTip[3], QSizeF(0, 0)}, {377, 107, 0, 0}},
        {"LblShowInfo(0)", {l.LblShowInfo[0], QSizeF(0, 0)}, {447, 53, 0, 0}},
        {"LblShowInfo(1)", {l.LblShowInfo[1], QSizeF(0, 0)}, {448, 71, 0, 0}},
        {"LblShowInfo(2)", {l.LblShowInfo[2], QSizeF(0, 0)}, {449, 89, 0, 0}},
        {"LblShowInfo(3)", {l.LblShowInfo[3], QSizeF(0, 0)}, {450, 107, 0, 0}},
        {"LblNote", l.LblNote, {380, 139, 196, 78}},
        {"LblPrizeTip", {l.LblPrizeTip, QSizeF(0, 0)}, {377, 222, 0, 0}},
        {"LblPrizeInfo(0)", {l.LblPrizeInfo0, QSizeF(0, 0)}, {377, small ? 237.0 : 235.0, 0, 0}},
        {"LblShowLeftTime", l.LblShowLeftTime, {352, 326, 265, 29}},
        {"ImgSign", {l.ImgSign, QSizeF(0, 0)}, {496, 360, 0, 0}},
        {"ImgShowSign", {l.ImgShowSign, QSizeF(0, 0)}, {464, 16, 0, 0}},
        {"ImgUppage(0)", {l.upMatch, QSizeF(0, 0)}, {177, 372, 0, 0}},
        {"LblshowPage(0)", {l.pageMatch, QSizeF(0, 0)}, {228, 376, 0, 0}},
        {"ImgDownpage(0)", {l.downMatch, QSizeF(0, 0)}, {280, 372, 0, 0}},
        {"LMatchShow", l.LMatchShow, {0, 0, 324, 176}},
        {"LblSortTime", {l.LblSortTime, QSizeF(0, 0)}, {344, 16, 0, 0}},
        {"ImgUppage(1)", {l.upRank, QSizeF(0, 0)}, {310, 256, 0, 0}},
        {"LblshowPage(1)", l.pageRank, {280, 282, 50, 45}},
        {"ImgDownpage(1)", {l.downRank, QSizeF(0, 0)}, {310, 310, 0, 0}},
        {"ImgRefresh", {l.ImgRefresh, QSizeF(0, 0)}, {560, 368, 0, 0}},
        {"ListSort", l.ListSort, {23, 68, 300, 320}},
        {"LblSortInfo(0)", l.LblSortInfo[0], {486, 80, 0, 0}},
        {"LblSortInfo(1)", l.LblSortInfo[1], {486, 130, 0, 0}},
        {"LblSortInfo(2)", l.LblSortInfo[2], {486, 185, 58, 20}},
        {"LblSortInfo(3)", l.LblSortInfo[3], {355, 365, 240, 45}},
        {"LblSortInfo(4)", l.LblSortInfo[4], {356, 244, 241, 96}},
    };
    for (const auto &c : cases) EXPECT_EQ(c.at, c.expected) << c.name;
    EXPECT_EQ(PrizeLinePos(l, sizes, 0), l.LblPrizeInfo0);
    EXPECT_DOUBLE_EQ(PrizeLinePos(l, sizes, 2).y() - PrizeLinePos(l, sizes, 0).y(), 30);
  }
}

// The finished-round pop-up over each list line: over the line while it
// fits, raised to stay inside the panel for the lower lines, at both scales.
TEST(MatchPanelLayout, ThePopUpStaysInsideThePanel) {
  const struct {
    int line;
    double top;
  } cases[] = {{0, 55}, {1, 120}, {2, 185}, {3, 218}, {4, 218}, {-1, 55}, {9, 218}};
  for (const double scale : {1.0, 0.78125}) {
    const MatchPanelLayout l = PlanMatchPanels(scale, scale, LabelSizes{});
    for (const auto &c : cases) {
      const QPointF at = PopupPos(l, c.line);
      EXPECT_EQ(at, QPointF(15, c.top)) << scale << " line " << c.line;
      EXPECT_LE(at.y() + l.LMatchShow.height(), kPanelHeight) << c.line;
    }
  }
}

// Where the rows stand: 'c' a coming round (one line), 'f' a finished
// round (its line and the two below, where its pop-up stands); a row that
// would reach past the fifth line starts the next page.
TEST(MatchPanelLayout, PagesPutEachRowOnItsLine) {
  struct Case {
    const char *rows;
    std::vector<std::vector<std::pair<int, int>>> pages;  // (row, line)
  };
  const Case cases[] = {
      {"", {}},
      {"ccccc", {{{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}}}},
      {"cccccc", {{{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}}, {{6, 0}}}},
      {"cfc", {{{1, 0}, {2, 1}, {3, 4}}}},
      {"cfccfccc", {{{1, 0}, {2, 1}, {3, 4}}, {{4, 0}, {5, 1}, {6, 4}}, {{7, 0}, {8, 1}}}},
      {"cccf", {{{1, 0}, {2, 1}, {3, 2}}, {{4, 0}}}},
      {"ffc", {{{1, 0}}, {{2, 0}, {3, 3}}}},
      {"ccf", {{{1, 0}, {2, 1}, {3, 2}}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.rows);
    std::vector<CurMatchRec> show(1);
    for (const char *r = c.rows; *r != 0; ++r) {
      CurMatchRec row;
      row.CLastFlg = *r == 'f';
      show.push_back(row);
    }
    const MatchPagePlan plan = PlanMatchPages(show, static_cast<int>(show.size()) - 1);
    ASSERT_EQ(plan.size(), c.pages.size());
    for (std::size_t p = 0; p < plan.size(); ++p) {
      ASSERT_EQ(plan[p].size(), c.pages[p].size()) << "page " << p + 1;
      for (std::size_t i = 0; i < plan[p].size(); ++i) {
        EXPECT_EQ(plan[p][i].row, c.pages[p][i].first) << "page " << p + 1;
        EXPECT_EQ(plan[p][i].line, c.pages[p][i].second) << "page " << p + 1;
      }
    }
    // Asked for more rows than there are: only those there are.
    EXPECT_EQ(PlanMatchPages(show, 99).size(), plan.size());
  }
}

TEST(MatchPanelLayout, PanelsCentreAndGoodsItemsStandInTwoRows) {
  EXPECT_EQ(PanelOrigin(1024, 768), QPointF(202, 184));
  EXPECT_EQ(PanelOrigin(800, 600), QPointF(90, 100));
  const GoodsWindowLayout g = PlanGoodsWindow();
  const QPointF expected[8] = {{30, 68}, {94, 68}, {158, 68}, {222, 68}, {30, 124}, {94, 124}, {158, 124}, {222, 124}};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(g.items[i], expected[i]) << i;
  EXPECT_EQ(g.ImgPage[1], QPointF(176, 186));
  EXPECT_EQ(g.window.size(), QSizeF(296, 220));
}

}  // namespace
}  // namespace mj
