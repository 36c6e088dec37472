#include "table/ui/table_surface.h"

#include "hands/other_melds.h"
#include "media/gif_fixture.h"
#include "media/picture_ids.h"
#include "table/compass.h"
#include "support/z_order.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <algorithm>
#include <memory>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

namespace mj {
namespace {

// The camera notice, written out here and compared whole with the text of the upper message line,
// so a change of wording in the surface must be made here too.
const QString kNoDevice = QStringLiteral("您没有视频设备或您的视频源正在使用。");

// Records every wait; onDelay lets a test look at the table mid-animation.
class RecordingWaits : public Waits {
 public:
  std::vector<double> delays;
  std::vector<double> sleeps;
  std::function<void()> onDelay;
  std::function<void()> onSleep;
  void Delay(double s) override {
    // The wait is recorded before the hook runs, so a hook that looks at the list already finds
    // the current wait in it.
    delays.push_back(s);
    if (onDelay) onDelay();
  }
  void WaitSeconds(double s) override {
    sleeps.push_back(s);
    if (onSleep) onSleep();
  }
};

// A lobby that can be switched off through present. While it is absent, Send reports failure and
// keeps nothing, so an empty posted list means no message was delivered, not that none was tried.
class RecordingLobby : public LobbyPort {
 public:
  bool present = true;
  std::vector<int> posted;
  bool Exists() override { return present; }
  // Only the message number is kept; the rest of the record and its kind are ignored.
  bool Send(const LobbyRecord &r, LobbyRecordKind = LobbyRecordKind::kNews) override {
    if (!present) return false;
    posted.push_back(r.message);
    return true;
  }
};

class FakeCamera : public FakeVideoCamera {
 public:
  // Device 0 stands for a camera that opens. Tests set device to 3 for one that cannot be used,
  // which must end in the notice and a false VideoDevice.
  FakeCamera() { device = 0; }
};

// Rounds left, top, width and height each on its own, halves away from zero, so the right and
// bottom edges are not rounded themselves. For example 112 * 0.78125 = 87.5 becomes 88, and 79 *
// 0.78125 = 61.72 becomes 62. Expected geometries must go through the same rounding or they would
// differ from the widgets by a pixel.
QRect Rounded(const QRectF &r) {
  return QRect(static_cast<int>(std::lround(r.left())), static_cast<int>(std::lround(r.top())),
               static_cast<int>(std::lround(r.width())), static_cast<int>(std::lround(r.height())));
}

// The surface is declared after the data, table, waits and ports it works on, so it is destroyed
// before them. Keep that order when adding members the surface uses.
class TableSurfaceTest : public testing::Test {
 protected:
  // May be called again within a test: the old surface is replaced, while data, table, waits,
  // lobby and sounds keep their contents. The ports are filled before the surface is constructed,
  // and the window is fitted before the layout passes because they work from the table's scale. A
  // null camera means there is no video device. ports.ids is left alone, so a test can set it
  // beforehand.
  void Build(QSize screen = {1024, 768}, VideoCamera *camera = nullptr,
             TableSurface::OwnCamera own = TableSurface::OwnCamera::OpenNow) {
    ports.pictures = source;
    ports.waits = &waits;
    ports.lobby = &lobby;
    ports.camera = camera;
    // These callbacks read the fixture's members at the time of the call, so a test can change
    // soundOn or random after Build and still affect the next animation.
    ports.soundOn = [this] { return soundOn; };
    ports.playWave = [this](int i) { sounds.push_back(i); };
    ports.random = [this] { return random; };
    surface = std::make_unique<TableSurface>(data, table, ports);
    fit = FitWindowToScreen(screen);
    surface->ApplyWindowFit(fit);
    // Runs between fitting and layout, the one moment when a test can put widgets into a state the
    // passes have to undo.
    if (beforeLayout) beforeLayout();
    surface->LayoutTableControls();
    surface->LayoutTableControls2(own);
  }
  // The dice faces on the table at each wait that shows them.
  void RecordDiceFacesAtWaits(std::vector<std::pair<int, int>> &faces) {
    waits.onSleep = [this, &faces] {
      // Waits with the dice hidden add nothing, so the list can be shorter than the list of
      // sleeps. isVisibleTo tells whether the die would show if the surface did, which works
      // without putting the window on the screen.
      if (surface->Sai_Image(0)->isVisibleTo(surface.get())) {
        faces.emplace_back(surface->Sai_Image(0)->picId(), surface->Sai_Image(1)->picId());
      }
    };
  }
  // The wall pictures in stacking order, back to front.
  std::vector<int> WallOrder() const {
    std::vector<int> order;
    for (QObject *o : surface->children()) {
      for (int k = 0; k < kWallTiles; ++k) {
        if (o == surface->MJ_Image(k)) order.push_back(k);
      }
    }
    return order;
  }
  // Stacking position among the surface's children (higher is in front).
  int Z(QWidget *w) const { return static_cast<int>(surface->children().indexOf(w)); }

