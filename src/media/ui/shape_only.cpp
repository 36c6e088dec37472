/*
 * Clears the backdrop by a flood fill that starts from all four edges and works on an ARGB32 copy.
 * The pixmap overload goes through the image one. Ground colour enclosed by the shape is never
 * reached, so it stays opaque.
 */
#include "media/ui/shape_only.h"

#include <cstdlib>
#include <vector>

namespace mj {

namespace {

bool NearGround(QRgb c, QRgb ground) {
  // A fully transparent pixel never matches, so a picture with all corners already clear comes
  // back unchanged. With ground red 250, red 210 passes and 209 fails.
  return qAlpha(c) != 0 && std::abs(qRed(c) - qRed(ground)) <= kGroundTolerance &&
         std::abs(qGreen(c) - qGreen(ground)) <= kGroundTolerance &&
         std::abs(qBlue(c) - qBlue(ground)) <= kGroundTolerance;
}

}  // namespace

QImage WithoutGround(const QImage &picture) {
  if (picture.isNull()) return picture;
  QImage img = picture.convertToFormat(QImage::Format_ARGB32);
  const int w = img.width();
  const int h = img.height();
  const QRgb ground = img.pixel(0, 0);
  for (const QRgb corner : {img.pixel(w - 1, 0), img.pixel(0, h - 1), img.pixel(w - 1, h - 1)}) {
    if (!NearGround(corner, ground)) return picture;
  }
  const auto at = [&](int x, int y) -> QRgb & { return reinterpret_cast<QRgb *>(img.scanLine(y))[x]; };
  // Filled from the edge through the ground's pixels; each pixel is
  // pushed at most once.
  std::vector<unsigned char> reached(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  std::vector<QPoint> todo;
  const auto reach = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    unsigned char &r = reached[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
    // Compared with the corner's colour, not the neighbour's, so a gradient cannot carry the fill
    // onwards step by step.
    if (r != 0 || !NearGround(at(x, y), ground)) return;
    r = 1;
    todo.emplace_back(x, y);
  };
  for (int x = 0; x < w; ++x) {
    reach(x, 0);
    reach(x, h - 1);
  }
  for (int y = 0; y < h; ++y) {
    reach(0, y);
    reach(w - 1, y);
  }
  while (!todo.empty()) {
    const QPoint p = todo.back();
    todo.pop_back();
    at(p.x(), p.y()) = qRgba(0, 0, 0, 0);
    reach(p.x() + 1, p.y());
    reach(p.x() - 1, p.y());
    reach(p.x(), p.y() + 1);
    reach(p.x(), p.y() - 1);
  }
  return img;
}

QPixmap WithoutGround(const QPixmap &picture) {
  if (picture.isNull()) return picture;
  QPixmap shaped = QPixmap::fromImage(WithoutGround(picture.toImage()));
  // Keeps the drawn size: 200 pixels at ratio 2 still cover 100.
  shaped.setDevicePixelRatio(picture.devicePixelRatio());
  return shaped;
}

}  // namespace mj
