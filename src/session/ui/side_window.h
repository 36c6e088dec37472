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
  // Asked before the window shows: the picture itself waits until then.
  bool hasBackground() const { return backgroundRead_ ? !background_.isNull() : pictures_.HasNamed(backgroundName_); }
  // A hidden window takes the outline it was given while hidden as it shows.
  void setVisible(bool visible) override;

  // The picture as a window of that size keeps it: scaled down to the drawn
  // size when the window is smaller, else as it is.
  static QPixmap AtDrawnSize(const QPixmap &picture, QSize windowSize);

 protected:
  void paintEvent(QPaintEvent *) override;
  void resizeEvent(QResizeEvent *) override;
  const ChromePictures &pictures() const { return pictures_; }

 private:
  // The window takes the outline of its background picture: where the
  // picture is clear (a rounded frame's corners) the table shows through
  // instead of the window's own square background.
  void ApplyShape();
  void ComputeShape();
  // The background picture, decoded the first time it is needed (at the
  // latest when the window is shown): a window never shown, or hidden
  // again, does not hold its picture.
  const QPixmap &Background() const;

  ChromePictures pictures_;
  QString backgroundName_;
  mutable QPixmap background_;
  mutable QSize backgroundSize_;  // the window's size when it was read
  mutable bool backgroundRead_ = false;
  bool shapeStale_ = false;
  bool backgroundShown_ = true;
};

}  // namespace mj
