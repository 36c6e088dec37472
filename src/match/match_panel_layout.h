// Where the tournament controls stand: the strips on the table (design
// pixels times the scale; the ticker places itself), and every control
// inside the match panel, the rank panel, the finished-round pop-up and the
// goods window (panel pixels, never scaled). Labels that size themselves to
// their text give their measured size in LabelSizes.
#pragma once

#include <QPointF>
#include <QRectF>

#include <array>
#include <vector>

namespace mj {

struct CurMatchRec;

// Measured sizes of the self-sizing labels, in the fonts the widgets use.
struct LabelSizes {
  double startHeight = 15;                      // a list line's start time
  std::array<double, 4> tipWidths{72, 72, 72, 72};  // the detail box's captions
  double tipHeight = 14;
  double prizeLineHeight = 14;                  // one prize line of the detail box
  double prizeTipHeight = 12;                   // the prize lines' caption
  double stripHeight = 36;                      // the match strip's picture
};

struct MatchLineLayout {
  QPointF ImgMatch;
  QRectF LblMathName;
  QPointF LblMathStart;
  QRectF LblMathLeft;  // its height is the label's own
  QPointF LblMathNum;
};

struct MatchPanelLayout {
  // On the table.
  QPointF ImgShowMatch, ImgOpenMatchBtn, ImgShowSort;
  // The match panel.
  QPointF ImgMatchListName, LblServerTime, closeMatch;
  std::array<MatchLineLayout, 5> lines;
  QRectF LblShowName;
  std::array<QPointF, 4> LblShowTip, LblShowInfo;
  // The four info lines end inside their framed box (wide enough for an
  // entry fee such as 2000金币+1参赛券).
  double showInfoRight = 0;
  QRectF LblNote;
  QPointF LblPrizeTip, LblPrizeInfo0, ImgSign, ImgShowSign;
  QRectF LblShowLeftTime;
  QPointF upMatch, pageMatch, downMatch;
  // The finished-round pop-up and its lines, relative to the pop-up: the
  // row's name, start and state as on a list line, then the four results
  // (place, prize, champion, his prize), each filling its line of the
  // framed box that the pop-up's picture draws with their captions. An
  // empty size: the label sizes itself.
  QRectF LMatchShow;
  QRectF LMatchShowRows;
  std::array<QRectF, 7> LblInfoLMatch;
  // The rank panel.
  QPointF closeRank, LblSortTime, upRank, downRank, ImgRefresh;
  QRectF pageRank, ListSort;
  std::array<QRectF, 5> LblSortInfo;  // an empty size: the label sizes itself
};

constexpr double kPanelWidth = 620;
constexpr double kPanelHeight = 400;

MatchPanelLayout PlanMatchPanels(double scaleX, double scaleY, const LabelSizes &sizes);

// Prize line j of the detail box (j >= 0).
QPointF PrizeLinePos(const MatchPanelLayout &layout, const LabelSizes &sizes, int j);

// Where the finished-round pop-up of list line `line` (0..4) stands: over
// the line, raised as far as needed to stay inside the panel.
QPointF PopupPos(const MatchPanelLayout &layout, int line);

// The match list's pages: which display row stands on which of the five
// list lines. Rows fill the lines in order; a finished round's row takes
// its own line and the two below it, where its pop-up stands, and one that
// would reach past the last line starts the next page. Drawing a page and
// the clock's writing into it both follow this plan.
constexpr int kMatchLinesPerPage = 5;
constexpr int kFinishedRoundLines = 3;
struct MatchPageLine {
  int row = 0;   // the display row, from 1
  int line = 0;  // the list line, 0..4
};
using MatchPagePlan = std::vector<std::vector<MatchPageLine>>;
// The pages of display rows 1..rows of `show` (rows within its size).
MatchPagePlan PlanMatchPages(const std::vector<CurMatchRec> &show, int rows);

// Where an opened panel stands: centred in the table area.
QPointF PanelOrigin(double innerWidth, double innerHeight);

struct GoodsWindowLayout {
  QRectF window{0, 0, 296, 220};
  std::array<QPointF, 8> items;
  std::array<QPointF, 2> ImgPage;
  QPointF LblshowPage;
  QRectF Imgclose{272, 9, 16, 16};
};
GoodsWindowLayout PlanGoodsWindow();

}  // namespace mj
