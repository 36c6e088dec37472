// Where the stake area's controls stand: the prize bar with its children,
// the purchase panel, the rules panel, the prize-list pop-up and its button,
// the award frame and its digits. Table places in pixels of the table
// surface; the children of the bar, the purchase panel and the rules panel
// in pixels of their box (they are designed in twips of that box; the bar's
// shrink with the bar on small screens).
#pragma once

#include <QRect>
#include <QSize>
#include <array>

namespace mj {

// The prize-list button's picture at design size, and the gap it keeps to
// its neighbours on the location strip.
constexpr QSize kPrizeSortButton{97, 33};
constexpr int kPrizeSortGap = 4;

struct StakeAreaLayout {
  // The prize bar and its children: the amount, the stake box (the rules
  // button, the stake field with -1 below +1, apply) and the cigarettes box
  // (the count owned, the purchase button).
  QRect Pic_prize;
  std::array<QRect, 12> Lb_prize;  // element 11 the units
  QRect Img_yan, Txt_chip, Img_reduce_bt, Img_add_bt, Img_chip_bt, Lb_mysmoke, Img_buy_bt;
  int barTextPx = 0;  // pixel size of the bar's texts; 0 keeps the table's font
  // The purchase panel and its children.
  QRect Pic_buy;
  QRect Txt_buy_num, Img_buy_reduce_bt, Img_buy_add_bt, Lb_buy_all, Lb_buy_my, Img_buy_buy_bt, Img_buy_close_bt;
  // The rules panel and its text.
  QRect Pic_chipinfo, lb_chipinfo;
  // The prize-list pop-up, its close button and its opening button (its
  // picture shrinks with the table on small screens).
  QRect Pic_prizesort, prizesort_close, bt_prizesort;
  // The rightmost pixel column the location text may use: it ends before
  // the prize-list button.
  int locationRight = 0;
  // The award frame and its eleven digits (element 10 the units).
  QRect APNG_prize;
  std::array<QRect, 11> APNG_prizenum;
};

// The places at a layout scale (1.0, or 0.78125 on small screens). The bar
// and everything it holds shrink with the table; the purchase panel keeps
// its size and content and stands above the own hand's row.
StakeAreaLayout PlanStakeArea(double scaleX, double scaleY);

}  // namespace mj