  ClientData data;
  TableState table;
  FakePictureSource pictures;
  // Where Build's surface takes its pictures from.
  PictureSource *source = &pictures;
  RecordingWaits waits;
  RecordingLobby lobby;
  TablePorts ports;
  WindowFit fit;
  bool soundOn = true;
  // The value the surface receives as its random number. The wind tile test shows it picking one
  // of four tiles as the whole part of random * 4: 0.25 would pick tile 1.
  double random = 0.25;
  std::vector<int> sounds;
  std::unique_ptr<TableSurface> surface;
  // Runs on the new surface before its layout passes.
  std::function<void()> beforeLayout;
};

// The 800x600 screen is filled from its corner, while a larger one gets a 1024x768 surface placed
// at (8, 20). The second surface shares the same table record, so fitting it must also turn the
// small scale off again.
TEST_F(TableSurfaceTest, WindowFitSizesTheSurfaceAndAdjustsSmallScreens) {
  Build({800, 600});
  EXPECT_EQ(surface->geometry(), QRect(0, 0, 800, 600));
  EXPECT_TRUE(table.scale.Small());
  // The top edge is scaled and the left edge is not: 193 * 0.78125 = 150.78, placed at 151, with
  // the left still at 6.
  EXPECT_EQ(surface->Host()->pos(), QPoint(6, 151));
  EXPECT_EQ(surface->Zhuang()->pos(), QPoint(45, 151));
  EXPECT_EQ(surface->Sysmsg(0)->font().pointSize(), 8);

  TableSurface large(data, table, ports);
  large.ApplyWindowFit(FitWindowToScreen({1280, 1024}));
  EXPECT_EQ(large.geometry(), QRect(8, 20, 1024, 768));
  EXPECT_FALSE(table.scale.Small());
}

// A table surface fitted to a screen, nothing laid out yet.
struct FittedSurface {
  ClientData data;
  TableState table;
  RecordingWaits waits;
  RecordingLobby lobby;
  TablePorts ports;
  std::unique_ptr<TableSurface> surface;
  FittedSurface(PictureSource &pictures, QSize screen) {
    ports.pictures = &pictures;
    ports.waits = &waits;
    ports.lobby = &lobby;
    surface = std::make_unique<TableSurface>(data, table, ports);
    surface->ApplyWindowFit(FitWindowToScreen(screen));
  }
};

// The surface's picture is read for the first paint, not when the window is
// fitted, and only the one the screen's size calls for.
TEST(TableSurfaceBackground, OnlyTheSurfacePictureShownIsRead) {
  const struct {
    QSize screen;
    const char *read;
    const char *unread;
  } cases[] = {{{800, 600}, "Pic2", "Pic1"}, {{1024, 768}, "Pic1", "Pic2"}, {{1280, 1024}, "Pic1", "Pic2"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.screen.width());
    // A new recorder for each screen, so names asked for at one size cannot satisfy or spoil the
    // checks at the next.
    NamedRecorder pictures;
    FittedSurface fitted(pictures, c.screen);
    TableSurface &surface = *fitted.surface;
    // Must come before the grab, since grabbing renders the surface and so counts as its first
    // paint.
    EXPECT_FALSE(pictures.named.contains(QString::fromLatin1(c.read)));
    const QImage first = surface.grab().toImage();
    EXPECT_TRUE(pictures.named.contains(QString::fromLatin1(c.read)));
    EXPECT_FALSE(pictures.named.contains(QString::fromLatin1(c.unread)));
    // Read once: later paints show the same picture.
    const auto reads = pictures.named.count(QString::fromLatin1(c.read));
    EXPECT_EQ(surface.grab().toImage(), first);
    EXPECT_EQ(pictures.named.count(QString::fromLatin1(c.read)), reads);
  }
}

// An opaque surface picture, decoded with an alpha channel as the design
// pictures are, is kept at three bytes a pixel for the window's life when
// it is drawn at its size, and the table shows exactly the pixels the
// decoded picture draws; one drawn scaled is kept as decoded.
TEST(TableSurfaceBackground, AnOpaquePictureDrawnAtItsSizeIsKeptSmallerAndShowsTheSame) {
  // Gives the same picture for whatever name is asked, so the test need not know which background
  // belongs to the screen.
  class NoisePictures : public FakePictureSource {
   public:
    QPixmap decoded;
    QPixmap Named(const QString &) override { return decoded; }
  };
  // Four combinations: both screen sizes, each with a picture of exactly the surface's size and
  // with a smaller one that has to be stretched.
  for (const QSize screen : {QSize(800, 600), QSize(1024, 768)}) {
    for (const bool atItsSize : {true, false}) {
      SCOPED_TRACE(testing::Message() << screen.width() << (atItsSize ? " at its size" : " scaled"));
      NoisePictures pictures;
      FittedSurface fitted(pictures, screen);
      TableSurface &surface = *fitted.surface;
      // The smaller size is half the surface plus (3, 1), for example 403x301 on 800x600, so the
      // stretch is by an uneven factor and a difference in scaling would show. The format has an
      // alpha channel although each pixel is written opaque.
      QImage image(atItsSize ? surface.size() : surface.size() / 2 + QSize(3, 1), QImage::Format_ARGB32);
      // A fixed seed makes the noise the same on each run. Red and blue come from different bits
      // of the sequence and green is a ramp over x and y, so neighbouring pixels differ and a
      // shifted or blurred picture cannot pass as equal.
      quint32 seed = 7;
      for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
          seed = seed * 1664525u + 1013904223u;
          image.setPixel(x, y, qRgba(static_cast<int>(seed >> 24), (x + 3 * y) & 0xff, static_cast<int>((seed >> 9) & 0xff), 255));
        }
      }
      // Set after the surface is fitted, because the image's size depends on the surface's. This
      // works only because the background is read at the first paint, which the grab below causes.
      pictures.decoded = QPixmap::fromImage(image);
      const QImage shown = surface.grab().toImage();
      ASSERT_FALSE(surface.Background().isNull());
      if (atItsSize) {
        // At 800x600 four bytes a pixel make 1,920,000 bytes and three make 1,440,000, so the kept
        // copy must be the smaller one.
        EXPECT_LT(surface.Background().toImage().sizeInBytes(), pictures.decoded.toImage().sizeInBytes());
      } else {
        // Equal cache keys mean the surface holds the very same pixmap data, not a converted copy
        // that happens to look alike.
        EXPECT_EQ(surface.Background().cacheKey(), pictures.decoded.cacheKey());
      }

      QImage expected(shown.size(), shown.format());
      // Filled with a loud colour first, so a pixel the picture fails to cover would stand out in
      // the comparison instead of matching by chance.
      expected.fill(Qt::magenta);
      QPainter p(&expected);
      p.drawPixmap(expected.rect(), pictures.decoded);
      p.end();
      EXPECT_EQ(shown, expected);
    }
  }
}

// Expected places are computed by the same two pass functions, the second of which needs the first
// one's result and the surface's size. The test therefore checks that the surface applies the plan
// to the right widgets, not the plan's own numbers.
TEST_F(TableSurfaceTest, LayoutPlacesTheElementsAtBothScales) {
  for (const QSize screen : {QSize(1024, 768), QSize(800, 600)}) {
    SCOPED_TRACE(screen.width());
    Build(screen);
    const LayoutPass1 p1 = ComputeLayoutPass1(table.scale);
    const LayoutPass2 p2 = ComputeLayoutPass2(table.scale, p1, QSizeF(surface->size()));
    for (int k = 0; k < 4; ++k) {
      const auto i = static_cast<std::size_t>(k);
      EXPECT_EQ(surface->Tou(k)->geometry(), Rounded(p1.tou[i]));
      EXPECT_TRUE(surface->Tou(k)->isVisibleTo(surface.get()));
      // The 1x1 size only serves to make a rectangle for Rounded; just the corner is compared,
      // since the label's size is not part of this check.
      EXPECT_EQ(surface->Nid(k)->pos(), Rounded(QRectF(p1.nid[i], QSizeF(1, 1))).topLeft());
      EXPECT_EQ(surface->img_vip(k)->pos(), Rounded(QRectF(p1.imgVip[i], QSizeF(1, 1))).topLeft());
      EXPECT_FALSE(surface->img_vip(k)->isVisibleTo(surface.get()));
      EXPECT_FALSE(surface->OK(k)->isVisibleTo(surface.get()));
    }
    for (int k = 0; k <= 8; ++k) {
      EXPECT_EQ(surface->AnNiu(k)->geometry(), Rounded(p1.anNiu[static_cast<std::size_t>(k)]));
    }
    for (int k = 0; k <= 5; ++k) {
      EXPECT_EQ(surface->Operation(k)->geometry(), Rounded(p2.operation[static_cast<std::size_t>(k)]));
      // Claim buttons start both disabled and hidden. The two states are separate in Qt, so each
      // is checked.
      EXPECT_FALSE(surface->Operation(k)->isEnabled());
      EXPECT_FALSE(surface->Operation(k)->isVisibleTo(surface.get()));
    }
    EXPECT_EQ(surface->Operation(5)->picId(), 153);
    EXPECT_EQ(surface->Operation(4)->picId(), 153);
    EXPECT_EQ(surface->Operation(0)->picId(), 141);
    // The lower message line follows the upper one as placed.
    EXPECT_EQ(surface->Sysmsg(1)->y(), surface->Sysmsg(0)->geometry().bottom() + 1);
    EXPECT_EQ(table.ButtonFlags[2], true);
  }
}

