// Taking tiles from the wall: at the front, at the tail (a replacement draw
// after a kong) and the two tiles of a kong draw counted back from the tail
// by the die. Each keeps WallFront, WallBack and WallPresent up to date.
#pragma once

#include "table/table_state.h"

namespace mj {

// The position a take would take, or -1 when it holds no tile any more.
int FrontTilePosition(const TableState &t);
int TailTilePosition(const TableState &t);

// The number of positions still holding a tile.
int TilesLeft(const TableState &t);

// Takes the front tile and moves the front on past taken positions (one
// turn at most). Returns the position taken, or -1 (nothing taken) when
// the wall is empty there.
int TakeFront(TableState &t);
// Takes the tail tile: each stack's even tile, then its odd one, stack by
// stack backwards past emptied stacks. Returns the position or -1.
int TakeTail(TableState &t);

// The even position whose stack a kong draw takes: DiceVal stacks back from
// the tail stack (counted as 1), then further back past taken stacks; -1
// when no stack holds its even tile.
int KongDrawPosition(const TableState &t);
// Takes positions p and p + 1, records them in WallBreak and the codes'
// low bytes in GangDrawTiles, and moves a pointer that stood on p.
void TakeKong(TableState &t, int p, std::int16_t tile0, std::int16_t tile1);

}  // namespace mj
