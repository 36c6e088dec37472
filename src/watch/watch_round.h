// A watching client's deal, draws and discards: every hand is seen from
// behind, tiles come from the wall's front (after a kong from its tail) and
// each discard is laid in its seat's rows. Plain data: the steps change the
// shared records and the table's tile picture record; the widgets follow.
#pragma once

#include <array>
#include <cstdint>

namespace mj {

struct ClientData;
class TileStepPorts;

// One seat's new tiles: count 4 for a packet of the deal (tiles 0-3), 1 for
// a drawn tile (tiles[3]; from the wall's tail while GangDraw is 0). Each
// tile stands face down at its seat's side; the codes are kept for the
// bottom seat only. A tile that would need a hand entry past 17 is neither
// placed nor counted, but its wall position is taken all the same.
void DealTilesWatch(ClientData &d, std::uint8_t seatBit, int count, const std::array<std::int16_t, 4> &tiles);

// A discard: spoken in the discarder's voice, its seat's last concealed
// picture turned to the tile's face, shown enlarged in the middle for a
// second once the table's seat layout has arrived (WatchReady), then laid
// in the seat's discard rows. Leaves CurTile, CurTileImg, LastTileByte and
// the spot (DealStep, WallBound) for a claim. A seat without a concealed
// picture lays nothing (CurTileImg -1).
void DaPaiWatch(ClientData &d, TileStepPorts &ports, std::uint8_t seatBit, int tile);

}  // namespace mj