// What the first pass shows, hides and writes whatever the elements
// showed before it; the small scale's seat fonts.
TEST_F(TableSurfaceTest, FirstLayoutPassShowsAndHidesTheSeatsParts) {
  PictureIds ids;
  for (const QSize screen : {QSize(1024, 768), QSize(800, 600)}) {
    SCOPED_TRACE(screen.width());
    // The picture numbers depend on the scale, so they are set up again for each screen before
    // Build; 800 / 1024 = 0.78125.
    InitPictureIds(ids, screen.width() < 1024 ? 0.78125 : 1.0);
    ports.ids = &ids;
    // Both values start different from what the pass must leave, -1 and 0, so an untouched field
    // fails the test.
    data.session.SeatChangeDone = 0;
    data.session.RoundStartSeen = 1;
    // Fills and shows what the pass has to empty and hide; on a new surface some of these checks
    // could otherwise hold by default.
    beforeLayout = [this] {
      for (int k = 0; k < 3; ++k) surface->lbl_matchinfo(k)->setText(QStringLiteral("第%1轮").arg(k));
      surface->lbl_matchtime()->setText(QStringLiteral("10:00"));
      for (QWidget *w : {static_cast<QWidget *>(surface->lbl_matchtime()), static_cast<QWidget *>(surface->MoHe()),
                         static_cast<QWidget *>(surface->Img_bg())}) {
        w->show();
      }
      for (int k = 0; k < 4; ++k) surface->PicLocal(k)->show();
    };
    Build(screen);
    EXPECT_EQ(data.session.SeatChangeDone, -1);
    EXPECT_EQ(data.session.RoundStartSeen, 0);
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(surface->lbl_matchinfo(k)->text().isEmpty()) << k;
    EXPECT_TRUE(surface->lbl_matchtime()->text().isEmpty());
    for (QWidget *w : {static_cast<QWidget *>(surface->lbl_matchtime()), static_cast<QWidget *>(surface->MoHe()),
                       static_cast<QWidget *>(surface->Img_bg()), static_cast<QWidget *>(surface->ImgJadeTask())}) {
      EXPECT_FALSE(w->isVisibleTo(surface.get()));
    }
    for (int k = 0; k < 4; ++k) EXPECT_FALSE(surface->PicLocal(k)->isVisibleTo(surface.get())) << k;
    for (int k = 1; k < 4; ++k) {
      EXPECT_FALSE(surface->ImgKuang(k)->isVisibleTo(surface.get())) << k;
      EXPECT_FALSE(surface->vshow(k)->isVisibleTo(surface.get())) << k;
    }
    EXPECT_TRUE(surface->ImgJadeExch()->isVisibleTo(surface.get()));
    EXPECT_TRUE(surface->Bank()->isVisibleTo(surface.get()));
    EXPECT_EQ(surface->ImgJadeTask()->picId(), 680);
    EXPECT_EQ(surface->ImgJadeExch()->picId(), 560);
    EXPECT_EQ(surface->imgword1()->picId(), 660);
    EXPECT_EQ(surface->imgword2()->picId(), 664);
    // At the small scale the coins, level, score and rank lines of the
    // other seats and the own level line use 8 points; the names, the own
    // coins, score and rank keep the table's font.
    const bool small = screen.width() < 1024;
    const int designPoints = surface->Nid(0)->font().pointSize();
    // If the table's font were itself 8 points, the comparisons below could not tell a shrunken
    // line from an unchanged one, so the test stops here in that case.
    ASSERT_NE(designPoints, 8);
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE(k);
      // At the small scale seats 1 to 3 get 8 and seat 0 keeps the design size. The level line is
      // the exception below: it shrinks for seat 0 as well.
      const int seatPoints = small && k > 0 ? 8 : designPoints;
      EXPECT_EQ(surface->Nid(k)->font().pointSize(), designPoints);
      EXPECT_EQ(surface->Cash(k)->font().pointSize(), seatPoints);
      EXPECT_EQ(surface->lbl_score(k)->font().pointSize(), seatPoints);
      EXPECT_EQ(surface->lbl_sort(k)->font().pointSize(), seatPoints);
      EXPECT_EQ(surface->Level(k)->font().pointSize(), small ? 8 : designPoints);
    }
  }
}

// A page pane that keeps what was done to it.
class RecordingPane : public AdPane {
 public:
  bool shown = false;
  QRect geometry;
  bool Navigate(const QUrl &) override { return true; }
  void SetGeometry(const QRect &r) override { geometry = r; }
  // Changes the corner and keeps the size, so a pane that is only moved still shows the size it
  // was last given.
  void MoveTo(QPoint p) override { geometry.moveTopLeft(p); }
  void Show() override { shown = true; }
  void Hide() override { shown = false; }
  void Raise() override {}
};

// The second pass hides the page pane and the bird tiles whatever showed
// them, and sets the window's and the factor labels' font sizes.
TEST_F(TableSurfaceTest, SecondLayoutPassHidesThePaneAndBirdsAndSetsFonts) {
  RecordingPane pane;
  // The pane is handed over and shown before the passes run, so a false shown afterwards can only
  // come from a Hide call.
  beforeLayout = [this, &pane] {
    surface->SetWebBrowser1(&pane);
    pane.Show();
    for (QWidget *w : {static_cast<QWidget *>(surface->Img_niao(0)), static_cast<QWidget *>(surface->Img_niao(1))}) {
      w->show();
    }
  };
  Build();
  EXPECT_FALSE(pane.shown);
  for (QWidget *w : {static_cast<QWidget *>(surface->Img_niao(0)), static_cast<QWidget *>(surface->Img_niao(1))}) {
    EXPECT_FALSE(w->isVisibleTo(surface.get()));
  }
  EXPECT_EQ(surface->window()->font().pointSize(), 10);
  EXPECT_EQ(surface->lblDifen()->font().pointSize(), 18);
  EXPECT_EQ(surface->lbwealth()->font().pointSize(), 18);
}

// The page pane lies 2 pixels right of and below the bird picture's
// corner, with the bird's design size, at both scales; a pane given after
// the pass is placed at once.
TEST_F(TableSurfaceTest, ThePagePaneLiesOnTheBirdPicture) {
  struct Case {
    QSize screen;
    QSize pane;
  };
  // The 1280x1024 screen still gives the full scale. At the small one 82 * 0.78125 = 64.06 becomes
  // 64 and 80 * 0.78125 = 62.5 becomes 63.
  for (const Case &c : {Case{{1280, 1024}, {82, 80}}, Case{{800, 600}, {64, 63}}}) {
    SCOPED_TRACE(c.screen.width());
    RecordingPane early;
    RecordingPane late;
    beforeLayout = [this, &early] { surface->SetWebBrowser1(&early); };
    Build(c.screen);
    EXPECT_EQ(early.geometry, QRect(surface->Bird()->pos() + QPoint(2, 2), c.pane));
    surface->SetWebBrowser1(&late);
    // The late pane receives no layout pass of its own, so equal geometry shows that handing it
    // over places it.
    EXPECT_EQ(late.geometry, early.geometry);
    // Both panes end with this loop turn, so the surface must let go of the pointer before they
    // are destroyed.
    surface->SetWebBrowser1(nullptr);
  }
}

// Each button takes a pair of picture numbers, so they advance by two. At full scale buttons 0 to
// 2 follow 101 + 2k and, after the skipped pair, later ones 103 + 2k: button 3 gets 109 and button
// 8 gets 119. At the small scale button 1 starts a second series at 381 and the same skip takes
// button 3 to 387, while button 0 keeps 101.
TEST_F(TableSurfaceTest, ButtonPicturesFollowTheScale) {
  Build({1024, 768});
  EXPECT_EQ(surface->AnNiu(0)->picId(), 101);
  EXPECT_EQ(surface->AnNiu(2)->picId(), 105);
  EXPECT_EQ(surface->AnNiu(3)->picId(), 109);  // pair 6-7 is skipped
  EXPECT_EQ(surface->AnNiu(8)->picId(), 119);
  Build({800, 600});
  EXPECT_EQ(surface->AnNiu(0)->picId(), 101);
  EXPECT_EQ(surface->AnNiu(1)->picId(), 381);
  EXPECT_EQ(surface->AnNiu(3)->picId(), 387);
}

TEST_F(TableSurfaceTest, ElementsAreCreatedOnceAndTilesStackByIndex) {
  Build();
  // Running the passes again must reuse the existing widgets; an added child would also disturb
  // the stacking order the tiles depend on.
  const auto count = surface->children().size();
  surface->LayoutTableControls();
  surface->LayoutTableControls2();
  EXPECT_EQ(surface->children().size(), count);
  for (int k = 0; k < kTableTiles; ++k) ASSERT_NE(surface->MJ_Image(k), nullptr);
  // An index just past the end or below zero gives a null pointer, so callers can probe without a
  // range check of their own.
  EXPECT_EQ(surface->MJ_Image(kTableTiles), nullptr);
  EXPECT_EQ(surface->MJ_Image(-1), nullptr);
  // Element 0 on top of the tiles, then 135, 134, ...
  EXPECT_GT(Z(surface->MJ_Image(0)), Z(surface->MJ_Image(135)));
  // Starts at 2 because tile 0 is out of sequence: it lies above tile 135, which in turn lies
  // above the rest.
  for (int k = 2; k < kTableTiles; ++k) EXPECT_GT(Z(surface->MJ_Image(k)), Z(surface->MJ_Image(k - 1)));
  for (int k = 0; k < 16; ++k) EXPECT_EQ(surface->SZ_Image(k)->picId(), 161 + k);
}

// Qt labels guess the text format by default and would render markup found in a player's name.
// Plain text shows it letter for letter, as the seat panel test does with a name containing tags.
TEST_F(TableSurfaceTest, EveryLabelShowsPlainText) {
  Build();
  for (QLabel *l : surface->findChildren<QLabel *>()) {
    EXPECT_EQ(l->textFormat(), Qt::PlainText) << l->metaObject()->className();
  }
}

