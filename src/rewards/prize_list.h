// The prize lists (command 94): up to nine records with the largest keys
// and up to three big prizes, the request for more, and the rows the
// prize-list pop-up draws.
#pragma once

#include "rewards/goods_view.h"
#include "session/frame.h"

#include <QRect>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace mj {

struct PrizeRec {
  std::int32_t key = 0;  // 0: an empty slot
  QString prizeName;
  std::int32_t time = 0;  // seconds
  QString nickname;
  std::int16_t cigarettes = 0;
  std::int32_t coins = 0;
  // Goods items 1..count; element 0 stays 0.
  std::vector<std::int32_t> itemIds{0};
  std::vector<std::int32_t> itemCounts{0};
  std::uint8_t kind = 0;  // 255: never a big prize

  int itemCount() const { return static_cast<int>(itemIds.size()) - 1; }
};

// The list kind the client keeps.
constexpr int kOwnPrizeListKind = 4;

// A checked command 94.
struct PrizeListFrame {
  bool news = false;  // byte 17 above 254
  std::vector<PrizeRec> records;
};

// Decodes command 94. Empty for another list kind (ignored whole), and
// empty and logged when a record runs past byte 271 or holds a value
// outside its range.
std::optional<PrizeListFrame> DecodePrizeList(const Frame &msg);

// One drawn row of the pop-up.
struct PrizeListRow {
  int row = 0;                      // 1..9
  int y = 0;                        // the text's top in the pop-up's pixels
  std::uint32_t colour = 0;         // red in the low byte
  std::array<QString, 6> texts;     // time, nickname, prize, coins, goods, cigarettes
};

// Centres of the six columns in the pop-up's pixels.
std::array<int, 6> PrizeColumnCentres();

// Where the drawn rows stand in the pop-up at a layout scale. The rows are
// designed for the full-size pop-up; on small screens the pop-up and its
// stretched headings shrink by ScaleX / ScaleY, and the rows shrink with
// them so that all nine stay inside it, each text within its column.
struct PrizeListPlaces {
  double scaleX = 1.0, scaleY = 1.0;
  int fontPixels = 13;  // the text's height; never below a readable size
  // The box of one text: its column's width around the column's centre, a
  // line high from the row's top. A text wider than its box is cut to it.
  QRect Cell(const PrizeListRow &row, int column) const;
};
PrizeListPlaces PlanPrizeListPlaces(double scaleX, double scaleY);

class PrizeLists {
 public:
  static constexpr int kOwnSlots = 9;
  static constexpr int kBigSlots = 3;
  std::array<PrizeRec, kOwnSlots + 1> MyPrizeList;   // slots 1..9
  std::array<PrizeRec, kBigSlots + 1> BigPrizeList;  // slots 1..3
  int BigListCount = 0;
  bool PrizeListNews = false;
  bool PrizeListFirstOpen = true;
  bool popupVisible = false;

  // The pop-up's button: hides an open pop-up (no key), or opens it and
  // returns the key to ask with when a request is due.
  struct Toggle {
    bool opened = false;
    std::optional<std::int32_t> request;
  };
  Toggle ToggleClicked();
  // A decoded command 94 taken in.
  void Take(const PrizeListFrame &f);
  void InsertPrizeRecord(const PrizeRec &rec);
  // The rows drawn from the records held now.
  std::vector<PrizeListRow> DrawnRows(const GoodsView &goods) const;
  void Reset();

 private:
  void OfferBig(const PrizeRec &t);
};

// "MM-DD hh:mm" of a prize time (seconds from 1970-01-01 08:00).
QString PrizeTimeText(std::int32_t seconds);
// Name, count and unit of each item the catalogue knows, each followed by
// a blank.
QString PrizeGoodsText(const PrizeRec &rec, const GoodsView &goods);

}  // namespace mj
