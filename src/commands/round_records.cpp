/*
 * Turns raw frame bytes into small records, with dice and counts already forced into range so that
 * callers can index with them. A discard or draw whose seat fails IsSeatBit gives no record, and
 * the caller drops it. No state is kept between calls.
 */
#include "commands/round_records.h"

#include "session/hand_helpers.h"

#include <algorithm>
#include <cmath>

namespace mj {

namespace {

std::uint8_t At(const Frame &f, int i) { return f[static_cast<std::size_t>(i)]; }
std::int16_t Die(int v) { return static_cast<std::int16_t>(std::clamp(v, 1, 6)); }

constexpr int kDealCodes = 12;
constexpr int kMaxGangTiles = 3;

}  // namespace

RoundStartRecord DecodeRoundStart(const Frame &f) {
  RoundStartRecord r;
  r.seat = SeatNibble(f);
  for (int k = 0; k < 4; ++k) r.dice[static_cast<std::size_t>(k)] = Die(ValueLow(f, k));
  r.diceMultiple = At(f, frame_pos::kPayload);
  return r;
}

// For n = 6, 6 / 4 - 1 is 0.5, which rounds to 0 and gives 1 packet; for n = 10, 1.5 rounds to 2
// and gives 3. An n of 0 or 1 gives none.
int PacketsAskedFor(int n) {
  // The half-to-even rounding of the current floating-point mode.
  return static_cast<int>(std::nearbyint(n / 4.0 - 1.0)) + 1;
}

DealRecord DecodeDeal(const Frame &f) {
  DealRecord r;
  r.packets = std::clamp(PacketsAskedFor(ValueLow(f, 1)), 0, kDealCodes / 4);
  for (int i = 0; i < kDealCodes; ++i) {
    r.codes[static_cast<std::size_t>(i)] =
        static_cast<std::int16_t>(At(f, 16 + 2 * i) + 16 * At(f, 17 + 2 * i));
  }
  return r;
}

std::optional<DiscardRecord> DecodeDiscard(const Frame &f) {
  const std::uint8_t seat = SeatNibble(f);
  if (!IsSeatBit(seat)) return std::nullopt;
  return DiscardRecord{seat, ValueLow(f, 3)};
}

std::optional<DrawRecord> DecodeDraw(const Frame &f) {
  DrawRecord r;
  r.seat = SeatNibble(f);
  if (!IsSeatBit(r.seat)) return std::nullopt;
  // Values 0 and 1 serve twice: as die and kong mark here, and again inside the values handed on.
  r.kong = ValueLow(f, 1) == 2;
  r.die = Die(ValueLow(f, 0));
  for (int k = 0; k < 4; ++k) r.values[static_cast<std::size_t>(k)] = ValueLow(f, k);
  return r;
}

PromptRecord DecodePrompt(const Frame &f) {
  PromptRecord r;
  r.seat = SeatNibble(f);
  r.tag = At(f, frame_pos::kAux);
  r.ops = ValueLow(f, 0);
  r.kind = At(f, 16);
  // The count is capped to the size of gangTiles, while kind stays uncapped because ApplyPrompt
  // tests it for 4.
  r.gangCount = std::min<int>(r.kind, kMaxGangTiles);
  for (int k = 0; k < r.gangCount; ++k) r.gangTiles[static_cast<std::size_t>(k)] = At(f, 17 + k);
  r.secs = At(f, 100);
  r.noDiscard = At(f, 101) == 2;
  return r;
}

}  // namespace mj
