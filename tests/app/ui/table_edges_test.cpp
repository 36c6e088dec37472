// The real table window with the generated pictures at each screen size the
// client fits itself to: the controls that stand at the table's right edge
// (the prize-list button, the bird frame with its two tiles and the special
// tile) lie wholly on the table surface.
#include "app/main_form.h"
#include "app/app_pictures.h"
#include "media/picture_format.h"
#include "rewards/table_rewards.h"
#include "rewards/ui/stake_area_widgets.h"
#include "session/hand_helpers.h"
#include "support/session_fixture.h"
#include "table/ui/pic_label.h"
#include "table/ui/table_surface.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace mj {
namespace {

TEST(TableEdges, ControlsAtTheRightEdgeStayOnTheTableAtEveryScreenSize) {
  ASSERT_TRUE(RegisterPictureResources(QStringLiteral(MJ_BIN_DIR)));
  for (const QSize screen : {QSize(1280, 1024), QSize(1024, 768), QSize(800, 600)}) {
    SCOPED_TRACE(screen.width());
    ClientData d;
    AppPictures pictures;
    PictureIds ids;
    const WindowFit fit = FitWindowToScreen(screen);
    InitPictureIds(ids, fit.scale.x);
    TablePorts tablePorts;
    tablePorts.pictures = &pictures;
    tablePorts.ids = &ids;
    MainForm form(d, d.table, tablePorts, pictures.ForChrome());
    form.Fit(fit);
    TableSurface &t = form.surface();
    t.LayoutTableControls();
    t.LayoutTableControls2();
    form.show();
    form.WatchTableInput();
    testing::FakeClock clock;
    QTemporaryDir dir;
    RewardsPorts rp;
    rp.userInfoPath = dir.filePath(QStringLiteral("userinfo.ini"));
    rp.random = [] { return 0.0; };
    TableRewards rewards(d, clock, rp);
    const std::unique_ptr<StakeAreaWidgets> area =
        AttachStakeArea(rewards, d, t, pictures, pictures.loader(), form.inputView());
    // The birds shown: the frame and both tiles in it (the special tile's
    // place in the frame is checked where it stands, shown or not).
    t.ShowBirds({PicIndex(kOwnHandBlock, 0x21), PicIndex(kOwnHandBlock, 0x45)}, {false, false}, {});

    const QRect table = t.rect();
    struct Shown {
      const char *name;
      QWidget *w;
      bool shown;
    };
    const Shown widgets[] = {
        {"prize-list button", area->bt_prizesort().label, true},
        {"bird frame", t.MoHe(), true},
        {"special tile", t.MH_Image(), false},
        {"first bird", t.imgPiZi(0), true},
        {"second bird", t.imgPiZi(1), true},
    };
    for (const auto &[name, w, shown] : widgets) {
      ASSERT_NE(w, nullptr) << name;
      if (shown) {
        EXPECT_TRUE(w->isVisibleTo(&t)) << name;
      }
      EXPECT_FALSE(w->size().isEmpty()) << name;
      EXPECT_TRUE(table.contains(w->geometry()))
          << name << " at " << w->x() << "," << w->y() << " " << w->width() << "x" << w->height() << " on a table of "
          << table.width() << "x" << table.height();
    }
  }
}

}  // namespace
}  // namespace mj
