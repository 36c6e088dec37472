// What the tile moves share: their ports to the world, the per-side tile
// sizes and the seat origins.
#pragma once

#include "table/table_state.h"

#include <QString>
#include <QSize>

namespace mj {

struct ClientData;
struct Player;

// What the tile moves need beyond the shared records.
class TileStepPorts {
 public:
  virtual ~TileStepPorts() = default;
  // A blocking pause: the table shows the tiles as they are and paints, and
  // nothing else is handled meanwhile.
  virtual void WaitSeconds(double seconds) = 0;
  // Plays the voice file of this code once; called only while sound is on.
  virtual void PlayVoice(const QString &code) = 0;
  virtual bool SoundOn() = 0;
};

// Sizes per table side (0 bottom .. 3 right), design pixels times the
// scale, rounded halves to even: the hand tiles, and the discards (also
// the lying faces and, on sides 1 to 3, the kong-draw tiles).
QSize HandTileSize(const Scale &s, int side);
QSize DiscardTileSize(const Scale &s, int side);
// Sets TileW and TileH of one side, or of all four.
void SetSideSize(TableState &t, int side, QSize size);
void SetHandSizes(TableState &t);

// Sorts the first n concealed tiles of the local player and shows each
// picture's new face.
void SortOwnHand(ClientData &d, int n);

// The seat origins of a new wall, by table position, into the seats'
// records.
void ApplySeatOrigins(std::array<Player, 4> &custom, const std::array<SeatRows, 4> &origins);

}  // namespace mj
