/*
 * Looks up goods, stake limits and room levels in the tournament records, and rebuilds the display
 * slots from the goods owned. The lists count from 1, with slot 0 as a placeholder that the
 * searches skip. A failed search gives 0, an empty text or a null record rather than an error.
 */
#include "match/goods_lookup.h"

#include "session/number_text.h"

#include <cmath>

namespace mj {

namespace {

const GoodsRec *FindGoods(const MatchRecords &m, std::int32_t id) {
  const std::int16_t k = GoodsListIndex(m, id);
  return k > 0 ? &m.GoodsList[static_cast<std::size_t>(k)] : nullptr;
}

}  // namespace

std::int16_t GoodsListIndex(const MatchRecords &m, std::int32_t id) {
  // Takes the smaller of the stated count and the real list length, so a count that runs ahead of
  // the list cannot read past its end.
  const int last = std::min<int>(m.GoodsNum, static_cast<int>(m.GoodsList.size()) - 1);
  for (int k = 1; k <= last; ++k) {
    if (m.GoodsList[static_cast<std::size_t>(k)].id == id) return static_cast<std::int16_t>(k);
  }
  return 0;
}

std::int32_t GetGoodsPrice(const MatchRecords &m, std::int32_t id) {
  const GoodsRec *g = FindGoods(m, id);
  return g ? g->price : 0;
}

QString GoodsName(const MatchRecords &m, std::int32_t id) {
  const GoodsRec *g = FindGoods(m, id);
  return g ? g->na : QString();
}

QString GoodsUnit(const MatchRecords &m, std::int32_t id) {
  const GoodsRec *g = FindGoods(m, id);
  return g ? g->un : QString();
}

std::int32_t GetMyGoodsNum(const MatchRecords &m, std::int32_t id) {
  for (std::size_t k = 1; k < m.MyGoods.size(); ++k) {
    if (m.MyGoods[k].id == id) return m.MyGoods[k].count;
  }
  return 0;
}

int RoomLevel(double room) {
  const double q = std::nearbyint(room / 65536.0);  // the default rounding: halves to even
  // An infinite or NaN room value would make the int conversion below undefined.
  if (!std::isfinite(q)) return 0;
  const double r = std::fmod(q, 256.0);
  // fmod keeps the sign of its first operand, so -1 becomes 255, as the low 8 bits would read. A
  // room value of 236608 divides to about 3.61 and gives level 4.
  return static_cast<int>(r < 0 ? r + 256.0 : r);
}

std::int32_t GetRoomMaxChip(const MatchRecords &m, double room) {
  const int level = RoomLevel(room);
  const int last = std::min<int>(m.RoomChipNum, static_cast<int>(m.RoomChip.size()) - 1);
  std::int32_t maxChip = 0;
  if (level == 0 || last < 1) maxChip = 99;
  for (int i = 1; i <= last; ++i) {
    const NameNum &e = m.RoomChip[static_cast<std::size_t>(i)];
    if (NumericValue(e.name) == level) {
      maxChip = e.num;
      break;
    }
  }
  // Also reached when the level's own entry holds 0 or less, so such an entry defers to "other".
  if (maxChip < 1) {
    for (int i = 1; i <= last; ++i) {
      const NameNum &e = m.RoomChip[static_cast<std::size_t>(i)];
      if (e.name == QLatin1String("other")) {
        maxChip = e.num;
        break;
      }
    }
  }
  return maxChip;
}

void splitGoodsInfo(MatchRecords &m) {
  m.MyGoodsShow.assign(1, MyGoodsRec{});
  for (std::size_t i = 1; i < m.MyGoods.size(); ++i) {
    const MyGoodsRec &g = m.MyGoods[i];
    if (g.flag <= 0 || g.count <= 0) continue;
    const std::int32_t full = g.count / kGoodsSlotMax;
    const std::int32_t rest = g.count % kGoodsSlotMax;
    MyGoodsRec slot = g;
    slot.count = kGoodsSlotMax;
    // A count of 2500000 gives two full slots and one of 500002. An exact multiple leaves no rest
    // and so adds no empty slot.
    m.MyGoodsShow.insert(m.MyGoodsShow.end(), static_cast<std::size_t>(full), slot);
    if (rest > 0) {
      slot.count = rest;
      m.MyGoodsShow.push_back(slot);
    }
  }
}

}  // namespace mj
