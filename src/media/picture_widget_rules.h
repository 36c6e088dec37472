// Rules of the small picture widgets: the picture button's states, caption
// placement, font-size bounds and the three-frame animation's steps.
#pragma once

#include <QPoint>
#include <QSize>
#include <cstdint>

namespace mj {

// Picture button states.
inline constexpr std::uint8_t kButtonNormal = 0;
inline constexpr std::uint8_t kButtonOver = 1;
inline constexpr std::uint8_t kButtonSelected = 2;

enum class ButtonPicture { None, Normal, Over, Selected, Disabled };

// The picture a button shows: by state while enabled (unknown states show
// none), the disabled picture otherwise.
ButtonPicture ChooseButtonPicture(std::uint8_t state, bool enabled);
// Mouse over: 0 -> 1 when enabled and a mouse-over picture exists. True when
// the state changed (the button then redraws).
bool ButtonMouseIn(std::uint8_t &state, bool enabled, bool hasOverPicture);
// The owner's reset: 1 -> 0 when enabled and a normal picture exists.
bool ButtonMouseOut(std::uint8_t &state, bool enabled, bool hasNormalPicture);
struct SelectOutcome {
  bool changed = false;       // state became 2: redraw
  bool itemSelected = false;  // raise ItemSelected
};
SelectOutcome ButtonSelect(std::uint8_t &state, bool enabled, bool hasSelectedPicture);

// Caption centred in the inner area (the picture button).
QPoint CentredTextPos(QSize inner, QSize text);
// Caption touching the bottom-right corner (the picture-text widget).
QPoint BottomRightTextPos(QSize inner, QSize text);

inline int ClampFontSize(int size, int lo, int hi) { return size < lo ? lo : size > hi ? hi : size; }

// The three-frame animation's steps: pictures 1-3 shown in turn.
class AnimationFrames {
 public:
  struct Step {
    int result = 1;  // 1 goes on, 2 a non-looping run has ended
    int show = 0;    // picture 1-3 to show (the others hidden); 0 none
  };
  void Bind() { bound_ = true; frame_ = 0; }
  void SetLoop(bool loop) { loop_ = loop; }
  bool Loop() const { return loop_; }
  int Frame() const { return frame_; }
  Step Render();

 private:
  bool bound_ = false;
  bool loop_ = false;
  int frame_ = 0;
};

}  // namespace mj
