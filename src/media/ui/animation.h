// Animation: flips three pictures in turn on its owner's timer; the owner's
// tick calls Render.
#pragma once

#include "media/picture_widget_rules.h"

#include <QPointer>
#include <array>
#include <cstdint>

class QLabel;
class QTimer;

namespace mj {

class Animation {
 public:
  // Binds the timer and the three pictures (display order), places each at
  // (left, top) with the given size, hides it and sets its stretching;
  // restarts at the first picture.
  void SetControl(QTimer *timer, const std::array<QLabel *, 3> &pictures, int top, int left,
                  int width = 100, int height = 100, bool pAuto = true);
  // Runs (p) or stops the timer at the interval; loop repeats the pictures.
  // Stopping hides the pictures; the frame is kept either way.
  void Play(bool p, int interval = 1000, bool loop = false);
  // Shows the next picture: 1 while going on, 2 once a non-looping run has
  // shown its last picture.
  std::int16_t Render();

  int Frame() const { return frames_.Frame(); }

 private:
  QPointer<QTimer> timer_;
  std::array<QPointer<QLabel>, 3> pictures_;
  AnimationFrames frames_;
};

}  // namespace mj
