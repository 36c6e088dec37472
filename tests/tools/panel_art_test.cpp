// The committed backgrounds of the tournament and stake panels: each at its
// design size and twice that, and solid everywhere but its rounded corners,
// so the table never shows through under a panel's controls.
#include "support/test_paths.h"
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QString>

namespace {

struct PanelCase {
  const char *name;
  int width, height;
  int corner;  // pixels at each corner that may be clear (design pixels)
};

constexpr PanelCase kPanels[] = {
    {"Pic_matchDetail", 620, 400, 10}, {"Pic_sortDetail", 620, 400, 10}, {"LMatchShow", 324, 176, 9},
    {"GoodsBg", 296, 220, 10},         {"Pic_prize", 528, 33, 8},         {"Pic_buy", 276, 184, 10},
    {"Pic_chipinfo", 440, 370, 12},    {"Pic_prizesort", 720, 297, 12},
};

QImage Committed(const QString &name, int scale) {
  const QString file = mj::test::SourcePath(QStringLiteral("resources/pictures/NAMED/")) + name +
                       (scale == 2 ? QStringLiteral("@2x") : QString()) + QStringLiteral(".png");
  return QImage(file).convertToFormat(QImage::Format_ARGB32);
}

TEST(PanelArt, BackgroundsHaveTheirSizeAndAreSolidInside) {
  for (const PanelCase &c : kPanels) {
    for (int scale : {1, 2}) {
      SCOPED_TRACE(std::string(c.name) + " @" + std::to_string(scale) + "x");
      const QImage img = Committed(QString::fromLatin1(c.name), scale);
      ASSERT_FALSE(img.isNull());
      ASSERT_EQ(img.size(), QSize(c.width, c.height) * scale);
      const int k = c.corner * scale;
      int clear = 0;
      for (int y = 0; y < img.height(); ++y) {
        const bool band = y < k || y >= img.height() - k;
        for (int x = 0; x < img.width(); ++x) {
          if (band && (x < k || x >= img.width() - k)) continue;
          if (qAlpha(img.pixel(x, y)) != 255) ++clear;
        }
      }
      EXPECT_EQ(clear, 0);
    }
  }
}

TEST(PanelArt, CloseButtonIsRoundOnAClearGround) {
  for (const char *name : {"PanelClose0", "PanelClose1"}) {
    for (int scale : {1, 2}) {
      SCOPED_TRACE(std::string(name) + " @" + std::to_string(scale) + "x");
      const QImage img = Committed(QString::fromLatin1(name), scale);
      ASSERT_EQ(img.size(), QSize(18, 18) * scale);
      EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);
      EXPECT_EQ(qAlpha(img.pixel(img.width() - 1, img.height() - 1)), 0);
      EXPECT_EQ(qAlpha(img.pixel(img.width() / 2, img.height() / 2)), 255);
    }
  }
}

// The JPEG buttons at the table's right edge keep no transparency: their
// corners show the felt there, never a black box around the button.
TEST(PanelArt, JpegButtonsStandOnTheFeltNotOnBlack) {
  for (const char *name : {"581", "582", "1572"}) {
    for (const char *suffix : {"", "@2x"}) {
      SCOPED_TRACE(std::string(name) + suffix);
      const QImage img(mj::test::SourcePath(QStringLiteral("resources/pictures/GIF/")) + QLatin1String(name) +
                       QLatin1String(suffix) + QStringLiteral(".jpg"));
      ASSERT_FALSE(img.isNull());
      for (const QPoint corner : {QPoint(0, 0), QPoint(img.width() - 1, 0), QPoint(0, img.height() - 1),
                                  QPoint(img.width() - 1, img.height() - 1)}) {
        const QColor c = img.pixelColor(corner);
        EXPECT_GT(c.green(), 60) << corner.x() << "," << corner.y();
        EXPECT_GT(c.green(), c.red() + 30) << corner.x() << "," << corner.y();
      }
    }
  }
}

}  // namespace
