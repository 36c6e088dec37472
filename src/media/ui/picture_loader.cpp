/*
 * Finds a picture resource by number and type, decodes it and puts it into a widget. LoadGifRes
 * fetches through LoadGifResPicture, which picks a scale and asks decode; decode tries the cache
 * first, then the resource file, and stores what it decoded. PictureSize and LoadGifResBytes walk
 * the same scales but leave the cache unchanged. The pixmaps returned share data with the cached
 * ones, which is how the cache can tell that a picture is still in use.
 */
#include "media/ui/picture_loader.h"

#include "media/picture_format.h"
#include "media/picture_inventory.h"

#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QLoggingCategory>
#include <QMetaProperty>
#include <QWidget>
#include <utility>

Q_LOGGING_CATEGORY(lcLoader, "mj.media.loader")

namespace mj {

namespace {

// Sets the reader to the format the file's first bytes name; false when they
// name none.
bool PrepareReader(QIODevice &file, QImageReader &reader) {
  // peek leaves the read position at the start, so the reader still sees the whole file.
  const auto format = DetectPictureFormat(file.peek(16));
  if (!format) return false;
  reader.setDevice(&file);
  reader.setFormat(PictureFormatName(*format));
  reader.setAutoDetectImageFormat(false);
  return true;
}

bool SetTargetPicture(QObject *target, const QPixmap &pixmap) {
  if (auto *label = qobject_cast<QLabel *>(target)) {
    label->setPixmap(pixmap);
    return true;
  }
  const QMetaObject *meta = target->metaObject();
  const int index = meta->indexOfProperty("picture");
  if (index >= 0) {
    const QMetaProperty prop = meta->property(index);
    // The type must match exactly, as write would otherwise try a conversion.
    if (!prop.isWritable() || prop.metaType() != QMetaType::fromType<QPixmap>()) return false;
    return prop.write(target, QVariant::fromValue(pixmap));
  }
  // A window: the picture becomes its background, from the top-left corner.
  if (auto *widget = qobject_cast<QWidget *>(target)) {
    QPalette palette = widget->palette();
    palette.setBrush(widget->backgroundRole(), QBrush(pixmap));
    widget->setPalette(palette);
    // By default a child widget does not fill its area with the palette's background, so the brush
    // would not show.
    widget->setAutoFillBackground(true);
    return true;
  }
  return false;
}

}  // namespace

QImage DecodeResource(const QString &path) {
  QFile file(path);
  QImageReader reader;
  if (!file.open(QIODevice::ReadOnly) || !PrepareReader(file, reader)) return {};
  return reader.read();  // the first frame of an animation
}

QPixmap CompactOpaque(const QPixmap &picture) {
  if (picture.isNull() || picture.depth() != 32) return picture;
  const QImage image = picture.toImage();
  // Only these 32-bit layouts can be read as QRgb in the scan below; RGB32 has no alpha to check.
  const QImage::Format format = image.format();
  if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
      format != QImage::Format_ARGB32_Premultiplied) {
    return picture;
  }
  if (format != QImage::Format_RGB32) {
    for (int y = 0; y < image.height(); ++y) {
      const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
      for (int x = 0; x < image.width(); ++x) {
        if (qAlpha(line[x]) != 255) return picture;
      }
    }
  }
  // Opaque pixels read the same premultiplied or not; the device pixel
  // ratio goes with the conversion.
  QImage packed = image.convertToFormat(QImage::Format_RGB888);
  if (packed.isNull()) return picture;
  // Without this flag Qt may convert the image to the screen's own format and lose the saving.
  return QPixmap::fromImage(std::move(packed), Qt::NoFormatConversion);
}

int PictureLoader::scaleFor(QObject *target) const {
  if (scale_ == 1 || scale_ == 2) return scale_;
  qreal ratio = 1;
  if (auto *widget = qobject_cast<QWidget *>(target)) {
    ratio = widget->devicePixelRatioF();
  } else if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
    ratio = qApp->devicePixelRatio();
  }
  // A ratio of 1.25 still uses the single-size picture; 1.5 uses the double-size one.
  return ratio > 1.25 ? 2 : 1;
}

QPixmap PictureLoader::decode(int resId, const QString &resType, int scale) {
  const QString key = PictureResourcePath(resType, resId, scale);
  if (const QPixmap *kept = cache_.Find(key)) return *kept;
  QImage image = DecodeResource(key);
  // A missing double-size picture falls back to the single-size one. It is stored under the
  // double-size key with ratio 1, so the next request at scale 2 can be met from the cache.
  if (image.isNull() && scale == 2) {
    image = DecodeResource(PictureResourcePath(resType, resId, 1));
    scale = 1;
  }
  if (image.isNull()) {
    qCDebug(lcLoader) << "no picture" << resType << resId;
    return {};
  }
  QPixmap pixmap = QPixmap::fromImage(image);
  pixmap.setDevicePixelRatio(scale);
  // The local copy still shares the data, so the trim inside Insert does not count the new picture
  // as spare.
  cache_.Insert(key, pixmap);
  return pixmap;
}

QSize PictureLoader::PictureSize(int resId, const QString &resType, QObject *target) const {
  if (resId < 0 || resType.isEmpty() || resType.contains(u'/')) return {};
  // At scale 2 the double-size file is tried first and then the single-size one; at scale 1 only
  // the latter.
  for (int scale = scaleFor(target); scale >= 1; --scale) {
    const QString key = PictureResourcePath(resType, resId, scale);
    if (const QPixmap *kept = cache_.Peek(key); kept && !kept->isNull()) {
      return kept->deviceIndependentSize().toSize();
    }
    QFile file(key);
    QImageReader reader;
    if (!file.open(QIODevice::ReadOnly) || !PrepareReader(file, reader)) continue;
    const QSize size = reader.size();
    // A double-size header of 64 by 32 gives 32 by 16.
    if (size.isValid()) return size / scale;
  }
  return {};
}

QByteArray PictureLoader::LoadGifResBytes(int resId, const QString &resType, QObject *target) const {
  if (resId < 0 || resType.isEmpty() || resType.contains(u'/')) return {};
  for (int scale = scaleFor(target); scale >= 1; --scale) {
    QFile file(PictureResourcePath(resType, resId, scale));
    if (file.open(QIODevice::ReadOnly)) return file.readAll();
  }
  return {};
}

QPixmap PictureLoader::LoadGifResPicture(int resId, const QString &resType, QObject *target) {
  if (resId < 0 || resType.isEmpty() || resType.contains(u'/')) return {};
  return decode(resId, resType, scaleFor(target));
}

QPixmap PictureLoader::LoadGifResPicture(const QString &resId, const QString &resType, QObject *target) {
  return LoadGifResPicture(ParseResourceId(resId), resType, target);
}

std::int16_t PictureLoader::LoadGifRes(int resId, const QString &resType, QObject *target) {
  if (target == nullptr) return 0;
  const QPixmap pixmap = LoadGifResPicture(resId, resType, target);
  // Checked before the target is touched, so a failed load leaves its old picture.
  if (pixmap.isNull()) return 0;
  return SetTargetPicture(target, pixmap) ? 1 : 0;
}

std::int16_t PictureLoader::LoadGifRes(const QString &resId, const QString &resType, QObject *target) {
  return LoadGifRes(ParseResourceId(resId), resType, target);
}

}  // namespace mj
