// APNG: shows one cell of a PNG sprite sheet; a timer steps through the cells,
// or the control stays on a chosen cell (rolling digits).
#pragma once

#include "media/sprite_sheet.h"

#include <QHash>
#include <QPixmap>
#include <QPoint>
#include <QRegion>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <QWidget>

namespace mj {

class PictureLoader;

class APNG : public QWidget {
  Q_OBJECT
 public:
  explicit APNG(PictureLoader &loader, QWidget *parent = nullptr);

  // Loads sheet resId ("CUSTOM") cut into countX x countY cells, drawn at
  // (left, top). Grid counts below 1 or a missing sheet change nothing.
  // The frame index and the timer are kept. The sheet is decoded when the
  // control is first drawn. Always returns 0.
  int LoadAnimation(int resId, int left, int top, int countX, int countY);
  // Stops the timer; a frame index >= 0 is shown.
  void Pause(int frameIndex = -1);
  // A frame index >= 0 is shown; an interval > 0 becomes the timer's; then
  // the timer runs (an interval of 0 never fires).
  void Start(int frameIndex = -1, int interval = 40);
  // One step of the frame timer.
  void Tick();
  // Whether the frame timer is armed: only while the control is running and
  // can be seen. Hidden, it costs no wake-ups; shown again, it takes up the
  // frame and the rhythm it would have reached meanwhile.
  bool TimerArmed() const { return timer_.isActive(); }

  int FrameIndex() const { return frame_; }
  bool Running() const { return running_; }
  int Interval() const { return interval_; }
  const SpriteGrid &Grid() const { return grid_; }
  // The source rectangle the next paint draws (brings the frame index into
  // range, as painting does).
  QRect CurrentSourceRect();
  // The pixels the shown cell covers (its mostly opaque ones), in the
  // control's own pixels: what a window shaped to the sprite keeps.
  QRegion ShownRegion();

 protected:
  void paintEvent(QPaintEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void hideEvent(QHideEvent *event) override;

 private:
  void updateTimer();
  void TimerFired();
  void Step(std::int64_t steps);
  // The sheet decoded, the first time it is needed.
  void DecodeSheet();
  // A cell's rectangle in the sheet's device pixels.
  QRectF DeviceSource(const QRect &source) const;

  PictureLoader &loader_;
  QPixmap sheet_;
  int sheetId_ = -1;  // to decode at the first paint; -1 once decoded or when none
  SpriteGrid grid_;
  // Shapes of the cells already asked for, by the cell's place in the sheet.
  QHash<QPoint, QRegion> shapes_;
  int frame_ = 0;
  int interval_ = 0;
  bool running_ = false;
  QTimer timer_;
  // The start of the step under way while running (the last step, or the
  // start): what a hidden control catches up from.
  std::chrono::steady_clock::time_point stepStart_;
};

}  // namespace mj