TEST_F(TableSurfaceTest, NoCameraWritesTheNoticeIntoTheMessageBox) {
  Build();
  EXPECT_FALSE(table.VideoDevice);
  EXPECT_EQ(surface->Sysmsg(0)->text(), kNoDevice);
  EXPECT_TRUE(surface->Sysmsg(1)->text().isEmpty());
  EXPECT_FALSE(surface->vcap1()->isVisibleTo(surface.get()));

  surface->PushSysMsgLine(QStringLiteral("a"));
  surface->PushSysMsgLine(QStringLiteral("b"));
  // The first pushed line takes the notice's place instead of moving below it, so the notice does
  // not count as a message already in the box.
  EXPECT_EQ(surface->Sysmsg(0)->text(), QStringLiteral("a"));
  EXPECT_EQ(surface->Sysmsg(1)->text(), QStringLiteral("b"));
}

TEST_F(TableSurfaceTest, WorkingCameraCoversTheOwnAvatar) {
  FakeCamera camera;
  Build({1024, 768}, &camera);
  // The order of the calls is part of the expectation: the device is started and configured before
  // it is opened.
  EXPECT_EQ(camera.calls, (std::vector<QString>{"start", "switch4 1", "switch2 1", "kind 2", "switch1 0", "open"}));
  EXPECT_TRUE(table.VideoDevice);
  EXPECT_TRUE(surface->vcap1()->isVisibleTo(surface.get()));
  EXPECT_TRUE(surface->PicLocal(0)->isVisibleTo(surface.get()));
  EXPECT_EQ(surface->vcap1()->geometry(), QRect(10, 668, 85, 83));
  EXPECT_TRUE(surface->Sysmsg(0)->text().isEmpty());
  FakeCamera busy;
  busy.device = 3;
  // The table record still says true from the first Build, so this also shows that a failed open
  // writes false instead of leaving the value alone.
  Build({1024, 768}, &busy);
  EXPECT_FALSE(table.VideoDevice);
  EXPECT_EQ(surface->Sysmsg(0)->text(), kNoDevice);
}

// Placing the camera's widgets and opening the device are separate steps. With Later, neither the
// picture nor the notice may appear until OpenOwnCamera runs, because the outcome is not known
// before then.
TEST_F(TableSurfaceTest, CameraLeftForLaterOpensOnceWithTheSameSteps) {
  FakeCamera camera;
  Build({1024, 768}, &camera, TableSurface::OwnCamera::Later);
  EXPECT_TRUE(camera.calls.empty()) << "the device waits";
  EXPECT_EQ(surface->vcap1()->geometry(), QRect(10, 668, 85, 83)) << "the widgets are placed";
  EXPECT_FALSE(surface->vcap1()->isVisibleTo(surface.get()));
  EXPECT_TRUE(surface->Sysmsg(0)->text().isEmpty());

  surface->OpenOwnCamera();
  EXPECT_EQ(camera.calls, (std::vector<QString>{"start", "switch4 1", "switch2 1", "kind 2", "switch1 0", "open"}));
  EXPECT_TRUE(table.VideoDevice);
  EXPECT_TRUE(surface->vcap1()->isVisibleTo(surface.get()));
  EXPECT_TRUE(surface->PicLocal(0)->isVisibleTo(surface.get()));
  surface->OpenOwnCamera();
  // The first call made six entries, so a second call that touched the device would raise the
  // count.
  EXPECT_EQ(camera.calls.size(), 6u) << "once only";

  FakeCamera none;
  none.device = 3;
  Build({1024, 768}, &none, TableSurface::OwnCamera::Later);
  EXPECT_TRUE(surface->Sysmsg(0)->text().isEmpty());
  surface->OpenOwnCamera();
  EXPECT_FALSE(table.VideoDevice);
  EXPECT_EQ(surface->Sysmsg(0)->text(), kNoDevice);
}

TEST_F(TableSurfaceTest, ClearTableTiles) {
  Build();
  // Shows the whole set, including tiles beyond the wall, so clearing has to reach all of them.
  for (int k = 0; k < kTableTiles; ++k) ASSERT_TRUE(surface->ShowHandTile(k, 10));
  for (int k = 0; k < 6; ++k) {
    surface->Operation(k)->setEnabled(true);
    surface->Operation(k)->show();
  }
  for (QWidget *w : {surface->MH_Image(), surface->imgPiZi(0), surface->imgPiZi(1)}) w->show();
  // Overwrites the tile sizes with 1, so the values checked below must have been written back by
  // the clear. Each index is a table position: 0 is 36 wide and 50 high.
  table.TileW.fill(1);
  table.TileH.fill(1);
  data.session.CurTileImg = 5;
  data.session.BlinkImg = 6;
  data.RosterNames[2] = QStringLiteral("x");
  surface->Zhuang()->setText(QStringLiteral("东"));
  // A value of -1 means the client is watching; 0 means it is playing. Only the playing client's
  // wind label is emptied by the clear.
  data.IsWatching = -1;
  surface->ClearTableTiles();
  // Visibility is kept in a tile record as well as in the widgets. If only the widgets were
  // hidden, this step would bring the tiles back.
  surface->SyncTiles();  // the tile record agrees: the next step shows none again
  for (int k = 0; k < kTableTiles; ++k) EXPECT_FALSE(surface->MJ_Image(k)->isVisibleTo(surface.get()));
  for (QWidget *w : {surface->MH_Image(), surface->imgPiZi(0), surface->imgPiZi(1)}) {
    EXPECT_FALSE(w->isVisibleTo(surface.get()));
  }
  EXPECT_EQ(table.TileW, (std::array<std::int16_t, 4>{36, 48, 30, 48}));
  EXPECT_EQ(table.TileH, (std::array<std::int16_t, 4>{50, 35, 36, 35}));
  for (int k = 0; k < 6; ++k) {
    EXPECT_FALSE(surface->Operation(k)->isEnabled());
    EXPECT_FALSE(surface->Operation(k)->isVisibleTo(surface.get()));
  }
  EXPECT_EQ(data.session.CurTileImg, -1);
  EXPECT_EQ(data.session.BlinkImg, -1);
  EXPECT_TRUE(data.RosterNames[2].isEmpty());
  EXPECT_EQ(surface->Zhuang()->text(), QStringLiteral("东"));  // kept while watching
  data.IsWatching = 0;
  surface->ClearTableTiles();
  EXPECT_TRUE(surface->Zhuang()->text().isEmpty());
}

TEST_F(TableSurfaceTest, WallBuildPlacesSizesAndStacksTheWall) {
  for (const QSize screen : {QSize(1024, 768), QSize(800, 600)}) {
    for (const std::uint8_t seat : {std::uint8_t{1}, std::uint8_t{2}}) {
      SCOPED_TRACE(testing::Message() << screen.width() << " seat " << int{seat});
      Build(screen);
      data.custom[0].seat = seat;
      // Taken before the rebuild, because the plan lists raise and lower steps instead of a final
      // order. Applying those steps to this list gives the order the widgets must end in.
      const std::vector<int> before = WallOrder();
      // One tile is disabled beforehand so that the check on enabled tiles further down has
      // something to undo.
      surface->MJ_Image(3)->setEnabled(false);
      surface->ResetTableAndBuildWall();
      const WallPlan plan = PlanWall(table, seat);
      std::vector<int> expected = before;
      test::ApplyZOps(expected, plan.order);
      EXPECT_EQ(WallOrder(), expected);
      for (int k = 0; k < kWallTiles; ++k) {
        EXPECT_EQ(surface->MJ_Image(k)->geometry(), Rounded(plan.rect[static_cast<std::size_t>(k)])) << k;
        // The wall is placed but stays hidden here; AnimateWallBuild reveals it afterwards, so the
        // reset has to come first.
        EXPECT_FALSE(surface->MJ_Image(k)->isVisibleTo(surface.get()));
      }
      for (int k = 0; k < kTableTiles; ++k) EXPECT_TRUE(surface->MJ_Image(k)->isEnabled());
      for (std::size_t p = 0; p < 4; ++p) {
        const Player &pl = data.custom[p];
        // The six row coordinates of each seat are stored with the player, and they must agree
        // with the plan that placed the tiles.
        EXPECT_EQ((SeatRows{pl.x0, pl.y0, pl.x1, pl.y1, pl.x2, pl.y2}), plan.origins[p]) << p;
      }
      EXPECT_EQ(data.IsGang, -1);
      EXPECT_TRUE(surface->Bank()->isVisibleTo(surface.get()));
      EXPECT_EQ(surface->lblDifen()->text(), QStringLiteral("1"));
    }
  }
}

