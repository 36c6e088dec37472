/*
 * Checks the exchange window's goods book as a player meets it. A new book stands on page 1,
 * paging moves it one page at a time, and View() gives the eight slots of the page it stands on.
 * Twenty goods rows fill three pages, so row r is expected on page r / 8 + 1 in slot r % 8. The
 * window's rectangles and the member card of a level are plain functions, checked without a book.
 */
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

  // PageUp raises the page number and PageDown lowers it; both return false when the page stays
  // where it is.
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
  // Twenty rows at eight a page leave rows 16 to 19 for page 3, hence pictures 826 to 829.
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

// Every goods row as the player finds it: its page, its slot, its name,
// its price line and its picture.
TEST(ExchangeBookTest, EveryRowShowsOnItsPageAndSlot) {
  const char *rows[][2] = {
      {"手机话费-10元", "翡翠20000个"},       {"手机话费-10元", "翡翠200个"},
      {"苏泊尔电压力锅", "翡翠578000个"},     {"美的微波炉", "翡翠918000个"},
      {"iPad4-16G", "翡翠7376000个"},         {"42寸创维电视", "翡翠6000000个"},
      {"华为手机", "翡翠2000000个"},          {"骏网一卡通10元", "翡翠20000个"},
      {"手机话费-20元", "翡翠40000个"},       {"手机话费-30元", "翡翠60000个"},
      {"手机话费-50元", "翡翠100000个"},      {"骏网一卡通15元", "翡翠30000个"},
      {"小胡鸭30元", "翡翠60000个"},          {"小胡鸭138元礼盒", "翡翠276000个"},
      {"小胡鸭238元礼盒", "翡翠476000个"},    {"哈尔斯不锈钢保温杯", "翡翠276000个"},
      {"九阳1.5L电水壶", "翡翠178000个"},     {"TCL电话机", "翡翠94000个"},
      {"朗科朗盛系列闪存盘", "翡翠118000个"}, {"朗科高速优盘", "翡翠138000个"},
  };
  ExchangeBook book;
  // Rows come in ascending order, so the one book is only paged forward. Row 13, for example,
  // needs page 2 and slot 5 and shows picture 823.
  for (int row = 0; row < 20; ++row) {
    SCOPED_TRACE(row);
    while (book.pageNo() < row / 8 + 1) ASSERT_TRUE(book.PageUp());
    const ExchangeView view = book.View();
    const ExchangeSlot &slot = view.items[static_cast<std::size_t>(row % 8)];
    EXPECT_EQ(slot.title1, QString::fromUtf8(rows[row][0]));
    // Only the start is compared, because row 1 has a second price line after this one.
    EXPECT_TRUE(slot.title2.startsWith(QString::fromUtf8(rows[row][1]) + QStringLiteral("\r\n")));
    EXPECT_EQ(slot.picture, 810 + row);
  }
}

TEST(ExchangeBookTest, SlotsSitInTwoRowsOfFour) {
  const ExchangeLayout l = PlanExchangeWindow();
  const int lefts[4] = {45, 155, 265, 375};
  // Slot 5, for example, has its frame at (155, 225) and its picture 8 pixels further in, at (163,
  // 233).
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
    // The pictures here are 424 plus the level, and 0 outside 0 to 6. The badge is stricter: level
    // 0 has a card, yet its badge does not open.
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
