/*
 * Keeps the goods window's state and pages through the display slots. ShowGoodsPage does the
 * filling; paging, opening and refreshing only work out a page number and call it. The current
 * page is held as text in two places: the window's tag, used for reopening and refreshing, and the
 * "n/m" label, which the paging buttons read back. Hover state sits in each button's tag as "0" or
 * "1".
 */
#include "match/goods_pages.h"

#include "session/number_text.h"

#include <QStringList>

#include <algorithm>

namespace mj {

namespace {

constexpr int kItemsPerPage = 8;
constexpr int kPageNormal[2] = {goodspic::kPagePrev, goodspic::kPageNext};

// The tag decides whether anything changes, so a picture is set just on the step between normal
// and hover, and repeated moves report false.
bool SetHover(PanelControl &c, int picture, bool on) {
  const QString tag = on ? QStringLiteral("1") : QStringLiteral("0");
  if (c.tag == tag) return false;
  c.tag = tag;
  c.picture = picture;
  return true;
}

}  // namespace

GoodsWindowState::GoodsWindowState() {
  for (int i = 0; i < 2; ++i) {
    ImgPage[i].tag = QStringLiteral("0");
    ImgPage[i].picture = kPageNormal[i];
  }
  Imgclose.tag = QStringLiteral("0");
  Imgclose.picture = goodspic::kClose;
  Imgclose.visible = true;
  Bank.tag = QStringLiteral("0");
  Bank.picture = goodspic::kBank;
}

void ShowGoodsPage(const MatchRecords &m, GoodsWindowState &w, std::int32_t page) {
  // Clears the page first, so a short last page or an empty list shows nothing from the page
  // before.
  for (auto &item : w.items) item = GoodsItem{};
  w.LblshowPage.caption.clear();
  w.LblshowPage.visible = false;
  w.ImgPage[0].visible = w.ImgPage[1].visible = false;
  // Slot 0 is a placeholder and does not count.
  const std::int32_t slotCount = static_cast<std::int32_t>(m.MyGoodsShow.size()) - 1;
  if (page < 1) page = 1;
  // Leaves before the tag is written, so the remembered page survives while there are no goods.
  if (slotCount < 1) return;
  // Rounds up: 17 slots give 17 / 8 = 2 and one more for the rest, 3 pages, and page 3 starts at
  // slot 17.
  const std::int32_t pages = slotCount / kItemsPerPage + (slotCount % kItemsPerPage != 0 ? 1 : 0);
  page = std::min(page, pages);
  const std::int32_t first = (page - 1) * kItemsPerPage + 1;
  w.tag = NumberText(page);
  for (int j = 0; j < kItemsPerPage && first + j <= slotCount; ++j) {
    const MyGoodsRec &slot = m.MyGoodsShow[first + j];
    GoodsItem &item = w.items[j];
    // The slot's flag is its goods' number in the catalogue. One outside the catalogue leaves
    // picture and tooltip blank but still shows the count.
    if (slot.flag >= 1 && slot.flag <= m.GoodsNum && slot.flag < static_cast<int>(m.GoodsList.size())) {
      item.picture = m.GoodsList[slot.flag].picture;
      item.tooltip = m.GoodsList[slot.flag].na;
    }
    item.caption = NumberText(slot.count);
    item.visible = !item.caption.isEmpty();
  }
  w.LblshowPage.caption = NumberText(page) + u'/' + NumberText(pages);
  w.LblshowPage.visible = true;
  w.ImgPage[0].visible = w.ImgPage[1].visible = true;
}

void GoodsPageClick(const MatchRecords &m, GoodsWindowState &w, int index) {
  const QStringList parts = w.LblshowPage.caption.split(u'/');
  // An empty label, as left when there are no slots, splits into one part, so the buttons then do
  // nothing.
  if (parts.size() != 2) return;
  const std::int32_t cur = RoundHalfEven32(NumericValue(parts[0]));
  const std::int32_t total = RoundHalfEven32(NumericValue(parts[1]));
  if (index == 0 && cur != 1) ShowGoodsPage(m, w, cur - 1);
  if (index == 1 && cur < total) ShowGoodsPage(m, w, cur + 1);
}

bool BankClick(const MatchRecords &m, GoodsWindowState &w) {
  if (w.visible) {
    w.visible = false;
    return false;
  }
  // The pages may have become fewer since the tag was written; ShowGoodsPage then moves to the
  // last one.
  ShowGoodsPage(m, w, RoundHalfEven32(NumericValue(w.tag)));
  w.visible = true;
  return true;
}

void RefreshGoodsWindow(const MatchRecords &m, GoodsWindowState &w) {
  ShowGoodsPage(m, w, RoundHalfEven32(NumericValue(w.tag)));
}

bool GoodsHoverOn(GoodsWindowState &w, GoodsHover button) {
  switch (button) {
    case GoodsHover::PagePrev:
      return SetHover(w.ImgPage[0], goodspic::kPagePrev + 1, true);
    case GoodsHover::PageNext:
      return SetHover(w.ImgPage[1], goodspic::kPageNext + 1, true);
    case GoodsHover::Close:
      return SetHover(w.Imgclose, goodspic::kCloseHover, true);
    case GoodsHover::Bank:
      return SetHover(w.Bank, goodspic::kBankHover, true);
  }
  return false;
}

bool GoodsBackgroundMove(GoodsWindowState &w) {
  bool changed = SetHover(w.ImgPage[0], goodspic::kPagePrev, false);
  // The |= form still runs each reset after one has reported a change; a short-circuiting || would
  // skip the rest.
  changed |= SetHover(w.ImgPage[1], goodspic::kPageNext, false);
  changed |= SetHover(w.Imgclose, goodspic::kClose, false);
  return changed;
}

bool GoodsTableMove(GoodsWindowState &w) { return SetHover(w.Bank, goodspic::kBank, false); }

}  // namespace mj
