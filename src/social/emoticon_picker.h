// The dynamic emoticon picker: 18 animated emoticons on three pages of
// eight, sent to the table for coins, at most one every 7 seconds.
#pragma once

#include "match/sys_msg.h"

#include <QString>
#include <array>
#include <cstdint>

namespace mj {

struct ClientData;

constexpr int kEmoticonSlots = 8;
constexpr int kEmoticonPages = 3;
constexpr double kEmoticonMinCoins = 1000;
constexpr std::int64_t kEmoticonCooldownMs = 7000;

// The emoticon id (1-18) in slot (0-7) of page (1-3); 0 for an empty slot.
int EmoticonIdAt(int page, int slot);

// The arrows' pictures.
namespace picker_pic {
constexpr int kTabNormal = 767, kTabSelected = 768;
constexpr int kPrevNormal = 769, kPrevHover = 771, kPrevGrey = 772;
constexpr int kNextNormal = 773, kNextHover = 775, kNextGrey = 776;
}  // namespace picker_pic

// The page shown and its arrows.
struct PickerPage {
  int page = 1;
  bool prevEnabled = false;
  int prevPicture = picker_pic::kPrevGrey;
  bool nextEnabled = true;
  int nextPicture = picker_pic::kNextNormal;
};
// After loading: page 1, the previous arrow greyed.
PickerPage FirstPickerPage();
// The next or the previous page; an arrow that would leave the range
// changes nothing (it is disabled there).
PickerPage NextPickerPage(const PickerPage &now);
PickerPage PrevPickerPage(const PickerPage &now);

inline const QString kTooFewCoins = QStringLiteral("您的金币低于1000，不能发送表情!");
inline const QString kEmoticonHint = QStringLiteral("使用一次动态表情，扣除50金币");

// What the click touches beyond the shared records.
class EmoticonPorts : public SysMsgLines {
 public:
  // The emoticon picture plays over the own seat at once.
  virtual void ShowOwnEmoticon(int resId) = 0;
};

enum class EmoticonClick { TooFewCoins, Cooldown, EmptySlot, Sent };

// A click on slot 'index' of page 'page' at monotonic time nowMs: the coin
// gate (a message, nothing else), the cooldown (silently ignored), the
// stamp, an empty slot (nothing shown or sent, but the cooldown started),
// the whisper target, the own display and the kind-3 frame. The whisper
// prefix is cleared; the chat box is not touched.
EmoticonClick ClickEmoticon(ClientData &d, int page, int index, std::int64_t nowMs, EmoticonPorts &ports);

}  // namespace mj
