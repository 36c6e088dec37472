// A claim the server confirms (command 7) shown on the seated table: the
// meld tile sizes, the kong and win bookkeeping of every seat, and for the
// local player the own meld laid out and the counters moved on.
#pragma once

#include "hands/own_melds.h"

#include <QString>

#include <cstdint>

namespace mj {

struct ClientData;

// What the claim display drives beyond the shared records.
class OperationView {
 public:
  virtual ~OperationView() = default;
  // The first win of the round: every name of the score window green, the
  // winner's (table position p) red.
  virtual void MarkWinner(int p) = 0;
  // Another seat's claim (p 1-3): the word bubble of column (-1: the
  // bubble placed, no word loaded; -2: not placed) beside the seat, the
  // other anchors hidden; while sound is on the discard sound, then the
  // voice (none when empty).
  virtual void Announce(int p, int column, const QString &voice) = 0;
  // The word bubble (when shown) brought to the front again.
  virtual void RaiseWord() = 0;
};

// The claim display of a dispatcher that drives no table (its port left
// unset): every step does nothing.
class NullOperationView : public OperationView {
 public:
  void MarkWinner(int) override {}
  void Announce(int, int, const QString &) override {}
  void RaiseWord() override {}
};

// op: the operation bit; seatBit: the claiming seat; tiles: the meld's
// codes; kind: 1 declared as gang, other values bu.
void ShowPlayerOperation(ClientData &d, std::int16_t op, std::uint8_t seatBit, const MeldTiles &tiles,
                         std::uint8_t kind, OperationView &view);

// The meld tile sizes per table side: 45 x 60, 45 x 35, 34 x 40, 45 x 35
// design pixels at the table's scale.
void SetMeldSizes(ClientData &d);

}  // namespace mj
