// A picture used as a button: it reports press, release, move and click
// (a release over the button after a press on it) and shows its picture
// stretched to its size, or a plain drawn button with a caption when it has
// no picture.
#pragma once

#include <QPixmap>
#include <QWidget>
#include <functional>

namespace mj {

class PictureButton : public QWidget {
  Q_OBJECT
 public:
  explicit PictureButton(QWidget *parent = nullptr, QString fallbackText = {});

  void SetPicture(const QPixmap &pixmap);
  const QPixmap &picture() const { return pixmap_; }
  // The kind of plain look drawn without a picture.
  enum class Look { Plain, Close, Minimise };
  void SetLook(Look look) { look_ = look; update(); }
  // For the plain look: 0 normal, 1 mouse-over, 2 pressed.
  void SetPlainState(int state) { plainState_ = state; update(); }

  std::function<void()> onPress;
  std::function<void()> onRelease;
  std::function<void()> onMove;
  std::function<void()> onClick;

 protected:
  void paintEvent(QPaintEvent *) override;
  void mousePressEvent(QMouseEvent *e) override;
  void mouseReleaseEvent(QMouseEvent *e) override;
  void mouseMoveEvent(QMouseEvent *e) override;

 private:
  QPixmap pixmap_;
  QString fallbackText_;
  Look look_ = Look::Plain;
  int plainState_ = 0;
  bool down_ = false;
};

}  // namespace mj
