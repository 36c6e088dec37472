// The wall of 108 tile pictures (54 stacks of two) around the middle of the
// table, laid out for the local seat: positions, sizes, stacking order, and
// the order in which the wall-building animation shows it.
#pragma once

#include "table/table_state.h"

#include <QRectF>
#include <array>
#include <cstdint>
#include <vector>

namespace mj {

constexpr int kWallTiles = 108;
constexpr int kTableTiles = kTablePictures;  // MJ_Image 0-135

// 0 when the own seat bit is 1 or 4, else 2 (also before a seat is known).
int StackShift(std::uint8_t ownSeat);

// The side (0 bottom, 1 left, 2 top, 3 right) that holds wall position p.
int WallSideOf(int position, int stackShift);
// First wall position of a side.
int WallSideFirst(int side, int stackShift);

// The top edge of the own hand's row (the seat's y0) at a vertical layout
// scale, and how far a tile the pointer chose rises above it.
int OwnRowTop(double scaleY);
constexpr double kChosenTileRise = 10;

// Per-side tile sizes: 36 x 50, 48 x 35, 30 x 36, 48 x 35 design pixels,
// scaled and rounded halves to even.
void SetTileSizes(TableState &t);

struct WallPlan {
  int stackShift = 0;
  std::array<QRectF, kWallTiles> rect{};  // left and top unrounded
  std::vector<ZOp> order;                 // stacking steps, in order
  std::array<SeatRows, 4> origins{};      // by table position; x2, y2 = x1, y1
};

// Sizes, places and stacks the wall; tile sizes come from t.
WallPlan PlanWall(const TableState &t, std::uint8_t ownSeat);

// What the round took from the wall: every position present again, no
// draws, kong tiles or birds.
void ResetWallTakes(TableState &t);
// Round variables a wall build resets (the takes among them).
void ResetWallRoundState(TableState &t);

// One picture of the wall-building animation: position takes the picture of
// source, or its side's back when source is -1, and is shown.
struct WallShow {
  int position;
  int source;
  bool operator==(const WallShow &) const = default;
};
struct WallBuildStep {
  std::vector<WallShow> shows;
};
// The first step lays the four first stacks (their backs loaded); each later
// step copies those pictures one stack further and is followed by a short
// wait: the bottom and top sides grow together, then the left and right.
std::vector<WallBuildStep> PlanWallAnimation(std::uint8_t ownSeat);

// Clears the claimed-discard list and the end-tile list after the animation.
void ClearWallAnimationLists(TableState &t);

}  // namespace mj
