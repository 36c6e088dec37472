/*
 * Keeps a widget's drawing in an image that paintEvent copies to the screen. Drawing and reading
 * go through matchSize first, which brings the canvas to the widget's present size and pixel ratio
 * without losing its content. Changing the canvas does not by itself repaint the widget;
 * ShowPicture calls update for that.
 */
#include "media/ui/canvas_widget.h"

#include <QPainter>
#include <QResizeEvent>

namespace mj {

// Red sits in the lowest byte: 0xFFFF80 gives red 128, green 255, blue 255.
QColor ColourFromBgr(std::uint32_t bgr) {
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                static_cast<int>((bgr >> 16) & 0xFF));
}

// The codes add up, so left and right held together give 3.
int MouseButtonCode(Qt::MouseButtons buttons) {
  int code = 0;
  if (buttons & Qt::LeftButton) code |= 1;
  if (buttons & Qt::RightButton) code |= 2;
  if (buttons & Qt::MiddleButton) code |= 4;
  return code;
}

int ShiftCode(Qt::KeyboardModifiers modifiers) {
  int code = 0;
  if (modifiers & Qt::ShiftModifier) code |= 1;
  if (modifiers & Qt::ControlModifier) code |= 2;
  if (modifiers & Qt::AltModifier) code |= 4;
  return code;
}

CanvasWidget::CanvasWidget(QWidget *parent) : QWidget(parent) {
  canvas_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
  canvas_.fill(Qt::transparent);
}

void CanvasWidget::ClearCanvas(const QColor &colour) {
  matchSize();
  canvas_.fill(colour);
}

QImage &CanvasWidget::canvas() {
  matchSize();
  return canvas_;
}

const QImage &CanvasWidget::Canvas() {
  matchSize();
  return canvas_;
}

// A hidden widget gets its resize event only when shown: follow size() here.
void CanvasWidget::matchSize() {
  const qreal ratio = devicePixelRatioF();
  if (canvas_.deviceIndependentSize().toSize() == size() && canvas_.devicePixelRatio() == ratio) return;
  // The image is sized in device pixels: 100 x 50 at a ratio of 1.5 becomes 150 x 75. The ratio is
  // set before painting so that the old canvas lands at its logical size in the top left corner; a
  // smaller widget crops it, a larger one gains transparent space.
  QImage next(size() * ratio, QImage::Format_ARGB32_Premultiplied);
  next.setDevicePixelRatio(ratio);
  next.fill(Qt::transparent);
  {
    QPainter p(&next);
    p.drawImage(0, 0, canvas_);
  }
  canvas_ = std::move(next);
}

// Draws over what the canvas holds, so earlier content shows through a translucent picture unless
// ClearCanvas ran before.
void CanvasWidget::PaintStretched(const QPixmap &picture) {
  if (picture.isNull()) return;
  matchSize();
  QPainter p(&canvas_);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawPixmap(QRectF(QPointF(0, 0), canvas_.deviceIndependentSize()), picture, QRectF(picture.rect()));
}

void CanvasWidget::ShowPicture(const QPixmap &picture, bool sizeToPicture) {
  if (picture.isNull()) return;
  // Resized before drawing, so that the picture is stretched to the new size and not the old.
  if (sizeToPicture) resize(picture.deviceIndependentSize().toSize());
  PaintStretched(picture);
  update();
}

void CanvasWidget::resizeEvent(QResizeEvent *event) {
  matchSize();
  QWidget::resizeEvent(event);
}

void CanvasWidget::paintEvent(QPaintEvent *) {
  matchSize();
  QPainter p(this);
  p.drawImage(0, 0, canvas_);
}

}  // namespace mj
