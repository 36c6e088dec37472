/*
 * Draws one cell of a sprite sheet and steps through the cells on a timer that runs only while the
 * widget is visible. LoadAnimation takes just the sheet's size and id; the pixels are decoded when
 * a paint or ShownRegion first needs them. Start, Pause and the timer change frame_, from which
 * CurrentSourceRect finds the cell. stepStart_ records when the current step began, so that
 * showEvent can make up for the time spent hidden.
 */
#include "media/ui/apng.h"

#include "media/ui/picture_loader.h"

#include <QBitmap>
#include <QPainter>
#include <algorithm>

namespace mj {

APNG::APNG(PictureLoader &loader, QWidget *parent) : QWidget(parent), loader_(loader) {
  setAttribute(Qt::WA_NoSystemBackground);
  connect(&timer_, &QTimer::timeout, this, &APNG::TimerFired);
}

int APNG::LoadAnimation(int resId, int left, int top, int countX, int countY) {
  if (countX < 1 || countY < 1) return 0;
  const QSize size = loader_.PictureSize(resId, QStringLiteral("CUSTOM"), this);
  if (!size.isValid()) return 0;
  sheet_ = QPixmap();
  // Shapes are keyed by the cell's place alone and already moved to left and top, so those of the
  // old sheet would pass for the new one's.
  shapes_.clear();
  sheetId_ = resId;
  grid_ = SpriteGrid{size.width(), size.height(), countX, countY, left, top};
  return 0;
}

void APNG::Pause(int frameIndex) {
  // Cleared first, because updateTimer decides by it.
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
  // Set even when the widget is hidden and no timer starts, since showEvent counts the missed
  // steps from here.
  stepStart_ = std::chrono::steady_clock::now();
  updateTimer();
}

void APNG::Tick() {
  Step(1);
  update();
}

void APNG::Step(std::int64_t steps) {
  // Kept in range here too, so that a long run never overflows.
  if (grid_.Loaded()) {
    // Adding in 64 bits leaves room for a large step count. With 10 cells, frame 7 and 25 steps,
    // 32 % 10 gives frame 2.
    frame_ = static_cast<int>((frame_ % grid_.Cells() + steps) % grid_.Cells());
  } else {
    // Without a grid there is no cell count to wrap at, so the index stops at the largest int.
    frame_ = static_cast<int>(std::min<std::int64_t>(frame_ + steps, INT32_MAX));
  }
}

void APNG::TimerFired() {
  stepStart_ = std::chrono::steady_clock::now();
  // showEvent may have armed a shortened first step; this puts the full interval back for the
  // steps after it.
  if (timer_.interval() != interval_) timer_.setInterval(interval_);
  Tick();
}

void APNG::updateTimer() {
  if (running_ && interval_ > 0 && isVisible()) {
    timer_.start(interval_);
  } else {
    timer_.stop();
  }
}

void APNG::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  if (!running_ || interval_ <= 0 || timer_.isActive()) return;
  // The steps the hidden control would have taken, then the rest of the
  // step under way.
  const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - stepStart_)
                         .count();
  // With an interval of 40 and 130 ms since stepStart_, 3 steps are taken, stepStart_ moves on by
  // 120 ms, and the timer is armed for the 30 ms left of the fourth.
  const std::int64_t steps = std::max<std::int64_t>(since, 0) / interval_;
  if (steps > 0) {
    Step(steps);
    stepStart_ += std::chrono::milliseconds(steps * interval_);
  }
  timer_.start(static_cast<int>(interval_ - std::max<std::int64_t>(since, 0) % interval_));
}

void APNG::hideEvent(QHideEvent *event) {
  QWidget::hideEvent(event);
  timer_.stop();
}

QRect APNG::CurrentSourceRect() { return SpriteSourceRect(grid_, frame_); }

void APNG::DecodeSheet() {
  if (sheetId_ < 0) return;
  sheet_ = loader_.LoadGifResPicture(sheetId_, QStringLiteral("CUSTOM"), this);
  // Marks the sheet as dealt with even if loading gave no picture, so repaints do not try again
  // until the next LoadAnimation.
  sheetId_ = -1;
  shapes_.clear();
}

// The grid counts in device-independent pixels, while drawPixmap takes its source in the pixmap's
// own: at a ratio of 2, x 30 becomes 60.
QRectF APNG::DeviceSource(const QRect &source) const {
  const qreal ratio = sheet_.devicePixelRatio();
  return {source.x() * ratio, source.y() * ratio, source.width() * ratio, source.height() * ratio};
}

void APNG::paintEvent(QPaintEvent *) {
  const QRect source = CurrentSourceRect();
  if (source.isEmpty()) return;
  DecodeSheet();
  QPainter p(this);
  p.drawPixmap(QRectF(grid_.left, grid_.top, source.width(), source.height()), sheet_, DeviceSource(source));
}

QRegion APNG::ShownRegion() {
  const QRect source = CurrentSourceRect();
  if (source.isEmpty()) return {};
  DecodeSheet();
  if (sheet_.isNull()) return {};
  const auto known = shapes_.constFind(source.topLeft());
  // The stored shape is not clipped; clipping on return keeps it valid after the widget is
  // resized.
  if (known != shapes_.constEnd()) return *known & rect();
  // The cell's pixels as painting draws them; the nearly clear ones (a
  // glow's fringe) are left out, as a screen without translucency would
  // show them dark.
  QImage cell(source.size(), QImage::Format_ARGB32_Premultiplied);
  cell.fill(Qt::transparent);
  {
    QPainter p(&cell);
    p.drawPixmap(QRectF(QPointF(0, 0), source.size()), sheet_, DeviceSource(source));
  }
  QRegion shape(QBitmap::fromImage(cell.createAlphaMask()));
  shape.translate(grid_.left, grid_.top);
  shapes_.insert(source.topLeft(), shape);
  return shape & rect();
}

}  // namespace mj
