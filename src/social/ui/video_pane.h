// A video pane: draws one frame (a BMP file's bytes) scaled to its size. A
// frame that is no BMP within 640 x 480 is not drawn and the pane keeps
// the picture it had.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QWidget>

namespace mj {

class VideoPane : public QWidget {
  Q_OBJECT
 public:
  explicit VideoPane(QWidget *parent = nullptr);

  // True when the frame was drawn.
  bool ShowFrame(const QByteArray &frame);
  // The picture shown (null before the first frame).
  const QImage &picture() const { return picture_; }

  // The component's two switches: the table's panes set the second, the
  // enlarged windows both. Kept; the drawing is the same either way.
  bool PaneSwitch1 = false;
  bool PaneSwitch2 = false;

 signals:
  // The pointer moved over the pane (pixels in the pane).
  void MouseMoved(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint at);

 protected:
  void paintEvent(QPaintEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;

 private:
  QImage picture_;
};

}  // namespace mj
