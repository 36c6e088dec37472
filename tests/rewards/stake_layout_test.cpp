#include "rewards/stake_layout.h"

#include "table/table_layout.h"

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
      // The bar and the purchase panel keep their places on small screens.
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
      {QRect(104, 654, 528, 33), QRect(104, 654, 528, 33)},
      {QRect(408, 376, 276, 232), QRect(408, 376, 276, 232)},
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
  EXPECT_EQ(big.bt_prizesort, QPoint(930, 622));
  EXPECT_EQ(small.bt_prizesort, QPoint(727, 486));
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
// (the two word buttons and the goods button): none covers another.
TEST(StakeLayout, BarControlsAndTheStripButtonsOverlapNothing) {
  for (const Scale s : {Scale{1.0, 1.0}, Scale{800.0 / 1024.0, 600.0 / 768.0}}) {
    const StakeAreaLayout l = PlanStakeArea(s.x, s.y);
    const LayoutPass1 p = ComputeLayoutPass1(s);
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
    for (std::size_t i = 0; i < barControls; ++i) {
      for (std::size_t j = i + 1; j < controls.size(); ++j) {
        EXPECT_FALSE(controls[i].second.intersects(controls[j].second))
            << controls[i].first.toStdString() << " and " << controls[j].first.toStdString() << " at " << s.x;
      }
    }
    // The bar itself stays clear of the strip's buttons.
    for (const QRectF &b : {p.bank, p.imgword1, p.imgword2})
      EXPECT_FALSE(l.Pic_prize.intersects(b.toAlignedRect())) << s.x;
  }
}

TEST(StakeLayout, BarChildrenFromTwips) {
  const StakeAreaLayout l = PlanStakeArea(0.78125, 0.78125);
  // Digit places 150 twips (10 pixels) apart from 350 twips, the units last.
  EXPECT_EQ(l.Lb_prize[0].topLeft(), QPoint(23, 7));
  EXPECT_EQ(l.Lb_prize[11].left(), 133);
  EXPECT_EQ(l.Img_chip_bt, QRect(312, 3, 47, 25));
  EXPECT_EQ(l.Txt_chip.left(), 253);
  EXPECT_EQ(l.Txt_chip.height(), 15);
  // Everything the bar holds lies inside it.
  const QRect bar(QPoint(0, 0), l.Pic_prize.size());
  for (const QRect &r : {l.Img_yan, l.Txt_chip, l.Img_reduce_bt, l.Img_add_bt, l.Img_chip_bt, l.Lb_mysmoke,
                         l.Img_buy_bt, l.Lb_prize[11]})
    EXPECT_TRUE(bar.contains(r)) << r.x();
  // The rules text stays inside its panel at both scales.
  for (double s : {1.0, 0.78125}) {
    const StakeAreaLayout k = PlanStakeArea(s, s);
    EXPECT_TRUE(QRect(QPoint(0, 0), k.Pic_chipinfo.size()).contains(k.lb_chipinfo)) << s;
  }
}

}  // namespace
}  // namespace mj
