/*
 * Lays wall pictures face down as the seats' discards and shows a face-up tile on the wall's tail.
 * RelayoutAllSeats goes through the seats in order, and all of them draw from one running
 * ImgCursor, so a seat continues where the last one stopped. After each tile AdvanceSlot moves the
 * seat's x1, y1 to the next slot; x2, y2 must already hold the first slot, as they are the line
 * start it returns to.
 */
#include "watch/seat_layout_tiles.h"

#include "session/hand_helpers.h"
#include "table/table_math.h"
#include "table/wall.h"

#include <QLoggingCategory>
#include <algorithm>
#include <utility>

Q_LOGGING_CATEGORY(lcWatchLayout, "mj.watch.layout")

namespace mj {

using tablemath::RoundHalfEven;

namespace {

std::int16_t R16(double v) { return static_cast<std::int16_t>(RoundHalfEven(v)); }

}  // namespace

void RedrawWallTail(TableState &t, std::uint8_t ownSeat, int specialTile2, int pos) {
  TilePicture *stack = t.tiles.at(t.WallBack);
  if (stack == nullptr || !TilePictures::Valid(pos)) return;
  const int side = WallSideOf(t.WallBack, StackShift(ownSeat));
  static constexpr double kW[4] = {36, 48, 30, 48};
  static constexpr double kH[4] = {50, 35, 36, 35};
  static constexpr double kRaise[4] = {22, 20, 16, 20};
  const QRectF base = stack->rect;
  t.tiles.Move(pos, base.left(), base.top() - kRaise[side], kW[side] * t.scale.x, kH[side] * t.scale.y);
  const int face = PicIndex(side, specialTile2);
  // A code that is no tile loses only the new face; the picture is still moved, raised and shown.
  if (face < 0) {
    qCWarning(lcWatchLayout) << "tile on the wall's tail is no tile:" << specialTile2;
  } else {
    t.tiles.ShowFace(pos, face);
  }
  t.tiles.Front(pos);
  t.tiles.SetVisible(pos, true);
}

namespace {

// Moves a seat's next-discard slot on by one tile.
void AdvanceSlot(Player &c, int p, const TableState &t) {
  const double sx = t.scale.x;
  const double sy = t.scale.y;
  const auto &W = t.TileW;
  const auto &H = t.TileH;
  switch (p) {
    case 0:
      c.x1 = static_cast<std::int16_t>(c.x1 + W[0]);
      // Eight tiles fill a row. At scale 1 from x 358, the eighth step reaches 646, 288 / 36 is 8,
      // and the slot returns to 358 and rises by 50 - 18 = 32. The zero test guards the division.
      if (W[0] != 0 && (c.x1 - c.x2) / W[0] == 8) {
        c.x1 = c.x2;
        c.y1 = R16(c.y1 - H[0] + 18 * sy);
      }
      break;
    case 1: {
      c.y1 = R16(c.y1 + H[1] - 17 * sy);
      c.x1 = static_cast<std::int16_t>(c.x1 - 5);
      const int step = RoundHalfEven(H[1] - 17 * sy);
      if (step != 0 && (c.y1 - c.y2) / step == 8) {
        c.y1 = c.y2;
        // The 40 undoes the eight 5-pixel shifts to the left. At scale 1 a column starting at x
        // 287 is followed by one at 330.
        c.x1 = R16(c.x1 + 40 + W[1] - 5 * sx);
      }
      break;
    }
    case 2:
      c.x1 = static_cast<std::int16_t>(c.x1 - W[2]);
      if (W[2] != 0 && (c.x2 - c.x1) / W[2] == 8) {
        c.x1 = c.x2;
        // This seat fills its rows leftwards and starts each new one lower, by 22 pixels at scale
        // 1.
        c.y1 = R16(c.y1 + H[2] - 14 * sy);
      }
      break;
    default: {
      c.y1 = R16(c.y1 - H[3] + 17 * sy);
      c.x1 = static_cast<std::int16_t>(c.x1 - 5);
      const int step = RoundHalfEven(H[3] - 17 * sy);
      if (step != 0 && (c.y2 - c.y1) / step == 8) {
        c.y1 = c.y2;
        c.x1 = R16(c.x1 + 40 - W[3] + 5 * sx);
      }
      break;
    }
  }
}

// Position 3's column: the current column's tiles in front of the earlier
// columns, each in front of those laid after it.
void RebuildRightColumn(ClientData &d) {
  TilePictures &tiles = d.table.tiles;
  const int c = d.SeatTileCount;
  const int listed = static_cast<int>(d.SeatTileList.size());
  auto front = [&](int from, int to) {
    // Raising from the highest index down leaves the lowest in front: with 10 tiles, 9 is raised
    // and then 8. The clamp keeps a count beyond the list from reading past its end.
    for (int k = std::min(from, listed - 1); k >= to; --k) tiles.Front(d.SeatTileList[static_cast<std::size_t>(k)]);
  };
  if (c <= 8) {
    front(c - 1, 0);
  } else if (c <= 16) {
    front(c - 1, 8);
  } else {
    // The second column is raised before the third, so the third ends up in front of it.
    front(15, 8);
    front(c - 1, 16);
  }
}

}  // namespace

void RelayoutAllSeats(ClientData &d) {
  TableState &t = d.table;
  const double sx = t.scale.x;
  const double sy = t.scale.y;
  t.TileW = {R16(36 * sx), R16(48 * sx), R16(30 * sx), R16(48 * sx)};
  t.TileH = {R16(50 * sy), R16(35 * sy), R16(36 * sy), R16(35 * sy)};
  int lastLaid = -1;
  for (int p = 0; p < 4; ++p) {
    Player &c = d.custom[static_cast<std::size_t>(p)];
    const int n = t.SeatLayoutMode[static_cast<std::size_t>(p)];
    for (int i = 0; i < n; ++i) {
      if (t.ImgCursor > t.WallFrontSaved) return;  // out of pictures
      // WallFront stays put and the cursor is the offset from it, wrapping at the wall's end:
      // front 100 with cursor 10 gives picture 2.
      const int img = (t.WallFront + t.ImgCursor) % 108;
      d.session.CurTileImg = static_cast<std::int16_t>(img);
      ++t.ImgCursor;
      t.tiles.Move(img, c.x1, c.y1, t.TileW[static_cast<std::size_t>(p)], t.TileH[static_cast<std::size_t>(p)]);
      t.tiles.SetVisible(img, true);
      t.tiles.Front(img);
      t.tiles.ShowFace(img, tablemath::BackPicIndex(p));
      // Seats 1 and 2 advance down the screen, so a later tile covers earlier ones; seats 0 and 3
      // advance upwards, so a later tile goes behind.
      if (p == 1 || p == 2) {
        t.tiles.Front(img);
      } else {
        t.tiles.Back(img);
      }
      if (p == 3) {
        // A 25th discard is laid and counted, but the list holds 24.
        if (d.SeatTileCount < static_cast<int>(d.SeatTileList.size())) {
          d.SeatTileList[static_cast<std::size_t>(d.SeatTileCount)] = static_cast<std::int16_t>(img);
        } else {
          qCWarning(lcWatchLayout) << "discard" << d.SeatTileCount + 1 << "of the right seat is not listed";
        }
        ++d.SeatTileCount;
        RebuildRightColumn(d);
      }
      // Must be stored before AdvanceSlot changes x1 and y1, so that they keep the slot of the
      // tile just laid.
      t.DealStep = c.x1;
      t.WallBound = c.y1;
      AdvanceSlot(c, p, t);
      lastLaid = p;
    }
  }
  if (lastLaid >= 0) t.LastTileByte = static_cast<std::uint8_t>(lastLaid);
}

}  // namespace mj
