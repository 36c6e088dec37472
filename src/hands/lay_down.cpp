/*
 * Turns the hands face up on the table. LayDownSeatTiles collects the other seats' tiles over
 * several calls, and once their counts have all reached 0 it sorts, shows and resizes every hand
 * and may place the winning discard beside the winner's row. LayDownOpeningHand shows a given list
 * at one position at once. Both set the lying sizes first, because resizing and placing read them.
 */
#include "hands/lay_down.h"

#include "session/client_data.h"
#include "session/hand_helpers.h"
#include "table/table_math.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcLayDown, "mj.hands.laydown")

namespace mj {

namespace {

std::size_t I(int i) { return static_cast<std::size_t>(i); }

// A 0 marks the end of the row, so the rows must be zeroed before a new reveal starts.
int RowLength(const std::array<std::int16_t, 18> &row) {
  for (int n = 0; n < 14; ++n) {
    if (row[I(n)] == 0) return n;
  }
  return 14;
}

// Keeps each picture's top left corner and changes only its size.
void Resize(ClientData &d, int pos, int from, int to) {
  const Player &pl = d.custom[I(pos)];
  TilePictures &tp = d.table.tiles;
  for (int j = from; j <= to && IsHandIndex(j); ++j) {
    const int img = pl.hand[I(j)].img;
    if (const TilePicture *p = tp.at(img)) {
      tp.Move(img, p->rect.left(), p->rect.top(), d.table.TileW[I(pos)], d.table.TileH[I(pos)]);
    }
  }
}

void ShowTile(ClientData &d, int img, int face) {
  if (!d.table.tiles.ShowFace(img, face)) {
    qCWarning(lcLayDown) << "lay-down step skipped: picture" << img << "face" << face;
  }
}

}  // namespace

void SetLyingSizes(ClientData &d) {
  static constexpr int kW[4] = {48, 45, 36, 45};
  static constexpr int kH[4] = {60, 35, 39, 35};
  for (std::size_t s = 0; s < 4; ++s) {
    // Halves go to the even number: at scale 0.5 a width of 45 gives 22.5 and becomes 22.
    d.table.TileW[s] = static_cast<std::int16_t>(tablemath::RoundHalfEven(kW[s] * d.table.scale.x));
    d.table.TileH[s] = static_cast<std::int16_t>(tablemath::RoundHalfEven(kH[s] * d.table.scale.y));
  }
}

void LayDownSeatTiles(ClientData &d, std::uint8_t seat, const std::array<std::int16_t, 4> &tiles) {
  const int p = TablePosition(d.custom[0].seat, seat);
  SetLyingSizes(d);
  if (p == 0) return;
  Player &pl = d.custom[I(p)];
  auto &row = d.LaidTiles[I(p - 1)];
  int n = RowLength(row);
  // Takes the four tiles from last to first and stops when the seat has none left. A seat with 13
  // needs four calls, and the last one uses only tiles[3]. Here count means tiles not yet
  // revealed.
  for (int i = 0; i < 4 && pl.count > 0 && n < 14; ++i) {
    const std::int16_t t = tiles[I(3 - i)];
    row[I(n)] = t;
    if (IsHandIndex(pl.first + n)) pl.hand[I(pl.first + n)].tile = t;
    --pl.count;
    ++n;
  }
  for (int k = 1; k <= 3; ++k) {
    if (d.custom[I(k)].count != 0) return;
  }
  // Every hand is revealed: lay them all down.
  Player &me = d.custom[0];
  if (d.IsWatching != -1) {
    for (int j = me.first; j <= me.first + me.count - 1 && IsHandIndex(j); ++j) {
      ShowTile(d, me.hand[I(j)].img, PicIndex(0, me.hand[I(j)].tile));
    }
  } else {
    for (const HandTileDraw &dr : SortHand(d.custom, 0, me.count, d.SpecialTile)) d.table.tiles.ShowFace(dr.img, dr.picIndex);
    Resize(d, 0, me.first, me.first + me.count - 1);
  }
  TilePictures &tp = d.table.tiles;
  for (int k = 1; k <= 3; ++k) {
    Player &o = d.custom[I(k)];
    const int m = RowLength(d.LaidTiles[I(k - 1)]);
    if (m == 0) {
      qCWarning(lcLayDown) << "position" << k << "revealed no tile; its row is not laid down";
      continue;
    }
    const int e = o.first + m - 1;
    if (!IsHandIndex(e)) continue;
    // The last revealed tile is shown by itself and stays at the end; SortHand gets only the m - 1
    // before it.
    ShowTile(d, o.hand[I(e)].img, PicIndex(k, o.hand[I(e)].tile));
    for (const HandTileDraw &dr : SortHand(d.custom, k, m - 1, d.SpecialTile)) tp.ShowFace(dr.img, dr.picIndex);
    Resize(d, k, o.first, e);
    // A winner with 14 tiles, 12 % 3 = 0, already holds the winning tile. With 13 it is still the
    // discard, which is laid down below.
    if (d.HuSeat != k || (m - 2) % 3 == 0 || d.table.WallBreak[0] != -1 || d.table.WallBreak[1] != -1) continue;
    const TilePicture *last = tp.at(o.hand[I(e)].img);
    const int c = d.session.CurTileImg;
    if (last == nullptr || tp.at(c) == nullptr) {
      qCWarning(lcLayDown) << "the winning discard has no picture to lay down";
      continue;
    }
    const double L = last->rect.left();
    const double T = last->rect.top();
    const double sx = d.table.scale.x;
    const double sy = d.table.scale.y;
    const double w = d.table.TileW[I(k)];
    const double h = d.table.TileH[I(k)];
    ShowTile(d, c, PicIndex(k, d.table.CurTile));
    switch (k) {
      case 1:
        // Set one tile further along the column, overlapping by 13 scaled units, so it must be in
        // front; position 3 runs upwards and puts it behind.
        tp.Move(c, L - 5 * sx, T + h - 13 * sy, w, h);
        tp.Front(c);
        break;
      // This row grows to the left, so the place after m tiles is counted from x0.
      case 2: tp.Move(c, o.x0 - (o.first + m) * w - 5 * sx, o.y0, w, h); break;
      default:
        tp.Move(c, L - 5 * sx, T - h + 13 * sy, w, h);
        tp.Back(c);
        break;
    }
  }
}

void LayDownOpeningHand(ClientData &d, int pos, int count, const std::array<std::int16_t, 14> &tiles) {
  SetLyingSizes(d);
  if (pos < 0 || pos > 3) return;
  const Player &pl = d.custom[I(pos)];
  count = std::clamp(count, 0, 14);
  // Faces come straight from the list, unsorted, and the hand's tile codes are not changed.
  for (int i = 0; i < count && IsHandIndex(pl.first + i); ++i) {
    ShowTile(d, pl.hand[I(pl.first + i)].img, PicIndex(pos, tiles[I(i)]));
  }
  Resize(d, pos, pl.first, pl.first + count - 1);
}

}  // namespace mj
