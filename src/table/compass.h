// The seats' winds as the table names them: the banker's wind label and the
// compass turned to the local seat must agree.
#pragma once

#include <QString>
#include <array>

namespace mj {

// The wind of a seat by its seat index (the BitIndex of its seat bit):
// seat bit 1 北, 2 西, 4 南, 8 东.
QString SeatWind(int seatIndex);

// The name of the picture of a standing tile showing the wind of a seat
// index 0-3 (the table turns it up once every seat is taken).
QString WindTilePicture(int seatIndex);

// The compass picture for the local seat index: the winds it shows at its
// bottom (the local seat), right, top and left. The seat on the right is
// table position 3, the one opposite position 2, the one on the left
// position 1, so each side names the wind of the seat sitting there.
std::array<QString, 4> CompassWinds(int ownSeatIndex);

}  // namespace mj
