// The watching client's displays on the real table surface, offscreen:
// after a seat layout, a packet, a draw, a discard and a peng stand where
// the table's rules put them, and the pauses show the table as it is.
#include "watch/ui/watch_surface.h"

#include "commands/seat_layout.h"
#include "hands/claim_state.h"

#include "support/seated_surface.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace mj {
namespace {

class PausingWaits : public Waits {
 public:
  std::vector<double> pauses;
  std::function<void()> onPause;
  void Delay(double) override {}
  void WaitSeconds(double s) override {
    pauses.push_back(s);
    if (onPause) onPause();
  }
};

QRect Px(double l, double t, double w, double h) { return QRectF(l, t, w, h).toRect(); }

TEST(WatchSurface, LayoutPacketDrawDiscardAndPengLandWhereTheRulesSay) {
  ClientData data;
  data.IsWatching = -1;
  FakePictureSource pictures;
  PictureIds ids;
  InitPictureIds(ids, 1.0);
  PausingWaits waits;
  TablePorts ports;
  ports.pictures = &pictures;
  ports.ids = &ids;
  ports.waits = &waits;
  auto surface = testing_support::SeatedSurface(data, ports);
  surface->show();
  WatchSurface watch(data, *surface, pictures, ids);
  data.table.WallFront = 20;
  data.table.WallBack = 18;

  // The seat layout: four concealed tiles a seat, one discard on the right.
  for (const std::uint8_t seat : {1, 8, 4, 2}) {
    SeatLayoutRecord rec;
    rec.seat = seat;
    rec.discards = seat == 2 ? 1 : 0;
    rec.front = 17;
    rec.concealed = {0x21, 0x22, 0x23, 0x24};
    LayOutSeat(data, rec);
  }
  surface->SyncTiles();
  ASSERT_EQ(data.table.WatchReady, -1);
  ASSERT_EQ(data.table.WallFront, 37);
  const Player &top = data.custom[2];
  const Player &left = data.custom[1];

  // A packet for the top seat: entries 8 to 11, backs of standing tiles.
  watch.DealTilesWatch(4, 4, {0x21, 0x22, 0x23, 0x24});
  for (int j = 0; j < 4; ++j) {
    PicLabel *pic = surface->MJ_Image(37 + j);
    EXPECT_EQ(pic->geometry(), Px(top.x0 - 36 * (8 + j), top.y0, 36, 50)) << j;
    EXPECT_EQ(pic->picId(), 79);
    EXPECT_TRUE(pic->isVisible());
  }
  // A draw for the left seat: entry 8 of its column.
  watch.DealTilesWatch(8, 1, {0, 0, 0, 0x29});
  EXPECT_EQ(surface->MJ_Image(41)->geometry(), Px(left.x0 - 5 * 8, left.y0 + 35 * 8 / 2.0, 35, 66));
  EXPECT_EQ(surface->MJ_Image(41)->picId(), 43);

  // The top seat discards the 3 of bamboo: a second in the middle, enlarged.
  QRect middle;
  bool middleShown = false;
  waits.onPause = [&] {
    middle = surface->MJ_Image(40)->geometry();
    middleShown = surface->MJ_Image(40)->isVisible();
  };
  const QPoint spot(top.x1, top.y1);
  watch.DaPaiWatch(4, 0x23);
  EXPECT_EQ(middle, Px((1024 - 36) / 2.0, (768 - 43.2) / 2.0, 36, 43.2));
  EXPECT_TRUE(middleShown);
  EXPECT_EQ(surface->MJ_Image(40)->geometry(), QRect(spot, QSize(30, 36)));
  EXPECT_EQ(surface->MJ_Image(40)->picId(), 83);

  // The left seat pengs it: the word beside the seat for two seconds, then
  // the meld along its side, the claimed discard last.
  bool wordShown = false;
  int wordPicture = -1;
  waits.onPause = [&] {
    wordShown = surface->Words()->isVisible();
    wordPicture = surface->Words()->picId();
  };
  const std::array<int, 3> meld{left.hand[4].img, left.hand[5].img, 40};
  watch.ShowPlayerOperationWatch(OpPeng, 8, {0x23, 0x23, 0x23});
  EXPECT_TRUE(wordShown);
  EXPECT_EQ(wordPicture, ids.WordPicId[1][2]);
  EXPECT_FALSE(surface->Words()->isVisible());
  for (int j = 0; j < 3; ++j) {
    const int k = 2 + j;
    PicLabel *pic = surface->MJ_Image(meld[static_cast<std::size_t>(j)]);
    EXPECT_EQ(pic->geometry(), Px(left.x0 - 5 * k, left.y0 + 18 * k, 45, 35)) << j;
    EXPECT_EQ(pic->picId(), 47);
  }
  EXPECT_EQ(QPoint(top.x1, top.y1), spot);  // the spot is free again
  EXPECT_EQ(waits.pauses, (std::vector<double>{1.0, 2.0}));
}

}  // namespace
}  // namespace mj