// Every item of the last round goes, whatever showed it; the bomb
// animation is emptied and it and its backdrop wait in the middle.
TEST_F(TableSurfaceTest, WallBuildHidesTheLastRoundsItems) {
  for (const QSize screen : {QSize(1024, 768), QSize(800, 600)}) {
    SCOPED_TRACE(screen.width());
    Build(screen);
    QWidget talk(surface.get());
    // A widget the surface does not know by name takes part in the reset through a registered
    // callback, and is then checked along with the built-in items.
    surface->AddResetHide([&talk] { talk.hide(); });
    std::vector<QWidget *> items{surface->Time_Img(), surface->Number(), surface->ZhiNan(), surface->Host(),
                                 surface->Zhuang(),   surface->imgBeishu(), surface->lblDifen(), surface->MoHe(),
                                 surface->Img_bg(),   &talk};
    for (int i = 0; i < 6; ++i) {
      items.push_back(surface->Operation(i));
      items.push_back(surface->Chi(i));
      items.push_back(surface->Gang(i));
    }
    for (int i = 0; i < 3; ++i) items.push_back(surface->lbfont(i));
    for (int i = 0; i < 2; ++i) {
      for (QWidget *w : {static_cast<QWidget *>(surface->imgsezi(i)), static_cast<QWidget *>(surface->Img_niao(i)),
                         static_cast<QWidget *>(surface->img_picNiao(i)), static_cast<QWidget *>(surface->imgPiZi(i))}) {
        items.push_back(w);
      }
    }
    // All items are shown first, whatever their state after layout, so each one has to be hidden
    // by the reset itself.
    for (QWidget *w : items) w->show();
    gif_fixture::Gif bomb;
    // Two frames make it a real animation, so a frame count of 0 afterwards means the player was
    // emptied.
    bomb.frames = {gif_fixture::Frame{}, gif_fixture::Frame{}};
    ASSERT_TRUE(surface->bombPlayer()->LoadAnimatedGIF_Array(gif_fixture::Build(bomb)));
    surface->bombPlayer()->setGeometry(10, 10, 20, 20);
    surface->Img_bg()->setGeometry(10, 10, 20, 20);

    surface->ResetTableAndBuildWall();
    for (std::size_t k = 0; k < items.size(); ++k) EXPECT_FALSE(items[k]->isVisibleTo(surface.get())) << k;
    EXPECT_EQ(surface->bombPlayer()->FrameCount(), 0);
    const double sx = surface->width() / 1024.0, sy = surface->height() / 768.0;
    // The design rectangle scaled to the surface. At 800x600 it becomes left 328, top 211 and 117
    // pixels each way.
    const QRect middle = Rounded(QRectF(420 * sx, 270 * sy, 150 * sx, 150 * sy));
    EXPECT_EQ(surface->bombPlayer()->geometry(), middle);
    EXPECT_EQ(surface->Img_bg()->geometry(), middle);
  }
}

// A rate other than 0 belongs to the table and survives a new wall. With rate 0 the badge goes
// back to the text 1 and is hidden, even though it was showing before.
TEST_F(TableSurfaceTest, WallBuildKeepsTheWealthBadgeWhileARateIsSet) {
  Build();
  table.WealthRate = 3;
  surface->lbwealth()->setText(QStringLiteral("3"));
  surface->lbwealth()->show();
  surface->ResetTableAndBuildWall();
  EXPECT_EQ(surface->lbwealth()->text(), QStringLiteral("3"));
  EXPECT_TRUE(surface->lbwealth()->isVisibleTo(surface.get()));
  table.WealthRate = 0;
  surface->ResetTableAndBuildWall();
  EXPECT_EQ(surface->lbwealth()->text(), QStringLiteral("1"));
  EXPECT_FALSE(surface->lbwealth()->isVisibleTo(surface.get()));
}

TEST_F(TableSurfaceTest, WallAnimationShowsEveryStackWithItsSidesBack) {
  for (const std::uint8_t seat : {std::uint8_t{4}, std::uint8_t{8}}) {
    SCOPED_TRACE(int{seat});
    Build();
    data.custom[0].seat = seat;
    table.StackCount = 3;
    table.EndTileCount = 2;
    // Leaves a face on one wall tile, so the picture check below fails if the animation shows
    // tiles without giving them their backs.
    ASSERT_TRUE(surface->ShowHandTile(20, 153));  // a face from the last round
    surface->ResetTableAndBuildWall();
    std::vector<int> visibleAtDelay;
    waits.onDelay = [&] {
      int n = 0;
      for (int k = 0; k < kWallTiles; ++k) n += surface->MJ_Image(k)->isVisibleTo(surface.get()) ? 1 : 0;
      visibleAtDelay.push_back(n);
    };
    surface->AnimateWallBuild();
    EXPECT_EQ(lobby.posted, std::vector<int>{lobby_msg::kNewDeal});
    EXPECT_EQ(sounds, std::vector<int>{kSoundShuffle});
    ASSERT_EQ(waits.delays.size(), 25u);
    for (double d : waits.delays) EXPECT_DOUBLE_EQ(d, 0.01);
    // Eight pictures first, then four more at every step.
    for (std::size_t n = 0; n < visibleAtDelay.size(); ++n) EXPECT_EQ(visibleAtDelay[n], 8 + 4 * static_cast<int>(n + 1));
    // The table's tile record knows the wall is up: the next step that
    // applies it leaves the wall as shown.
    surface->SyncTiles();
    // The shift depends on the local seat and decides which side a tile belongs to. Each side has
    // its own block of 36 pictures: a tile on side 1 shows 36 + 8 = 44.
    const int sh = StackShift(seat);
    for (int k = 0; k < kWallTiles; ++k) {
      EXPECT_TRUE(surface->MJ_Image(k)->isVisibleTo(surface.get()));
      EXPECT_EQ(surface->MJ_Image(k)->picId(), 36 * WallSideOf(k, sh) + 8) << k;
    }
    EXPECT_EQ(table.StackCount, 0);
    EXPECT_EQ(table.EndTileCount, 0);
    // The recorders belong to the fixture and Build does not empty them, so the second seat would
    // otherwise count the first one's entries too.
    lobby.posted.clear();
    sounds.clear();
    waits.delays.clear();
  }
}

TEST_F(TableSurfaceTest, WallAnimationWithoutSoundOrLobby) {
  Build();
  soundOn = false;
  lobby.present = false;
  QWidget icon(surface.get());
  surface->SetPropIcons({&icon});
  // A tile raised during the animation would cover the prop icons, so the icon must be the last
  // child, and thus in front, at each of the waits.
  waits.onDelay = [&] { EXPECT_EQ(surface->children().last(), &icon); };
  surface->ResetTableAndBuildWall();
  surface->AnimateWallBuild();
  EXPECT_TRUE(sounds.empty());
  EXPECT_TRUE(lobby.posted.empty());
  // The pace is the same with sound and lobby off: neither of them shortens or ends the animation.
  EXPECT_EQ(waits.delays.size(), 25u);
}

