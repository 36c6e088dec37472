#include "support/test_paths.h"
#include "media/ui/picture_cache.h"
#include "media/ui/picture_loader.h"
#include "media/picture_format.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <memory>

namespace mj {
namespace {

QPixmap Filled(int side) {
  QPixmap pm(side, side);
  pm.fill(Qt::red);
  return pm;
}

TEST(PictureCacheTest, KeepsWhatIsHeldAndASmallBudgetOfTheRest) {
  const qint64 each = PictureCache::BytesOf(Filled(32));
  ASSERT_GT(each, 0);
  PictureCache cache(2 * each);
  {
    QPixmap shown = Filled(32);
    cache.Insert(QStringLiteral("shown"), shown);
    for (const char *k : {"a", "b", "c"}) cache.Insert(QString::fromLatin1(k), Filled(32));
    // The picture just kept is still with its caller; later they let go.
    cache.Trim();
    // Only the two most recently kept of the pictures nobody holds stay;
    // the held one stays whatever its age.
    EXPECT_NE(cache.Find(QStringLiteral("shown")), nullptr);
    EXPECT_EQ(cache.Find(QStringLiteral("a")), nullptr);
    EXPECT_NE(cache.Find(QStringLiteral("b")), nullptr);
    EXPECT_NE(cache.Find(QStringLiteral("c")), nullptr);
    EXPECT_EQ(cache.SpareBytes(), 2 * each);
    // A lookup makes a picture recent again.
    cache.Find(QStringLiteral("b"));
    cache.Insert(QStringLiteral("d"), Filled(32));
    cache.Trim();
    EXPECT_EQ(cache.Find(QStringLiteral("c")), nullptr);
    EXPECT_NE(cache.Find(QStringLiteral("b")), nullptr);
  }
  // Let go of by its holder, the picture joins the spare ones at the next trim.
  cache.Trim();
  EXPECT_LE(cache.SpareBytes(), 2 * each);
  EXPECT_LE(cache.size(), 2);
}

TEST(PictureCacheTest, KnownMissesStayAndCostNothing) {
  PictureCache cache(0);
  cache.Insert(QStringLiteral("none"), QPixmap());
  cache.Insert(QStringLiteral("big"), Filled(64));
  cache.Trim();
  const QPixmap *miss = cache.Find(QStringLiteral("none"));
  ASSERT_NE(miss, nullptr);
  EXPECT_TRUE(miss->isNull());
  EXPECT_EQ(cache.Find(QStringLiteral("big")), nullptr);
  EXPECT_EQ(cache.SpareBytes(), 0);
}

TEST(PictureCacheTest, LookupsAloneReleaseWhatWasLetGo) {
  PictureCache cache(0);
  auto held = std::make_unique<QPixmap>(Filled(16));
  cache.Insert(QStringLiteral("held"), *held);
  held.reset();
  // No insert follows: the lookups of other pictures trim in time.
  for (int i = 0; i < 200 && cache.Peek(QStringLiteral("held")) != nullptr; ++i) cache.Find(QStringLiteral("other"));
  EXPECT_EQ(cache.Peek(QStringLiteral("held")), nullptr);
}

TEST(PictureCacheTest, APictureLetGoOfWhileAnEventIsHandledIsReleasedAfterIt) {
  PictureCache cache(0);
  {
    const QPixmap full = Filled(64);
    cache.Insert(QStringLiteral("full"), full);
    // The caller keeps a copy at another size and drops the full one.
  }
  EXPECT_NE(cache.Peek(QStringLiteral("full")), nullptr);
  QCoreApplication::processEvents();
  EXPECT_EQ(cache.Peek(QStringLiteral("full")), nullptr);
}

class PictureLoaderCacheTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(RegisterPictureResources(mj::test::BinDir())); }
};

TEST_F(PictureLoaderCacheTest, ALabelsPictureIsSharedAndReleasedAfterTheLabelLetsGo) {
  PictureLoader loader(1);
  // The table's background: far over the spare budget.
  auto label = std::make_unique<QLabel>();
  ASSERT_EQ(loader.LoadGifRes(777, QStringLiteral("GIF"), label.get()), 1);
  const qint64 key = label->pixmap().cacheKey();
  EXPECT_EQ(loader.LoadGifResPicture(777, QStringLiteral("GIF")).cacheKey(), key) << "decoded once while shown";
  EXPECT_EQ(loader.cache().SpareBytes(), 0);
  label.reset();
  loader.cache().Trim();
  EXPECT_EQ(loader.CachedCount(), 0);
  // Asked again, it is decoded again at its size.
  EXPECT_EQ(loader.LoadGifResPicture(777, QStringLiteral("GIF")).size(), QSize(1024, 768));
}

}  // namespace
}  // namespace mj
