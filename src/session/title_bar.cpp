/*
 * Works out where the pieces of the window's frame and title band go, in twips, and keeps the
 * picture state of the two title buttons. LayoutTitleBar is a pure calculation in which corners
 * keep their size and the bands between them stretch. TitleButtons is separate state: one flag
 * shared by both buttons gates the change to and from the hover picture.
 */
#include "session/title_bar.h"

namespace mj {

namespace {
constexpr int kCorner = 120;      // border width and corner size
constexpr int kBandHeight = 300;  // title band height
constexpr int kSkinRight = 570;   // the skin's right column
constexpr int kSkinBottom = 3180; // the skin's bottom row
// Band, edge and bottom row (300 + 2880 + 120) add up to the skin's height of 3300.
constexpr int kSkinEdge = 2880;   // the skin's edge height

}  // namespace

TitleBarLayout LayoutTitleBar(QSize outer, int innerWidth, QSize closeSize, QSize minSize, bool hasIcon) {
  const int w = outer.width();
  const int h = outer.height();
  TitleBarLayout l;
  l.pieces = {{
      {{0, 0, kCorner, kBandHeight}, {0, 0, kCorner, kBandHeight}},
      {{kCorner, 0, w - 2 * kCorner, kBandHeight}, {kCorner, 0, kCorner, kBandHeight}},
      {{w - kCorner, 0, kCorner, kBandHeight}, {kSkinRight, 0, kCorner, kBandHeight}},
      {{0, kBandHeight, kCorner, h - kBandHeight - kCorner}, {0, kBandHeight, kCorner, kSkinEdge}},
      {{w - kCorner, kBandHeight, kCorner, h - kBandHeight - kCorner}, {kSkinRight, kBandHeight, kCorner, kSkinEdge}},
      {{0, h - kCorner, kCorner, kCorner}, {0, kSkinBottom, kCorner, kCorner}},
      {{kCorner, h - kCorner, w - 2 * kCorner, kCorner}, {kCorner, kSkinBottom, kCorner, kCorner}},
      {{w - kCorner, h - kCorner, kCorner, kCorner}, {kSkinRight, kSkinBottom, kCorner, kCorner}},
  }};
  if (hasIcon) l.icon = QRect(50, 50, 240, 240);
  l.close = QRect(QPoint(innerWidth - closeSize.width() - 70, 25), closeSize);
  // Placed leftwards from close: with an inner width of 12000 and pictures 240 wide, close starts
  // at 11690 and minimise at 11420.
  l.minimise = QRect(QPoint(l.close.left() - minSize.width() - 30, 25), minSize);
  l.dragArea = QRect(290, 0, l.minimise.left() - 290, closeSize.height() + 50);
  l.caption = QPoint(300, 25);
  l.tableArea = QRect(kCorner, kBandHeight, w - 2 * kCorner, h - kBandHeight - kCorner);
  return l;
}

void TitleButtons::Laid() {
  close_ = ButtonPicture::Normal;
  min_ = ButtonPicture::Normal;
}

void TitleButtons::MouseMove(TitleButton b) {
  // A move straight from one button to the other changes nothing until RestoreNormal has run.
  if (!reset_) return;
  Set(b, ButtonPicture::Hover);
  reset_ = false;
}

bool TitleButtons::RestoreNormal() {
  if (reset_) return false;
  reset_ = true;
  Laid();
  return true;
}

}  // namespace mj
