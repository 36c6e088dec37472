// The dynamic emoticons, played frame by frame, show what Qt's own GIF
// reader composes for them.
#include "support/test_paths.h"
#include "media/gif_player.h"
#include "media/picture_format.h"
#include "media/picture_inventory.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>

namespace mj {
namespace {

// Each file is decoded twice from the same bytes, by GifPlayer and by QImageReader, and both
// advance one frame per round of the loop. The picture inventory supplies the expected frame count
// and the size at scale 1.
TEST(GifEmoticons, EveryFrameMatchesQtsReader) {
  ASSERT_TRUE(RegisterPictureResources(mj::test::BinDir()));
  for (int id = 668; id <= 685; ++id) {
    const PictureEntry *entry = FindPicture(id);
    ASSERT_NE(entry, nullptr);
    for (int scale : {1, 2}) {
      QFile file(PictureResourcePath(QStringLiteral("GIF"), id, scale));
      ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << id;
      const QByteArray bytes = file.readAll();
      OffscreenGifHost host;
      GifPlayer player(host);
      player.SetDelayAnimation(0);
      ASSERT_EQ(player.LoadGIF(bytes), entry->frames) << id;
      EXPECT_EQ(player.LogicalWidth(), entry->width * scale) << id;
      EXPECT_EQ(player.LogicalHeight(), entry->height * scale) << id;
      EXPECT_EQ(player.Loops(), 0) << id;

      QBuffer buffer;
      buffer.setData(bytes);
      QImageReader reader(&buffer, "gif");
      std::vector<std::uint32_t> picture;
      for (int frame = 1; frame <= entry->frames; ++frame) {
        // The player counts frames from 1.
        ASSERT_EQ(player.CurrentFrame(), frame);
        ASSERT_TRUE(player.Render(picture));
        // Each read() returns the next frame. Converting it gives 32-bit premultiplied pixels that
        // compare directly with the rendered ones.
        const QImage theirs = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // A failed read gives a null image of size 0 x 0, which stops the test here instead of
        // passing with no pixels compared.
        ASSERT_EQ(theirs.size(), QSize(player.LogicalWidth(), player.LogicalHeight())) << id;
        // Counted per frame, so a bad frame gives one failure rather than one per pixel.
        int differ = 0;
        for (int y = 0; y < theirs.height(); ++y) {
          const auto *row = reinterpret_cast<const std::uint32_t *>(theirs.constScanLine(y));
          for (int x = 0; x < theirs.width(); ++x) {
            // The rendered picture is row-major without padding: at width 40, pixel (3, 2) is
            // entry 83.
            if (row[x] != picture[static_cast<std::size_t>(y) * theirs.width() + x]) ++differ;
          }
        }
        EXPECT_EQ(differ, 0) << id << "@" << scale << " frame " << frame;
        player.AdvanceFrame();
      }
    }
  }
}

}  // namespace
}  // namespace mj
