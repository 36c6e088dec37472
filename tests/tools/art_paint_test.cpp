// The picture generator's conversion to straight alpha rounds exactly, the
// same on every processor.
#include "art_paint.h"

#include <gtest/gtest.h>

namespace {

TEST(StraightAlpha, EveryPremultipliedPixelRoundsToTheExactQuotient) {
  // Row a holds every premultiplied value c <= a of alpha a, in red, green
  // and blue at once.
  QImage pm(256, 256, QImage::Format_ARGB32_Premultiplied);
  for (int a = 0; a < 256; ++a) {
    auto *row = reinterpret_cast<QRgb *>(pm.scanLine(a));
    for (int c = 0; c < 256; ++c) row[c] = c <= a ? qRgba(c, c / 2, c / 3, a) : 0u;
  }
  pm.setDevicePixelRatio(2);
  const QImage straight = art::StraightAlpha(pm);
  ASSERT_EQ(straight.format(), QImage::Format_ARGB32);
  EXPECT_EQ(straight.devicePixelRatio(), 1.0);
  int wrong = 0;
  for (int a = 0; a < 256; ++a) {
    for (int c = 0; c <= a; ++c) {
      auto exact = [a](int v) { return a == 0 ? 0 : (v * 255 + a / 2) / a; };
      const QRgb want = a == 0 ? 0u : qRgba(exact(c), exact(c / 2), exact(c / 3), a);
      wrong += straight.pixel(c, a) != want;
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(StraightAlpha, LeavesStraightPicturesAlone) {
  QImage img(3, 1, QImage::Format_ARGB32);
  img.setPixel(0, 0, qRgba(200, 100, 50, 3));  // premultiplying would lose most of it
  img.setPixel(1, 0, qRgba(1, 2, 3, 0));
  img.setPixel(2, 0, qRgba(9, 8, 7, 255));
  EXPECT_EQ(art::StraightAlpha(img), img);
  const QImage rgb = art::StraightAlpha(img.convertToFormat(QImage::Format_RGB32));
  EXPECT_EQ(rgb.format(), QImage::Format_ARGB32);
  EXPECT_EQ(rgb.pixel(2, 0), qRgb(9, 8, 7));
}

}  // namespace
