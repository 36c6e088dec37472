/*
 * Works out, for a side of the table, the pixel sizes of its tiles and the spots where meld tiles
 * lie, and writes rows, sizes and seat origins into the shared records. Sizes start as design
 * pixels in the per-side tables and go through one scaling helper, while places stay unrounded. No
 * widget is touched here: a moved tile is seen once its record is copied to the screen.
 */
#include "table/tile_moves.h"

#include "session/client_data.h"
#include "session/hand_helpers.h"
#include "table/player.h"
#include "table/table_math.h"

#include <algorithm>

namespace mj {

namespace {
constexpr int kHandW[4] = {48, 35, 36, 35};
constexpr int kHandH[4] = {78, 66, 50, 66};
constexpr int kDiscardW[4] = {36, 48, 30, 48};
constexpr int kDiscardH[4] = {50, 35, 36, 35};
constexpr int kMeldW[4] = {45, 45, 34, 45};
constexpr int kMeldH[4] = {56, 35, 40, 35};
constexpr int kOwnSeatedMeldH = 60;

// Halves go to the even number: at scale 0.5 a 45 x 35 tile becomes 22 x 18, from 22.5 and 17.5.
QSize Scaled(const Scale &s, int w, int h) {
  return QSize(tablemath::RoundHalfEven(w * s.x), tablemath::RoundHalfEven(h * s.y));
}
}  // namespace

// The mask keeps the table index within 0 to 3, so side 4 reads the entry of side 0.
QSize HandTileSize(const Scale &s, int side) {
  const int i = side & 3;
  return Scaled(s, kHandW[i], kHandH[i]);
}

QSize DiscardTileSize(const Scale &s, int side) {
  const int i = side & 3;
  return Scaled(s, kDiscardW[i], kDiscardH[i]);
}

QSize MeldTileSize(const Scale &s, int side, bool watching) {
  const int i = side & 3;
  return Scaled(s, kMeldW[i], i == 0 && !watching ? kOwnSeatedMeldH : kMeldH[i]);
}

QPointF MeldEntryPlace(const Player &pl, const Scale &s, int p, int k, QSizeF size, bool watching) {
  const double x0 = pl.x0;
  const double y0 = pl.y0;
  const double W = size.width();
  const double H = size.height();
  switch (p & 3) {
    case 0:
      // Seated, the own melds stand one step further right and a third of
      // a tile lower, beside the standing hand.
      if (watching) return {x0 + k * (W - 2 * s.x), y0};
      // At scale 1 with tiles of 45 x 60, entry 1 lies 86 pixels right of x0 and 20 below y0.
      return {x0 + (k + 1) * (W - 2 * s.x), y0 + H / 3.0};
    case 1: return {x0 - 5 * k * s.x, y0 + k * (H - 17 * s.y)};
    case 2: return {x0 - k * W, y0};
    default: return {x0 - 5 * k * s.x - 10 * s.x, y0 - k * (H - 17 * s.y)};
  }
}

QPointF KongFourthPlace(const QRectF &middle, const Scale &s, int p) {
  constexpr double kSideRise = 9;
  constexpr double kSideLean = 22;
  switch (p & 3) {
    case 1: return {middle.left() + kSideLean * s.x, middle.top() - kSideRise * s.y};
    case 3: return {middle.left() - kSideLean * s.x, middle.top() - kSideRise * s.y};
    default: return {middle.left(), middle.top() - 18 * s.y};
  }
}

void SetSideSize(TableState &t, int side, QSize size) {
  const auto i = static_cast<std::size_t>(side & 3);
  t.TileW[i] = static_cast<std::int16_t>(size.width());
  t.TileH[i] = static_cast<std::int16_t>(size.height());
}

void SetHandSizes(TableState &t) {
  for (int side = 0; side < 4; ++side) SetSideSize(t, side, HandTileSize(t.scale, side));
}

// ShowFace also makes each picture visible, so a hidden tile named by the sort appears.
void SortOwnHand(ClientData &d, int n) {
  for (const HandTileDraw &dr : SortHand(d.custom, 0, n, d.SpecialTile)) d.table.tiles.ShowFace(dr.img, dr.picIndex);
}

void StandOwnRow(ClientData &d, int from, int to) {
  const Player &me = d.custom[0];
  TilePictures &tp = d.table.tiles;
  const QSize size = HandTileSize(d.table.scale, 0);
  // A negative start is raised to 0, and the loop ends at the first index past the hand, so a
  // large 'to' does no harm.
  for (int i = std::max(from, 0); i <= to && IsHandIndex(i); ++i) {
    const int img = me.hand[static_cast<std::size_t>(i)].img;
    if (tp.at(img) == nullptr) continue;
    tp.Move(img, me.x0 + i * size.width(), me.y0, size.width(), size.height());
  }
}

void ApplySeatOrigins(std::array<Player, 4> &custom, const std::array<SeatRows, 4> &origins) {
  for (std::size_t p = 0; p < 4; ++p) {
    const SeatRows &o = origins[p];
    Player &pl = custom[p];
    pl.x0 = o.x0;
    pl.y0 = o.y0;
    pl.x1 = o.x1;
    pl.y1 = o.y1;
    pl.x2 = o.x2;
    pl.y2 = o.y2;
  }
}

}  // namespace mj