TEST_F(TableSurfaceTest, StartDiceThrowTwiceAndEndOnTheServersFaces) {
  Build();
  std::vector<std::pair<int, int>> faces;
  RecordDiceFacesAtWaits(faces);
  // Moved away first, since the kong die uses the same label; the throw has to put it back to its
  // own place.
  surface->Sai_Image(0)->move(500, 344);  // where the kong die left it
  std::array<std::int16_t, 4> dice{0, 3, 5, 0};
  surface->RollStartDice(0, dice);
  // A die value of 0 is raised to 1 and written back into the caller's array; the other values
  // stay.
  EXPECT_EQ(dice, (std::array<std::int16_t, 4>{1, 3, 5, 1}));
  // A face shows picture 160 + value, so the first throw of 1 and 3 gives 161 and 163, and the
  // second throw of 5 and 1 gives 165 and 161.
  EXPECT_EQ(faces, (std::vector<std::pair<int, int>>{{161, 163}, {165, 161}}));
  EXPECT_EQ(waits.sleeps, (std::vector<double>{0.6, 0.6, 0.6}));
  // Two throws of 21 to 25 tumbling pictures each give 42 to 50 short waits. The number varies, so
  // only its range can be checked.
  EXPECT_GE(waits.delays.size(), 42u);
  EXPECT_LE(waits.delays.size(), 50u);
  for (double d : waits.delays) EXPECT_DOUBLE_EQ(d, 0.002);
  EXPECT_EQ(sounds, (std::vector<int>{kSoundDice, kSoundDice}));
  EXPECT_FALSE(surface->Sai_Image(0)->isVisibleTo(surface.get()));
  EXPECT_FALSE(surface->Sai_Image(1)->isVisibleTo(surface.get()));
  EXPECT_EQ(surface->Sai_Image(0)->pos(), QPoint(400, 284));
  EXPECT_EQ(surface->Sai_Image(1)->pos(), QPoint(560, 284));
}

TEST_F(TableSurfaceTest, KongDieRollsAtItsPlaceAndEndsOnTheServersFace) {
  struct Case {
    QSize screen;
    bool sound;
    int face;
    QPoint at;
  };
  // The design position (500, 344) scales to 390.6 and 268.75 on the small screen, which round to
  // (391, 269).
  for (const Case &c : {Case{{1024, 768}, true, 6, {500, 344}}, Case{{800, 600}, false, 2, {391, 269}}}) {
    SCOPED_TRACE(c.face);
    soundOn = c.sound;
    sounds.clear();
    // Clears the lists and both hooks in one step. It assigns into the same object, so the pointer
    // held by the ports stays valid.
    waits = RecordingWaits{};
    Build(c.screen);
    PicLabel *die = surface->Sai_Image(0);
    int shownAtWait = -1;
    waits.onSleep = [&] {
      if (die->isVisibleTo(surface.get())) shownAtWait = die->picId();
    };
    std::vector<int> tumbling;
    waits.onDelay = [&] { tumbling.push_back(die->picId()); };
    surface->RollKongDie(c.face);
    // It tumbles through 21 to 25 pictures, a short pause after each, ...
    EXPECT_GE(tumbling.size(), 21u);
    EXPECT_LE(tumbling.size(), 25u);
    for (double d : waits.delays) EXPECT_DOUBLE_EQ(d, 0.002);
    for (int id : tumbling) {
      bool aTumblingPicture = false;
      // Pictures 0 to 5 are the six faces and 6 to 15 the tumbling ones, so no finished face may
      // appear while the die still rolls.
      for (int k = 6; k <= 15; ++k) aTumblingPicture = aTumblingPicture || surface->SZ_Image(k)->picId() == id;
      EXPECT_TRUE(aTumblingPicture) << id;
    }
    // ... stops on the server's face for 0.6 seconds and is gone.
    EXPECT_EQ(shownAtWait, surface->SZ_Image(c.face - 1)->picId());
    EXPECT_EQ(waits.sleeps, std::vector<double>{0.6});
    EXPECT_EQ(die->pos(), c.at);
    EXPECT_FALSE(die->isVisibleTo(surface.get()));
    EXPECT_EQ(sounds, c.sound ? std::vector<int>{kSoundDice} : std::vector<int>{});
  }
}

// Another seat's claim word: the bubble's anchor placed beside the seat
// (the opposite seat's from its avatar) and hidden, the word picture at its
// corner, shown and in front; the other anchors hidden.
TEST_F(TableSurfaceTest, TheClaimWordStandsBesideTheClaimingSeat) {
  PictureIds ids;
  InitPictureIds(ids, 1.0);
  ports.ids = &ids;
  Build();
  const QRectF tou2(surface->Tou(2)->geometry());
  for (int p = 1; p <= 3; ++p) {
    SCOPED_TRACE(p);
    // Shows an anchor other than the claiming seat's own: seats 1, 2 and 3 use anchors 0, 1 and 2,
    // while this shows 1, 2 and 0. The call then has a foreign bubble to hide.
    surface->Speak(p % 3)->show();
    surface->ShowClaimWord(p, 3);
    const QPointF at = SpeakAnchor(p, 1.0, 1.0, tou2);
    EXPECT_EQ(surface->Speak(p - 1)->pos(), at.toPoint());
    EXPECT_EQ(surface->Words()->pos(), WordsPlace(at).toPoint());
    EXPECT_TRUE(surface->Words()->isVisibleTo(surface.get()));
    // Each seat has a block of ten word pictures. Operation 3 gives 1823 for seat 1 and 1843 for
    // seat 3.
    EXPECT_EQ(surface->Words()->picId(), 1810 + 10 * p + 3);
    EXPECT_EQ(surface->children().last(), surface->Words());
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(surface->Speak(i)->isVisibleTo(surface.get())) << i;
  }
  // An operation without a word (-2) leaves the word where it was.
  const QPoint before = surface->Words()->pos();
  surface->ShowClaimWord(1, -2);
  EXPECT_EQ(surface->Words()->pos(), before);
}

// Over a panel open on the table: the claim buttons, the chi and gang
// choice pictures, the claim word and its anchors come above it when
// brought to the front, and so does the clock at a prompt (Time_Img, then
// Number over it), at every scale; a tile brought to the front after them
// or a widget made later stays under them. The clock brought to the front
// for the restart countdown stays under the panel.
TEST_F(TableSurfaceTest, WhatAPromptBringsToTheFrontComesOverAnOpenPanel) {
  for (const QSize screen : {QSize(1280, 1024), QSize(1024, 768), QSize(800, 600)}) {
    SCOPED_TRACE(screen.width());
    Build(screen);
    TableSurface &t = *surface;
    // Owned by the surface as its child, so the next Build deletes it together with the old
    // surface.
    auto *panel = new QLabel(&t);
    panel->setGeometry(t.rect());
    panel->hide();
    t.KeepOnTop(panel);
    panel->show();
    PicLabel *tile = t.MJ_Image(0);
    tile->show();
    // Raising a tile is what dealing and discarding do in passing, so it serves as the disturbance
    // that must not cover the prompt.
    const auto tileRaisedOn = [&](const QRect &r) {
      tile->setGeometry(r);
      tile->raise();
    };
    std::vector<std::pair<std::string, QWidget *>> claims;
    for (int i = 0; i < 6; ++i) {
      claims.emplace_back("claim button " + std::to_string(i), t.Operation(i));
      claims.emplace_back("chi choice " + std::to_string(i), t.Chi(i));
      claims.emplace_back("gang choice " + std::to_string(i), t.Gang(i));
    }
    for (int i = 0; i < 3; ++i) claims.emplace_back("claim word anchor " + std::to_string(i), t.Speak(i));
    claims.emplace_back("claim word", t.Words());
    const QRect at(100, 100, 30, 40);
    for (const auto &[name, w] : claims) {
      ASSERT_NE(w, nullptr) << name;
      // All claim widgets are tested at the same spot, one at a time. childAt returns the
      // frontmost visible child there, which turns stacking order into a single comparison.
      w->setGeometry(at);
      w->show();
      EXPECT_EQ(t.childAt(at.center()), panel) << name << " shown: under the panel";
      w->raise();
      EXPECT_EQ(t.childAt(at.center()), w) << name;
      tileRaisedOn(at);
      EXPECT_EQ(t.childAt(at.center()), w) << name << " after a tile";
      // Hidden again, or it would stay above the panel and answer for the next widget at this
      // spot.
      w->hide();
    }
    EXPECT_EQ(t.childAt(at.center()), panel) << "the tile";

    QWidget *clock = t.Time_Img();
    QWidget *number = t.Number();
    clock->show();
    number->show();
    const QPoint onNumber = number->geometry().center();
    // A point near the clock's corner that lies outside the number, so clock and number can be
    // tested apart. The two assertions below stop the test if the layout no longer allows that.
    const QPoint onClock = clock->geometry().topLeft() + QPoint(4, 4);
    ASSERT_FALSE(number->geometry().contains(onClock));
    ASSERT_TRUE(clock->geometry().contains(onNumber));
    EXPECT_EQ(t.childAt(onNumber), panel);
    // The second turn starts after the restart call has put the clock back under the panel, so it
    // shows that a later prompt can lift it again.
    for (int prompt = 0; prompt < 2; ++prompt) {
      SCOPED_TRACE(prompt);
      t.BringClockToFront(TableSurface::ClockFront::Prompt);
      EXPECT_EQ(t.childAt(onNumber), number);
      EXPECT_EQ(t.childAt(onClock), clock);
      tileRaisedOn(clock->geometry());
      auto *later = new QLabel(&t);
      later->setGeometry(clock->geometry());
      later->show();
      EXPECT_EQ(t.childAt(onNumber), number) << "after a tile and a widget made later";
      EXPECT_EQ(t.childAt(onClock), clock) << "after a tile and a widget made later";
      // Removed before the restart check, so that the panel is compared with the clock alone.
      delete later;
      t.BringClockToFront(TableSurface::ClockFront::Restart);
      EXPECT_EQ(t.childAt(onNumber), panel) << "the restart countdown";
      EXPECT_EQ(t.childAt(onClock), panel) << "the restart countdown";
    }
  }
}

