/*
 * Holds the decisions of the picture widgets apart from any drawing: the button functions change
 * the caller's state byte and report whether to redraw, and the animation counts its own frames.
 */
#include "media/picture_widget_rules.h"

namespace mj {

ButtonPicture ChooseButtonPicture(std::uint8_t state, bool enabled) {
  if (!enabled) return ButtonPicture::Disabled;
  switch (state) {
    case kButtonNormal: return ButtonPicture::Normal;
    case kButtonOver: return ButtonPicture::Over;
    case kButtonSelected: return ButtonPicture::Selected;
    default: return ButtonPicture::None;
  }
}

// Only the normal state can move to over, so a selected button stays selected under the mouse.
bool ButtonMouseIn(std::uint8_t &state, bool enabled, bool hasOverPicture) {
  if (!enabled || state != kButtonNormal || !hasOverPicture) return false;
  state = kButtonOver;
  return true;
}

bool ButtonMouseOut(std::uint8_t &state, bool enabled, bool hasNormalPicture) {
  if (!enabled || state != kButtonOver || !hasNormalPicture) return false;
  state = kButtonNormal;
  return true;
}

SelectOutcome ButtonSelect(std::uint8_t &state, bool enabled, bool hasSelectedPicture) {
  SelectOutcome out;
  if (!enabled) return out;
  if (state != kButtonSelected && hasSelectedPicture) {
    state = kButtonSelected;
    out.changed = true;
  }
  // Reported on every select of an enabled button, even when it is already selected or has no
  // selected picture.
  out.itemSelected = true;
  return out;
}

QPoint CentredTextPos(QSize inner, QSize text) {
  // A caption larger than the area gives a negative position and sticks out on both sides.
  return QPoint((inner.width() - text.width()) / 2, (inner.height() - text.height()) / 2);
}

QPoint BottomRightTextPos(QSize inner, QSize text) {
  return QPoint(inner.width() - text.width(), inner.height() - text.height());
}

// Without looping, the calls show 1, 2, 3, then nothing with result 2. With looping, frame_ wraps
// from 3 to 0, so picture 1 follows picture 3. Before Bind nothing is shown and the result stays
// 1.
AnimationFrames::Step AnimationFrames::Render() {
  Step step;
  if (!bound_) return step;
  if (frame_ < 3) step.show = frame_ + 1;
  if (frame_ < 4) ++frame_;  // past the end it only has to stay past it
  if (loop_) {
    frame_ %= 3;
    return step;
  }
  step.result = frame_ >= 4 ? 2 : 1;
  return step;
}

}  // namespace mj
