/*
 * Moves the tiles waiting in the middle of the table into their owner's discard rows.
 * FilePendingTiles chooses the pictures, sets the side's tile size and passes them one by one to
 * PlaceInDiscardRows, which lays each at the seat's x1, y1 and then advances that slot. The size
 * has to be set first, because both the placement and the slot arithmetic read TileW and TileH.
 */
#include "table/discard_rows.h"

#include "session/client_data.h"
#include "table/table_math.h"
#include "table/tile_moves.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcRows, "mj.table.rows")

namespace mj {

namespace {

constexpr int kRowLength = 8;

std::int16_t R(double v) { return static_cast<std::int16_t>(tablemath::RoundHalfEven(v)); }

// The right side's column: the oldest tile of the column, the lowest on
// the screen, ends on top, and each later column over the earlier ones.
void RestackRightColumn(ClientData &d, int img) {
  // With the list full, the picture keeps the place and back position its caller gave it, and the
  // count stays put.
  if (d.SeatTileCount < 0 || d.SeatTileCount >= static_cast<int>(d.SeatTileList.size())) {
    qCWarning(lcRows) << "right-hand discard list full; picture" << img << "placed without re-stacking";
    return;
  }
  d.SeatTileList[static_cast<std::size_t>(d.SeatTileCount)] = static_cast<std::int16_t>(img);
  ++d.SeatTileCount;
  const int n = d.SeatTileCount;
  TilePictures &tp = d.table.tiles;
  auto front = [&](int from, int to) {
    for (int j = from; j >= to; --j) tp.Front(d.SeatTileList[static_cast<std::size_t>(j)]);
  };
  if (n <= kRowLength) {
    front(n - 1, 0);
  } else if (n <= 2 * kRowLength) {
    front(n - 1, kRowLength);
  } else {
    // With 18 pictures, 15 down to 8 are raised first, then 17 and 16, so the third column ends
    // over the second.
    front(2 * kRowLength - 1, kRowLength);
    front(n - 1, 2 * kRowLength);
  }
}

}  // namespace

void PlaceInDiscardRows(ClientData &d, int side, int img) {
  TableState &t = d.table;
  TilePictures &tp = t.tiles;
  Player &pl = d.custom[static_cast<std::size_t>(side & 3)];
  const double X = t.scale.x;
  const double Y = t.scale.y;
  const int w = t.TileW[static_cast<std::size_t>(side & 3)];
  const int h = t.TileH[static_cast<std::size_t>(side & 3)];
  tp.Move(img, pl.x1, pl.y1, w, h);
  switch (side) {
    case 0:
      tp.Back(img);
      break;
    case 1:
    case 2:
      tp.Front(img);
      break;
    default:
      tp.Back(img);
      RestackRightColumn(d, img);
      break;
  }
  // Stored before the slot advances, so the pair tells where this picture lies.
  t.DealStep = pl.x1;
  t.WallBound = pl.y1;
  switch (side) {
    case 0:
      pl.x1 = static_cast<std::int16_t>(pl.x1 + w);
      // With w = 36, the eighth tile leaves x1 288 past x2, and 288 / 36 = 8 starts a new row.
      if (w > 0 && (pl.x1 - pl.x2) / w == kRowLength) {
        pl.x1 = pl.x2;
        pl.y1 = R(pl.y1 - h + 18 * Y);
      }
      break;
    case 1: {
      const int step = tablemath::RoundHalfEven(h - 17 * Y);
      pl.y1 = R(pl.y1 + h - 17 * Y);
      // Each tile shifts the column 5 pixels left; the 40 added at the wrap undoes eight shifts.
      pl.x1 = static_cast<std::int16_t>(pl.x1 - 5);
      if (step != 0 && (pl.y1 - pl.y2) / step == kRowLength) {
        pl.y1 = pl.y2;
        pl.x1 = R(pl.x1 + 40 + w - 5 * X);
      }
      break;
    }
    case 2:
      pl.x1 = static_cast<std::int16_t>(pl.x1 - w);
      if (w > 0 && (pl.x2 - pl.x1) / w == kRowLength) {
        pl.x1 = pl.x2;
        pl.y1 = R(pl.y1 + h - 14 * Y);
      }
      break;
    default: {
      const int step = tablemath::RoundHalfEven(h - 17 * Y);
      pl.y1 = R(pl.y1 - h + 17 * Y);
      pl.x1 = static_cast<std::int16_t>(pl.x1 - 5);
      if (step != 0 && (pl.y2 - pl.y1) / step == kRowLength) {
        pl.y1 = pl.y2;
        pl.x1 = R(pl.x1 + 40 - w + 5 * X);
      }
      break;
    }
  }
}

void FilePendingTiles(ClientData &d, TileStepPorts &ports, std::uint8_t seatBit, int count) {
  TableState &t = d.table;
  std::vector<int> pending;
  // A kong draw's pair takes precedence over the single current tile; a nonzero AfterGang rules
  // out both.
  if (t.WallBreak[0] >= 0 && t.AfterGang == 0 && t.WallBreak[1] >= 0) {
    pending = {t.WallBreak[0], t.WallBreak[1]};
  } else if (t.AfterGang == 0 && d.session.CurTileImg > -1) {
    pending = {d.session.CurTileImg};
  } else {
    return;
  }
  // The pause precedes the seat checks, so a single draw waits even if they then stop the filing.
  if (count == 1) ports.WaitSeconds(0.4);
  const int s = t.LastTileByte;
  if (s == 0 && seatBit != d.custom[3].seat) return;
  if (s > 3) return;
  SetSideSize(t, s, DiscardTileSize(t.scale, s));
  for (int img : pending) PlaceInDiscardRows(d, s, img);
  d.session.BlinkCount = 3;
}

}  // namespace mj
