// The committed face-up tiles of the four table sides, where the table lays
// them overlapping: in the discard rows (and the side seats' melds) the next
// tile covers the lower part of each one, and on the side seats the next
// column covers a few pixels at one long end. Whatever lies under that cover
// must be the same on every face, and what stays in view must tell every
// face apart.
#include "support/test_paths.h"
#include "support/image_compare.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <QString>
#include <cmath>
#include <string>
#include <vector>

namespace {

// The covered part of a discard, as shares of the picture: the bottom, the
// left and the right end. Bottom: 18 of 50 design pixels (own rows), 17 of
// 35 (side columns), 14 of 36 (top rows); the side columns are 48 wide and
// the next column covers 5 of them. A pixel more on each to stay clear of
// the rounding of the reduced scale.
struct Cover {
  int side;
  double bottom, left, right;
};
constexpr Cover kCovers[] = {
    {0, 19.0 / 50, 0, 0},
    {1, 18.0 / 35, 0, 6.0 / 48},
    {2, 15.0 / 36, 0, 0},
    {3, 18.0 / 35, 6.0 / 48, 0},
};

QImage Face(int side, int offset, int scale) {
  const int id = 201 + 36 * side + offset;
  const QString file = mj::test::SourcePath(QStringLiteral("resources/pictures/GIF/%1%2.gif"))
                           .arg(id)
                           .arg(scale == 2 ? QStringLiteral("@2x") : QString());
  return QImage(file).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The visible part of a picture under a cover, and the covered strips.
QRect Visible(const QImage &img, const Cover &c) {
  const int w = img.width(), h = img.height();
  const int left = static_cast<int>(std::ceil(w * c.left));
  const int right = static_cast<int>(std::ceil(w * c.right));
  const int bottom = static_cast<int>(std::ceil(h * c.bottom));
  return QRect(left, 0, w - left - right, h - bottom);
}

std::vector<QRect> Covered(const QImage &img, const Cover &c) {
  const QRect v = Visible(img, c);
  std::vector<QRect> strips{QRect(0, v.bottom() + 1, img.width(), img.height() - v.height())};
  if (v.left() > 0) strips.emplace_back(0, 0, v.left(), v.height());
  if (v.right() < img.width() - 1) strips.emplace_back(v.right() + 1, 0, img.width() - v.right() - 1, v.height());
  return strips;
}

TEST(TileArt, OverlappedDiscardsKeepTheirFacesInView) {
  for (const Cover &c : kCovers) {
    for (int scale : {1, 2}) {
      SCOPED_TRACE("side " + std::to_string(c.side) + " @" + std::to_string(scale) + "x");
      std::vector<QImage> faces;
      for (int offset = 9; offset < 36; ++offset) {
        faces.push_back(Face(c.side, offset, scale));
        ASSERT_FALSE(faces.back().isNull()) << offset;
      }
      // Under the cover every face shows the same tile body.
      for (std::size_t k = 1; k < faces.size(); ++k) {
        for (const QRect &strip : Covered(faces[0], c)) {
          const QString diff = mj::test::CompareImages(faces[k].copy(strip), faces[0].copy(strip));
          EXPECT_TRUE(diff.isEmpty()) << "face " << k << " shows something under the next tile: "
                                      << diff.toStdString();
        }
      }
      // In view, no two faces look alike.
      const QRect view = Visible(faces[0], c);
      for (std::size_t a = 0; a < faces.size(); ++a) {
        for (std::size_t b = a + 1; b < faces.size(); ++b) {
          EXPECT_FALSE(mj::test::CompareImages(faces[a].copy(view), faces[b].copy(view)).isEmpty())
              << "faces " << a << " and " << b << " look alike where they stay in view";
        }
      }
    }
  }
}

}  // namespace
