#include "media/ui/shape_only.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QPainterPath>

namespace mj {
namespace {

// A rose rounded button on a felt-green ground with a soft shadow and
// coding noise, a spot of the ground's colour inside the button.
QImage ButtonOnGround() {
  QImage img(97, 33, QImage::Format_RGB32);
  img.fill(QColor(19, 92, 52));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath shape;
  shape.addRoundedRect(QRectF(1.5, 1.5, 93, 29), 9, 9);
  p.fillPath(shape.translated(1.5, 1.5), QColor(0, 0, 0, 60));
  p.fillPath(shape, QColor(190, 60, 80));
  p.fillRect(QRect(40, 12, 6, 6), QColor(19, 92, 52));
  p.end();
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) {
      const QRgb c = img.pixel(x, y);
      const int n = ((x * 7 + y * 13) % 9) - 4;
      img.setPixel(x, y, qRgb(qBound(0, qRed(c) + n, 255), qBound(0, qGreen(c) - n, 255), qBound(0, qBlue(c) + n, 255)));
    }
  }
  return img;
}

TEST(WithoutGround, OnlyTheButtonsShapeStays) {
  const QImage shaped = WithoutGround(ButtonOnGround());
  ASSERT_EQ(shaped.size(), QSize(97, 33));
  // Outside the rounding at each corner, and along the edges: clear.
  for (const QPoint p : {QPoint(0, 0), QPoint(1, 1), QPoint(96, 0), QPoint(95, 1), QPoint(0, 32), QPoint(96, 32),
                         QPoint(95, 31), QPoint(48, 0), QPoint(0, 16)}) {
    EXPECT_EQ(qAlpha(shaped.pixel(p)), 0) << p.x() << "," << p.y();
  }
  // The button, its shadowed edge and the ground's colour inside it: kept.
  for (const QPoint p : {QPoint(48, 16), QPoint(12, 8), QPoint(85, 25), QPoint(42, 14)}) {
    EXPECT_EQ(qAlpha(shaped.pixel(p)), 255) << p.x() << "," << p.y();
  }
  EXPECT_EQ(shaped.pixel(42, 14) & 0xffffff, ButtonOnGround().pixel(42, 14) & 0xffffff);
}

TEST(WithoutGround, APictureWithoutAFlatGroundIsShownAsItIs) {
  QImage img(20, 10, QImage::Format_RGB32);
  img.fill(QColor(19, 92, 52));
  img.setPixel(19, 9, qRgb(200, 200, 200));
  EXPECT_EQ(WithoutGround(img), img);
  EXPECT_TRUE(WithoutGround(QImage()).isNull());
}

}  // namespace
}  // namespace mj
