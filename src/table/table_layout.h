// Window sizing and the geometry of the two table layout passes, as plain
// data: design constants of the 1024 x 768 table times ScaleX / ScaleY, kept
// fractional; widgets round them only where they are placed.
#pragma once

#include "table/table_state.h"

#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <array>

namespace mj {

// The window and its table surface Pic1 for a screen (pixels).
struct WindowFit {
  QRect window;    // on the screen
  QRectF pic1;     // inside the window
  bool titleBar = false;  // the window gets its own title bar
  Scale scale;
};

WindowFit FitWindowToScreen(QSize screen);

// The own member badge's top-left corner (img_vip(0)): it lies over the
// right part of the own video tool strip.
QPointF OwnBadgeAt(Scale s);

// Pass one: seat panels, button bar, command-8 frame, jade and goods buttons.
struct LayoutPass1 {
  QRectF moHe, mhImage;
  std::array<QRectF, 2> imgPiZi;
  std::array<QRectF, 4> tou;
  std::array<QPointF, 4> imgVip;
  QPointF imgJadeTask, imgJadeExch;
  std::array<QRectF, 4> imgKuang;  // 1-3 used
  std::array<QRectF, 4> picLocal;
  std::array<QRectF, 4> vshow;     // 1-3 used
  std::array<QRectF, 4> imgShow;
  std::array<QRectF, 16> imCmd;
  std::array<QRectF, 9> anNiu;
  std::array<QPointF, 4> nid, cash, level, lblScore, lblSort;
  QPointF location;
  QRectF imgword1, imgword2, imgLocation;
  std::array<QPointF, 4> ok;
  QRectF bank;
  // Font size 8 for Cash(1-3), Level(0-3), lbl_score(1-3), lbl_sort(1-3)
  // at the small scale; Nid, Cash(0) and the own score labels keep theirs.
  bool smallSeatFonts = false;
};

// Pass two: countdown, claim buttons, message and chat boxes, badges, birds,
// camera.
struct LayoutPass2 {
  QRectF timeImg, number;
  int numberFontSize = 0;  // 0 keeps the design font
  std::array<QRectF, 6> operation;  // 0 chi, 1 peng, 2 gang, 3 hu, 4 pass, 5 bu
  std::array<QRectF, 2> sysmsg;     // sysmsg[1] follows what sysmsg[0] reports
  QRectF lbchat, chat, bird, webBrowser1;
  QPointF imgBeishu, lblDifen, imgwealth, lbwealth;
  std::array<QPointF, 2> imgsezi;
  std::array<QPointF, 3> lbfont;
  std::array<QRectF, 2> imgNiao;
  QSizeF imgPicNiao;
  QRectF vcap1, proponeself;
  std::array<QPointF, 2> saiImage;  // the start dice
  QRectF zhiNan;                    // the compass once shown
  QRectF bombPlayer;                // the bomb animation and Img_bg
};

// Design-time sizes of elements whose size the passes leave alone.
namespace design {
inline constexpr QSizeF kNid{128, 20};
inline constexpr QSizeF kSeatText{128, 18};
inline constexpr QSizeF kVipBadge{38, 31};
inline constexpr QSizeF kReadyMark{64, 32};
inline constexpr QSizeF kJadeTask{55, 31};
inline constexpr QSizeF kJadeExch{93, 29};
inline constexpr QSizeF kBank{55, 31};
inline constexpr QSizeF kLocation{250, 20};
inline constexpr QSizeF kBadge{48, 48};
inline constexpr QSizeF kBadgeText{40, 30};
inline constexpr QSizeF kSmallDie{24, 24};
inline constexpr QSizeF kRuleLabel{180, 24};
inline constexpr QSizeF kBigDie{50, 55};
inline constexpr QSizeF kHost{36, 36};
inline constexpr QSizeF kZhuang{120, 20};
inline constexpr QSizeF kChoice{50, 69};
inline constexpr QRectF kCompass{8, 104, 80, 79};
}  // namespace design

LayoutPass1 ComputeLayoutPass1(Scale s);
// pic1 is the current size of the table surface (the birds follow it).
LayoutPass2 ComputeLayoutPass2(Scale s, const LayoutPass1 &p1, QSizeF pic1);

// Start values the first pass gives to state of other parts.
void ApplyLayoutStartValues(TableState &t);

// The lower message line follows the upper one as the box reports it.
inline QRectF FollowingLine(const QRectF &upper) {
  return QRectF(upper.left(), upper.top() + upper.height(), upper.width(), upper.height());
}

}  // namespace mj
