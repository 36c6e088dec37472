// Arithmetic the table needs: rounding, tile picture indexes by role and
// the resource ids of single pictures.
#pragma once

#include <cmath>
#include <cstdint>

namespace mj::tablemath {

// Conversion to a whole number as the table's 16-bit fields take it: the
// nearest integer, halves to even.
inline int RoundHalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }

// Picture indexes of the tiles: five blocks of 36, one per table side and
// one for the upright faces of the own hand.
constexpr int kPicIndexCount = 180;
constexpr bool ValidPicIndex(int picIndex) { return picIndex >= 0 && picIndex < kPicIndexCount; }
constexpr int BackPicIndex(int side) { return 36 * side + 8; }  // lying face down
constexpr int StandingBackPicIndex = 7;
constexpr int WindPicIndex(int seatIndex) { return 147 - seatIndex; }

// Resource ids of single pictures.
constexpr int kVipBadgeBase = 896;  // badge of member level v is 896 + 4 v
constexpr int kBirdStampResId = 876;
constexpr int kJadeTaskResId = 680;
constexpr int kJadeExchResId = 560;
constexpr int kEmoticonBtnResId = 660;
constexpr int kQuickReplyBtnResId = 664;

}  // namespace mj::tablemath
