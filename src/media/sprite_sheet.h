// Cells of a sprite sheet: a picture cut into CountX x CountY equal cells,
// numbered row by row from the top left.
#pragma once

#include <QRect>

namespace mj {

struct SpriteGrid {
  int sheetWidth = 0;
  int sheetHeight = 0;
  int countX = 0;
  int countY = 0;
  int left = 0;  // where a cell is drawn inside the control
  int top = 0;

  bool Loaded() const { return countX > 0 && countY > 0; }
  int CellWidth() const { return countX > 0 ? sheetWidth / countX : 0; }
  int CellHeight() const { return countY > 0 ? sheetHeight / countY : 0; }
  int Cells() const { return countX * countY; }
};

// Brings frame into 0..cells-1 (negative frames count back from the end)
// and returns the cell's source rectangle in the sheet; an empty rectangle
// when no sheet is loaded.
QRect SpriteSourceRect(const SpriteGrid &grid, int &frame);

}  // namespace mj
