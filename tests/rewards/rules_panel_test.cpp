/*
 * Checks the stake rules text, the opening and closing of the rules panel, and the two badge tips.
 * One panel object goes through the whole sequence of clicks and pointer moves, so each step
 * starts from the state the last one left.
 */
#include "rewards/rules_panel.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace mj {
namespace {

TEST(RulesPanel, FifthLineCarriesThePrice) {
  struct Case {
    std::int32_t price;
    const char *last;
  };
  // A price of 0 still yields a full fifth line, with 200 in it.
  for (const Case &c : {Case{150, "5.每支香烟价值150金币。"}, Case{0, "5.每支香烟价值200金币。"}}) {
    const QStringList lines = StakeRulesText(c.price).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[4], QString::fromUtf8(c.last));
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("1.系统默认下注")));
  }
}

TEST(RulesPanel, ButtonAndPointer) {
  RulesPanel p;
  p.ButtonClicked(100);
  EXPECT_TRUE(p.visible);
  p.ButtonClicked(100);
  EXPECT_FALSE(p.visible);  // a second click closes

  p.PointerOverBar(1000, 200);  // over the amount
  EXPECT_TRUE(p.visible);
  EXPECT_TRUE(p.openedByPointer);
  p.PointerOverBar(3000, 200);  // out again
  EXPECT_FALSE(p.visible);

  p.PointerOverBar(350, 100);  // the area's corners count
  EXPECT_TRUE(p.visible);
  p.PointerOverBar(2161, 360);
  EXPECT_FALSE(p.visible);

  // openedByPointer decides who may close: the pointer leaving shuts the panel when the pointer
  // opened it, not after a click.
  p.ButtonClicked(100);  // opened by the button: the pointer leaves it open
  p.PointerOverBar(1000, 200);
  p.PointerOverBar(3000, 200);
  EXPECT_TRUE(p.visible);
  EXPECT_FALSE(p.openedByPointer);
  p.Hide();
  EXPECT_FALSE(p.visible);
}

TEST(RulesPanel, BadgeTips) {
  EXPECT_EQ(DiceBadgeTip(QStringLiteral("7")), QStringLiteral("骰子加倍 ×7"));
  EXPECT_EQ(WealthBadgeTip(QStringLiteral("3")), QStringLiteral("财富加倍 ×3"));
}

}  // namespace
}  // namespace mj
