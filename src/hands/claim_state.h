// The local player's answer to the server's action prompt: what the prompt
// allows, whether it was answered, and the choices of the claim choosers.
// Part of the client's shared records.
#pragma once

#include <array>
#include <cstdint>

namespace mj {

// Operation bits of the prompt and of the operation message.
constexpr std::int16_t OpPass = 1;
constexpr std::int16_t OpChi = 4;
constexpr std::int16_t OpPeng = 8;
constexpr std::int16_t OpExposedGang = 16;
constexpr std::int16_t OpConcealedGang = 32;
constexpr std::int16_t OpAddedGang = 64;
constexpr std::int16_t OpHu = 128;

struct ClaimState {
  // 0 from each prompt for the local seat until a claim or pass is sent,
  // then -1.
  std::int16_t OpSent = 0;
  // 2 for each claim button (chi, peng, gang, hu, pass, bu) the prompt offers.
  std::array<std::int16_t, 6> OpAllowed{};
  // The operation bits of the last prompt that offered a kong, and its tiles.
  std::int16_t OpMask = 0;
  std::array<std::int16_t, 3> canGang{};
  // 1 when the prompt forbids the countdown's automatic discard.
  std::uint8_t NoAutoDiscard = 0;
  // The low byte of the tile the click (or the automatic discard) already
  // showed as discarded, 0 none.
  std::int16_t isMyClickMJ = 0;
  // Hand indexes behind the chow and kong choice pictures; the chosen pair
  // ends in ChiPair 0 and 1, the chosen kong tile in GangCand 0.
  std::array<std::int16_t, 6> ChiPair{};
  std::array<std::int16_t, 10> GangCand{};
  // Claims the server announced this round (cleared by the round start).
  std::int16_t OpCount = 0;
};

}  // namespace mj
