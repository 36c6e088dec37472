/*
 * Maps a frame number to its cell's rectangle in the sheet.
 */
#include "media/sprite_sheet.h"

namespace mj {

QRect SpriteSourceRect(const SpriteGrid &grid, int &frame) {
  if (!grid.Loaded()) return {};
  const int cells = grid.Cells();
  frame %= cells;
  // The remainder keeps the sign: with 16 cells, -1 stays -1 and becomes 15 here.
  if (frame < 0) frame += cells;
  const int column = frame % grid.countX;
  const int row = frame / grid.countX;
  return QRect(grid.CellWidth() * column, grid.CellHeight() * row, grid.CellWidth(), grid.CellHeight());
}

}  // namespace mj
