// The claim bar as plain data: the six claim buttons (chi, peng, gang, hu,
// pass, bu), the chow and kong choice pictures above them, the countdown
// and the voices a step plays. The widgets fill it from what they show,
// the claim steps change it, and the widgets then apply it.
#pragma once

#include <QRectF>
#include <QString>
#include <array>
#include <vector>

namespace mj {

struct BarButton {
  bool visible = false;
  bool enabled = false;
  bool greyed = false;  // set by a step that loads the unavailable picture
  QRectF rect;          // where the button stands
};

struct ChoicePicture {
  bool visible = false;
  bool enabled = false;
  QRectF rect;
  int picIndex = -1;    // the upright face shown, -1 unchanged
  bool front = false;   // brought to the front when applied
};

enum class CountdownShow { Keep, Hide, Show };

struct ClaimBar {
  std::array<BarButton, 6> op;
  std::array<ChoicePicture, 6> chi;
  std::array<ChoicePicture, 6> gang;
  CountdownShow countdown = CountdownShow::Keep;
  bool zhahuDown = false;          // the false-win notice goes
  std::vector<QString> voices;     // voice codes, in order; played while sound is on

  void Grey(int i) {
    op[static_cast<std::size_t>(i)].greyed = true;
    op[static_cast<std::size_t>(i)].enabled = false;
  }
  void GreyAll() {
    for (int i = 0; i < 6; ++i) Grey(i);
  }
  void HideAllBut(int keep) {
    for (int i = 0; i < 6; ++i) {
      if (i != keep) op[static_cast<std::size_t>(i)].visible = false;
    }
  }
};

}  // namespace mj