TEST_F(TableSurfaceTest, DieValuesOutsideTheFacesShowTheNearestFace) {
  Build();
  std::vector<std::pair<int, int>> faces;
  RecordDiceFacesAtWaits(faces);
  std::array<std::int16_t, 4> dice{9, -2, 300, 6};
  surface->RollStartDice(0, dice);
  EXPECT_EQ(faces, (std::vector<std::pair<int, int>>{{166, 161}, {166, 166}}));
  // Out-of-range values are limited for display only: 9 shows face 6 and -2 shows face 1, but the
  // array keeps what it was given. Only a 0 is rewritten, as the start dice test shows.
  EXPECT_EQ(dice, (std::array<std::int16_t, 4>{9, -2, 300, 6}));
}

TEST_F(TableSurfaceTest, NoSecondThrowForABankerPositionOfFourOrMore) {
  Build();
  std::array<std::int16_t, 4> dice{2, 2, 0, 0};
  // With position 4 one throw is made and one pause follows. The unused second pair is not
  // normalised either, so its 0 stays 0 instead of becoming 1.
  surface->RollStartDice(4, dice);
  EXPECT_EQ(waits.sleeps.size(), 1u);
  EXPECT_EQ(dice[2], 0);
}

TEST_F(TableSurfaceTest, WindTileTurnsToTheLocalSeatsWind) {
  NamedRecorder winds;
  source = &winds;
  const struct {
    QSize screen;
    int seatIndex;
    double random;
    int turned;
  } cases[] = {{{1280, 1024}, 3, 0.6, 2}, {{1024, 768}, 0, 0.0, 0}, {{800, 600}, 2, 0.99, 3}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.screen.width());
    Build(c.screen);
    // Sets the tile sizes that the expected row below is computed from.
    surface->ClearTableTiles();
    const int w = table.TileW[0], h = table.TileH[0];
    std::vector<std::vector<int>> shown;
    waits.onSleep = [&] {
      std::vector<int> now;
      for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(surface->MJ_Image(i)->isVisibleTo(surface.get()));
        EXPECT_EQ(surface->MJ_Image(i)->geometry(),
                  Rounded(QRectF(surface->width() / 2.0 - 2.0 * w + i * w,
                                 std::nearbyint(surface->height() / 2.0 - h), w, h)));
        now.push_back(surface->MJ_Image(i)->picId());
      }
      shown.push_back(now);
    };
    // Building the surface may have asked for pictures already; clearing here leaves only what the
    // flip itself requests.
    winds.named.clear();
    winds.requested.clear();
    random = c.random;
    surface->FlipWindTile(c.seatIndex);
    EXPECT_EQ(waits.sleeps, (std::vector<double>{0.5, 0.5}));
    std::vector<int> turned{7, 7, 7, 7};
    // Tile picture numbers run against the seat index: index 0 shows 147 and index 3 shows 144.
    // The first pause must show four backs, picture 7, and the second this one tile turned.
    turned[static_cast<std::size_t>(c.turned)] = 147 - c.seatIndex;
    EXPECT_EQ(shown, (std::vector<std::vector<int>>{{7, 7, 7, 7}, turned}));
    EXPECT_EQ(winds.named, QStringList{WindTilePicture(c.seatIndex)});
    // The tile picture entries of the wind faces are never asked for.
    for (int id = 345; id <= 348; ++id) EXPECT_EQ(std::count(winds.requested.begin(), winds.requested.end(), id), 0);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(surface->MJ_Image(i)->isVisibleTo(surface.get()));
    EXPECT_EQ(sounds, std::vector<int>{kSoundTakeTile});
    sounds.clear();
    waits.sleeps.clear();
  }
  // A seat index outside 0..3 turns no tile.
  waits.onSleep = nullptr;
  winds.named.clear();
  surface->FlipWindTile(7);
  EXPECT_TRUE(winds.named.isEmpty());
}

TEST_F(TableSurfaceTest, WindTileStaysFaceDownWithoutItsPicture) {
  Build();
  surface->ClearTableTiles();
  std::vector<int> shown;
  waits.onSleep = [&] {
    for (int i = 0; i < 4; ++i) shown.push_back(surface->MJ_Image(i)->picId());
  };
  // 0.3 * 4 = 1.2 would turn tile 1, but the plain picture source has no wind picture. The eight
  // values below are four tiles at two pauses, so both pauses still take place.
  random = 0.3;
  surface->FlipWindTile(1);
  EXPECT_EQ(shown, (std::vector<int>{7, 7, 7, 7, 7, 7, 7, 7}));
  // The tile picture entry of a wind face keeps the picture shown before.
  ASSERT_TRUE(surface->ShowHandTile(0, 144));
  EXPECT_EQ(surface->MJ_Image(0)->picId(), 7);
}

TEST_F(TableSurfaceTest, Compass) {
  Build();
  data.custom[0].seat = 0;
  surface->ShowCompass();
  // A seat of 0 is treated as seat 1 and stored that way in the player record.
  EXPECT_EQ(data.custom[0].seat, 1);
  EXPECT_EQ(surface->ZhiNan()->picId(), 126);
  EXPECT_TRUE(surface->ZhiNan()->isVisibleTo(surface.get()));
  EXPECT_EQ(surface->ZhiNan()->geometry(), QRect(8, 104, 80, 79));
  data.custom[0].seat = 8;
  surface->ShowCompass();
  // Seats are single bits, and each one has the next picture: 1 gives 126, 4 gives 128 and 8 gives
  // 129.
  EXPECT_EQ(surface->ZhiNan()->picId(), 129);
  surface->ResetTableAndBuildWall();
  EXPECT_FALSE(surface->ZhiNan()->isVisibleTo(surface.get()));

  Build({800, 600});
  data.custom[0].seat = 4;
  surface->ShowCompass();
  EXPECT_EQ(surface->ZhiNan()->picId(), 128);
  // The small compass has its own design rectangle, not a scaled copy of the full-size one, and
  // comes out at (7, 88) with 62x63 pixels.
  EXPECT_EQ(surface->ZhiNan()->geometry(), Rounded(QRectF(9 * 0.78125, 112 * 0.78125, 79 * 0.78125, 81 * 0.78125)));
}

// The banker's mark and the wind label keep their left edges and come down
// the table with its height.
TEST_F(TableSurfaceTest, BankerMarkAndWindLabelFollowTheTablesHeight) {
  struct Case {
    QSize screen;
    int top;
  };
  for (const Case &c : {Case{{1024, 768}, 193}, Case{{800, 600}, 151}}) {
    Build(c.screen);
    EXPECT_EQ(surface->Host()->pos(), QPoint(6, c.top)) << c.screen.width();
    EXPECT_EQ(surface->Zhuang()->pos(), QPoint(45, c.top)) << c.screen.width();
  }
}

