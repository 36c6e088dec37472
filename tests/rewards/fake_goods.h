// A goods view with the catalogue, the goods owned and the room's maximum
// a test sets.
#pragma once

#include "rewards/goods_view.h"

#include <map>
#include <utility>

namespace mj::testing {

// A test fills the public maps directly. An id it did not put in reads as price 0, as none owned,
// or as an empty name and unit.
class FakeGoods : public GoodsView {
 public:
  std::map<std::int32_t, std::int32_t> price;
  std::map<std::int32_t, std::int32_t> owned;
  std::map<std::int32_t, std::pair<QString, QString>> names;  // name, unit
  std::int32_t roomMax = 99;
  int matchType = 1;
  // Mutable because the const GetRoomMaxChip counts its calls here, which lets a test tell whether
  // the maximum was asked for.
  mutable int roomMaxAsked = 0;

  std::int32_t GetGoodsPrice(std::int32_t id) const override { return Get(price, id); }
  std::int32_t GetMyGoodsNum(std::int32_t id) const override { return Get(owned, id); }
  std::int32_t GetRoomMaxChip() const override {
    ++roomMaxAsked;
    return roomMax;
  }
  QString GoodsName(std::int32_t id) const override {
    const auto it = names.find(id);
    return it == names.end() ? QString() : it->second.first;
  }
  QString GoodsUnit(std::int32_t id) const override {
    const auto it = names.find(id);
    return it == names.end() ? QString() : it->second.second;
  }
  // Each index gives a different colour, so entry 3 can be recognised by 0x103.
  std::uint32_t ListColor(int i) const override { return 0x100u + static_cast<std::uint32_t>(i); }
  int MatchType() const override { return matchType; }

 private:
  // Uses find because operator[] would insert missing ids and cannot be called on a const map.
  static std::int32_t Get(const std::map<std::int32_t, std::int32_t> &m, std::int32_t id) {
    const auto it = m.find(id);
    return it == m.end() ? 0 : it->second;
  }
};

}  // namespace mj::testing
