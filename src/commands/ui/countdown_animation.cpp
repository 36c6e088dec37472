/*
 * Plays the three countdown pictures by handing them and the timer to an Animation, whose Render
 * result on each tick tells when to call the ended callback.
 */
#include "commands/ui/countdown_animation.h"

#include "media/ui/animation.h"

namespace mj {

CountdownAnimation::CountdownAnimation(QWidget *surface, PictureSource &pictures)
    : source_(pictures), ani_(std::make_unique<Animation>()) {
  for (std::size_t i = 0; i < 3; ++i) {
    // The surface becomes the Qt parent and deletes the labels, so the class keeps plain pointers.
    auto *pic = new PicLabel(surface);
    pic->setObjectName(QStringLiteral("Picture_ani%1").arg(i + 1));
    pic->hide();
    pictures_[i] = pic;
  }
  QObject::connect(&timer_, &QTimer::timeout, [this] { Render(); });
}

// Defined here because unique_ptr needs the complete Animation type to delete it.
CountdownAnimation::~CountdownAnimation() = default;

void CountdownAnimation::Start(const AniRect &r) {
  if (!loaded_) {
    loaded_ = true;
    for (std::size_t i = 0; i < 3; ++i) {
      pictures_[i]->SetPicture(source_.Named(QStringLiteral("Picture_ani%1").arg(i + 1)), -1);
    }
  }
  pictures_[0]->setGeometry(r.left, r.top, r.width, r.height);
  for (PicLabel *pic : pictures_) pic->raise();
  ani_->SetControl(&timer_, {pictures_[0], pictures_[1], pictures_[2]}, r.top, r.left, r.width, r.height, true);
  ani_->Play(true, 1500, false);
}

void CountdownAnimation::Render() {
  // 2: the three pictures have had their time.
  if (ani_->Render() == 2 && ended) ended();
}

void CountdownAnimation::Stop() { ani_->Play(false, 1000, false); }

}  // namespace mj
