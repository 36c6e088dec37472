#include "session/ui/side_window.h"

#include <QBitmap>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace mj {

SideWindow::SideWindow(const ChromePictures &pictures, const QString &backgroundName, bool translucent,
                       QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      pictures_(pictures),
      backgroundName_(backgroundName) {
  if (translucent) setWindowOpacity(kSideWindowOpacity);
  ApplyShape();
}

void SideWindow::SetBackgroundShown(bool shown) {
  backgroundShown_ = shown;
  ApplyShape();
  update();
}

void SideWindow::resizeEvent(QResizeEvent *) {
  // The picture kept at the old size is read again at the new one.
  if (backgroundRead_ && !background_.isNull() && size() != backgroundSize_) {
    background_ = QPixmap();
    backgroundRead_ = false;
  }
  ApplyShape();
}

const QPixmap &SideWindow::Background() const {
  if (!backgroundRead_) {
    backgroundRead_ = true;
    backgroundSize_ = size();
    background_ = AtDrawnSize(pictures_.Named(backgroundName_), backgroundSize_);
  }
  return background_;
}

QPixmap SideWindow::AtDrawnSize(const QPixmap &picture, QSize windowSize) {
  // A window smaller than its picture (the table's windows shrink on small
  // screens) keeps the picture at the size it is drawn, not both sizes.
  const qreal ratio = picture.devicePixelRatio();
  const QSize drawn = windowSize * ratio;
  if (picture.isNull() || drawn.isEmpty() || drawn.width() > picture.width() || drawn.height() > picture.height() ||
      drawn == picture.size()) {
    return picture;
  }
  QPixmap scaled = picture.scaled(drawn, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  scaled.setDevicePixelRatio(ratio);
  return scaled;
}

void SideWindow::setVisible(bool visible) {
  if (visible && shapeStale_) ComputeShape();
  QWidget::setVisible(visible);
  if (!visible) {
    // A hidden window lets go of its decoded picture; it is read again
    // when the window next shows (its outline stays as it was).
    background_ = QPixmap();
    backgroundRead_ = false;
  }
}

void SideWindow::ApplyShape() {
  // The outline of a hidden window waits until it is shown.
  if (!isVisible()) {
    shapeStale_ = true;
    return;
  }
  ComputeShape();
}

void SideWindow::ComputeShape() {
  shapeStale_ = false;
  const QPixmap &background = Background();
  if (!backgroundShown_ || background.isNull() || !background.hasAlphaChannel() || size().isEmpty()) {
    clearMask();
    return;
  }
  // The picture as it is drawn (stretched to the window); a pixel at least
  // half opaque belongs to the window.
  const QImage alpha = background.toImage()
                           .scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                           .createAlphaMask(Qt::ThresholdAlphaDither);
  const QRegion shape(QBitmap::fromImage(alpha));
  if (shape.isEmpty() || shape == QRegion(rect())) {
    clearMask();
  } else {
    setMask(shape);
  }
}

void SideWindow::paintEvent(QPaintEvent *) {
  QPainter p(this);
  if (backgroundShown_ && !Background().isNull()) {
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(rect(), Background());
    return;
  }
  // The plain panel: a deep blue-green with a light rim.
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, QColor(0x24, 0x4d, 0x63));
  g.setColorAt(1, QColor(0x10, 0x2a, 0x3a));
  p.fillRect(rect(), g);
  p.setPen(QPen(QColor(0xe8, 0xc8, 0x6a), 1));
  p.drawRect(r);
  p.setPen(QPen(QColor(255, 255, 255, 40), 1));
  p.drawRect(r.adjusted(3, 3, -3, -3));
}

}  // namespace mj
