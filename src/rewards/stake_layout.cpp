#include "rewards/stake_layout.h"

#include "session/twips.h"

#include <QtMath>

namespace mj {

namespace {
// A rectangle designed in twips of its box.
QRect Tw(double x, double y, double w, double h) { return TwipsToPixels(QRectF(x, y, w, h)); }
QRect Scaled(double x, double y, double w, double h, double sx, double sy) {
  return QRect(qRound(x * sx), qRound(y * sy), qRound(w * sx), qRound(h * sy));
}
}  // namespace

StakeAreaLayout PlanStakeArea(double sx, double sy) {
  StakeAreaLayout l;
  l.Pic_buy = QRect(408, 376, 276, 232);
  l.Pic_prize = QRect(104, 654, 528, 33);
  // Digit places of the amount: 150 twips apart from 350, each one place wide.
  for (int i = 0; i < 12; ++i) l.Lb_prize[static_cast<std::size_t>(i)] = Tw(350 + 150 * i, 100, 150, 300);
  l.Img_chip_bt = Tw(4680, 50, 705, 375);
  // The stake box: the rules button before its caption, the stake field,
  // +1 over -1 between the field and apply.
  l.Img_yan = QRect(171, 4, 23, 25);
  l.Txt_chip = Tw(3800, 135, 480, 225);
  l.Img_add_bt = QRect(286, 3, 24, 13);
  l.Img_reduce_bt = QRect(286, 17, 24, 13);
  // The cigarettes box: the count owned in its well, the unit, then the
  // purchase button at the bar's right end.
  l.Lb_mysmoke = QRect(404, 8, 54, 17);
  l.Img_buy_bt = QRect(477, 4, 46, 25);

  l.Txt_buy_num = QRect(164, 56, 68, 22);
  l.Img_buy_reduce_bt = QRect(160, 88, 45, 24);
  l.Img_buy_add_bt = QRect(209, 88, 45, 24);
  l.Lb_buy_all = QRect(24, 122, 228, 20);
  l.Lb_buy_my = QRect(24, 146, 228, 20);
  l.Img_buy_buy_bt = QRect(102, 186, 72, 28);
  l.Img_buy_close_bt = QRect(250, 8, 18, 18);

  l.Pic_chipinfo = Scaled(300, 170, 440, 370, sx, sy);
  // The text's place is in twips of the panel, scaled like the panel.
  l.lb_chipinfo = Tw(240 * sx, 1200 * sy, 6255 * sx, 3975 * sy);

  l.Pic_prizesort = Scaled(150, 200, 720, 297, sx, sy);
  l.prizesort_close = Scaled(694, 8, 18, 18, sx, sy);
  l.bt_prizesort = QPoint(qRound(930 * sx), qRound(622 * sy));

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
