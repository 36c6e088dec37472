// The claim buttons' pictures: which resource id shows which button in
// which look. The client's id table (OpPicId) and the picture generator both
// take them from here, so a renumbering is made once.
#pragma once

#include <array>
#include <cstddef>

namespace mj {

// OpPicId, entry by entry: chi, peng, gang, hu, pass and the report-error
// button with three looks each, then bu and lao with two.
enum class ClaimButton { Chi, Peng, Gang, Hu, Pass, ReportError, Bu, Lao };
struct ClaimPicture {
  ClaimButton button;
  int look;  // 0 greyed, 1 lit, 2 highlighted
  int id;    // resource id
};
inline constexpr std::array<ClaimPicture, 22> kClaimPictures = [] {
  std::array<ClaimPicture, 22> t{};
  for (int i = 0; i < 18; ++i) t[static_cast<std::size_t>(i)] = {static_cast<ClaimButton>(i / 3), i % 3, 141 + i};
  t[18] = {ClaimButton::Bu, 0, 139};
  t[19] = {ClaimButton::Bu, 1, 140};
  t[20] = {ClaimButton::Lao, 0, 877};
  t[21] = {ClaimButton::Lao, 1, 878};
  return t;
}();

}  // namespace mj
