/*
 * Checks the paging and the hover pictures of the goods window. The tests fill the display slots,
 * call the page, refresh or toggle functions, and read the result from the window state, where
 * eight items make a page. The tag keeps the current page as text between calls, so a refresh or a
 * reopening returns to it, moved into range if the list has shrunk.
 */
#include "match/goods_pages.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

struct GoodsPagesTest : ::testing::Test {
  MatchRecords m;
  GoodsWindowState w;
  GoodsPagesTest() {
    for (int i = 1; i <= 3; ++i) {
      GoodsRec g;
      g.id = i;
      g.na = QStringLiteral("物品%1").arg(i);
      g.picture = static_cast<std::int16_t>(1600 + i);
      m.GoodsList.push_back(g);
    }
    m.GoodsNum = 3;
  }
  // n display slots, the k-th of goods (k % 3) + 1 holding k.
  void Slots(int n) {
    m.MyGoodsShow.assign(1, MyGoodsRec{});
    // Slot 1 gets goods 2 with count 1, so captions tell the slot and tooltips the goods.
    for (int k = 1; k <= n; ++k) m.MyGoodsShow.push_back({k % 3 + 1, k, static_cast<std::int16_t>(k % 3 + 1)});
  }
  // Adds up the visible flags, true counting as 1.
  int Shown() const {
    int n = 0;
    for (const auto &item : w.items) n += item.visible;
    return n;
  }
};

TEST_F(GoodsPagesTest, NineItemsOnTwoPages) {
  Slots(9);
  ShowGoodsPage(m, w, 1);
  EXPECT_EQ(Shown(), 8);
  EXPECT_EQ(w.LblshowPage.caption, "1/2");
  EXPECT_EQ(w.items[0].caption, "1");
  EXPECT_EQ(w.items[0].picture, 1602);
  EXPECT_EQ(w.items[0].tooltip, "物品2");
  EXPECT_TRUE(w.ImgPage[0].visible && w.ImgPage[1].visible && w.LblshowPage.visible);
  // Index 1 is the next arrow, index 0 the previous one.
  GoodsPageClick(m, w, 1);
  EXPECT_EQ(Shown(), 1);
  EXPECT_EQ(w.LblshowPage.caption, "2/2");
  EXPECT_EQ(w.items[0].caption, "9");
  EXPECT_EQ(w.tag, "2");
}

TEST_F(GoodsPagesTest, PageRequestsOutsideTheListMoveIntoIt) {
  // Sixteen items fill two pages exactly; there must be no blank third.
  Slots(16);
  struct Case {
    std::int32_t asked;
    const char *label;
  };
  for (const Case c : {Case{0, "1/2"}, Case{-3, "1/2"}, Case{2, "2/2"}, Case{9, "2/2"}}) {
    ShowGoodsPage(m, w, c.asked);
    EXPECT_EQ(w.LblshowPage.caption, c.label) << c.asked;
  }
  GoodsPageClick(m, w, 1);  // next on 2/2
  EXPECT_EQ(w.LblshowPage.caption, "2/2");
  GoodsPageClick(m, w, 0);
  GoodsPageClick(m, w, 0);  // previous on 1/2
  EXPECT_EQ(w.LblshowPage.caption, "1/2");
  // An index that belongs to neither arrow leaves the page alone.
  GoodsPageClick(m, w, 5);
  EXPECT_EQ(w.LblshowPage.caption, "1/2");
}

TEST_F(GoodsPagesTest, AShrunkListShowsItsNewLastPage) {
  Slots(24);
  ShowGoodsPage(m, w, 3);
  Slots(10);
  // The tag still asks for page 3, but ten items make only two pages, the last holding 10 - 8 = 2.
  RefreshGoodsWindow(m, w);
  EXPECT_EQ(w.LblshowPage.caption, "2/2");
  EXPECT_EQ(w.tag, "2");
  EXPECT_EQ(Shown(), 2);
}

TEST_F(GoodsPagesTest, EmptyListShowsABlankWindowAndBankToggles) {
  // BankClick returns whether the window is now open.
  EXPECT_TRUE(BankClick(m, w));
  EXPECT_TRUE(w.visible);
  EXPECT_EQ(Shown(), 0);
  EXPECT_TRUE(w.LblshowPage.caption.isEmpty());
  EXPECT_FALSE(w.ImgPage[0].visible || w.ImgPage[1].visible || w.LblshowPage.visible);
  GoodsPageClick(m, w, 1);
  EXPECT_EQ(Shown(), 0);

  Slots(9);
  EXPECT_FALSE(BankClick(m, w));
  EXPECT_FALSE(w.visible);
  w.tag = "2";
  EXPECT_TRUE(BankClick(m, w));
  EXPECT_EQ(w.LblshowPage.caption, "2/2");
  // The goods commands refresh a hidden window without showing it.
  BankClick(m, w);
  RefreshGoodsWindow(m, w);
  EXPECT_FALSE(w.visible);
  // A tag that is no number falls back to page 1.
  w.tag = "x";
  RefreshGoodsWindow(m, w);
  EXPECT_EQ(w.LblshowPage.caption, "1/2");
}

TEST_F(GoodsPagesTest, ASlotOutsideTheCatalogueShowsItsCountOnly) {
  // The catalogue has three goods, so neither 9 nor 7 leads to an entry.
  m.MyGoodsShow = {MyGoodsRec{}, MyGoodsRec{9, 5, 7}};
  ShowGoodsPage(m, w, 1);
  EXPECT_EQ(w.items[0].caption, "5");
  EXPECT_EQ(w.items[0].picture, 0);
  EXPECT_TRUE(w.items[0].tooltip.isEmpty());
}

// The hover calls return true only when a picture changes, so a repeated move reports nothing.
TEST_F(GoodsPagesTest, HoverPicturesLoadOnceAndReturn) {
  struct Case {
    GoodsHover b;
    const PanelControl *c;
    int hover, normal;
  };
  for (const Case c : {Case{GoodsHover::PagePrev, &w.ImgPage[0], 1641, 1640}, Case{GoodsHover::PageNext, &w.ImgPage[1], 1643, 1642},
                       Case{GoodsHover::Close, &w.Imgclose, 1551, 1550}}) {
    EXPECT_TRUE(GoodsHoverOn(w, c.b));
    EXPECT_FALSE(GoodsHoverOn(w, c.b));
    EXPECT_EQ(c.c->picture, c.hover);
    EXPECT_TRUE(GoodsBackgroundMove(w));
    EXPECT_FALSE(GoodsBackgroundMove(w));
    EXPECT_EQ(c.c->picture, c.normal);
  }
  EXPECT_TRUE(GoodsHoverOn(w, GoodsHover::Bank));
  EXPECT_EQ(w.Bank.picture, 451);
  // Moving over the window's background does not reset the Bank picture; only a move over the
  // table does.
  EXPECT_FALSE(GoodsBackgroundMove(w));
  EXPECT_TRUE(GoodsTableMove(w));
  EXPECT_EQ(w.Bank.picture, 450);
}

}  // namespace
}  // namespace mj
