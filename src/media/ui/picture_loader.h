// Puts the client's own pictures into widgets. Pictures are read from the
// registered resources in memory, recognised by their content, decoded once
// and kept in a cache while they are shown (and a few more), so hover changes
// do not decode again. On high-density screens the double-size picture is
// used.
#pragma once

#include <QByteArray>
#include "media/ui/picture_cache.h"

#include <QImage>
#include <QPixmap>
#include <QString>
#include <cstdint>

class QObject;

namespace mj {

// The picture in the file (its first frame), decoded by the reader of the
// format its first bytes name, without asking every image plug-in; null when
// the file is missing or holds no known picture.
QImage DecodeResource(const QString &path);

// The picture kept at three bytes a pixel when every pixel of it is opaque,
// for a large background kept for the window's life: a quarter fewer bytes,
// and drawn at its own size (one picture pixel to one device pixel) it
// shows exactly the pixels it showed before. Scaled, the painter takes
// another path for it whose rounding may differ, so keep it only for a
// picture drawn at its size. A picture with any pixel that is not fully
// opaque, or of another kind, is returned as it is.
QPixmap CompactOpaque(const QPixmap &picture);

class PictureLoader {
 public:
  // scale: 0 follows the target's (or the application's) device pixel
  // ratio; 1 or 2 forces that picture size.
  explicit PictureLoader(int scale = 0) : scale_(scale) {}

  // Sets the target's picture (a QLabel, any object with a writable QPixmap
  // property "picture", or else a window's background) to the resource. Returns 1 when set, 0 when
  // anything failed; the target then keeps the picture it had.
  std::int16_t LoadGifRes(int resId, const QString &resType, QObject *target);
  std::int16_t LoadGifRes(const QString &resId, const QString &resType, QObject *target);
  std::int16_t LoadGifRes2(int resId, const QString &resType, QObject *target) {
    return LoadGifRes(resId, resType, target);
  }
  std::int16_t LoadGifRes2(const QString &resId, const QString &resType, QObject *target) {
    return LoadGifRes(resId, resType, target);
  }
  // The resource's picture (first frame of an animation); a null pixmap on
  // any failure.
  QPixmap LoadGifResPicture(int resId, const QString &resType, QObject *target = nullptr);
  QPixmap LoadGifResPicture(const QString &resId, const QString &resType, QObject *target = nullptr);

  // The size the resource's picture would have (in device-independent
  // pixels), read from its header without decoding it; invalid when there is
  // no such picture.
  QSize PictureSize(int resId, const QString &resType, QObject *target = nullptr) const;

  // The resource's own bytes (the double-size file on a high-density
  // target when there is one), for controls that decode them themselves;
  // empty when there is no such resource.
  QByteArray LoadGifResBytes(int resId, const QString &resType, QObject *target = nullptr) const;

  int CachedCount() const { return cache_.size(); }
  PictureCache &cache() { return cache_; }

 private:
  int scaleFor(QObject *target) const;
  QPixmap decode(int resId, const QString &resType, int scale);

  int scale_;
  PictureCache cache_;
};

}  // namespace mj
