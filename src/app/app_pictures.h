// The table's and the chrome's pictures from the registered resources.
#pragma once

#include "media/ui/picture_loader.h"
#include "session/ui/chrome_pictures.h"
#include "table/ui/picture_source.h"

namespace mj {

class AppPictures : public PictureSource {
 public:
  QPixmap Picture(int resId) override { return loader_.LoadGifResPicture(resId, QStringLiteral("GIF")); }
  // The windows' own design pictures, by name; null when there is none.
  QPixmap Named(const QString &name) override;
  static bool HasNamed(const QString &name);
  QByteArray GifBytes(int resId, QObject *target) override {
    return loader_.LoadGifResBytes(resId, QStringLiteral("GIF"), target);
  }

  ChromePictures ForChrome() {
    return ChromePictures{[this](int id) { return Picture(id); }, [this](const QString &n) { return Named(n); },
                          [](const QString &n) { return HasNamed(n); }};
  }
  PictureLoader &loader() { return loader_; }

 private:
  PictureLoader loader_;
  PictureCache named_;
};

}  // namespace mj
