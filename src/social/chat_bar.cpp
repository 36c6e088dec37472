/*
 * Works out, by state changes and arithmetic alone, which side window a click shows and where it
 * belongs. The click functions change the caller's ChatBarShown and name a place only when they
 * have just opened a window; None means nothing has to be moved. PlaceFor picks the factors for
 * such a place and SideWindowPlace turns them into a point.
 */
#include "social/chat_bar.h"

#include <QtMath>

namespace mj {

SidePlace LbchatClick(ChatBarShown &s) {
  if (s.talk) {
    s.talk = false;
    return SidePlace::None;
  }
  s.huifu = false;
  s.talk = true;
  return SidePlace::TalkByLabel;
}

SidePlace SysmsgClick(ChatBarShown &s) {
  // Unlike LbchatClick, opening the log here leaves huifu as it was, so both windows can be shown
  // together.
  s.talk = !s.talk;
  return s.talk ? SidePlace::TalkByList : SidePlace::None;
}

SidePlace EmoticonButtonClick(ChatBarShown &s) {
  s.talk = false;
  s.huifu = false;
  if (!s.picker) {
    s.picker = true;
    s.pickerPanel = true;
    return SidePlace::Picker;
  }
  // An open picker closes only when its panel is showing. Otherwise this click brings the panel
  // back and a second one closes it.
  if (s.pickerPanel) {
    s.picker = false;
  } else {
    s.pickerPanel = true;
  }
  return SidePlace::None;
}

SidePlace QuickReplyButtonClick(ChatBarShown &s) {
  s.talk = false;
  s.picker = false;
  if (!s.huifu) {
    s.huifu = true;
    s.huifuList2 = true;
    return SidePlace::Huifu;
  }
  if (s.huifuList2) {
    s.huifu = false;
  } else {
    s.huifuList2 = true;
  }
  return SidePlace::None;
}

void TableClick(ChatBarShown &s) {
  s.talk = false;
  s.huifu = false;
  s.picker = false;
  s.settings = false;
}

QPoint SideWindowPlace(double a, double b, QRect pic1, QRect main, bool factorOne) {
  const double h = factorOne ? pic1.height() : main.height();
  const double w = factorOne ? pic1.width() : main.width();
  // With pic1 at (100, 50) sized 800 x 600, main at (10, 20), a = 0.66, b = 0.3 and factorOne, x
  // is 100 + 10 + 240 = 350 and y is 50 + 20 + 396 = 466.
  return {pic1.left() + main.left() + qRound(b * w), pic1.top() + main.top() + qRound(a * h)};
}

QPoint PlaceFor(SidePlace which, QRect pic1, QRect main, double scaleX, double scaleY) {
  switch (which) {
    case SidePlace::TalkByLabel:
      return scaleY >= 1 ? SideWindowPlace(0.66, 0.3, pic1, main, true)
                         : SideWindowPlace(0.595, 0.22, pic1, main, false);
    case SidePlace::TalkByList:
      // The factor-1 place always comes first; small screens then move it.
      return scaleY >= 1 ? SideWindowPlace(0.66, 0.3, pic1, main, true)
                         : SideWindowPlace(0.6, 0.22, pic1, main, false);
    case SidePlace::Huifu:
    case SidePlace::Picker:
      // These two windows test the horizontal factor, the chat log the vertical one.
      return scaleX >= 1 ? SideWindowPlace(0.62, 0.3, pic1, main, true)
                         : SideWindowPlace(0.52, 0.27, pic1, main, false);
    case SidePlace::None:
      break;
  }
  // None yields the point (0, 0), which is no real place, so test for None before moving a window.
  return {};
}

bool AltCKey(std::array<std::int16_t, 2> &keys, int keyCode) {
  if (keyCode == kKeyAlt) {
    keys[0] = 1;
  } else if (keyCode == kKeyC) {
    keys[1] = 1;
  } else {
    keys = {0, 0};
  }
  if (keys[0] == 1 && keys[1] == 1) {
    // Clearing both marks makes the next close need both keys again.
    keys = {0, 0};
    return true;
  }
  return false;
}

}  // namespace mj
