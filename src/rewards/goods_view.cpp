/*
 * Forwards each query to the target when one is set and otherwise answers with a fixed default, so
 * callers need no null check of their own. The target is held as a plain pointer and not owned, so
 * it must outlive its use here.
 */
#include "rewards/goods_view.h"

namespace mj {

std::int32_t GoodsViewRelay::GetGoodsPrice(std::int32_t id) const {
  return target_ != nullptr ? target_->GetGoodsPrice(id) : 0;
}
std::int32_t GoodsViewRelay::GetMyGoodsNum(std::int32_t id) const {
  return target_ != nullptr ? target_->GetMyGoodsNum(id) : 0;
}
std::int32_t GoodsViewRelay::GetRoomMaxChip() const { return target_ != nullptr ? target_->GetRoomMaxChip() : 99; }
QString GoodsViewRelay::GoodsName(std::int32_t id) const { return target_ != nullptr ? target_->GoodsName(id) : QString(); }
QString GoodsViewRelay::GoodsUnit(std::int32_t id) const { return target_ != nullptr ? target_->GoodsUnit(id) : QString(); }
std::uint32_t GoodsViewRelay::ListColor(int i) const {
  if (target_ != nullptr) return target_->ListColor(i);
  static constexpr std::uint32_t kColors[4] = {0xE5FF, 0xFF03, 0xFFFE00, 0xFFFFFF};
  // An index outside 0 to 3 takes the last colour instead of reading past the table.
  return kColors[i < 0 || i > 3 ? 3 : i];
}
int GoodsViewRelay::MatchType() const { return target_ != nullptr ? target_->MatchType() : 1; }

}  // namespace mj
