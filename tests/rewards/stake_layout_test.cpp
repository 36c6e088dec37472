#include "rewards/stake_layout.h"

#include "table/table_layout.h"
#include "table/wall.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

TEST(StakeLayout, PlacesAtBothScales) {
  const StakeAreaLayout big = PlanStakeArea(1.0, 1.0);
  const StakeAreaLayout small = PlanStakeArea(0.78125, 0.78125);
  struct Case {
    const char *name;
    QRect full, reduced;
  };
  const std::vector<Case> cases = {
      // The bar shrinks with the table; the purchase panel keeps its size
      // and stays above the own hand's row.
      {"Pic_prize", big.Pic_prize, small.Pic_prize},
      {"Pic_buy", big.Pic_buy, small.Pic_buy},
      {"Pic_chipinfo", big.Pic_chipinfo, small.Pic_chipinfo},
      {"Pic_prizesort", big.Pic_prizesort, small.Pic_prizesort},
      // The award frame moves but keeps its size.
      {"APNG_prize", big.APNG_prize, small.APNG_prize},
      {"first award digit", big.APNG_prizenum[0], small.APNG_prizenum[0]},
      {"units award digit", big.APNG_prizenum[10], small.APNG_prizenum[10]},
  };
  const std::vector<std::pair<QRect, QRect>> expected = {
      {QRect(104, 654, 528, 33), QRect(81, 511, 412, 25)},
      {QRect(408, 376, 276, 184), QRect(319, 250, 276, 184)},
      {QRect(300, 170, 440, 370), QRect(234, 133, 344, 289)},
      {QRect(150, 200, 720, 297), QRect(117, 156, 563, 232)},
      {QRect(200, 280, 603, 115), QRect(156, 219, 603, 115)},
      {QRect(340, 315, 38, 53), QRect(265, 246, 38, 53)},
      {QRect(740, 315, 38, 53), QRect(578, 246, 38, 53)},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(cases[i].full, expected[i].first) << cases[i].name;
    EXPECT_EQ(cases[i].reduced, expected[i].second) << cases[i].name;
  }
  // The prize-list button stands at the location strip's right end, left
  // of the bird frame, shrunk with the strip on small screens; the location
  // text ends before it.
  EXPECT_EQ(big.bt_prizesort, QRect(835, 656, 97, 33));
  EXPECT_EQ(small.bt_prizesort, QRect(651, 513, 76, 26));
  EXPECT_EQ(big.locationRight, 830);
  EXPECT_EQ(small.locationRight, 646);
}

// Open on the own turn, the purchase panel leaves the own hand's row whole
// (a tile the pointer raised included), so every face reads; its controls
// lie inside it, clear of one another.
TEST(StakeLayout, ThePurchasePanelLeavesTheOwnRowFree) {
  for (const Scale s : {Scale{1.0, 1.0}, Scale{0.78125, 0.78125}}) {
    SCOPED_TRACE(s.x);
    const StakeAreaLayout l = PlanStakeArea(s.x, s.y);
    TableState t;
    t.scale = s;
    SetTileSizes(t);
    const SeatRows own = PlanWall(t, 1).origins[0];
    // The row from its first tile to a drawn tile set apart, raised.
    const QRectF row(own.x0, own.y0 - kChosenTileRise, 15 * t.TileW[0], t.TileH[0] + kChosenTileRise);
    // It stands over the row's columns, wholly above it.
    ASSERT_LT(l.Pic_buy.left(), row.right());
    ASSERT_GT(l.Pic_buy.right(), row.left());
    EXPECT_LT(l.Pic_buy.bottom(), row.top());
    const QRect panel(QPoint(0, 0), l.Pic_buy.size());
    const std::vector<QRect> controls = {l.Txt_buy_num, l.Img_buy_reduce_bt, l.Img_buy_add_bt, l.Lb_buy_all,
                                         l.Lb_buy_my,   l.Img_buy_buy_bt,    l.Img_buy_close_bt};
    for (std::size_t i = 0; i < controls.size(); ++i) {
      EXPECT_TRUE(panel.contains(controls[i])) << i;
      for (std::size_t j = i + 1; j < controls.size(); ++j)
        EXPECT_FALSE(controls[i].intersects(controls[j])) << i << " and " << j;
    }
  }
}

TEST(StakeLayout, AwardDigitsOverlapOnSmallScreens) {
  const StakeAreaLayout big = PlanStakeArea(1.0, 1.0);
  const StakeAreaLayout small = PlanStakeArea(0.78125, 0.78125);
  for (std::size_t i = 1; i < big.APNG_prizenum.size(); ++i) {
    EXPECT_EQ(big.APNG_prizenum[i].left() - big.APNG_prizenum[i - 1].left(), 40);
    EXPECT_FALSE(big.APNG_prizenum[i].intersects(big.APNG_prizenum[i - 1]));
    EXPECT_TRUE(small.APNG_prizenum[i].intersects(small.APNG_prizenum[i - 1])) << i;
  }
}

