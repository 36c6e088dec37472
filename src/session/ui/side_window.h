// The look shared by the small side windows: a frameless window that stays
// on top, with its design picture as background (or a plain panel), and
// optionally translucent.
#pragma once

#include "session/ui/chrome_pictures.h"

#include <QWidget>

namespace mj {

class SideWindow : public QWidget {
  Q_OBJECT
 public:
  SideWindow(const ChromePictures &pictures, const QString &backgroundName, bool translucent,
             QWidget *parent = nullptr);

  // Shows or clears the background picture (the plain panel stays).
  void SetBackgroundShown(bool shown);
  bool backgroundShown() const { return backgroundShown_; }
  bool hasBackground() const { return !background_.isNull(); }

 protected:
  void paintEvent(QPaintEvent *) override;
  void resizeEvent(QResizeEvent *) override;
  const ChromePictures &pictures() const { return pictures_; }

 private:
  // The window takes the outline of its background picture: where the
  // picture is clear (a rounded frame's corners) the table shows through
  // instead of the window's own square background.
  void ApplyShape();

  ChromePictures pictures_;
  QPixmap background_;
  bool backgroundShown_ = true;
};

}  // namespace mj
