/*
 * Turns a server frame of prize records into two short lists and the text rows of a pop-up.
 * DecodePrizeList checks the frame, then Take inserts its records one by one into MyPrizeList,
 * which is sorted by falling key. Records pushed towards the end of that list are offered to
 * BigPrizeList. BigListCount links the two: that many of the bottom rows are drawn from the big
 * list instead. Key 0 marks a free slot in both lists.
 */
#include "rewards/prize_list.h"

#include "session/number_text.h"
#include "session/text.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QTimeZone>
#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcPrizeList, "mj.rewards.prizelist")

namespace mj {
namespace {

constexpr int kLastByte = kFrameSize - 1;
constexpr std::array<int, 6> kColWidths{120, 130, 105, 140, 120, 90};
constexpr int kListLeft = 60;
constexpr int kListTop = 60;
constexpr int kRowHeight = 20;
constexpr double kPopupWidth = 720;  // the pop-up's design width

std::int32_t Long(const Frame &m, int at) {
  std::uint32_t v = 0;
  for (int k = 3; k >= 0; --k) v = (v << 8) | m[static_cast<std::size_t>(at + k)];
  return static_cast<std::int32_t>(v);
}
std::uint16_t Short(const Frame &m, int at) {
  return static_cast<std::uint16_t>(m[static_cast<std::size_t>(at)] | (m[static_cast<std::size_t>(at + 1)] << 8));
}

// The nickname at r + 24: 22 bytes at most are shown, "..." when the server
// filled more.
QString Nickname(const Frame &m, int r) {
  QString name;
  for (int pos = r + 24; pos <= r + 47;) {
    const std::uint8_t b = m[static_cast<std::size_t>(pos)];
    if (b == 0) break;
    const bool lead = b >= 128;
    // A character must end by r + 45, so a two-byte one may start at r + 44 at the latest. The
    // zero test comes first, so a name of exactly 22 bytes gets no dots.
    if (pos >= (lead ? r + 45 : r + 46)) {
      name += QStringLiteral("...");
      break;
    }
    const int width = lead ? 2 : 1;
    name += DoubleByteText(m, pos, pos + width, LeadAtFieldEnd::StandsAlone);
    pos += width;
  }
  return name;
}

std::optional<PrizeRec> ReadRecord(const Frame &m, int r, int *next) {
  // The item count at r + 54 decides where the record ends, so it must lie inside the frame before
  // the second check uses it. With k = 2 the kind is at r + 67 and the next record at r + 68.
  if (r + 54 > kLastByte) return std::nullopt;
  const int k = m[static_cast<std::size_t>(r + 54)];
  if (r + 55 + 6 * k > kLastByte) return std::nullopt;
  PrizeRec rec;
  rec.key = Long(m, r);
  rec.prizeName = DoubleByteText(m, r + 4, r + 20, LeadAtFieldEnd::TakesNextByte);
  rec.time = Long(m, r + 20);
  rec.nickname = Nickname(m, r);
  const std::uint16_t cigarettes = Short(m, r + 48);
  rec.coins = Long(m, r + 50);
  // Above 32767 the cast to a signed 16-bit number below would turn negative.
  if (rec.key < 0 || rec.time < 0 || rec.coins < 0 || cigarettes > 32767) return std::nullopt;
  rec.cigarettes = static_cast<std::int16_t>(cigarettes);
  for (int j = 1; j <= k; ++j) {
    const int at = r + 55 + 6 * (j - 1);
    const std::int32_t count = Long(m, at + 2);
    if (count < 0) return std::nullopt;
    rec.itemIds.push_back(Short(m, at));
    rec.itemCounts.push_back(count);
  }
  rec.kind = m[static_cast<std::size_t>(r + 55 + 6 * k)];
  *next = r + 56 + 6 * k;
  return rec;
}

// Key 0 frees the slot; texts, time and kind keep their old values, so test the key first.
void Empty(PrizeRec &slot) {
  slot.key = 0;
  slot.itemIds.assign(1, 0);
  slot.itemCounts.assign(1, 0);
}

}  // namespace

std::optional<PrizeListFrame> DecodePrizeList(const Frame &msg) {
  if (msg[16] != kOwnPrizeListKind) return std::nullopt;
  PrizeListFrame f;
  f.news = msg[17] > 254;
  const int n = msg[18];
  int r = 19;
  for (int i = 0; i < n; ++i) {
    std::optional<PrizeRec> rec = ReadRecord(msg, r, &r);
    if (!rec) {
      qCWarning(lcPrizeList) << "prize list record" << i + 1 << "of" << n
                             << "runs past the frame or holds a value out of range; frame dropped";
      return std::nullopt;
    }
    f.records.push_back(std::move(*rec));
  }
  return f;
}

std::array<int, 6> PrizeColumnCentres() {
  std::array<int, 6> x{};
  x[0] = kListLeft;
  for (std::size_t c = 1; c < x.size(); ++c) x[c] = x[c - 1] + kColWidths[c - 1];
  return x;
}

PrizeListPlaces PlanPrizeListPlaces(double scaleX, double scaleY) {
  PrizeListPlaces p;
  p.scaleX = scaleX;
  p.scaleY = scaleY;
  // Thirteen pixels at full size (10 points); eleven at the least, which
  // still fits the shrunken row pitch of about 16 pixels.
  constexpr int kFullFont = 13;
  constexpr int kLeastFont = 11;
  // Scale 0.9 gives 11.7, rounded to 12; scale 0.8 gives 10, lifted to 11.
  p.fontPixels = std::max(kLeastFont, static_cast<int>(std::lround(kFullFont * scaleY)));
  return p;
}

QRect PrizeListPlaces::Cell(const PrizeListRow &row, int column) const {
  // A column reaches halfway to its neighbours' centres (the first from the
  // pop-up's left edge, the last to its right edge), as far on both sides
  // of its own centre so that its text stays centred.
  const std::array<int, 6> x = PrizeColumnCentres();
  const auto c = static_cast<std::size_t>(std::clamp(column, 0, 5));
  const double before = c == 0 ? 0.0 : (x[c - 1] + x[c]) / 2.0;
  const double after = c + 1 == x.size() ? kPopupWidth : (x[c] + x[c + 1]) / 2.0;
  // The shorter reach counts for both sides. The last centre, 675, is 60 from 615 but 45 from the
  // edge at 720, so its full-size box runs from 630 to 720.
  const double half = std::min(x[c] - before, after - x[c]);
  const int left = static_cast<int>(std::lround((x[c] - half) * scaleX));
  const int right = static_cast<int>(std::lround((x[c] + half) * scaleX));
  return QRect(left, static_cast<int>(std::lround(row.y * scaleY)), right - left, fontPixels + 3);
}

// Built in UTC so that the machine's time zone cannot shift the text: 0 gives "01-01 08:00", 57600
// gives "01-02 00:00".
QString PrizeTimeText(std::int32_t seconds) {
  const QDateTime base(QDate(1970, 1, 1), QTime(8, 0), QTimeZone::utc());
  return base.addSecs(seconds).toString(QStringLiteral("MM-dd hh:mm"));
}

QString PrizeGoodsText(const PrizeRec &rec, const GoodsView &goods) {
  QString text;
  for (int i = 1; i <= rec.itemCount(); ++i) {
    const std::int32_t id = rec.itemIds[static_cast<std::size_t>(i)];
    const QString name = goods.GoodsName(id);
    const QString unit = goods.GoodsUnit(id);
    // The catalogue's empty first entry has id 0; an id it lacks adds nothing.
    if (id == 0 || (name.isEmpty() && unit.isEmpty() && goods.GetGoodsPrice(id) == 0)) continue;
    text += name + NumberText(rec.itemCounts[static_cast<std::size_t>(i)]) + unit + u' ';
  }
  return text;
}

PrizeLists::Toggle PrizeLists::ToggleClicked() {
  if (popupVisible) {
    popupVisible = false;
    return {};
  }
  Toggle t;
  t.opened = true;
  // The first opening asks with key 0 whatever is held. Later ones ask with the largest key held,
  // and just when news came or the list is empty.
  if (PrizeListFirstOpen) {
    t.request = 0;
    PrizeListFirstOpen = false;
  } else if (PrizeListNews || MyPrizeList[1].key == 0) {
    t.request = MyPrizeList[1].key;
  }
  PrizeListNews = false;
  popupVisible = true;
  return t;
}

void PrizeLists::Take(const PrizeListFrame &f) {
  if (f.news) PrizeListNews = true;
  for (const PrizeRec &rec : f.records) InsertPrizeRecord(rec);
}

// Takes the first slot that is free or holds a smaller key of the same kind. With kinds 1 and 2
// held under keys 10 and 20, a kind 2 record with key 25 replaces the second.
void PrizeLists::OfferBig(const PrizeRec &t) {
  for (int b = 1; b <= kBigSlots; ++b) {
    PrizeRec &slot = BigPrizeList[static_cast<std::size_t>(b)];
    if (slot.key == t.key) return;
    if (slot.key < t.key && (slot.kind == t.kind || slot.key == 0)) {
      slot = t;
      return;
    }
  }
}

// t carries the record that loses its place to the big list. After a duplicate it still has its
// default key 0, which ends the method.
void PrizeLists::InsertPrizeRecord(const PrizeRec &rec) {
  PrizeRec t;
  bool taken = false;
  for (int i = 1; i <= kOwnSlots && !taken; ++i) {
    if (MyPrizeList[static_cast<std::size_t>(i)].key == rec.key) {
      taken = true;
    } else if (MyPrizeList[static_cast<std::size_t>(i)].key < rec.key) {
      // Shifts from the bottom up so that no record is overwritten before it is copied. t saves
      // the one leaving the last row drawn from this list: with keys 90 down to 10 and
      // BigListCount 1, inserting 85 saves 20, moves it to slot 9 and drops 10.
      for (int j = kOwnSlots; j >= i + 1; --j) {
        const auto uj = static_cast<std::size_t>(j);
        if (MyPrizeList[uj - 1].key > 0) {
          if (j == kOwnSlots - BigListCount) t = MyPrizeList[uj];
          MyPrizeList[uj] = MyPrizeList[uj - 1];
        }
      }
      MyPrizeList[static_cast<std::size_t>(i)] = rec;
      taken = true;
    }
  }
  if (!taken) t = rec;
  if (t.kind == 255 || t.key <= 0) return;
  OfferBig(t);
  BigListCount = 0;
  for (int b = 1; b <= kBigSlots; ++b) BigListCount += BigPrizeList[static_cast<std::size_t>(b)].key > 0 ? 1 : 0;
  if (taken) return;
  t = MyPrizeList[static_cast<std::size_t>(kOwnSlots - BigListCount)];
  if (t.kind == 255 || t.key < 1) return;
  OfferBig(t);
}

std::vector<PrizeListRow> PrizeLists::DrawnRows(const GoodsView &goods) const {
  std::vector<PrizeListRow> rows;
  for (int i = 1; i <= kOwnSlots; ++i) {
    if (MyPrizeList[static_cast<std::size_t>(i)].key < 1) break;
    // With BigListCount 2, row 8 shows big slot 1 and row 9 big slot 2. A row needs a record in
    // the same own slot, so short lists show fewer big prizes.
    const PrizeRec &rec = i + BigListCount > kOwnSlots
                              ? BigPrizeList[static_cast<std::size_t>(i + BigListCount - kOwnSlots)]
                              : MyPrizeList[static_cast<std::size_t>(i)];
    PrizeListRow row;
    row.row = i;
    // Row 1 stands at 40 + 60 - 4 + 3 = 99, row 9 at 259.
    row.y = (i + 1) * kRowHeight + kListTop + (kRowHeight - 28) / 2 + 3;
    row.colour = goods.ListColor(i <= 3 ? i - 1 : 3);
    row.texts = {PrizeTimeText(rec.time), rec.nickname, rec.prizeName,
                 NumberText(rec.coins), PrizeGoodsText(rec, goods), NumberText(rec.cigarettes)};
    rows.push_back(std::move(row));
  }
  return rows;
}

void PrizeLists::Reset() {
  PrizeListNews = false;
  PrizeListFirstOpen = true;
  popupVisible = false;
  // Insertion leaves no gaps, so the loop can stop at the first free slot.
  for (int i = 1; i <= kOwnSlots && MyPrizeList[static_cast<std::size_t>(i)].key >= 1; ++i)
    Empty(MyPrizeList[static_cast<std::size_t>(i)]);
  BigListCount = 0;
  for (int b = 1; b <= kBigSlots; ++b) Empty(BigPrizeList[static_cast<std::size_t>(b)]);
}

}  // namespace mj
