// The round's bird tiles (command 8): their upright faces beside the
// bird picture and each bird's marker at the seat it points at.
#pragma once

#include <QPointF>
#include <array>
#include <cstdint>

namespace mj {

struct ClientData;

struct BirdsShow {
  std::array<int, 2> picIndex{-1, -1};  // upright face, -1 none
  std::array<bool, 2> marked{};
  std::array<QPointF, 2> marker;        // pixels
};

// first, second: the codes of values 3 and 2 (second 0: the first again).
// Sets BirdTiles and BirdSeat; a code that is no tile shows no face and no
// marker.
BirdsShow PlanBirds(ClientData &d, int first, int second);

}  // namespace mj
