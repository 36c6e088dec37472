// The compass and the banker's wind label name every seat alike.
#include "commands/records.h"
#include "session/hand_helpers.h"
#include "table/compass.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

TEST(Compass, EachSideNamesTheWindOfTheSeatSittingThere) {
  // The compass lists its sides as bottom, right, top, left; the table
  // seats position 0 at the bottom, 1 on the left, 2 at the top, 3 on the
  // right.
  constexpr int kSideOfPosition[4] = {0, 3, 2, 1};
  for (std::uint8_t own : {1, 2, 4, 8}) {
    const std::array<QString, 4> winds = CompassWinds(BitIndex(own));
    for (std::uint8_t seat : {1, 2, 4, 8}) {
      const int side = kSideOfPosition[TablePosition(own, seat)];
      EXPECT_EQ(winds[static_cast<std::size_t>(side)], WindOfSeat(seat))
          << "own seat bit " << int(own) << ", seat bit " << int(seat);
    }
  }
}

TEST(Compass, SeatWinds) {
  // Seat bit 1 北, 2 西, 4 南, 8 东; the local seat is at the bottom.
  EXPECT_EQ(CompassWinds(0), (std::array<QString, 4>{"北", "西", "南", "东"}));
  EXPECT_EQ(CompassWinds(3), (std::array<QString, 4>{"东", "北", "西", "南"}));
  // The worked case: own seat bit 2, the right-hand seat (bit 4) the
  // banker: the label's 南 stands on the compass's right, the own seat is 西.
  EXPECT_EQ(WindOfSeat(4), QStringLiteral("南"));
  EXPECT_EQ(CompassWinds(BitIndex(2))[0], QStringLiteral("西"));
  EXPECT_EQ(CompassWinds(BitIndex(2))[1], QStringLiteral("南"));
}

}  // namespace
}  // namespace mj
