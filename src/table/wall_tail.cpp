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

}  // namespace

void TakeWallTailTiles(TableState &t, std::uint8_t ownSeat, int specialTile2, int tailImg) {
  if (t.WallBack < 0 || t.WallBack >= kWall) return;
  const int sh = StackShift(ownSeat);
  const int S = WallSideOf(t.WallBack, sh);
  // The stacks before the tail keep their places: a take leaves the rest of
  // the wall in line, as it was built.
  ++t.TailTakeCount;

  // A wall without a face-up tile on its tail (no seat layout laid one)
  // has nothing to move.
  if (tailImg < 0) return;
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
