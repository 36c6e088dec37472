#include "support/image_compare.h"
#include "support/test_paths.h"
#include "media/picture_format.h"
#include "media/picture_inventory.h"
#include "media/ui/picture_loader.h"
#include "table/ui/pic_label.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <vector>

namespace mj {
namespace {

class PictureLoaderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(RegisterPictureResources(mj::test::BinDir())); }
};

TEST_F(PictureLoaderTest, EveryInventoryIdLoadsAtItsSize) {
  for (const PictureEntry &e : PictureInventory()) {
    const QString type = PictureResourceType(e);
    for (int id = e.first; id <= e.last; ++id) {
      for (int scale : {1, 2}) {
        PictureLoader loader(scale);
        const QPixmap p = loader.LoadGifResPicture(id, type);
        ASSERT_FALSE(p.isNull()) << type.toStdString() << " " << id << " @" << scale;
        EXPECT_EQ(p.deviceIndependentSize().toSize(), QSize(e.width, e.height)) << id << " @" << scale;
        EXPECT_EQ(p.devicePixelRatio(), scale) << id;
        EXPECT_EQ(p.size(), QSize(e.width, e.height) * scale) << id;

        // The stored bytes are in the inventory's format, and animations
        // have their frames and loop forever.
        QFile f(PictureResourcePath(type, id, scale));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << id;
        const QByteArray bytes = f.readAll();
        EXPECT_EQ(DetectPictureFormat(bytes), e.format) << id;
        if (e.frames > 1 && scale == 1) {
          QBuffer buffer;
          buffer.setData(bytes);
          QImageReader reader(&buffer, "gif");
          EXPECT_EQ(reader.imageCount(), e.frames) << id;
          EXPECT_EQ(reader.loopCount(), -1) << id;
        }
      }
    }
  }
}

TEST_F(PictureLoaderTest, AbsentIdsFailAndKeepThePicture) {
  PictureLoader loader(1);
  QLabel label;
  ASSERT_EQ(loader.LoadGifRes(126, QStringLiteral("GIF"), &label), 1);
  const qint64 before = label.pixmap().cacheKey();
  // A table picture as the client sets it: the loader's picture for an id.
  PicLabel tile(nullptr);
  ASSERT_TRUE(tile.SetPicture(loader.LoadGifResPicture(126, QStringLiteral("GIF")), 126));
  const qint64 tileBefore = tile.pixmap().cacheKey();
  for (int id : {138, 159, 160, 177, 190, 201, 207, 237, 345, 348, 865, 999, 1849, 0, -1}) {
    EXPECT_EQ(loader.LoadGifRes(id, QStringLiteral("GIF"), &label), 0) << id;
    EXPECT_TRUE(loader.LoadGifResPicture(id, QStringLiteral("GIF")).isNull()) << id;
    EXPECT_FALSE(tile.SetPicture(loader.LoadGifResPicture(id, QStringLiteral("GIF")), id)) << id;
  }
  EXPECT_EQ(tile.picId(), 126);
  EXPECT_EQ(tile.pixmap().cacheKey(), tileBefore);
  // A sheet is not a "GIF" resource and a picture is not a "CUSTOM" one.
  EXPECT_EQ(loader.LoadGifRes(801, QStringLiteral("GIF"), &label), 0);
  EXPECT_EQ(loader.LoadGifRes(101, QStringLiteral("CUSTOM"), &label), 0);
  EXPECT_EQ(loader.LoadGifRes(101, QStringLiteral("../GIF"), &label), 0);
  EXPECT_EQ(loader.LoadGifRes(QStringLiteral("abc"), QStringLiteral("GIF"), &label), 0);
  EXPECT_EQ(label.pixmap().cacheKey(), before);
}

TEST_F(PictureLoaderTest, TargetsAndIdText) {
  PictureLoader loader(1);
  QLabel label;
  EXPECT_EQ(loader.LoadGifRes2(QStringLiteral("870"), QStringLiteral("GIF"), &label), 1) << "JPEG stored as GIF";
  EXPECT_EQ(label.pixmap().size(), QSize(175, 138));
  QWidget window;
  EXPECT_EQ(loader.LoadGifRes(777, QStringLiteral("GIF"), &window), 1);
  EXPECT_EQ(window.palette().brush(window.backgroundRole()).texture().size(), QSize(1024, 768));
  // A window inside another shows it from its top-left corner.
  QWidget outer;
  outer.resize(80, 80);
  QWidget pane(&outer);
  pane.setGeometry(20, 20, 40, 40);
  ASSERT_EQ(loader.LoadGifRes(605, QStringLiteral("GIF"), &pane), 1);
  const QPixmap face = loader.LoadGifResPicture(605, QStringLiteral("GIF"));
  QImage want(face.size(), QImage::Format_ARGB32_Premultiplied);
  want.fill(outer.palette().window().color());  // seen through the picture's clear pixels
  QPainter(&want).drawPixmap(0, 0, face);
  EXPECT_EQ(test::CompareImages(outer.grab().toImage().copy(QRect(QPoint(20, 20), face.size())), want), QString());
  QObject plain;  // has no picture to set
  EXPECT_EQ(loader.LoadGifRes(101, QStringLiteral("GIF"), &plain), 0);
  EXPECT_EQ(loader.LoadGifRes(101, QStringLiteral("GIF"), nullptr), 0);
}

