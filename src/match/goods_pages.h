// The goods window's pages: eight items a page over the display slots
// (MyGoodsShow) and the goods catalogue, the page label "n/m", the paging
// and close buttons and the goods button that toggles the window.
#pragma once

#include "match/match_panel_state.h"
#include "match/match_records.h"

#include <array>
#include <cstdint>

namespace mj {

// One item of the window: the goods' picture, the number owned printed over
// it and the goods' name as its tooltip.
struct GoodsItem {
  int picture = 0;
  QString caption;
  QString tooltip;
  bool visible = false;
};

struct GoodsWindowState {
  bool visible = false;
  QString tag = QStringLiteral("1");  // the page last shown
  std::array<GoodsItem, 8> items;
  PanelControl LblshowPage;
  std::array<PanelControl, 2> ImgPage;  // 0 previous, 1 next
  PanelControl Imgclose;
  PanelControl Bank;  // the goods button on the table
  GoodsWindowState();
};

// Picture ids of the goods window and its button.
namespace goodspic {
constexpr int kPagePrev = 1640, kPageNext = 1642;  // hover: one more
constexpr int kClose = 1550, kCloseHover = 1551;
constexpr int kBank = 450, kBankHover = 451;
}  // namespace goodspic

// Fills the window with page `page` of the slots (moved into the pages
// that exist) and records the page shown in its Tag.
void ShowGoodsPage(const MatchRecords &m, GoodsWindowState &w, std::int32_t page);

// The previous (0) or next (1) page button; a step past either end does
// nothing.
void GoodsPageClick(const MatchRecords &m, GoodsWindowState &w, int index);

// The goods button: hides the open window, or shows it on the page last
// shown. True when the window is now shown.
bool BankClick(const MatchRecords &m, GoodsWindowState &w);

// The goods commands refresh the window's contents, shown or not.
void RefreshGoodsWindow(const MatchRecords &m, GoodsWindowState &w);

enum class GoodsHover { PagePrev, PageNext, Close, Bank };
// The mouse over a button: its hover picture once. True when it changed.
bool GoodsHoverOn(GoodsWindowState &w, GoodsHover button);
// The mouse over the window's background: the window's buttons back to
// normal. True when something changed.
bool GoodsBackgroundMove(GoodsWindowState &w);
// The mouse over the table background: the goods button back to normal.
bool GoodsTableMove(GoodsWindowState &w);

}  // namespace mj
