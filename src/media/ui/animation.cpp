/*
 * Shows one of three labels stacked at the same place: SetControl binds and hides them, Play runs
 * or stops the timer, and each Render asks frames_ which label comes next.
 */
#include "media/ui/animation.h"

#include <QLabel>
#include <QTimer>

namespace mj {

void Animation::SetControl(QTimer *timer, const std::array<QLabel *, 3> &pictures, int top, int left,
                           int width, int height, bool pAuto) {
  timer_ = timer;
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    pictures_[i] = pictures[i];
    if (QLabel *label = pictures[i]) {
      label->setGeometry(left, top, width, height);
      label->hide();
      label->setScaledContents(pAuto);
    }
  }
  frames_.Bind();
}

void Animation::Play(bool p, int interval, bool loop) {
  if (!timer_) return;
  timer_->setInterval(interval);
  if (p) {
    timer_->start();
  } else {
    timer_->stop();
    for (const auto &label : pictures_) {
      if (label) label->hide();
    }
  }
  frames_.SetLoop(loop);
}

std::int16_t Animation::Render() {
  // With no timer bound, or once it has been deleted, the answer is 1 and the frame does not move.
  if (!timer_) return 1;
  const AnimationFrames::Step step = frames_.Render();
  if (step.show > 0) {
    for (std::size_t i = 0; i < pictures_.size(); ++i) {
      // step.show counts from 1: a value of 2 shows pictures_[1] and hides the others.
      if (pictures_[i]) pictures_[i]->setVisible(static_cast<int>(i) + 1 == step.show);
    }
  }
  return step.result;
}

}  // namespace mj
