// Questions about goods asked again and again: the catalogue's price, name
// and unit of a goods id, how many the player owns, the room's stake limit,
// and the goods window's slots rebuilt from the goods owned.
#pragma once

#include "match/match_records.h"
#include "rewards/goods_view.h"

#include <QString>
#include <algorithm>
#include <cstdint>

namespace mj {

// The goods whose count is the stake of every hand.
constexpr std::int32_t kCigaretteGoodsId = 3;
// No slot of the goods window shows more than this many.
constexpr std::int32_t kGoodsSlotMax = 999999;

// Number of the first catalogue entry (1 .. GoodsNum) with that id; 0 when
// the catalogue has none.
std::int16_t GoodsListIndex(const MatchRecords &m, std::int32_t id);

// Unit price in coins of the first catalogue entry with that id; 0 before a
// catalogue is read or when no entry has it. The whole 32-bit price is kept.
std::int32_t GetGoodsPrice(const MatchRecords &m, std::int32_t id);
// Name and unit word of the first catalogue entry with that id; empty when
// none has it.
QString GoodsName(const MatchRecords &m, std::int32_t id);
QString GoodsUnit(const MatchRecords &m, std::int32_t id);

// Count of the first owned entry with that id; 0 when none (slot 0 is never
// read, whatever it holds).
std::int32_t GetMyGoodsNum(const MatchRecords &m, std::int32_t id);

// The room level: the part of the profile's room value above 65536, rounded
// halves to even, kept to 8 bits.
int RoomLevel(double room);
// The largest stake in the player's room (room: the own profile's room
// value): 99 to begin with at level 0 or without a stake table; then the
// first entry whose name reads as the level (by its numeric value, so a
// name without a number, "other" too, reads 0 and serves level 0); and when
// that leaves less than 1, the first entry named exactly "other".
std::int32_t GetRoomMaxChip(const MatchRecords &m, double room);

// Rebuilds the goods window's slots from the goods owned: each owned entry
// in the catalogue with a count above 0 becomes as many slots as its count
// needs at 999999 a slot, the last holding the rest.
void splitGoodsInfo(MatchRecords &m);

// The goods view the stake, purchase and prize panels read, answered from
// the tournament records and the own profile's room value.
class RecordsGoodsView final : public GoodsView {
 public:
  RecordsGoodsView(const MatchRecords &m, const double &ownRoom) : m_(m), room_(ownRoom) {}
  std::int32_t GetGoodsPrice(std::int32_t id) const override { return mj::GetGoodsPrice(m_, id); }
  std::int32_t GetMyGoodsNum(std::int32_t id) const override { return mj::GetMyGoodsNum(m_, id); }
  std::int32_t GetRoomMaxChip() const override { return mj::GetRoomMaxChip(m_, room_); }
  QString GoodsName(std::int32_t id) const override { return mj::GoodsName(m_, id); }
  QString GoodsUnit(std::int32_t id) const override { return mj::GoodsUnit(m_, id); }
  // Rows past the third place share the last colour.
  std::uint32_t ListColor(int i) const override {
    return m_.ListColors[static_cast<std::size_t>(std::clamp(i, 0, static_cast<int>(m_.ListColors.size()) - 1))];
  }
  int MatchType() const override { return m_.G_MatchType; }

 private:
  const MatchRecords &m_;
  const double &room_;
};

}  // namespace mj
