// Where the table's widgets get their pictures: by resource id, and the
// table surface's own design-time pictures by name. A null pixmap means the
// picture is missing; the widget then keeps the picture it had.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QPainter>
#include <QPixmap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

namespace mj {

class PictureSource {
 public:
  virtual ~PictureSource() = default;
  virtual QPixmap Picture(int resId) = 0;
  virtual QPixmap Named(const QString &name) {
    (void)name;
    return {};
  }
  // The bytes of a GIF picture, at the scale of the screen 'target' is on;
  // empty when there is none.
  virtual QByteArray GifBytes(int resId, QObject *target) {
    (void)resId, (void)target;
    return {};
  }
};

// Plain coloured rectangles labelled with their id. The tile entries that
// hold no picture (block offsets 0 to 6) and any id in 'missing' give null.
class FakePictureSource : public PictureSource {
 public:
  QSet<int> missing;
  std::vector<int> requested;

  QPixmap Picture(int resId) override {
    requested.push_back(resId);
    const int tileOffset = resId - 201;
    if (missing.contains(resId) || (tileOffset >= 0 && tileOffset < 180 && tileOffset % 36 < 7)) {
      return {};
    }
    QPixmap pm(40, 40);
    pm.fill(QColor::fromHsv((resId * 37) % 360, 120, 200));
    QPainter p(&pm);
    p.drawText(pm.rect(), Qt::AlignCenter, QString::number(resId));
    return pm;
  }
};

// Records which named pictures were read; each is a plain square.
class NamedRecorder : public FakePictureSource {
 public:
  QStringList named;
  QSize namedSize{8, 8};

  QPixmap Named(const QString &name) override {
    named << name;
    QPixmap pm(namedSize);
    pm.fill(Qt::darkGreen);
    return pm;
  }
};

}  // namespace mj
