#include "media/picture_format.h"
#include "media/picture_inventory.h"
#include "media/ui/picture_loader.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>

namespace mj {
namespace {

class PictureLoaderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(RegisterPictureResources(QStringLiteral(MJ_BIN_DIR))); }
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
  for (int id : {138, 159, 160, 177, 190, 201, 207, 237, 345, 348, 865, 999, 1849, 0, -1}) {
    EXPECT_EQ(loader.LoadGifRes(id, QStringLiteral("GIF"), &label), 0) << id;
    EXPECT_TRUE(loader.LoadGifResPicture(id, QStringLiteral("GIF")).isNull()) << id;
  }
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
  const QDir dir(QStringLiteral(MJ_BIN_DIR));
  const QStringList before = dir.entryList({QStringLiteral("*.gif")}, QDir::Files);
  PictureLoader loader(1);
  QLabel label;
  loader.LoadGifRes(420, QStringLiteral("GIF"), &label);
  loader.LoadGifRes(12345, QStringLiteral("GIF"), &label);
  EXPECT_EQ(dir.entryList({QStringLiteral("*.gif")}, QDir::Files), before);
}

}  // namespace
}  // namespace mj
