// Pieces shared by the chat bar's side windows.
#pragma once

#include "session/ui/chrome_pictures.h"
#include "table/ui/picture_source.h"

#include <QLabel>
#include <QMouseEvent>
#include <functional>

namespace mj {

// The windows' pictures from the table's picture source.
inline ChromePictures ChromeFrom(PictureSource &pictures) {
  return ChromePictures{[&pictures](int id) { return pictures.Picture(id); },
                        [&pictures](const QString &name) { return pictures.Named(name); }};
}

// A caption-less strip along a window's top edge; a click on it closes
// the window.
class ClickStrip : public QLabel {
 public:
  explicit ClickStrip(QWidget *parent) : QLabel(parent) { setCursor(Qt::PointingHandCursor); }
  std::function<void()> onClick;

 protected:
  void mousePressEvent(QMouseEvent *e) override {
    if (e->button() == Qt::LeftButton && onClick) onClick();
  }
};

}  // namespace mj
