/*
 * Keeps a fixed goods table and turns the current page number into the texts and pictures to
 * display. ExchangeCatalogue builds the table on its first call, View cuts the current page's
 * slice out of it, and PageDown and PageUp move the page number that View reads, holding it
 * between 1 and kPageCount. The window layout and the card picture are plain calculations that
 * share no state with the pages.
 */
#include "rewards/exchange_book.h"

namespace mj {

namespace {

// The picture id comes from the row number passed in, not from the position in the table: row 3
// gets 813.
ExchangeItem Row(int row, const char *name, const char *price, const char *extra = nullptr) {
  ExchangeItem item;
  item.texts << QString::fromUtf8(name) << QString::fromUtf8(price);
  if (extra != nullptr) item.texts << QString::fromUtf8(extra);
  item.picture = 810 + row;
  return item;
}

}  // namespace

const std::array<ExchangeItem, kExchangeRows> &ExchangeCatalogue() {
  static const std::array<ExchangeItem, kExchangeRows> rows = {
      Row(0, "手机话费-10元", "翡翠20000个"),
      Row(1, "手机话费-10元", "翡翠200个", "1张手机充值卡10元"),
      Row(2, "苏泊尔电压力锅", "翡翠578000个"),
      Row(3, "美的微波炉", "翡翠918000个"),
      Row(4, "iPad4-16G", "翡翠7376000个"),
      Row(5, "42寸创维电视", "翡翠6000000个"),
      Row(6, "华为手机", "翡翠2000000个"),
      Row(7, "骏网一卡通10元", "翡翠20000个"),
      Row(8, "手机话费-20元", "翡翠40000个"),
      Row(9, "手机话费-30元", "翡翠60000个"),
      Row(10, "手机话费-50元", "翡翠100000个"),
      Row(11, "骏网一卡通15元", "翡翠30000个"),
      Row(12, "小胡鸭30元", "翡翠60000个"),
      Row(13, "小胡鸭138元礼盒", "翡翠276000个"),
      Row(14, "小胡鸭238元礼盒", "翡翠476000个"),
      Row(15, "哈尔斯不锈钢保温杯", "翡翠276000个"),
      Row(16, "九阳1.5L电水壶", "翡翠178000个"),
      Row(17, "TCL电话机", "翡翠94000个"),
      Row(18, "朗科朗盛系列闪存盘", "翡翠118000个"),
      Row(19, "朗科高速优盘", "翡翠138000个"),
  };
  return rows;
}

ExchangeView ExchangeBook::View() const {
  ExchangeView v;
  // Pages count from 1, rows and slots from 0. Page 3 starts at row 16 and the row bound ends it
  // after row 19, so slots 4 to 7 keep their empty defaults.
  const int start = (pageNo_ - 1) * kExchangeSlots;
  for (int j = start; j < kExchangeRows && j < start + kExchangeSlots; ++j) {
    const ExchangeItem &item = ExchangeCatalogue()[static_cast<std::size_t>(j)];
    ExchangeSlot &slot = v.items[static_cast<std::size_t>(j - start)];
    slot.picture = item.picture;
    slot.title1 = item.texts.value(0);
    for (qsizetype t = 1; t < item.texts.size(); ++t) slot.title2 += item.texts[t] + QStringLiteral("\r\n");
  }
  v.pageLabel = QStringLiteral("%1/%2").arg(pageNo_).arg(kPageCount);
  return v;
}

bool ExchangeBook::PageDown() {
  if (pageNo_ <= 1) return false;
  --pageNo_;
  return true;
}

bool ExchangeBook::PageUp() {
  if (pageNo_ >= kPageCount) return false;
  ++pageNo_;
  return true;
}

ExchangeLayout PlanExchangeWindow() {
  ExchangeLayout l;
  for (int i = 0; i < kExchangeSlots; ++i) {
    const int c = i % 4, r = i / 4;
    // Slot 5 is column 1 of row 1, so its frame starts at (155, 225).
    l.frames[static_cast<std::size_t>(i)] = QRect(45 + 110 * c, 70 + 155 * r, 100, 100);
    l.goods[static_cast<std::size_t>(i)] = l.frames[static_cast<std::size_t>(i)].adjusted(8, 8, -8, -8);
  }
  return l;
}

int MemberCardPicture(int level) { return level >= 0 && level < 7 ? 424 + level : 0; }

}  // namespace mj
