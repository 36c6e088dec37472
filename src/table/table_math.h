// Seat and picture-id arithmetic the table needs: seat bits and indexes,
// rounding, and the resource ids of the table's pictures by role.
#pragma once

#include <cmath>
#include <cstdint>

namespace mj::tablemath {

// 1 -> 0, 2 -> 1, 4 -> 2, 8 -> 3; several bits give the highest, 0 gives 0.
constexpr int BitIndex(std::uint8_t b) {
  int n = 0;
  while (b > 1) {
    b = static_cast<std::uint8_t>(b >> 1);
    ++n;
  }
  return n;
}

// 0 -> 1, 1 -> 2, 2 -> 4, 3 -> 8.
constexpr std::uint8_t BitMask(int n) { return static_cast<std::uint8_t>(1u << (n & 7)); }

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

// Resource ids of the pictures by role.
constexpr int TileResId(int picIndex) { return 201 + picIndex; }
constexpr int FaceResId(int k) { return k < 10 ? 191 + k : 391 + k; }  // 0-19
constexpr int CompassResId(int seatIndex) { return 126 + seatIndex; }
constexpr int LayoutResId(int k) { return 161 + k; }  // dice: 0-5 faces, 6-15 tumbling
constexpr int OpResId(int k) {                         // 0-21
  return k < 18 ? 141 + k : (k == 18 ? 139 : (k == 19 ? 140 : 857 + k));
}
constexpr int BtnResId(int k, bool fullScale) {  // 0-19
  return (fullScale || k < 2) ? 101 + k : 379 + k;
}
constexpr int kVipBadgeBase = 896;  // badge of member level v is 896 + 4 v
constexpr int kBirdStampResId = 876;
constexpr int kJadeTaskResId = 680;
constexpr int kJadeExchResId = 560;
constexpr int kEmoticonBtnResId = 660;
constexpr int kQuickReplyBtnResId = 664;

}  // namespace mj::tablemath
