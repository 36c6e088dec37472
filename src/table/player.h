// The seats' round records.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace mj {

// Hand-entry states: a concealed tile (or an empty entry), or a tile of a
// meld of that kind.
constexpr std::int16_t StateFree = 0;
constexpr std::int16_t StateInHand = 1;  // a concealed tile placed by the deal or a draw
constexpr std::int16_t StateChi = 2;
constexpr std::int16_t StatePeng = 3;
constexpr std::int16_t StateExposedGang = 4;
constexpr std::int16_t StateConcealedGang = 5;
constexpr std::int16_t StateAddedGang = 6;

constexpr int kHandEntries = 18;
// True for an index inside a seat's hand entries.
constexpr bool IsHandIndex(int i) { return i >= 0 && i < kHandEntries; }
constexpr std::int16_t kFirstConcealed = 4;

struct HandEntry {
  std::int16_t state = StateFree;
  std::int16_t tile = 0;  // tile code; may be stale for another seat's concealed tiles
  std::int16_t img = -1;  // table picture showing the tile, -1 none
  bool operator==(const HandEntry &) const = default;
};

// One seat of the table, indexed by table position (0 is the local player).
// The concealed tiles are hand[first .. first + count - 1]; the melds fill
// the entries below first, each new one in hand[meldEnd - 2 .. meldEnd].
struct Player {
  QString name;
  double coins = 0;       // the seat's coin result of the round
  std::uint8_t seat = 0;  // the seat bit the server numbers this seat by
  std::int16_t isBanker = 0;
  std::int16_t x1 = 0;  // place of the next discard
  std::int16_t y1 = 0;
  std::int16_t x2 = 0;  // start of the discard rows
  std::int16_t y2 = 0;
  std::int16_t x0 = 0;  // origin of the hand row
  std::int16_t y0 = 0;
  std::array<HandEntry, kHandEntries> hand{};
  std::int16_t meldEnd = 4;
  std::int16_t first = kFirstConcealed;
  std::int16_t count = 0;
  std::int16_t specialCount = 0;
  std::int16_t specialCount2 = 0;
  std::int16_t specialCount3 = 0;
  std::int16_t meldCount = 0;
  std::int16_t meldCount2 = 0;
  std::int16_t meldCount3 = 0;
  std::int16_t meldCount4 = 0;
};

}  // namespace mj
