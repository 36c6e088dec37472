#include "media/ui/apng.h"

#include "media/ui/picture_loader.h"

#include <QPainter>

namespace mj {

APNG::APNG(PictureLoader &loader, QWidget *parent) : QWidget(parent), loader_(loader) {
  setAttribute(Qt::WA_NoSystemBackground);
  connect(&timer_, &QTimer::timeout, this, &APNG::Tick);
}

int APNG::LoadAnimation(int resId, int left, int top, int countX, int countY) {
  if (countX < 1 || countY < 1) return 0;
  const QSize size = loader_.PictureSize(resId, QStringLiteral("CUSTOM"), this);
  if (!size.isValid()) return 0;
  sheet_ = QPixmap();
  sheetId_ = resId;
  grid_ = SpriteGrid{size.width(), size.height(), countX, countY, left, top};
  return 0;
}

void APNG::Pause(int frameIndex) {
  running_ = false;
  updateTimer();
  if (frameIndex >= 0) {
    frame_ = frameIndex;
    update();
  }
}

void APNG::Start(int frameIndex, int interval) {
  if (frameIndex >= 0) {
    frame_ = frameIndex;
    update();
  }
  if (interval > 0) interval_ = interval;
  running_ = true;
  updateTimer();
}

void APNG::Tick() {
  // Kept in range here too, so that a long run never overflows.
  if (grid_.Loaded()) frame_ = (frame_ % grid_.Cells() + 1) % grid_.Cells();
  else ++frame_;
  update();
}

void APNG::updateTimer() {
  if (running_ && interval_ > 0) {
    timer_.start(interval_);
  } else {
    timer_.stop();
  }
}

QRect APNG::CurrentSourceRect() { return SpriteSourceRect(grid_, frame_); }

void APNG::paintEvent(QPaintEvent *) {
  const QRect source = CurrentSourceRect();
  if (source.isEmpty()) return;
  if (sheetId_ >= 0) {
    sheet_ = loader_.LoadGifResPicture(sheetId_, QStringLiteral("CUSTOM"), this);
    sheetId_ = -1;
  }
  QPainter p(this);
  const qreal ratio = sheet_.devicePixelRatio();
  const QRectF deviceSource(source.x() * ratio, source.y() * ratio, source.width() * ratio,
                            source.height() * ratio);
  p.drawPixmap(QRectF(grid_.left, grid_.top, source.width(), source.height()), sheet_, deviceSource);
}

}  // namespace mj
