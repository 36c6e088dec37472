// What the tournament panels show, as plain data: the two strips and the
// strip button on the table, the match panel (five list lines, paging, the
// detail box, the finished-round pop-up), the rank panel (the drawn page of
// the rank list, the own lines, paging, refresh) and the table's match-info
// labels. The widgets paint this state; nothing here knows a widget.
//
// Tags keep the buttons' convention: "0" normal picture, "1" hover picture,
// "2" waiting or done while disabled. Pictures are GIF resource ids.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace mj {

// One label, image or strip as far as the panels' logic uses it.
struct PanelControl {
  QString caption;
  QString tag;
  int picture = 0;
  bool visible = false;
  bool enabled = true;
};

// Picture ids the panels' buttons use.
namespace matchpic {
constexpr int kCloseNormal = 1514, kCloseHover = 1515;
constexpr int kListTitle = 1520;
constexpr int kRowNormal = 1522, kRowHover = 1523;
constexpr int kSignStamp = 1526, kSignButton = 1527, kSignHover = 1528;
constexpr int kRankUp = 1529, kRankUpHover = 1530, kRankDown = 1532, kRankDownHover = 1533;
constexpr int kMatchUp = 1535, kMatchUpHover = 1536, kMatchUpGrey = 1537;
constexpr int kMatchDown = 1538, kMatchDownHover = 1539, kMatchDownGrey = 1540;
constexpr int kRunningStamp = 1542, kEndedStamp = 1543, kSignedButton = 1544;
constexpr int kRefresh = 1552, kRefreshHover = 1553, kRefreshGrey = 1554;
constexpr int kStripButtonHidden = 1562, kStripButtonHiddenHover = 1563;
constexpr int kStripButtonShown = 1564, kStripButtonShownHover = 1565;
}  // namespace matchpic

// One line of the list page.
struct MatchListLine {
  PanelControl ImgMatch;  // the line's frame picture; its Tag is the hover state
  PanelControl LblMathName;
  PanelControl LblMathStart;  // Tag: the display row of this line
  PanelControl LblMathLeft;
  PanelControl LblMathNum;
};

// One drawn line of the rank list: the place, the name and the score in
// one colour (red in the low byte). Top is the line's top in panel pixels;
// the text is centred in ListRowHeight below it, three pixels lower for the
// rows than for the header.
struct RankLine {
  QString place;
  QString name;
  QString score;
  std::uint32_t color = 0;
  double top = 0;
};

// What DrawSortList leaves on the rank panel: nothing, or the header and up
// to ten rows at the three column positions.
struct RankDrawing {
  bool drawn = false;
  std::uint32_t headColor = 0;
  std::array<double, 3> columns{};
  double headTop = 0;
  std::vector<RankLine> rows;
};

// The match panel.
struct MatchPanelView {
  PanelControl Pic_matchDetail;  // Tag: the page shown; empty = none
  // True while the panel grows into view: the widget runs the zoom and the
  // panel becomes visible at its end.
  bool zooming = false;
  PanelControl ImgMatchListName;
  PanelControl LblServerTime;
  std::array<MatchListLine, 5> lines;
  // The detail box.
  PanelControl LblShowName;  // Tag: the CurMatch entry of the row shown
  std::array<PanelControl, 4> LblShowTip;
  std::array<PanelControl, 4> LblShowInfo;
  PanelControl LblNote;
  PanelControl LblPrizeTip;
  // Element 0 always exists; further lines are added as prize rows need
  // them and stay (emptied) afterwards.
  std::vector<PanelControl> LblPrizeInfo = std::vector<PanelControl>(1);
  PanelControl LblShowLeftTime;
  int LblShowLeftTimeFontSize = 18;
  std::uint32_t LblShowLeftTimeColor = 0xFFFFFF;
  PanelControl ImgSign;
  PanelControl ImgShowSign;  // Tag: "1" while the match panel is dragged
  // The finished-round pop-up, placed over list line popupLine.
  PanelControl LMatchShow;
  int popupLine = 0;
  std::array<PanelControl, 7> LblInfoLMatch;
};

// The rank panel.
struct RankPanelView {
  PanelControl Pic_sortDetail;  // Tag: "1" while dragged
  bool zooming = false;  // as the match panel's
  QString ListSortTag;          // the id of the match whose ranks it shows
  // 0 own place (Tag: the page shown), 1 own score, 2 gap to the leader,
  // 3 time left, 4 rules text.
  std::array<PanelControl, 5> LblSortInfo;
  PanelControl LblSortTime;
  PanelControl ImgRefresh;
  RankDrawing list;
};

struct MatchPanelState {
  // On the table.
  PanelControl ImgShowMatch;  // Tag: the next strip line to show
  PanelControl ImgShowSort;
  PanelControl ImgOpenMatchBtn;
  double ImgShowMatchLeft = 0;  // table pixels (scaled)
  double ImgOpenMatchBtnLeft = 0;
  // The match-info labels of a match room.
  std::array<PanelControl, 2> lbl_matchinfo;
  PanelControl lbl_matchtime;
  // The coin labels by table position (0 = the local player), as the coin
  // commands last set them; empty = not set by them.
  std::array<QString, 4> Cash;

  MatchPanelView match;
  RankPanelView rank;
  // Element 0 belongs to the match panel, element 1 to the rank panel.
  std::array<PanelControl, 2> ImgUppage;
  std::array<PanelControl, 2> ImgDownpage;
  std::array<PanelControl, 2> LblshowPage;  // Tag: the number of pages
  std::array<PanelControl, 2> ImgCloseList;

  // The press point of a panel drag, in the panel's own pixels.
  double DragStartX = 0;
  double DragStartY = 0;
};

// The numeric value of a Tag or caption: its leading number rounded to a
// whole one, 0 when there is none.
std::int32_t TagNumber(const QString &tag);

}  // namespace mj
