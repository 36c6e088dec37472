/*
 * Draws a clickable picture, or a hand-painted substitute while no picture is set, and turns mouse
 * events into callbacks. A left press sets down_, and a release counts only while it is set. The
 * button does not change its own picture on hover or press; the owner does that through
 * SetPicture, which repaints.
 */
#include "session/ui/picture_button.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace mj {

PictureButton::PictureButton(QWidget *parent, QString fallbackText)
    : QWidget(parent), fallbackText_(std::move(fallbackText)) {
  // Makes move events, and so onMove, arrive without a button held.
  setMouseTracking(true);
  setCursor(Qt::PointingHandCursor);
}

void PictureButton::SetPicture(const QPixmap &pixmap) {
  pixmap_ = pixmap;
  update();
}

void PictureButton::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  if (!pixmap_.isNull()) {
    p.drawPixmap(rect(), pixmap_);
    return;
  }
  // The half-pixel inset puts the one-pixel outline on pixel centres, so it stays sharp and inside
  // the widget.
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  if (look_ != Look::Plain) {
    // Title buttons: a glyph on a faint disc that brightens on hover.
    if (plainState_ > 0) {
      p.setPen(Qt::NoPen);
      QColor disc = look_ == Look::Close ? QColor(0xd9, 0x4a, 0x3c) : QColor(255, 255, 255, 70);
      if (plainState_ == 2) disc = disc.darker(130);
      p.setBrush(disc);
      p.drawRoundedRect(r, 3, 3);
    }
    p.setPen(QPen(QColor(0xf4, 0xf1, 0xe6), 1.6, Qt::SolidLine, Qt::RoundCap));
    // An inset of 28% on each side leaves the glyph 44% of the disc: about 6.6 of 15 pixels.
    const QRectF g = r.adjusted(r.width() * 0.28, r.height() * 0.28, -r.width() * 0.28, -r.height() * 0.28);
    if (look_ == Look::Close) {
      p.drawLine(g.topLeft(), g.bottomRight());
      p.drawLine(g.topRight(), g.bottomLeft());
    } else {
      p.drawLine(QPointF(g.left(), g.bottom()), QPointF(g.right(), g.bottom()));
    }
    return;
  }
  QLinearGradient grad(r.topLeft(), r.bottomLeft());
  QColor top(0xf6, 0xd3, 0x65), bottom(0xd8, 0x8c, 0x1e);
  // Swapping the gradient's ends makes the button look pressed in.
  if (plainState_ == 2 || down_) std::swap(top, bottom);
  grad.setColorAt(0, top);
  grad.setColorAt(1, bottom);
  QPainterPath path;
  path.addRoundedRect(r, r.height() * 0.3, r.height() * 0.3);
  p.fillPath(path, grad);
  p.setPen(QPen(QColor(0x8a, 0x52, 0x0e), 1));
  p.drawPath(path);
  QFont f = font();
  f.setPixelSize(qMax(10, height() * 2 / 5));
  f.setBold(true);
  p.setFont(f);
  p.setPen(QColor(0x4a, 0x25, 0x05));
  p.drawText(r, Qt::AlignCenter, fallbackText_);
}

void PictureButton::mousePressEvent(QMouseEvent *e) {
  if (e->button() != Qt::LeftButton) return;
  down_ = true;
  if (onPress) onPress();
  update();
}

void PictureButton::mouseReleaseEvent(QMouseEvent *e) {
  if (e->button() != Qt::LeftButton || !down_) return;
  down_ = false;
  // Qt sends the release here even when the pointer has left, so dragging off the button gives
  // onRelease but no onClick.
  const bool inside = rect().contains(e->position().toPoint());
  if (onRelease) onRelease();
  update();
  if (inside && onClick) onClick();
}

void PictureButton::mouseMoveEvent(QMouseEvent *) {
  if (onMove) onMove();
}

}  // namespace mj