// The bar's controls on the table, with the strip's buttons beside the bar
// (the two word buttons and the goods button) and the location strip: none
// covers another, and the bar and the purchase panel lie on the table.
TEST(StakeLayout, BarControlsAndTheStripButtonsOverlapNothing) {
  for (const Scale s : {Scale{1.0, 1.0}, Scale{800.0 / 1024.0, 600.0 / 768.0}}) {
    const StakeAreaLayout l = PlanStakeArea(s.x, s.y);
    const LayoutPass1 p = ComputeLayoutPass1(s);
    const QRect table(0, 0, qRound(1024 * s.x), qRound(768 * s.y));
    EXPECT_TRUE(table.contains(l.Pic_prize)) << s.x;
    EXPECT_TRUE(table.contains(l.Pic_buy)) << s.x;
    EXPECT_FALSE(l.Pic_buy.intersects(l.Pic_prize)) << s.x;
    const QPoint bar = l.Pic_prize.topLeft();
    std::vector<std::pair<QString, QRect>> controls = {
        {QStringLiteral("Img_yan"), l.Img_yan.translated(bar)},
        {QStringLiteral("Txt_chip"), l.Txt_chip.translated(bar)},
        {QStringLiteral("Img_reduce_bt"), l.Img_reduce_bt.translated(bar)},
        {QStringLiteral("Img_add_bt"), l.Img_add_bt.translated(bar)},
        {QStringLiteral("Img_chip_bt"), l.Img_chip_bt.translated(bar)},
        {QStringLiteral("Lb_mysmoke"), l.Lb_mysmoke.translated(bar)},
        {QStringLiteral("Img_buy_bt"), l.Img_buy_bt.translated(bar)},
    };
    for (std::size_t i = 0; i < l.Lb_prize.size(); ++i)
      controls.push_back({QStringLiteral("Lb_prize %1").arg(i), l.Lb_prize[i].translated(bar)});
    // Everything of the bar lies inside it.
    for (const auto &[name, r] : controls) EXPECT_TRUE(l.Pic_prize.contains(r)) << name.toStdString() << " " << s.x;
    // The strip's own buttons touch one another by design; each is checked
    // against the bar's controls only.
    const std::size_t barControls = controls.size();
    controls.push_back({QStringLiteral("Bank"), p.bank.toAlignedRect()});
    controls.push_back({QStringLiteral("imgword1"), p.imgword1.toAlignedRect()});
    controls.push_back({QStringLiteral("imgword2"), p.imgword2.toAlignedRect()});
    controls.push_back({QStringLiteral("imgLocation"), p.imgLocation.toAlignedRect()});
    for (std::size_t i = 0; i < barControls; ++i) {
      for (std::size_t j = i + 1; j < controls.size(); ++j) {
        EXPECT_FALSE(controls[i].second.intersects(controls[j].second))
            << controls[i].first.toStdString() << " and " << controls[j].first.toStdString() << " at " << s.x;
      }
    }
    // The bar and the purchase panel stay clear of the strip.
    for (const QRectF &b : {p.bank, p.imgword1, p.imgword2, p.imgLocation}) {
      EXPECT_FALSE(l.Pic_prize.intersects(b.toAlignedRect())) << s.x;
      EXPECT_FALSE(l.Pic_buy.intersects(b.toAlignedRect())) << s.x;
    }
  }
}

TEST(StakeLayout, BarChildrenFromTwips) {
  const StakeAreaLayout l = PlanStakeArea(1.0, 1.0);
  // Digit places 150 twips (10 pixels) apart from 350 twips, the units last.
  for (std::size_t i = 0; i < l.Lb_prize.size(); ++i)
    EXPECT_EQ(l.Lb_prize[i], QRect(23 + 10 * static_cast<int>(i), 7, 10, 20)) << i;
  EXPECT_EQ(l.Img_chip_bt, QRect(312, 3, 47, 25));
  EXPECT_EQ(l.Txt_chip, QRect(253, 9, 32, 15));
  EXPECT_EQ(l.Img_yan, QRect(171, 4, 23, 25));
  EXPECT_EQ(l.Img_add_bt, QRect(286, 3, 24, 13));
  EXPECT_EQ(l.Img_reduce_bt, QRect(286, 17, 24, 13));
  EXPECT_EQ(l.Lb_mysmoke, QRect(404, 8, 54, 17));
  EXPECT_EQ(l.Img_buy_bt, QRect(477, 4, 46, 25));
  EXPECT_EQ(l.barTextPx, 0);
  // On small screens the bar's contents shrink with it, each digit place
  // keeping most of its width, and the texts shrink to fit the stake field.
  const StakeAreaLayout k = PlanStakeArea(0.78125, 0.78125);
  for (const QRect &r : k.Lb_prize) EXPECT_GE(r.width(), 7) << r.x();
  EXPECT_EQ(k.Img_chip_bt, QRect(244, 3, 36, 19));
  EXPECT_GT(k.barTextPx, 0);
  EXPECT_LT(k.barTextPx, k.Txt_chip.height());
  // Everything the bar holds lies inside it at both scales.
  for (const StakeAreaLayout &m : {l, k}) {
    const QRect bar(QPoint(0, 0), m.Pic_prize.size());
    for (const QRect &r : {m.Img_yan, m.Txt_chip, m.Img_reduce_bt, m.Img_add_bt, m.Img_chip_bt, m.Lb_mysmoke,
                           m.Img_buy_bt, m.Lb_prize[0], m.Lb_prize[11]})
      EXPECT_TRUE(bar.contains(r)) << r.x() << " in " << bar.width();
  }
  // The rules text stays inside its panel at both scales.
  for (double s : {1.0, 0.78125}) {
    const StakeAreaLayout k = PlanStakeArea(s, s);
    EXPECT_TRUE(QRect(QPoint(0, 0), k.Pic_chipinfo.size()).contains(k.lb_chipinfo)) << s;
  }
}

}  // namespace
}  // namespace mj
