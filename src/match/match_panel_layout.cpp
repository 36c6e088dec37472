/*
 * Computes positions and page plans from scales, measured label sizes and row records, and keeps
 * no state of its own. PlanMatchPanels builds the main layout, which PrizeLinePos and PopupPos
 * then read for prize lines and for the pop-up. Only the controls on the table use the scales;
 * coordinates inside the panels stay in panel pixels, apart from small gaps added when the
 * vertical scale is below 1. PlanMatchPages is independent of that layout and decides which rows
 * share a page.
 */
#include "match/match_panel_layout.h"

#include "match/match_records.h"

#include <algorithm>

namespace mj {

namespace {
constexpr double kLineStep = 65;
constexpr double kNoteHeight = 78;
// The panel's frame below the pop-up.
constexpr double kPanelFrame = 6;
// The pop-up's result lines and where their values start.
constexpr double kPopupRowStep = 28;
constexpr double kPopupValueLeft = 96;
}  // namespace

MatchPanelLayout PlanMatchPanels(double sx, double sy, const LabelSizes &sizes) {
  MatchPanelLayout l;
  const bool small = sy < 1;
  // The button's distance of 94 is the same unscaled one that OnOpenMatchBtnClick uses; the two
  // must stay equal, or the button jumps when the strip is toggled.
  l.ImgShowMatch = {3 * sx, 230 * sy};
  l.ImgOpenMatchBtn = {l.ImgShowMatch.x() + 94, l.ImgShowMatch.y()};
  l.ImgShowSort = {l.ImgShowMatch.x(), l.ImgShowMatch.y() + sizes.stripHeight + 5 * sy};

  l.ImgMatchListName = {5, 5};
  l.LblServerTime = {128, 16};
  l.closeMatch = l.closeRank = {592, 8};
  const QRectF name0{25, 60, 175, 25};
  for (int i = 0; i < 5; ++i) {
    const double dy = kLineStep * i;
    MatchLineLayout &line = l.lines[i];
    line.ImgMatch = {15, 55 + dy};
    line.LblMathName = name0.translated(0, dy);
    line.LblMathStart = {name0.right() + 2, name0.top() + (name0.height() - sizes.startHeight) / 2 + dy};
    line.LblMathLeft = {name0.left(), name0.bottom() + (small ? 2 : 0) + dy, name0.width(), 0};
    line.LblMathNum = {line.LblMathStart.x(), line.LblMathLeft.top()};
  }

  l.LblShowName = {377, 22, 196, 24};
  for (int i = 0; i < 4; ++i) {
    l.LblShowTip[i] = {l.LblShowName.left(), 53.0 + 18 * i};
    l.LblShowInfo[i] = {l.LblShowTip[i].x() + sizes.tipWidths[i], l.LblShowTip[i].y()};
  }
  // The first framed box of the detail area ends at x 602.
  l.showInfoRight = 600;
  // Below the fourth caption line at both scales, never over it.
  l.LblNote = {l.LblShowName.left() + 3, l.LblShowTip[3].y() + sizes.tipHeight + 20, l.LblShowName.width(), kNoteHeight};
  // Follows the note box, so a taller caption font moves the whole prize block down. With the
  // default sizes the note ends at 107 + 14 + 20 + 78 = 219 and this stands at 224.
  l.LblPrizeTip = {l.LblShowName.left(), l.LblNote.bottom() + 5};
  // The prize lines start on the line below their caption, never across it.
  l.LblPrizeInfo0 = {l.LblShowName.left(), l.LblPrizeTip.y() + sizes.prizeTipHeight + 2 + (small ? 2 : 0)};
  l.LblShowLeftTime = {352, 326, 265, 29};
  l.ImgSign = {496, 360};
  l.ImgShowSign = {464, 16};
  l.upMatch = {177, 372};
  l.pageMatch = {228, 376};
  l.downMatch = {280, 372};

  l.LMatchShow = {0, 0, 324, 176};
  l.LMatchShowRows = {8, 56, 308, 4 * kPopupRowStep};
  const MatchLineLayout &line0 = l.lines[0];
  const QPointF row0 = line0.ImgMatch;
  l.LblInfoLMatch[0] = line0.LblMathName.translated(-row0);
  l.LblInfoLMatch[1] = {line0.LblMathStart - row0, QSizeF(0, 0)};
  l.LblInfoLMatch[2] = {line0.LblMathLeft.topLeft() - row0, QSizeF(line0.LblMathLeft.width(), sizes.startHeight)};
  // A value's text is centred on its line, where the caption stands.
  for (int i = 3; i < 7; ++i) {
    l.LblInfoLMatch[i] = {kPopupValueLeft, l.LMatchShowRows.top() + kPopupRowStep * (i - 3),
                          l.LMatchShowRows.right() - 4 - kPopupValueLeft, kPopupRowStep};
  }

  l.LblSortTime = {344, 16};
  l.upRank = {310, 256};
  l.pageRank = {280, 282, 50, 45};
  l.downRank = {310, 310};
  l.ImgRefresh = {560, 368};
  l.ListSort = {23, 68, 300, 320};
  l.LblSortInfo = {QRectF{486, 80, 0, 0}, QRectF{486, 130, 0, 0}, QRectF{486, 185, 58, 20}, QRectF{355, 365, 240, 45},
                   QRectF{356, 244, 241, 96}};
  return l;
}

QPointF PrizeLinePos(const MatchPanelLayout &layout, const LabelSizes &sizes, int j) {
  return {layout.LblPrizeInfo0.x(), layout.LblPrizeInfo0.y() + j * (sizes.prizeLineHeight + 2)};
}

QPointF PopupPos(const MatchPanelLayout &layout, int line) {
  const QPointF row = layout.lines[static_cast<std::size_t>(std::clamp(line, 0, 4))].ImgMatch;
  const double lowest = kPanelHeight - kPanelFrame - layout.LMatchShow.height();
  return {row.x(), std::min(row.y(), lowest)};
}

MatchPagePlan PlanMatchPages(const std::vector<CurMatchRec> &show, int rows) {
  MatchPagePlan pages;
  // Element 0 is not a display row. An empty vector gives -1 here, so the loop does not run and no
  // page is made.
  rows = std::min(rows, static_cast<int>(show.size()) - 1);
  // Starting as if a page were full makes the first row open page one, so pages.back() is never
  // called on an empty plan.
  int used = kMatchLinesPerPage;
  for (int r = 1; r <= rows; ++r) {
    const int need = show[static_cast<std::size_t>(r)].CLastFlg ? kFinishedRoundLines : 1;
    // After three ordinary rows a finished round needs 3 + 3 = 6 lines and moves to a new page;
    // after two it still fits.
    if (used + need > kMatchLinesPerPage) {
      pages.emplace_back();
      used = 0;
    }
    pages.back().push_back({r, used});
    used += need;
  }
  return pages;
}

QPointF PanelOrigin(double innerWidth, double innerHeight) {
  // In an area smaller than the panel the origin becomes negative, and the panel overhangs equally
  // on both sides.
  return {(innerWidth - kPanelWidth) / 2, (innerHeight - kPanelHeight) / 2};
}

GoodsWindowLayout PlanGoodsWindow() {
  GoodsWindowLayout g;
  // Two rows of four: x runs 30, 94, 158, 222, and items 4 to 7 repeat it at y 124.
  for (int i = 0; i < 8; ++i) g.items[i] = {30.0 + 64 * (i % 4), i < 4 ? 68.0 : 124.0};
  g.ImgPage = {QPointF{72, 186}, QPointF{176, 186}};
  g.LblshowPage = {135, 186};
  return g;
}

}  // namespace mj
