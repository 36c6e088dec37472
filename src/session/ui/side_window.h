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
  const ChromePictures &pictures() const { return pictures_; }

 private:
  ChromePictures pictures_;
  QPixmap background_;
  bool backgroundShown_ = true;
};

}  // namespace mj
