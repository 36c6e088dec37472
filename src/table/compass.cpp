#include "table/compass.h"

namespace mj {

QString SeatWind(int seatIndex) {
  static const QString kWinds = QStringLiteral("北西南东");
  return kWinds.mid(seatIndex & 3, 1);
}

QString WindTilePicture(int seatIndex) { return QStringLiteral("WindTile%1").arg(seatIndex & 3); }

std::array<QString, 4> CompassWinds(int ownSeatIndex) {
  // Table position p sits at seat index own - p; going round the compass
  // from the bottom (position 0) to the right (3), the top (2) and the
  // left (1), the seat index rises by one each step.
  std::array<QString, 4> winds;
  for (int side = 0; side < 4; ++side) winds[static_cast<std::size_t>(side)] = SeatWind(ownSeatIndex + side);
  return winds;
}

}  // namespace mj
