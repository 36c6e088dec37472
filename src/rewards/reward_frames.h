// The requests of the stake and prize side: the goods order and stake
// (command 93), the prize list (94) and the prize information (95). The
// session tag goes into bytes 260-261 when the frame is queued.
#pragma once

#include "session/frame.h"

#include <cstdint>

namespace mj {

// Kinds of command 93.
constexpr std::uint8_t kBuyOrder = 2;
constexpr std::uint8_t kStakeOrder = 3;

// Command 93: byte 16 the kind, 17-20 the goods id and 21-24 the count,
// each low byte first.
Frame BuyGoodsFrame(std::uint8_t kind, std::int32_t goodsId, std::int32_t count);
// Command 94: bytes 16-19 the largest key held (0 for everything).
Frame PrizeListReqFrame(std::int32_t key);
// Command 95: the command byte alone.
Frame PrizePoolReqFrame();

}  // namespace mj
