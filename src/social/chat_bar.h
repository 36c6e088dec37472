// The chat bar's side windows over the table: the chat log, the quick
// replies and the emoticon picker (and the settings window, which the
// table's click also hides). Which is shown after a click, and where a
// window goes, are computed here; the widgets apply it.
#pragma once

#include <QPoint>
#include <QRect>
#include <array>
#include <cstdint>

namespace mj {

// What is shown. huifuList2: the quick replies show their second list
// (else the first); pickerPanel: the emoticon panel is shown.
struct ChatBarShown {
  bool talk = false;
  bool huifu = false;
  bool huifuList2 = true;
  bool picker = false;
  bool pickerPanel = true;
  bool settings = false;
};

// Which window a click places (the toggles place only what they open).
enum class SidePlace { None, TalkByLabel, TalkByList, Huifu, Picker };

// The chat-log label: shows the log (closing the quick replies) or hides it.
SidePlace LbchatClick(ChatBarShown &s);
// Either message list, or the button bar's chat-log button: toggles the log.
SidePlace SysmsgClick(ChatBarShown &s);
// The emoticon button: closes the log and the quick replies; opens the
// picker on its panel, or shows the panel, or closes the picker.
SidePlace EmoticonButtonClick(ChatBarShown &s);
// The quick-reply button: closes the log and the picker; opens the quick
// replies on the second list, or switches to it, or closes them.
SidePlace QuickReplyButtonClick(ChatBarShown &s);
// A click on the table hides every side window. Nothing is undone.
void TableClick(ChatBarShown &s);

// A side window's top-left corner over the table: the table surface's
// place in the main window (pic1), the main window's frame (main), the
// factors a (of the height) and b (of the width) and whether the tested
// layout factor is 1 (then of the surface's size, else of the window's).
QPoint SideWindowPlace(double a, double b, QRect pic1, QRect main, bool factorOne);
// The place of each window for its handler and layout factor. The message
// list's place applies the factor-1 row first, then on small screens the
// small-screen row.
QPoint PlaceFor(SidePlace which, QRect pic1, QRect main, double scaleX, double scaleY);

// The chat log's close gesture: Alt, then C (any other key in between
// starts over). Returns true when the log is to close.
bool AltCKey(std::array<std::int16_t, 2> &keys, int keyCode);
constexpr int kKeyAlt = 18;
constexpr int kKeyC = 67;

}  // namespace mj
