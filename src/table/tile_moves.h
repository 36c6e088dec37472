// What the tile moves share: their ports to the world, the per-side tile
// sizes and the seat origins.
#pragma once

#include "table/table_state.h"

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>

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
// The meld tiles of a table side: 45 x 56, 45 x 35, 34 x 40, 45 x 35 design
// pixels; the player's own melds stand 45 x 60 while seated.
QSize MeldTileSize(const Scale &s, int side, bool watching);

// The meld grid every meld follows, whether claimed in play or laid out at
// once: a meld takes three hand entries (the own seat's from 1, 4, 7 ..,
// the others' from 2, 5, 8 ..), and entry k of the seat at table position
// p (its record pl) has its tile's top-left corner here, for meld tiles of
// the given size. The bottom row runs right, the top row left, the left
// column down and the right column up, each column step leaning 5 pixels
// left.
QPointF MeldEntryPlace(const Player &pl, const Scale &s, int p, int k, QSizeF size, bool watching);
// A kong's fourth tile (also one added to a peng) lies on its middle tile
// at table side p: 18 pixels higher on the bottom and top rows. The side
// columns step only 18 pixels a tile, so a tile 18 higher would cover the
// one before and the middle one; there it rises a little and leans towards
// the table's middle, so that all four tiles show.
QPointF KongFourthPlace(const QRectF &middle, const Scale &s, int p);

// Sets TileW and TileH of one side, or of all four.
void SetSideSize(TableState &t, int side, QSize size);
void SetHandSizes(TableState &t);

// Sorts the first n concealed tiles of the local player and shows each
// picture's new face.
void SortOwnHand(ClientData &d, int n);

// Stands the local player's entries from .. to in the concealed row, each
// picture at its entry's place x0 + i x W on the row's top y0 at the
// standing size, so the row shows no gap: a drawn tile set half a tile
// apart, or a raised one, joins the row. Entries outside the hand or
// without a picture are skipped.
void StandOwnRow(ClientData &d, int from, int to);

// The seat origins of a new wall, by table position, into the seats'
// records.
void ApplySeatOrigins(std::array<Player, 4> &custom, const std::array<SeatRows, 4> &origins);

}  // namespace mj
