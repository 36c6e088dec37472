#include "rewards/stake_layout.h"

#include "session/twips.h"
#include "table/wall.h"

#include <QtMath>

namespace mj {

namespace {
// A rectangle designed in twips of its box.
QRect Tw(double x, double y, double w, double h) { return TwipsToPixels(QRectF(x, y, w, h)); }
QRect Scaled(double x, double y, double w, double h, double sx, double sy) {
  return QRect(qRound(x * sx), qRound(y * sy), qRound(w * sx), qRound(h * sy));
}
// A rectangle in pixels whose edges are rounded one by one: neighbours that
// only touch at design size still only touch once scaled.
QRect Edges(double x, double y, double w, double h) {
  return QRect(QPoint(qRound(x), qRound(y)), QPoint(qRound(x + w) - 1, qRound(y + h) - 1));
}
}  // namespace

StakeAreaLayout PlanStakeArea(double sx, double sy) {
  StakeAreaLayout l;
  // The bar fills the bottom strip from its design left up to where the
  // location strip starts, and shrinks with the table on small screens with
  // everything it holds; a bar of design size would run over the word
  // buttons, the bank button and the location strip there. Its right and
  // bottom edges round down, off the strip that starts at a fraction.
  l.Pic_prize = QRect(QPoint(qRound(104 * sx), qRound(654 * sy)),
                      QPoint(qFloor(632 * sx) - 1, qFloor(687 * sy) - 1));
  // A place in the bar, in pixels or twips of the design-size bar.
  const auto inBar = [sx, sy](double x, double y, double w, double h) { return Edges(x * sx, y * sy, w * sx, h * sy); };
  const auto twInBar = [&inBar](double x, double y, double w, double h) {
    return inBar(x / kTwipsPerPixel, y / kTwipsPerPixel, w / kTwipsPerPixel, h / kTwipsPerPixel);
  };
  // Digit places of the amount: 150 twips apart from 350, each one place wide.
  for (int i = 0; i < 12; ++i) l.Lb_prize[static_cast<std::size_t>(i)] = twInBar(350 + 150 * i, 100, 150, 300);
  l.Img_chip_bt = twInBar(4680, 50, 705, 375);
  // The stake box: the rules button before its caption, the stake field,
  // +1 over -1 between the field and apply.
  l.Img_yan = inBar(171, 4, 23, 25);
  l.Txt_chip = twInBar(3800, 135, 480, 225);
  l.Img_add_bt = inBar(286, 3, 24, 13);
  l.Img_reduce_bt = inBar(286, 17, 24, 13);
  // The cigarettes box: the count owned in its well, the unit, then the
  // purchase button at the bar's right end.
  l.Lb_mysmoke = inBar(404, 8, 54, 17);
  l.Img_buy_bt = inBar(477, 4, 46, 25);
  // On a shrunk bar the texts shrink to fit the stake field less its margins.
  if (sy < 1.0) l.barTextPx = l.Txt_chip.height() - 3;

  // The purchase panel keeps its size (it fits the small table) and stands
  // above the own hand's row, a raised tile included, so the faces of the
  // tiles stay readable while it is open: at design size that is at 408,
  // 376; on the small table its left follows the scale.
  constexpr int kBuyW = 276, kBuyH = 184, kBuyGap = 4;
  const int buyBottom = OwnRowTop(sy) - qCeil(kChosenTileRise) - kBuyGap;
  l.Pic_buy = QRect(qRound(408 * sx), buyBottom - kBuyH, kBuyW, kBuyH);

  l.Txt_buy_num = QRect(164, 46, 68, 22);
  l.Img_buy_reduce_bt = QRect(160, 74, 45, 24);
  l.Img_buy_add_bt = QRect(209, 74, 45, 24);
  l.Lb_buy_all = QRect(24, 108, 228, 20);
  l.Lb_buy_my = QRect(24, 128, 228, 20);
  l.Img_buy_buy_bt = QRect(102, 153, 72, 28);
  l.Img_buy_close_bt = QRect(250, 8, 18, 18);

  l.Pic_chipinfo = Scaled(300, 170, 440, 370, sx, sy);
  // The text's place is in twips of the panel, scaled like the panel.
  l.lb_chipinfo = Tw(240 * sx, 1200 * sy, 6255 * sx, 3975 * sy);

  l.Pic_prizesort = Scaled(150, 200, 720, 297, sx, sy);
  l.prizesort_close = Scaled(694, 8, 18, 18, sx, sy);
  // The button stands at the right end of the location strip, beside the
  // bar and clear of the tiles: the own hand's row (with its drawn tile up
  // to x 938) lies just above the strip, the right seat's hand and melds
  // and the special-tile box take the table's right edge. It keeps a gap
  // to the bird frame, whose top runs into the strip, and shrinks with the
  // strip's other buttons on small screens. The location text ends before
  // it (cut with "…" when longer, the whole of it in its tooltip).
  l.bt_prizesort = QRect(0, qRound(656 * sy), qRound(kPrizeSortButton.width() * sx),
                         qRound(kPrizeSortButton.height() * sy));
  l.bt_prizesort.moveRight(qFloor(936 * sx) - kPrizeSortGap - 1);
  l.locationRight = l.bt_prizesort.left() - kPrizeSortGap - 1;

  // The award frame keeps its size at both scales; its digits keep theirs
  // while their places shrink (neighbours overlap on small screens).
  l.APNG_prize = QRect(qRound(200 * sx), qRound(280 * sy), 603, 115);
  for (int i = 0; i <= 10; ++i) {
    l.APNG_prizenum[static_cast<std::size_t>(i)] =
        QRect(l.APNG_prize.left() + qRound((140 + 40 * i) * sx), l.APNG_prize.top() + qRound(35 * sy), 38, 53);
  }
  return l;
}

}  // namespace mj
