/*
 * Checks the arithmetic that turns typed text and a player's coins into a settled stake or
 * purchase count. The settling tests hand a text and a context to SetStakeText or SetBuyCount,
 * then read back the box or panel that the call changed in place. Stake contexts come from one
 * helper with fixed coins and reserve, while the purchase tests build a BuyContext directly. Each
 * case starts with its own box and panel, so none sees what an earlier one left.
 */
#include "rewards/stake_rules.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

TEST(StakeRules, NumberTexts) {
  struct Case {
    const char *text;
    bool number;
  };
  // Spaces around a number are accepted but one inside it is not, and an exponent needs its
  // digits. The check is stricter than the stake box, which settles "12abc" to 12.
  for (const Case &c : {Case{"12", true}, Case{" 12 ", true}, Case{"-5", true}, Case{"+3", true}, Case{"7.9", true},
                        Case{".5", true}, Case{"1e3", true}, Case{"", false}, Case{"  ", false}, Case{"abc", false},
                        Case{"12abc", false}, Case{"1 2", false}, Case{"-", false}, Case{"1e", false}}) {
    EXPECT_EQ(IsNumberText(QString::fromUtf8(c.text)), c.number) << c.text;
  }
}

// The count is ucoin less roombase, divided by the price, cut to a whole number and held within 1
// to 1000. For example, (19700 - 200) / 200 = 97.5 gives 97, while 500000 / 10 stops at 1000.
TEST(StakeRules, AffordableCount) {
  struct Case {
    double ucoin, roombase;
    std::int32_t price;
    std::int32_t affordable;
  };
  // What the free amount pays in whole: never rounded up into the reserve.
  for (const Case &c : {Case{1000, 200, 100, 8}, Case{1050, 200, 100, 8},  // 8.5 down to 8
                        Case{1150, 200, 100, 9},                          // 9.5 down to 9
                        Case{19700, 200, 200, 97},                        // 97.5 down to 97
                        Case{99700, 200, 200, 497}, Case{20200, 200, 200, 100},
                        Case{20199, 200, 200, 99},  // one coin short of 100
                        Case{300, 200, 100, 1},     // free equal to the price
                        Case{299, 200, 100, 1}, Case{200, 200, 100, 1},  // the box's least count
                        Case{500200, 200, 10, 1000}, Case{150, 200, 100, 1}, Case{5000, 200, 0, 1},
                        Case{1e300, 0, 1, 1000}}) {
    BuyContext b{c.ucoin, c.roombase, c.price, false, 0};
    EXPECT_EQ(b.AffordableCount(), c.affordable) << c.ucoin << " " << c.price;
  }
}

// With the default price the purchase half affords (1000 - 200) / 100 = 8. Passing 0 stands for
// goods without a price.
StakeContext Stake(std::int32_t owned, std::int32_t maxChip, std::int32_t price = 100) {
  StakeContext c;
  c.owned = owned;
  c.maxChip = maxChip;
  c.buy = BuyContext{1000, 200, price, false, 0};
  return c;
}

// A number is cut to a whole, raised to at least 1, then lowered to the smaller of owned and
// maxChip. The panel opens when the limited request reaches the owned count: 150 with 500 owned
// stops at 99 and opens nothing.
TEST(StakeRules, StakeBoxSettles) {
  struct Case {
    const char *typed;
    std::int32_t owned, maxChip, price;
    const char *box;
    bool panelShown;
  };
  for (const Case &c : {
           Case{"7.9", 50, 99, 100, "7", false},
           Case{"-5", 50, 99, 100, "1", false},
           Case{"abc", 0, 99, 100, "0", true},   // nothing owned: the panel opens
           Case{"abc", 0, 99, 0, "0", false},    // no price: offered, not shown
           Case{"12abc", 50, 99, 100, "12", false},
           Case{"150", 500, 99, 100, "99", false},
           Case{"30", 20, 99, 100, "20", true},
           Case{"20", 20, 99, 100, "20", true},  // equality counts
           Case{"19", 20, 99, 100, "19", false},
           Case{"5", 50, 0, 100, "0", false},    // a room without a maximum holds 0
           Case{"5", 50, -5, 100, "0", false},   // a negative maximum too, and settles
           Case{"", 10, 99, 100, "", false},     // empty stays empty while some are owned
           Case{"", 0, 99, 100, "0", true},
           Case{"99999999999999999999999", 500, 99, 100, "99", false},
           Case{" 8 ", 50, 99, 100, "8", false},
       }) {
    QString box = QStringLiteral("x");  // any text other than the one typed
    BuyPanel panel;
    const StakeEffects fx = SetStakeText(box, QString::fromUtf8(c.typed), Stake(c.owned, c.maxChip, c.price), panel);
    EXPECT_EQ(box, QString::fromUtf8(c.box)) << c.typed;
    EXPECT_EQ(panel.visible, c.panelShown) << c.typed;
    // Keyed on the offer, not on visibility, because an offer without a price leaves the panel
    // hidden.
    if (fx.buyPanelOffered) { EXPECT_EQ(panel.count, QStringLiteral("1")) << c.typed; }
    EXPECT_LT(fx.runs, 10) << c.typed;
  }
}

TEST(StakeRules, SameTextRaisesNothing) {
  QString box = QStringLiteral("5");
  BuyPanel panel;
  EXPECT_EQ(SetStakeText(box, QStringLiteral("5"), Stake(1, 99), panel).runs, 0);
  EXPECT_FALSE(panel.visible);
}

TEST(StakeRules, PurchaseCountSettles) {
  // With canBuyNow set, the collected count comes off the affordable one: 8 - 5 leaves 3, and 8 -
  // 8 leaves 0, below the usual least of 1.
  struct Case {
    const char *typed;
    bool canBuyNow;
    std::int32_t collected;
    const char *box;
  };
  // Coins 1000, reserve 200, price 100: free 800, affordable 8.
  for (const Case &c : {Case{"50", false, 0, "8"}, Case{"", false, 0, "1"}, Case{"abc", false, 0, "1"},
                        Case{"3.7", false, 0, "3"}, Case{"-4", false, 0, "1"}, Case{"5", true, 0, "5"},
                        Case{"5", true, 5, "3"}, Case{"", true, 8, "0"}, Case{"4", true, 8, "0"},
                        Case{"", true, 0, "1"}, Case{"0", true, -3, "1"}}) {
    BuyPanel panel;
    panel.count = QStringLiteral("x");
    SetBuyCount(panel, QString::fromUtf8(c.typed), BuyContext{1000, 200, 100, c.canBuyNow, c.collected});
    EXPECT_EQ(panel.count, QString::fromUtf8(c.box)) << c.typed << " " << c.collected;
  }
}

TEST(StakeRules, PurchaseLabels) {
  BuyPanel panel;
  SetBuyCount(panel, QStringLiteral("50"), BuyContext{1000, 200, 100, false, 0});
  // The total follows the settled count, not the typed one: 50 becomes 8, and 8 * 100 = 800.
  EXPECT_EQ(panel.total, QStringLiteral("合计：800"));
  EXPECT_EQ(panel.free, QStringLiteral("可用金额：800金"));
  SetBuyCount(panel, QStringLiteral("3"), BuyContext{150, 200, 100, false, 0});
  EXPECT_EQ(panel.free, QStringLiteral("可用金额：150金"));  // below the reserve: the coins themselves
}

}  // namespace
}  // namespace mj
