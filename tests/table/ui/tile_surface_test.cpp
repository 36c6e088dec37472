/*
 * Drives a real table surface through deals and discards, with doubles for the pictures, the
 * pause, the sound switch and the voice output. The fixture keeps the ClientData the surface was
 * built on, so a test can change a seat's record between calls and the next DaPai uses it. Both
 * tests first deal to the opposite seat, because its discard is then shown with picture 23 of that
 * hand.
 */
#include "table/ui/table_surface.h"

#include "session/hand_helpers.h"

#include "support/seated_surface.h"

#include <gtest/gtest.h>

#include <memory>

namespace mj {
namespace {

// WaitSeconds returns at once, so no test really pauses. It records the length and then runs
// onSleep, which lets a test look at the table in the middle of DaPai.
class CountingWaits : public Waits {
 public:
  std::vector<double> sleeps;
  std::function<void()> onSleep;
  void Delay(double) override {}
  void WaitSeconds(double s) override {
    sleeps.push_back(s);
    if (onSleep) onSleep();
  }
};

class TileSurfaceTest : public testing::Test {
 protected:
  ClientData data;
  FakePictureSource pictures;
  CountingWaits waits;
  std::vector<QString> voices;
  bool soundOn = true;
  // Declared last so that it is destroyed first: its ports point to the members above and call
  // back into this fixture.
  std::unique_ptr<TableSurface> surface;

  void SetUp() override {
    TablePorts ports;
    ports.pictures = &pictures;
    ports.waits = &waits;
    ports.soundOn = [this] { return soundOn; };
    ports.playVoice = [this](const QString &code) { voices.push_back(code); };
    surface = testing_support::SeatedSurface(data, ports);
    data.table.WallFront = 20;
    data.table.WallBack = 18;
  }
};

TEST_F(TileSurfaceTest, AnotherSeatsDiscardIsSpokenAndShownInTheMiddle) {
  surface->DealTiles(4, 4, {0, 0, 0, 0});  // the opposite seat: pictures 20-23
  EXPECT_EQ(surface->MJ_Image(23)->geometry(), QRect(820 - 36 * 7, 120, 36, 50));
  EXPECT_EQ(surface->MJ_Image(23)->picId(), 79);
  data.Detail[2].voiceLang = QStringLiteral("1");
  data.Detail[2].voiceKind = QStringLiteral("2");
  data.Detail[2].sex = 0;
  data.Detail[2].voiceNo = 3;
  // The table shows the tiles as they are while the thread pauses.
  QRect atPause;
  waits.onSleep = [&] { atPause = surface->MJ_Image(23)->geometry(); };
  surface->DaPai(4, 0x29);
  EXPECT_EQ(waits.sleeps, std::vector<double>{0.05});
  EXPECT_EQ(atPause, QRect(820 - 36 * 7, 120, 36, 50));
  // Built from v, voiceLang 1, voiceKind 2, sex 0, voiceNo 3 and the tile 0x29 in hex.
  EXPECT_EQ(voices, std::vector<QString>{QStringLiteral("v120329")});
  EXPECT_EQ(surface->MJ_Image(23)->geometry(), QRect(494, 359, 30, 36));
  EXPECT_EQ(surface->MJ_Image(23)->picId(), 72 + 17);
  EXPECT_TRUE(surface->MJ_Image(23)->isVisibleTo(surface.get()));

  // The port reads the switch at each call, so this silences the next discard without a new
  // surface.
  soundOn = false;
  surface->DaPai(4, 0x21);
  EXPECT_EQ(voices.size(), 1u);
}

// A missing resource stops only the change of face: the picture still moves to the middle and
// takes the discard size.
TEST_F(TileSurfaceTest, AFaceWithoutAPictureKeepsTheOldOne) {
  surface->DealTiles(4, 4, {0, 0, 0, 0});
  pictures.missing.insert(201 + 72 + 17);  // resource of the face 89
  surface->DaPai(4, 0x29);
  EXPECT_EQ(surface->MJ_Image(23)->picId(), 79);
  EXPECT_EQ(data.table.tiles.pic[23].face, 79);  // the record says what is shown
  EXPECT_EQ(surface->MJ_Image(23)->geometry(), QRect(494, 359, 30, 36));
}

}  // namespace
}  // namespace mj
