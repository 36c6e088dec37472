#include "app/app_pictures.h"

#include <QGuiApplication>
#include <QImage>

namespace mj {

QPixmap AppPictures::Named(const QString &name) {
  if (name.isEmpty() || name.contains(u'/')) return {};
  if (auto it = named_.constFind(name); it != named_.constEnd()) return *it;
  const bool hiDpi = qApp != nullptr && qApp->devicePixelRatio() > 1.0;
  const QString base = QStringLiteral(":/pictures/NAMED/") + name;
  QImage image;
  if (hiDpi && image.load(base + QStringLiteral("@2x"))) {
    image.setDevicePixelRatio(2.0);
  } else if (!image.load(base)) {
    named_.insert(name, QPixmap());
    return {};
  }
  const QPixmap pm = QPixmap::fromImage(image);
  named_.insert(name, pm);
  return pm;
}

}  // namespace mj
