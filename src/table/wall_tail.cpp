#include "table/wall_tail.h"

#include "session/hand_helpers.h"
#include "table/table_state.h"
#include "table/tile_moves.h"
#include "table/wall.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcTail, "mj.table.tail")

namespace mj {

namespace {

constexpr int kWall = 108;
// The lower tile of a stack lies this far below the upper one, per side.
constexpr double kLowerBy[4] = {22, 20, 16, 20};

// Moves the picture at P one stack along the wall (rising positions) and
// puts the next position's picture under it.
void RelayPair(TableState &t, int P, int sh) {
  TilePictures &tp = t.tiles;
  const int Q = (P + 1) % kWall;
  const int T = WallSideOf(P, sh);
  TilePicture *a = tp.at(P);
  TilePicture *b = tp.at(Q);
  const double X = t.scale.x;
  const double Y = t.scale.y;
  QRectF r = a->rect;
  switch (T) {
    case 0:
      r.moveLeft(r.left() - r.width());
      break;
    case 1:
      r.moveTop(r.top() - 15 * Y);
      r.moveLeft(r.left() + 4 * X);
      break;
    case 2:
      r.moveLeft(r.left() + r.width());
      break;
    default:
      r.moveTop(r.top() + 15 * Y);
      r.moveLeft(r.left() + 4 * X);
      break;
  }
  a->rect = r;
  b->rect.moveTop(r.top() + kLowerBy[T] * Y);
  b->rect.moveLeft(r.left());
  if (T == 0 || T == 2) {
    tp.Front(P);
    tp.Back(Q);
  }
}

}  // namespace

void TakeWallTailTiles(TableState &t, std::uint8_t ownSeat, int specialTile2, int tailImg) {
  if (t.WallBack < 0 || t.WallBack >= kWall) return;
  const int sh = StackShift(ownSeat);
  const int S = WallSideOf(t.WallBack, sh);
  ++t.TailTakeCount;
  if (t.TailTakeCount == 1) {
    int P = (t.WallBack - 8 + kWall) % kWall;
    for (int i = 0; i < 5; ++i) {
      RelayPair(t, P, sh);
      P = (P + 2) % kWall;
    }
  } else if (t.TailTakeCount % 2 == 1) {
    RelayPair(t, (t.WallBack + 100) % kWall, sh);
  }

  TilePictures &tp = t.tiles;
  const int face = PicIndex(S, specialTile2);
  if (face < 0 || !TilePictures::Valid(tailImg)) {
    qCWarning(lcTail) << "special tile" << specialTile2 << "in picture" << tailImg << "not shown on the tail";
    return;
  }
  const QSize size = DiscardTileSize(t.scale, S);
  const QRectF back = tp.at(t.WallBack)->rect;
  tp.Move(tailImg, back.left(), back.top() - kLowerBy[S] * t.scale.y, size.width(), size.height());
  tp.ShowFace(tailImg, face);
  tp.Front(tailImg);
}

}  // namespace mj
