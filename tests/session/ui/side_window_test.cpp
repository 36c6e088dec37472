// The side windows take the outline of their background picture.
#include "session/ui/side_window.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace mj {
namespace {

// A picture of a rounded frame on a clear ground, or a plain square one.
QPixmap Background(bool rounded) {
  QPixmap p(80, 40);
  // The transparent fill gives the rounded picture an alpha channel, so its corners stay clear and
  // can shape a window; the square picture is opaque throughout.
  p.fill(rounded ? Qt::transparent : QColor(90, 40, 20));
  if (rounded) {
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(90, 40, 20));
    painter.drawRoundedRect(QRectF(0, 0, 80, 40), 10, 10);
  }
  return p;
}

ChromePictures With(const QPixmap &background) {
  // The lambda holds its own QPixmap, which shares the pixels of the argument, so the source
  // outlives the caller's picture. Other names give a null pixmap.
  return ChromePictures{{}, [background](const QString &name) {
                          return name == QStringLiteral("Bg") ? background : QPixmap();
                        }};
}

TEST(SideWindow, RoundedBackgroundLeavesItsCornersToTheTable) {
  const struct {
    const char *name;
    QPixmap picture;
    bool shaped;
  } cases[] = {{"rounded frame", Background(true), true},
               {"square picture", Background(false), false},
               {"no picture (plain panel)", QPixmap(), false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    SideWindow w(With(c.picture), QStringLiteral("Bg"), false);
    // Doubling 80x40 turns the corner radius of 10 into 20, so the four corner pixels are clear
    // while the middle of each edge is still covered.
    w.resize(160, 80);  // the picture is stretched to the window
    w.show();
    const QRegion shape = w.mask();
    // QWidget::mask() returns an empty region when no mask is set, which here stands for a plain
    // rectangular window.
    EXPECT_EQ(!shape.isEmpty(), c.shaped);
    if (!c.shaped) continue;
    for (QPoint corner : {QPoint(0, 0), QPoint(159, 0), QPoint(0, 79), QPoint(159, 79)}) {
      EXPECT_FALSE(shape.contains(corner)) << corner.x() << "," << corner.y();
    }
    for (QPoint inside : {QPoint(80, 40), QPoint(0, 40), QPoint(80, 0), QPoint(159, 40)}) {
      EXPECT_TRUE(shape.contains(inside)) << inside.x() << "," << inside.y();
    }
    // The plain panel is square again.
    w.SetBackgroundShown(false);
    EXPECT_TRUE(w.mask().isEmpty());
    w.SetBackgroundShown(true);
    EXPECT_FALSE(w.mask().isEmpty());
  }
}

TEST(SideWindow, TheBackgroundIsHeldOnlyWhileTheWindowShows) {
  int reads = 0;
  // It shares its pixels with the copy handed to the window, so isDetached() turns true once
  // nobody else holds them. That makes it a probe for whether the window still keeps the picture.
  QPixmap last;  // the picture last given to the window
  ChromePictures counting{{}, [&reads, &last](const QString &name) {
                            if (name != QStringLiteral("Bg")) return QPixmap();
                            ++reads;
                            last = Background(true);
                            return last;
                          },
                          [](const QString &name) { return name == QStringLiteral("Bg"); }};
  SideWindow w(counting, QStringLiteral("Bg"), false);
  w.resize(160, 80);
  EXPECT_EQ(reads, 0) << "a window never shown holds no picture";
  // This answer loads nothing: the count is 0 before it and only 1 after the show below.
  EXPECT_TRUE(w.hasBackground());
  EXPECT_TRUE(w.mask().isEmpty());
  w.show();
  EXPECT_EQ(reads, 1);
  EXPECT_FALSE(last.isDetached()) << "the shown window holds its picture";
  EXPECT_FALSE(w.mask().isEmpty()) << "the outline is taken as the window shows";
  w.hide();
  EXPECT_TRUE(last.isDetached()) << "the hidden window let go of its picture";
  EXPECT_TRUE(w.hasBackground());
  // Resized while hidden, so the next show has to fit the outline to 200x100 instead of the 160x80
  // it had before.
  w.resize(200, 100);
  w.show();
  EXPECT_EQ(reads, 2) << "read again as the window shows again";
  EXPECT_FALSE(w.mask().contains(QPoint(199, 99)));
  EXPECT_TRUE(w.mask().contains(QPoint(100, 50)));
  // Hidden with its outline kept, it shows as before.
  w.hide();
  w.show();
  // The size has not changed since the last show, yet the picture is read again, because hiding
  // released it.
  EXPECT_EQ(reads, 3);
  EXPECT_FALSE(w.mask().contains(QPoint(199, 99)));
  EXPECT_EQ(w.grab().toImage().pixelColor(100, 50), QColor(90, 40, 20));
}

// The picture is scaled down only when the window exceeds it on neither side. A 40x60 window is
// narrower than the 80x40 picture but taller, so the whole picture is kept.
TEST(SideWindow, AWindowSmallerThanItsPictureKeepsItAtTheDrawnSize) {
  const struct {
    const char *name;
    QSize window;
    qreal ratio;
    QSize kept;  // in device pixels
  } cases[] = {{"half size", QSize(40, 20), 1, QSize(40, 20)},
               {"the picture's size", QSize(80, 40), 1, QSize(80, 40)},
               {"larger: stretched when drawn", QSize(160, 80), 1, QSize(80, 40)},
               {"one side larger", QSize(40, 60), 1, QSize(80, 40)},
               {"double-size picture, half size", QSize(20, 10), 2, QSize(40, 20)}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    QPixmap picture = Background(false);
    // The ratio changes the logical size, not the pixels: at 2 the 80x40 picture counts as 40x20.
    // A 20x10 window then needs 20 * 2 by 10 * 2, or 40x20 device pixels, and the copy must carry
    // the same ratio to be drawn at the right size.
    picture.setDevicePixelRatio(c.ratio);
    const QPixmap kept = SideWindow::AtDrawnSize(picture, c.window);
    EXPECT_EQ(kept.size(), c.kept);
    EXPECT_EQ(kept.devicePixelRatio(), c.ratio);
  }
  EXPECT_TRUE(SideWindow::AtDrawnSize(QPixmap(), QSize(10, 10)).isNull());

  // A shown window holds only the scaled copy, drawn as before, and takes
  // the picture again at a new size.
  QPixmap last;
  ChromePictures source{{}, [&last](const QString &) {
                          last = Background(false);
                          return last;
                        },
                        [](const QString &) { return true; }};
  SideWindow w(source, QStringLiteral("Bg"), false);
  w.resize(40, 20);
  w.show();
  EXPECT_EQ(w.grab().toImage().pixelColor(20, 10), QColor(90, 40, 20));
  // The window now draws from a 40x20 copy with pixels of its own, which leaves this variable the
  // sole holder of the 80x40 original.
  EXPECT_TRUE(last.isDetached()) << "the full-size picture is not kept";
  w.resize(60, 30);
  // Pixel (59, 29) is the last one of the new size and lies outside the earlier 40x20, so it shows
  // that the drawing reaches the new corner.
  EXPECT_EQ(w.grab().toImage().pixelColor(59, 29), QColor(90, 40, 20));
  EXPECT_EQ(w.grab().toImage().size(), QSize(60, 30));
}

}  // namespace
}  // namespace mj
