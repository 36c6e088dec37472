/*
 * Sends synthetic mouse events to the title band of a frameless window and checks geometry, button
 * pictures and callbacks. The fixture builds a WindowChrome on a host of fixed size, and its
 * callbacks append words to one list, so a test can compare which calls came and in what order.
 * Layout runs before geometry is read, and again once the window icon is set. The last test builds
 * its own host, without pictures or callbacks.
 */
#include "session/ui/window_chrome.h"

#include "chrome_fakes.h"
#include "session/twips.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

using testing::FakePictures;
using testing::SendMouse;

struct ChromeFixture : ::testing::Test {
  FakePictures pics;
  QWidget host;
  WindowChrome *chrome = nullptr;
  QStringList calls;

  void SetUp() override {
    host.resize(1040, 796);  // 15600 x 11940 twips
    chrome = new WindowChrome(&host, pics.pictures());
    chrome->onExitButton = [this] { calls << QStringLiteral("exit"); };
    chrome->onMinimiseButton = [this] { calls << QStringLiteral("minimise"); };
    chrome->hideSideWindows = [this] { calls << QStringLiteral("hide side windows"); };
    chrome->startSystemMove = [this] { calls << QStringLiteral("move"); };
    chrome->Layout();
  }
  // As the tests use them, element 1 is the normal picture, 2 the hover one and 3 the pressed one.
  bool CloseShows(int element) {
    return pics.Shows(chrome->closeButton()->picture(), chrome_picture::CloseButton(element));
  }
  bool MinShows(int element) { return pics.Shows(chrome->minimiseButton()->picture(), chrome_picture::MinButton(element)); }
};

TEST_F(ChromeFixture, LaysOutTheTitleBand) {
  EXPECT_TRUE(host.windowFlags() & Qt::FramelessWindowHint);
  // Positions are in twips, 15 to the pixel. The close button ends at 15290 + 240 = 15530, 70
  // short of the 15600 width; the minimise button ends at 15260, 30 before the close button; the
  // drag area ends at 290 + 14730 = 15020, where the minimise button begins.
  EXPECT_EQ(chrome->closeButton()->geometry(), TwipsToPixels(QRectF(15290, 25, 240, 240)));
  EXPECT_EQ(chrome->minimiseButton()->geometry(), TwipsToPixels(QRectF(15020, 25, 240, 240)));
  EXPECT_EQ(chrome->dragArea()->geometry(), TwipsToPixels(QRectF(290, 0, 14730, 290)));
  EXPECT_EQ(chrome->caption()->pos(), QPoint(20, 2));
  EXPECT_EQ(chrome->caption()->text(), QStringLiteral("云雀麻将"));
  EXPECT_EQ(chrome->caption()->palette().color(QPalette::WindowText), QColor(Qt::white));
  // 8 + 1024 + 8 fills the width of 1040, and 20 + 768 + 8 the height of 796.
  EXPECT_EQ(chrome->tableArea(), QRect(8, 20, 1024, 768));
  EXPECT_EQ(chrome->surface()->geometry(), host.rect());
  EXPECT_TRUE(CloseShows(1));
  EXPECT_TRUE(MinShows(1));
}

TEST_F(ChromeFixture, IconOnlyWhenTheWindowHasOne) {
  EXPECT_TRUE(chrome->icon()->pixmap().isNull());
  QPixmap icon(32, 32);
  icon.fill(Qt::red);
  host.setWindowIcon(QIcon(icon));
  chrome->Layout();
  EXPECT_FALSE(chrome->icon()->pixmap().isNull());
  EXPECT_EQ(chrome->icon()->geometry(), QRect(3, 3, 16, 16));
}

TEST_F(ChromeFixture, HoverPicturesAndTheirReset) {
  QWidget *close = chrome->closeButton();
  QWidget *min = chrome->minimiseButton();
  SendMouse(close, QEvent::MouseMove, Qt::NoButton);
  EXPECT_TRUE(CloseShows(2));
  // Straight onto the other button: still normal until a reset.
  SendMouse(min, QEvent::MouseMove, Qt::NoButton);
  EXPECT_TRUE(MinShows(1));
  SendMouse(chrome->surface(), QEvent::MouseMove, Qt::NoButton);
  EXPECT_TRUE(CloseShows(1));
  SendMouse(min, QEvent::MouseMove, Qt::NoButton);
  EXPECT_TRUE(MinShows(2));
  SendMouse(chrome->dragArea(), QEvent::MouseMove, Qt::NoButton);
  EXPECT_TRUE(MinShows(1));
  EXPECT_TRUE(chrome->buttons().reset());
}

TEST_F(ChromeFixture, PressAndReleaseOutsideKeepsTheHoverPicture) {
  QWidget *close = chrome->closeButton();
  SendMouse(close, QEvent::MouseMove, Qt::NoButton);
  SendMouse(close, QEvent::MouseButtonPress, Qt::LeftButton);
  EXPECT_TRUE(CloseShows(3));
  // The button is 16 pixels square (240 / 15), so 100, 100 lies outside it. The release drops the
  // pressed picture but leaves the hover one until the surface sees a move.
  SendMouse(close, QEvent::MouseButtonRelease, Qt::LeftButton, {100, 100});
  EXPECT_TRUE(CloseShows(2));
  EXPECT_TRUE(calls.isEmpty()) << "released outside: no click";
  SendMouse(chrome->surface(), QEvent::MouseMove, Qt::NoButton);
  EXPECT_TRUE(CloseShows(1));
}

TEST_F(ChromeFixture, ButtonsCallTheButtonBar) {
  host.show();
  testing::Click(chrome->closeButton());
  EXPECT_EQ(calls, QStringList{QStringLiteral("exit")});
  calls.clear();
  testing::Click(chrome->minimiseButton());
  EXPECT_EQ(calls, QStringList{QStringLiteral("minimise")});
  // The fixture's callback only records a word, so the minimised state has to come from the chrome
  // itself.
  EXPECT_TRUE(host.windowState() & Qt::WindowMinimized);
}

TEST_F(ChromeFixture, DragWithTheLeftButtonOnly) {
  SendMouse(chrome->dragArea(), QEvent::MouseButtonPress, Qt::RightButton);
  EXPECT_TRUE(calls.isEmpty());
  SendMouse(chrome->dragArea(), QEvent::MouseButtonPress, Qt::LeftButton);
  // Comparing the whole list also fixes the order: side windows are hidden before the system move
  // begins.
  EXPECT_EQ(calls, (QStringList{QStringLiteral("hide side windows"), QStringLiteral("move")}));
  EXPECT_EQ(chrome->dragArea()->cursor().shape(), Qt::SizeAllCursor);
  // A move with no button held ends the drag as far as the cursor is concerned.
  SendMouse(chrome->dragArea(), QEvent::MouseMove, Qt::NoButton);
  EXPECT_EQ(chrome->dragArea()->cursor().shape(), Qt::ArrowCursor);
}

TEST(WindowChromePlain, DrawsWithoutPictures) {
  QWidget host;
  host.resize(400, 300);
  WindowChrome chrome(&host, ChromePictures{});
  chrome.Layout();
  // Without pictures the buttons default to 16 x 16.
  EXPECT_EQ(chrome.closeButton()->size(), QSize(16, 16));
  const QImage shot = host.grab().toImage();
  EXPECT_FALSE(shot.isNull());
  EXPECT_NE(shot.pixelColor(200, 5), shot.pixelColor(200, 150)) << "title band differs from the inside";
}

}  // namespace
}  // namespace mj
