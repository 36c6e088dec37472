/*
 * Decodes each frame once in ShowFrame and stretches the kept image over the whole pane when
 * painting, so a resize needs no new frame.
 */
#include "social/ui/video_pane.h"

#include "platform/video_frames.h"

#include <QMouseEvent>
#include <QPainter>

namespace mj {

VideoPane::VideoPane(QWidget *parent) : QWidget(parent) {
  setMouseTracking(true);
  // Qt does not clear the background first, so paintEvent has to cover the whole rectangle in both
  // of its branches.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

bool VideoPane::ShowFrame(const QByteArray &frame) {
  QImage image = BmpFrameToImage(frame);
  if (image.isNull()) return false;
  picture_ = std::move(image);
  update();
  return true;
}

void VideoPane::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  if (picture_.isNull()) {
    painter.fillRect(rect(), Qt::black);
    return;
  }
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(rect(), picture_);
}

void VideoPane::mouseMoveEvent(QMouseEvent *event) {
  emit MouseMoved(event->buttons(), event->modifiers(), event->position().toPoint());
  QWidget::mouseMoveEvent(event);
}

}  // namespace mj