TEST_F(PictureLoaderTest, CacheDecodesOnce) {
  PictureLoader loader(1);
  const QPixmap a = loader.LoadGifResPicture(103, QStringLiteral("GIF"));
  const int cached = loader.CachedCount();
  const QPixmap b = loader.LoadGifResPicture(103, QStringLiteral("GIF"));
  EXPECT_EQ(loader.CachedCount(), cached);
  EXPECT_EQ(a.cacheKey(), b.cacheKey());
  loader.LoadGifResPicture(999, QStringLiteral("GIF"));
  EXPECT_EQ(loader.CachedCount(), cached);
}

TEST_F(PictureLoaderTest, NoFilesAreWritten) {
  const QDir dir(mj::test::BinDir());
  const QStringList before = dir.entryList({QStringLiteral("*.gif")}, QDir::Files);
  PictureLoader loader(1);
  QLabel label;
  loader.LoadGifRes(420, QStringLiteral("GIF"), &label);
  loader.LoadGifRes(12345, QStringLiteral("GIF"), &label);
  EXPECT_EQ(dir.entryList({QStringLiteral("*.gif")}, QDir::Files), before);
}

// What a widget shows of a picture drawn over its whole area (in device
// pixels) with the painter's default hints, onto a window surface of the
// given format.
QImage Drawn(const QPixmap &picture, QSize area, QImage::Format format) {
  QImage target(area, format);
  target.fill(Qt::magenta);
  QPainter p(&target);
  p.drawPixmap(QRect(QPoint(0, 0), area), picture);
  p.end();
  return target;
}

// A picture of every shade with noise, opaque, stored with an alpha channel.
QImage OpaqueNoise(QSize size, QImage::Format format) {
  QImage image(size, format);
  quint32 seed = 2026;
  for (int y = 0; y < size.height(); ++y) {
    for (int x = 0; x < size.width(); ++x) {
      seed = seed * 1664525u + 1013904223u;
      image.setPixel(x, y, qRgba(static_cast<int>(seed >> 24), (x * 7 + y) & 0xff, static_cast<int>((seed >> 8) & 0xff), 255));
    }
  }
  return image;
}

// The table's backgrounds (and opaque pictures in every 32-bit form) are
// kept at three bytes a pixel and, drawn at their own size, show exactly the
// pixels the decoded picture shows on either kind of window surface.
TEST_F(PictureLoaderTest, OpaquePicturesKeptSmallerDrawTheSamePixels) {
  struct Case {
    const char *name;
    QImage image;
  };
  std::vector<Case> cases;
  for (const char *name : {"Pic1", "Pic2", "Pic1@2x", "Pic2@2x"}) {
    QImage image = DecodeResource(QStringLiteral(":/pictures/NAMED/") + QLatin1String(name));
    ASSERT_FALSE(image.isNull()) << name;
    if (QByteArray(name).endsWith("@2x")) image.setDevicePixelRatio(2.0);
    cases.push_back({name, image});
  }
  cases.push_back({"noise ARGB32", OpaqueNoise({96, 61}, QImage::Format_ARGB32)});
  cases.push_back({"noise premultiplied", OpaqueNoise({96, 61}, QImage::Format_ARGB32_Premultiplied)});
  cases.push_back({"noise RGB32", OpaqueNoise({96, 61}, QImage::Format_RGB32)});
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // As the pictures are made from what was decoded.
    const QPixmap decoded = QPixmap::fromImage(c.image);
    const QPixmap kept = CompactOpaque(decoded);
    ASSERT_FALSE(kept.isNull());
    EXPECT_EQ(kept.toImage().sizeInBytes() * 4, decoded.toImage().sizeInBytes() * 3);
    EXPECT_EQ(kept.size(), decoded.size());
    EXPECT_EQ(kept.devicePixelRatio(), decoded.devicePixelRatio());
    for (const QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
      SCOPED_TRACE(format);
      EXPECT_EQ(Drawn(kept, decoded.size(), format), Drawn(decoded, decoded.size(), format));
    }
  }
}

// A picture with a pixel that is not fully opaque, or not of 32 bits, is
// kept as it is.
TEST_F(PictureLoaderTest, PicturesNotWhollyOpaqueAreKeptAsTheyAre) {
  QImage seeThrough = OpaqueNoise({40, 30}, QImage::Format_ARGB32);
  seeThrough.setPixel(39, 29, qRgba(10, 20, 30, 254));
  QImage clear(16, 16, QImage::Format_ARGB32_Premultiplied);
  clear.fill(Qt::transparent);
  QImage packed(16, 16, QImage::Format_RGB888);
  packed.fill(Qt::darkGreen);
  for (const QImage &image : {seeThrough, clear, packed}) {
    SCOPED_TRACE(image.format());
    const QPixmap decoded = QPixmap::fromImage(image, Qt::NoFormatConversion);
    const QPixmap kept = CompactOpaque(decoded);
    EXPECT_EQ(kept.cacheKey(), decoded.cacheKey());
  }
  EXPECT_TRUE(CompactOpaque(QPixmap()).isNull());
}

}  // namespace
}  // namespace mj
