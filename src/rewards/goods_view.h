// What the stake, purchase and prize panels read of the tournament side: the
// goods catalogue, the goods owned, the room's stake limits and the list
// colours. Read-only; the tournament module answers it.
#pragma once

#include <QString>
#include <cstdint>

namespace mj {

class GoodsView {
 public:
  virtual ~GoodsView() = default;
  // Unit price in coins of goods `id`; 0 when the catalogue lacks it.
  virtual std::int32_t GetGoodsPrice(std::int32_t id) const = 0;
  // How many of goods `id` the player owns; 0 when none.
  virtual std::int32_t GetMyGoodsNum(std::int32_t id) const = 0;
  // The largest stake allowed in the player's room (99 when unknown).
  virtual std::int32_t GetRoomMaxChip() const = 0;
  // Name and unit word of goods `id`; empty when unknown.
  virtual QString GoodsName(std::int32_t id) const = 0;
  virtual QString GoodsUnit(std::int32_t id) const = 0;
  // Text colour of list row class i (0 .. 3, red in the low byte).
  virtual std::uint32_t ListColor(int i) const = 0;
  // The kind of match room (1 after start-up).
  virtual int MatchType() const = 0;
};

}  // namespace mj

namespace mj {

// Answers from its target once one is set (the tournament side is built
// after the rewards side); before that: nothing priced or owned, a room
// maximum of 99, the default list colours, an ordinary room.
class GoodsViewRelay final : public GoodsView {
 public:
  void SetTarget(const GoodsView *target) { target_ = target; }
  std::int32_t GetGoodsPrice(std::int32_t id) const override;
  std::int32_t GetMyGoodsNum(std::int32_t id) const override;
  std::int32_t GetRoomMaxChip() const override;
  QString GoodsName(std::int32_t id) const override;
  QString GoodsUnit(std::int32_t id) const override;
  std::uint32_t ListColor(int i) const override;
  int MatchType() const override;

 private:
  const GoodsView *target_ = nullptr;
};

}  // namespace mj
