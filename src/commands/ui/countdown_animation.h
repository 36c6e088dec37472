// The start countdown animation of command 13: three pictures on the table
// flipped by their own timer (Timer_ani), whose tick renders the next one.
#pragma once

#include "commands/countdown_ani.h"
#include "table/ui/pic_label.h"
#include "table/ui/picture_source.h"

#include <QTimer>
#include <array>
#include <functional>
#include <memory>

namespace mj {

class Animation;

class CountdownAnimation {
 public:
  CountdownAnimation(QWidget *surface, PictureSource &pictures);
  ~CountdownAnimation();

  // Places the pictures, brings them to the front and plays them once at
  // 1.5 s a picture; the last one stays until Stop.
  void Start(const AniRect &r);
  void Stop();
  // The tick of Timer_ani: the next picture; the tick after the third
  // picture's time runs 'ended'.
  void Render();
  std::function<void()> ended;

  QTimer &Timer_ani() { return timer_; }
  PicLabel *Picture_ani(int i) const {
    return (i >= 1 && i <= 3) ? pictures_[static_cast<std::size_t>(i - 1)] : nullptr;
  }

 private:
  QTimer timer_;
  // The pictures are decoded when the animation first plays.
  PictureSource &source_;
  bool loaded_ = false;
  std::array<PicLabel *, 3> pictures_{};
  std::unique_ptr<Animation> ani_;
};

}  // namespace mj
