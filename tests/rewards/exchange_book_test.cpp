#include "rewards/exchange_book.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

TEST(ExchangeBookTest, PagesShowEightRowsAndTheLastPageTheRest) {
  ExchangeBook book;
  ExchangeView v = book.View();
  EXPECT_EQ(v.pageLabel, QStringLiteral("1/3"));
  EXPECT_EQ(v.items[0].picture, 810);
  EXPECT_EQ(v.items[0].title1, QString::fromUtf8("手机话费-10元"));
  EXPECT_EQ(v.items[0].title2, QString::fromUtf8("翡翠20000个\r\n"));
  // Row 1 has two price lines, each followed by a line break.
  EXPECT_EQ(v.items[1].picture, 811);
  EXPECT_EQ(v.items[1].title2, QString::fromUtf8("翡翠200个\r\n1张手机充值卡10元\r\n"));
  EXPECT_EQ(v.items[7].picture, 817);

  EXPECT_FALSE(book.PageDown());  // page 1: the left arrow does nothing
  EXPECT_TRUE(book.PageUp());
  v = book.View();
  EXPECT_EQ(v.pageLabel, QStringLiteral("2/3"));
  EXPECT_EQ(v.items[0].picture, 818);
  EXPECT_EQ(v.items[7].picture, 825);
  EXPECT_TRUE(book.PageUp());
  EXPECT_FALSE(book.PageUp());  // page 3: the right arrow does nothing
  v = book.View();
  EXPECT_EQ(v.pageLabel, QStringLiteral("3/3"));
  for (int s = 0; s < 4; ++s) EXPECT_EQ(v.items[static_cast<std::size_t>(s)].picture, 826 + s);
  EXPECT_EQ(v.items[3].title1, QString::fromUtf8("朗科高速优盘"));
  for (int s = 4; s < 8; ++s) {
    const ExchangeSlot &slot = v.items[static_cast<std::size_t>(s)];
    EXPECT_EQ(slot.picture, 0);
    EXPECT_TRUE(slot.title1.isEmpty());
    EXPECT_TRUE(slot.title2.isEmpty());
  }
  EXPECT_TRUE(book.PageDown());
  EXPECT_EQ(book.pageNo(), 2);
}

TEST(ExchangeBookTest, SlotsSitInTwoRowsOfFour) {
  const ExchangeLayout l = PlanExchangeWindow();
  const int lefts[4] = {45, 155, 265, 375};
  for (int i = 0; i < 8; ++i) {
    const QRect f = l.frames[static_cast<std::size_t>(i)];
    EXPECT_EQ(f, QRect(lefts[i % 4], i < 4 ? 70 : 225, 100, 100)) << i;
    EXPECT_EQ(l.goods[static_cast<std::size_t>(i)], QRect(f.left() + 8, f.top() + 8, 84, 84)) << i;
  }
  // The page arrows sit at both ends of the page bar.
  EXPECT_EQ(l.pageDown.topLeft(), l.scroll.topLeft());
  EXPECT_EQ(l.pageUp.right(), l.scroll.right());
}

TEST(ExchangeBookTest, MemberCardsForLevelsZeroToSix) {
  struct Case {
    int level, picture;
    bool badgeOpens;
  } cases[] = {{-1, 0, false}, {0, 424, false}, {1, 425, true}, {6, 430, true}, {7, 0, false}, {255, 0, false}};
  for (const Case &c : cases) {
    EXPECT_EQ(MemberCardPicture(c.level), c.picture) << c.level;
    EXPECT_EQ(MemberBadgeOpens(c.level), c.badgeOpens) << c.level;
  }
}

}  // namespace
}  // namespace mj
