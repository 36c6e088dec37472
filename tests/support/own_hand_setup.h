// Test support for the claim steps: the local player's concealed row set
// from a list of tile codes, each entry with its own picture standing at
// its place in the row.
#pragma once

#include "session/client_data.h"
#include "table/tile_moves.h"

#include <vector>

namespace mj::testing_support {

// The picture of concealed entry i is kFirstPicture + i.
constexpr int kFirstPicture = 40;

inline void SetOwnRow(ClientData &d, const std::vector<int> &tiles, int first = 4, int meldEnd = 3) {
  Player &me = d.custom[0];
  me.first = static_cast<std::int16_t>(first);
  me.meldEnd = static_cast<std::int16_t>(meldEnd);
  me.count = static_cast<std::int16_t>(tiles.size());
  const QSize w = HandTileSize(d.table.scale, 0);
  for (std::size_t k = 0; k < tiles.size(); ++k) {
    const int i = first + static_cast<int>(k);
    const int img = kFirstPicture + i;
    me.hand[static_cast<std::size_t>(i)] = HandEntry{StateInHand, static_cast<std::int16_t>(tiles[k]),
                                                     static_cast<std::int16_t>(img)};
    d.table.tiles.Move(img, me.x0 + i * w.width(), me.y0, w.width(), w.height());
    d.table.tiles.ShowFace(img, 0);
  }
}

}  // namespace mj::testing_support
