/*
 * Finds the design pictures by name in the bundled resources and caches what it loads. A display
 * with a pixel ratio above 1 tries the "@2x" picture first and falls back to the plain one.
 */
#include "app/app_pictures.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <utility>

namespace mj {

namespace {
const QString kNamedFolder = QStringLiteral(":/pictures/NAMED/");
}

bool AppPictures::HasNamed(const QString &name) {
  return !name.isEmpty() && !name.contains(u'/') && QFile::exists(kNamedFolder + name);
}

QPixmap AppPictures::Named(const QString &name) {
  if (name.isEmpty() || name.contains(u'/')) return {};
  if (const QPixmap *kept = named_.Find(name)) return *kept;
  const bool hiDpi = qApp != nullptr && qApp->devicePixelRatio() > 1.0;
  const QString base = kNamedFolder + name;
  QImage image = hiDpi ? DecodeResource(base + QStringLiteral("@2x")) : QImage();
  if (!image.isNull()) {
    image.setDevicePixelRatio(2.0);
  } else if (image = DecodeResource(base); image.isNull()) {
    // The miss is cached as a null pixmap, so asking again skips the decoding while the entry is
    // kept.
    named_.Insert(name, QPixmap());
    return {};
  }
  // Moved in: the pixmap takes the decoded pixels over without a copy.
  const QPixmap pm = QPixmap::fromImage(std::move(image));
  named_.Insert(name, pm);
  return pm;
}

}  // namespace mj
