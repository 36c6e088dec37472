// The jade exchange window's contents and places: the fixed catalogue of
// goods that jade buys, eight to a page, and the member card's pictures.
// Places are pixels of the window (the window keeps its size at every table
// scale).
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <array>

namespace mj {

struct ExchangeItem {
  QStringList texts;  // the name, the price line, for some an extra line
  int picture = 0;    // GIF id, 100 x 100
};

constexpr int kExchangeSlots = 8;
constexpr int kExchangeRows = 20;

// The catalogue, rows 0 to 19.
const std::array<ExchangeItem, kExchangeRows> &ExchangeCatalogue();

// What one slot shows; an empty slot keeps its frame only.
struct ExchangeSlot {
  int picture = 0;  // 0: none
  QString title1;   // the name
  QString title2;   // each price line followed by a line break
};

struct ExchangeView {
  std::array<ExchangeSlot, kExchangeSlots> items;
  QString pageLabel;  // "1/3"
};

// The page state of a loaded window.
class ExchangeBook {
 public:
  int pageNo() const { return pageNo_; }
  int pageCount() const { return kPageCount; }
  // The page on show.
  ExchangeView View() const;
  // The arrows: false (and nothing changes) at the first or last page.
  bool PageDown();
  bool PageUp();

  static constexpr int kPageCount = (kExchangeRows - 1) / kExchangeSlots + 1;

 private:
  int pageNo_ = 1;
};

// The exchange window's places in pixels.
struct ExchangeLayout {
  QSize window{524, 492};
  std::array<QRect, kExchangeSlots> frames;  // 100 x 100
  std::array<QRect, kExchangeSlots> goods;   // 84 x 84, inset by 8
  QRect scroll{187, 367, 150, 45};           // the page bar
  QRect pageDown{187, 367, 45, 45};
  QRect pageUp{292, 367, 45, 45};
  QPoint page{247, 377};                     // the page label's top-left
  QRect exchange{394, 422, 100, 30};         // the exchange button
  QPoint openVip{40, 422};                   // the become-a-member button
  QRect close{456, 8, 41, 25};               // over the background's close mark
};
ExchangeLayout PlanExchangeWindow();

// Gif ids of the two windows' pictures.
namespace exchange_pic {
constexpr int kExchange = 830, kExchangePressed = 831;
constexpr int kOpenVip = 421, kOpenVipHover = 422;
}  // namespace exchange_pic

namespace member_pic {
constexpr int kOpenVip = 423, kOpenVipHover = 424;
constexpr int kClose = 1551, kCloseHover = 1550;
}  // namespace member_pic

// The member card for a level: GIF 424 + level for 0 to 6, 0 (keep the card
// shown) otherwise.
int MemberCardPicture(int level);
// A badge opens the card only for levels 1 to 6.
inline bool MemberBadgeOpens(int level) { return level > 0 && level < 7; }

struct MemberLayout {
  QSize window{313, 293};
  QPoint openVip{45, 250};
  QPoint close{280, 12};
};

}  // namespace mj