TEST_F(TableSurfaceTest, HandTileIndexesOutOfRangeAreSkipped) {
  Build();
  EXPECT_TRUE(surface->ShowHandTile(108, 153));
  EXPECT_EQ(surface->MJ_Image(108)->picId(), 153);
  // One index is wrong in each pair: tile 136 or -1 with a valid picture, then a valid tile with
  // picture 180 or -1. All are refused before anything changes.
  for (auto [img, pic] : {std::pair{136, 10}, std::pair{-1, 10}, std::pair{108, 180}, std::pair{108, -1}}) {
    EXPECT_FALSE(surface->ShowHandTile(img, pic));
  }
  EXPECT_EQ(surface->MJ_Image(108)->picId(), 153);
  // A picture index without a resource keeps the old picture, shown.
  surface->MJ_Image(108)->hide();
  EXPECT_TRUE(surface->ShowHandTile(108, 144));
  EXPECT_EQ(surface->MJ_Image(108)->picId(), 153);
  EXPECT_TRUE(surface->MJ_Image(108)->isVisibleTo(surface.get()));
}

// A profile with fixed names and coins, so the tests vary just the face and the VIP level. The
// user name holds tags on purpose, to show that labels print them as text.
SeatProfile Profile(const char *face, std::uint8_t vip) {
  SeatProfile p;
  p.username = QStringLiteral("<i>player</i>");
  p.nick = QStringLiteral("雀友");
  p.face = QString::fromLatin1(face);
  p.ucoin = 1000000;
  p.levelText = QStringLiteral("雀圣");
  p.vip = vip;
  return p;
}

TEST_F(TableSurfaceTest, SeatPanelFromAProfile) {
  Build();
  surface->ShowSeatPanel(2, Profile("w3", 3));
  // The face code selects the picture: w3 gives 403 here and w1 gives 401 further down. The m
  // codes do not follow one offset, since m10 gives 200 and m12 gives 191.
  EXPECT_EQ(surface->Tou(2)->picId(), 403);
  EXPECT_EQ(surface->Nid(2)->text(), QStringLiteral("[雀友] <i>player</i>"));
  EXPECT_EQ(surface->Nid(2)->palette().color(QPalette::WindowText), QColor(255, 255, 0));
  EXPECT_EQ(surface->Cash(2)->text(), QStringLiteral("1000000金币"));
  EXPECT_EQ(surface->Level(2)->text(), QStringLiteral("雀圣"));
  EXPECT_TRUE(surface->img_vip(2)->isVisibleTo(surface.get()));
  EXPECT_EQ(surface->img_vip(2)->picId(), 908);
  EXPECT_EQ(table.VipBlinkFrame[2], 1);
  EXPECT_TRUE(table.VipBlinkOn);

  // A VIP level without a badge leaves the name's colour from the previous player, while level 0
  // sets the ordinary colour. The order of these calls therefore matters.
  surface->ShowSeatPanel(2, Profile("m12", 7));  // colour kept, badge hidden
  EXPECT_EQ(surface->Tou(2)->picId(), 191);
  EXPECT_EQ(surface->Nid(2)->palette().color(QPalette::WindowText), QColor(255, 255, 0));
  EXPECT_FALSE(surface->img_vip(2)->isVisibleTo(surface.get()));
  surface->ShowSeatPanel(2, Profile("m10", 0));
  EXPECT_EQ(surface->Tou(2)->picId(), 200);
  EXPECT_EQ(surface->Nid(2)->palette().color(QPalette::WindowText), QColor(128, 255, 255));

  // Positions outside 0..3 change nothing.
  surface->ShowSeatPanel(4, Profile("m1", 1));
  surface->ShowSeatPanel(-1, Profile("m1", 1));
  surface->ShowReadyMark(9);
  surface->ShowReadyMark(1);
  EXPECT_TRUE(surface->OK(1)->isVisibleTo(surface.get()));
}

TEST_F(TableSurfaceTest, WatchingClientPlacesAndShowsTheFourPlayers) {
  Build();
  std::array<SeatProfile, 4> parsed{Profile("m1", 0), Profile("m2", 0), Profile("w1", 0), Profile("m3", 0)};
  // The uid becomes the stored player name, while the panel shows the user name. Lower and upper
  // case letters keep the two apart in the checks.
  const char *uids[4] = {"a", "b", "c", "d"};
  for (std::size_t i = 0; i < 4; ++i) {
    parsed[i].uid = QString::fromLatin1(uids[i]);
    parsed[i].username = QString::fromLatin1(uids[i]).toUpper();
    parsed[i].watchNo = 100 + static_cast<double>(i);
  }
  std::array<SeatProfile, 4> detail{};
  detail[0].watchNo = 102;  // the player with seat bit 4
  // The watched number 102 picks record c, whose seat bit is 4, and makes it position 0. The
  // others follow by halving the bit, with 1 wrapping to 8: seat 2 is position 1, seat 1 is
  // position 2 and seat 8 is position 3.
  surface->ShowUserDetail(parsed, {8, 1, 4, 2}, detail);
  EXPECT_EQ(data.custom[0].seat, 4);
  EXPECT_EQ(data.custom[0].name, QStringLiteral("c"));
  EXPECT_EQ(data.custom[3].seat, 8);
  EXPECT_EQ(data.custom[3].name, QStringLiteral("a"));
  EXPECT_EQ(data.custom[2].seat, 1);
  EXPECT_EQ(data.custom[1].seat, 2);
  // The caller's detail array is rewritten in position order, so entry 1 now holds the player at
  // position 1.
  EXPECT_EQ(detail[1].uid, QStringLiteral("d"));
  EXPECT_EQ(surface->Nid(0)->text(), QStringLiteral("[雀友] C"));
  EXPECT_EQ(surface->Tou(0)->picId(), 401);
  EXPECT_EQ(surface->Nid(3)->text(), QStringLiteral("[雀友] A"));
  EXPECT_EQ(surface->ZhiNan()->picId(), 128);

  // No frame with the watched number: seats stay, the records are shown.
  std::array<SeatProfile, 4> none = parsed;
  for (auto &r : none) r.watchNo = 1;
  // A marker that a new seating would overwrite; its survival shows that the stored players were
  // left alone while the panels were still written.
  data.custom[3].name = QStringLiteral("kept");
  surface->ShowUserDetail(none, {8, 1, 4, 2}, detail);
  EXPECT_EQ(data.custom[3].name, QStringLiteral("kept"));
  EXPECT_EQ(surface->Nid(3)->text(), QStringLiteral("[雀友] A"));
}

TEST_F(TableSurfaceTest, LeavingTheTableEmptiesTheSeatPanels) {
  Build();
  for (int p = 0; p < 4; ++p) {
    surface->ShowSeatPanel(p, Profile("m1", 2));
    surface->ShowReadyMark(p);
  }
  surface->Chat()->setText(QStringLiteral("hi"));
  table.SeatWealth = {1, 2, 3, 4};
  surface->LeaveTableResetWidgets();
  for (int p = 0; p < 4; ++p) {
    EXPECT_TRUE(surface->Nid(p)->text().isEmpty());
    EXPECT_TRUE(surface->Cash(p)->text().isEmpty());
    EXPECT_TRUE(surface->Level(p)->text().isEmpty());
    // A picture number of -1 means the avatar shows no picture.
    EXPECT_EQ(surface->Tou(p)->picId(), -1);
    EXPECT_FALSE(surface->img_vip(p)->isVisibleTo(surface.get()));
    EXPECT_FALSE(surface->OK(p)->isVisibleTo(surface.get()));
  }
  EXPECT_FALSE(table.VipBlinkOn);
  EXPECT_TRUE(surface->Sysmsg(0)->text().isEmpty());
  EXPECT_TRUE(surface->Chat()->text().isEmpty());
  // Leaving writes 0 into the badge, unlike a new wall, which writes 1 when no rate is set.
  EXPECT_EQ(surface->lbwealth()->text(), QStringLiteral("0"));
  EXPECT_EQ(table.SeatWealth, (std::array<std::int64_t, 4>{}));
}

TEST_F(TableSurfaceTest, MinimisingHidesTheBombAnimation) {
  Build();
  surface->bombPlayer()->show();
  // The backdrop is a widget of its own, so hiding the animation alone would leave it on the
  // table.
  surface->Img_bg()->show();
  surface->WindowMinimised();
  EXPECT_FALSE(surface->bombPlayer()->isVisibleTo(surface.get()));
  EXPECT_FALSE(surface->Img_bg()->isVisibleTo(surface.get()));
}

}  // namespace
}  // namespace mj
