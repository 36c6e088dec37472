/*
 * Builds the request frames for commands 93, 94 and 95: each starts zeroed with its command byte
 * set, so bytes left unwritten stay 0.
 */
#include "rewards/reward_frames.h"

namespace mj {
namespace {

Frame Empty(std::uint8_t cmd) {
  Frame f{};
  f[frame_pos::kCmd] = cmd;
  return f;
}

// Goes through unsigned so the shifts are plain bit moves: 300 is stored as 44, 1, 0, 0.
void PutLong(Frame &f, int at, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int k = 0; k < 4; ++k) f[static_cast<std::size_t>(at + k)] = static_cast<std::uint8_t>(u >> (8 * k));
}

}  // namespace

Frame BuyGoodsFrame(std::uint8_t kind, std::int32_t goodsId, std::int32_t count) {
  Frame f = Empty(93);
  f[frame_pos::kPayload] = kind;
  PutLong(f, 17, goodsId);
  PutLong(f, 21, count);
  return f;
}

Frame PrizeListReqFrame(std::int32_t key) {
  Frame f = Empty(94);
  PutLong(f, frame_pos::kPayload, key);
  return f;
}

Frame PrizePoolReqFrame() { return Empty(95); }

}  // namespace mj
