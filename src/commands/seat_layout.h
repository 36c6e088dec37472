// Command 40: one seat of a round in progress, laid out with the wall's
// pictures; the fourth frame of a group also shows the wall that remains,
// the tile on the wall's tail and every seat's discards.
#pragma once

#include "session/client_data.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace mj {

struct SeatLayoutRecord {
  std::uint8_t seat = 0;      // a seat bit
  std::int16_t discards = 0;  // byte 7
  std::int16_t front = 0;     // byte 11: wall positions drawn from the front
  std::int16_t tail = 0;      // byte 15: the tail value
  std::vector<std::int16_t> melds;      // tiles of the seat's melds and piles
  std::vector<std::int16_t> concealed;  // at most 14, in the order received
};
// Refuses a frame whose seat is no seat bit; concealed tiles past the
// fourteenth are dropped (and logged).
std::optional<SeatLayoutRecord> DecodeSeatLayout(const Frame &f);

struct SeatLayoutResult {
  bool completed = false;  // the fourth frame of a group
  int uprightFace = -1;    // the special tile's upright face, -1 none
};
// Lays out one seat's tiles and, on the group's fourth frame, the rest of
// the table. Tiles that do not fit a seat's tables are dropped and logged.
SeatLayoutResult LayOutSeat(ClientData &d, const SeatLayoutRecord &rec);

}  // namespace mj
