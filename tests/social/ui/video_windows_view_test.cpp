/*
 * Exercises the enlarged video windows as real top-level widgets placed around a plain 1024 by 768
 * main widget. The fixture makes a VideoWindows holder before each test and records in zoomed
 * every window number its callback receives, which is how a size step is noticed. Tests open a
 * window, press its buttons with synthetic mouse events, then read back size, background, pane and
 * position. A window pointer is good only while that window is open, because after closing the
 * holder returns null for it.
 */
#include "social/ui/video_windows_view.h"

#include "platform/video_frames.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

namespace mj {
namespace {

// Delivers the event synchronously, so its effects can be checked on the next line. button is the
// one that changed and buttons those still held, so a release passes NoButton last.
void SendMouse(QWidget *w, QEvent::Type type, QPointF at, QPointF global, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
  QMouseEvent e(type, at, global, button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// windows is declared last and so destroyed first, while main, pictures, ids and the list its
// callback writes to still exist.
struct VideoWindowsTest : ::testing::Test {
  QWidget main;
  FakePictureSource pictures;
  PictureIds ids;
  std::vector<int> zoomed;
  std::unique_ptr<VideoWindows> windows;

  // May run twice in a test: assigning the new holder destroys the one from SetUp. The ids are
  // refilled for the scale before the windows are made with them.
  void Make(Scale scale) {
    InitPictureIds(ids, scale.x);
    main.setGeometry(100, 50, 1024, 768);
    windows = std::make_unique<VideoWindows>(main, pictures, ids, scale, [this](int w) { zoomed.push_back(w); });
  }
  void SetUp() override { Make(Scale{}); }
  // Button 0 closes, 1 steps larger and 2 steps smaller. Window w must be open, as its pointer is
  // used unchecked.
  void Click(int w, int button) {
    PictureButton *b = windows->window(w)->ImgCmd(button);
    ASSERT_NE(b, nullptr);
    const QPointF at(2, 2);
    SendMouse(b, QEvent::MouseButtonPress, at, b->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton);
    SendMouse(b, QEvent::MouseButtonRelease, at, b->mapToGlobal(at), Qt::LeftButton, Qt::NoButton);
  }
};

TEST_F(VideoWindowsTest, OpensAtMediumSizeAtItsPlaceAndStepsLarger) {
  EXPECT_FALSE(windows->Visible(0));
  windows->Open(0);
  VideoWindow *win = windows->window(0);
  ASSERT_NE(win, nullptr);
  EXPECT_TRUE(windows->Visible(0));
  EXPECT_EQ(win->objectName(), QStringLiteral("frm_Local"));
  EXPECT_TRUE(win->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(win->size(), QSize(276, 215));
  EXPECT_EQ(win->backgroundId(), 871);
  EXPECT_EQ(win->pane()->geometry(), QRect(10, 16, 256, 192));
  EXPECT_TRUE(win->pane()->PaneSwitch1 && win->pane()->PaneSwitch2);
  EXPECT_EQ(win->ImgCmd(0)->geometry(), QRect(251, 0, 15, 16));
  // Compared with the placement function, so this checks that the window uses it with its final
  // size, not the function's arithmetic.
  EXPECT_EQ(win->pos(), VideoWindowPlaceAtOpen(0, main.geometry(), win->size()));

  Click(0, 1);
  EXPECT_EQ(win->size(), QSize(434, 341));
  EXPECT_EQ(win->videoSize(), VideoSize::Large);
  EXPECT_EQ(win->backgroundId(), 872);
  EXPECT_EQ(win->pane()->geometry(), QRect(16, 32, 400, 300));
  EXPECT_EQ(win->ImgCmd(0)->geometry(), QRect(402, 5, 23, 24));
  EXPECT_EQ(win->pos(), VideoWindowPlaceAfterStep(0, VideoSize::Large, main.geometry(), win->size()));
  EXPECT_EQ(zoomed, std::vector<int>{0});

  // Larger from large changes nothing.
  Click(0, 1);
  EXPECT_EQ(win->size(), QSize(434, 341));
  EXPECT_EQ(zoomed.size(), 1u);

  Click(0, 2);
  Click(0, 2);
  EXPECT_EQ(win->size(), QSize(175, 138));
  EXPECT_EQ(win->backgroundId(), 870);
  Click(0, 2);  // smaller from small: nothing
  // Five clicks but three real steps, one up and two down; the clicks at either end of the range
  // report nothing.
  EXPECT_EQ(zoomed, (std::vector<int>{0, 0, 0}));
}

TEST_F(VideoWindowsTest, TheRemoteWindowsOpenAtTheirOwnPlaces) {
  for (int w = 1; w <= 3; ++w) {
    windows->Open(w);
    ASSERT_NE(windows->window(w), nullptr);
    EXPECT_EQ(windows->window(w)->objectName(), QStringLiteral("frm_Remote%1").arg(w));
    EXPECT_EQ(windows->window(w)->pos(), VideoWindowPlaceAtOpen(w, main.geometry(), QSize(276, 215)));
  }
  Click(2, 2);
  EXPECT_EQ(zoomed, std::vector<int>{2});
  EXPECT_EQ(windows->window(2)->pos(),
            VideoWindowPlaceAfterStep(2, VideoSize::Small, main.geometry(), QSize(175, 138)));
}

TEST_F(VideoWindowsTest, SmallScreensUseTheSecondSetOfBackgrounds) {
  Make(Scale{0.78125, 0.78125});
  windows->Open(1);
  VideoWindow *win = windows->window(1);
  // What the window shows in its corner, off the pane and the buttons.
  auto shows = [&](int id) {
    // One pixel is compared with the picture's top left one, so each fake picture must have an
    // even colour of its own.
    return win->grab().toImage().pixelColor(2, win->height() - 3) == pictures.Picture(id).toImage().pixelColor(0, 0);
  };
  // 276 * 0.78125 = 215.6 and 215 * 0.78125 = 168.0, rounded to 216 by 168.
  EXPECT_EQ(win->size(), QSize(216, 168));
  EXPECT_EQ(win->backgroundId(), 874);
  EXPECT_TRUE(shows(874));
  Click(1, 2);
  EXPECT_EQ(win->backgroundId(), 873);
  EXPECT_TRUE(shows(873));
  Click(1, 1);
  Click(1, 1);
  EXPECT_EQ(win->backgroundId(), 875);
  EXPECT_EQ(win->size(), QSize(339, 266));
  EXPECT_TRUE(shows(875));
}

TEST_F(VideoWindowsTest, ClosingUnloadsSoTheNextOpeningIsMediumAgain) {
  windows->Open(3);
  Click(3, 1);
  EXPECT_EQ(windows->window(3)->videoSize(), VideoSize::Large);
  Click(3, 0);
  EXPECT_FALSE(windows->Visible(3));
  EXPECT_EQ(windows->window(3), nullptr);
  windows->Open(3);
  ASSERT_NE(windows->window(3), nullptr);
  EXPECT_EQ(windows->window(3)->videoSize(), VideoSize::Medium);
  windows->Close(3);
  EXPECT_FALSE(windows->Visible(3));
  // Drawing into an unloaded window, or a window that does not exist, does nothing.
  windows->Draw(3, ImageToBmpFrame(VideoTestPattern()), true);
  windows->Draw(7, {}, true);
  windows->Close(3);
}

TEST_F(VideoWindowsTest, DrawShowsTheFrameAndKeepsItForFramesThatAreNoBmp) {
  windows->Open(0);
  VideoWindow *win = windows->window(0);
  win->pane()->hide();
  windows->Draw(0, ImageToBmpFrame(VideoTestPattern()), true);
  EXPECT_TRUE(win->pane()->isVisible());
  const QImage shown = win->pane()->grab().toImage();
  // The medium pane is 256 wide, so a bar takes 32 and x is 32 * 5 + 16 = 176, the middle of bar
  // 5, away from edges that scaling can blend.
  const int barWidth = win->pane()->width() / 8;
  EXPECT_EQ(shown.pixel(barWidth * 5 + barWidth / 2, shown.height() / 2) & 0xffffff,
            VideoTestBarColour(5) & 0xffffff);

  const QImage before = win->pane()->picture();
  windows->Draw(0, QByteArrayLiteral("not a picture"), true);
  EXPECT_EQ(win->pane()->picture(), before);
  EXPECT_FALSE(win->pane()->picture().isNull());
}

TEST_F(VideoWindowsTest, ALeftPressDragsTheWindow) {
  windows->Open(2);
  VideoWindow *win = windows->window(2);
  const QPoint start = win->pos();
  const QPointF at(100, 100);  // on the pane
  const QPointF from = win->mapToGlobal(at), to = from + QPointF(30, -20);
  // Sent straight to the window, not to the pane under that point, so this covers the window's own
  // drag handling.
  SendMouse(win, QEvent::MouseButtonPress, at, from, Qt::LeftButton, Qt::LeftButton);
  SendMouse(win, QEvent::MouseMove, at + QPointF(30, -20), to, Qt::NoButton, Qt::LeftButton);
  SendMouse(win, QEvent::MouseButtonRelease, at, to, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(win->pos(), start + QPoint(30, -20));
}

}  // namespace
}  // namespace mj
