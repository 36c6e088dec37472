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
    int tickerFont;
  };
  for (const Case &c : {Case{1, 1, {3, 230}, {97, 230}, {3, 271}, 12},
                        Case{0.78125, 0.78125, {2.34375, 179.6875}, {96.34375, 179.6875}, {2.34375, 219.59375}, 10}}) {
    SCOPED_TRACE(c.sx);
    const MatchPanelLayout l = PlanMatchPanels(c.sx, c.sy, sizes);
    EXPECT_EQ(l.ImgShowMatch, c.strip);
    EXPECT_EQ(l.ImgOpenMatchBtn, c.button);
    EXPECT_EQ(l.ImgShowSort, c.rankStrip);
    EXPECT_EQ(l.tickerFontSize, c.tickerFont);
    EXPECT_EQ(l.ticker, QRectF(156 * c.sx, 97 * c.sy, 728 * c.sx, 25 * c.sy));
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
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(full.lines[i].ImgMatch, QPointF(15, tops[i])) << i;
    EXPECT_EQ(full.lines[i].LblMathName, QRectF(25, tops[i] + 5, 175, 25)) << i;
    EXPECT_EQ(full.lines[i].LblMathStart, QPointF(202, tops[i] + 10)) << i;
    EXPECT_DOUBLE_EQ(full.lines[i].LblMathLeft.top(), tops[i] + 30) << i;
    EXPECT_DOUBLE_EQ(small.lines[i].LblMathLeft.top(), tops[i] + 32) << i;
    EXPECT_EQ(full.lines[i].LblMathNum, QPointF(202, tops[i] + 30)) << i;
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

TEST(MatchPanelLayout, DetailBoxLinesAndTheNoteBelowTheFourthCaption) {
  LabelSizes sizes;
  sizes.tipWidths = {70, 71, 72, 73};
  sizes.tipHeight = 12;
  sizes.prizeLineHeight = 13;
  for (const double scale : {1.0, 0.78125}) {
    const MatchPanelLayout l = PlanMatchPanels(scale, scale, sizes);
    EXPECT_EQ(l.LblShowTip[3], QPointF(377, 107));
    EXPECT_EQ(l.LblShowInfo[2], QPointF(449, 89));
    EXPECT_GE(l.LblNote.top(), l.LblShowTip[3].y() + sizes.tipHeight) << scale;
    EXPECT_EQ(l.LblNote, QRectF(380, 139, 196, 78));
    EXPECT_EQ(l.LblPrizeTip, QPointF(377, 222));
    EXPECT_DOUBLE_EQ(PrizeLinePos(l, sizes, 2).y() - PrizeLinePos(l, sizes, 0).y(), 30);
    // The first prize line stands below its caption, not across it; the
    // small table keeps its two pixels lower.
    EXPECT_DOUBLE_EQ(PrizeLinePos(l, sizes, 0).y(),
                     l.LblPrizeTip.y() + sizes.prizeTipHeight + 2 + (scale < 1 ? 2 : 0)) << scale;
    EXPECT_EQ(PrizeLinePos(l, sizes, 0).x(), l.LblPrizeTip.x());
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
