/*
 * Maps a page and slot to an emoticon, steps through the pages and sends a clicked emoticon to the
 * table. The page functions keep no state: they take the view shown and return the next one.
 * ClickEmoticon tests coins, cooldown and slot in that order, and the session's DBQ_click_time
 * carries the cooldown from one click to the next.
 */
#include "social/emoticon_picker.h"

#include "session/chat_relay.h"
#include "session/client_data.h"

#include <algorithm>

namespace mj {

int EmoticonIdAt(int page, int slot) {
  if (page < 1 || page > kEmoticonPages || slot < 0 || slot >= kEmoticonSlots) return 0;
  // Page 3, slot 1 gives 2 * 8 + 1 + 1 = 18. An id without a resource counts as an empty slot.
  const int id = (page - 1) * kEmoticonSlots + slot + 1;
  return EmoticonResource(id) != 0 ? id : 0;
}

namespace {

PickerPage PageView(int page) {
  PickerPage p;
  p.page = page;
  p.prevEnabled = page > 1;
  p.prevPicture = page > 1 ? picker_pic::kPrevNormal : picker_pic::kPrevGrey;
  p.nextEnabled = page < kEmoticonPages;
  p.nextPicture = page < kEmoticonPages ? picker_pic::kNextNormal : picker_pic::kNextGrey;
  return p;
}

}  // namespace

PickerPage FirstPickerPage() { return PickerPage{}; }

PickerPage NextPickerPage(const PickerPage &now) {
  if (!now.nextEnabled || now.page >= kEmoticonPages) return now;
  return PageView(now.page + 1);
}

PickerPage PrevPickerPage(const PickerPage &now) {
  if (!now.prevEnabled || now.page <= 1) return now;
  return PageView(now.page - 1);
}

// A click stamped at 10000 blocks clicks up to 16999 and lets 17000 through. A blocked click
// leaves the stamp alone, so repeated clicking does not prolong the wait.
EmoticonClick ClickEmoticon(ClientData &d, int page, int index, std::int64_t nowMs, EmoticonPorts &ports) {
  if (d.Detail[0].ucoin < kEmoticonMinCoins) {
    AddSysMsg(d.Talk, ports, kTooFewCoins);
    return EmoticonClick::TooFewCoins;
  }
  SessionState &s = d.session;
  // A monotonic clock: the difference never wraps, so no stamp can hold
  // the emoticons back for longer than the cooldown.
  if (s.DBQ_click_time > 0 && nowMs - s.DBQ_click_time < kEmoticonCooldownMs) return EmoticonClick::Cooldown;
  // 0 means "none yet": a click at the clock's very start stamps 1.
  s.DBQ_click_time = std::max<std::int64_t>(nowMs, 1);

  const int id = EmoticonIdAt(page, index);
  if (id == 0) return EmoticonClick::EmptySlot;
  MsgInfo info;
  info.cmd = 19;
  info.seat = d.custom[0].seat;
  info.Value[0] = 3;
  info.Value[3] = static_cast<std::int16_t>(id);
  d.ChatText = QString(QChar(u'\0'));
  // The seat counts only while a prefix is pending, so it has to be read before the prefix is
  // cleared.
  if (!d.whisper.WhisperPrefix.isEmpty()) info.Value[1] = d.whisper.WhisperSeat;
  d.whisper.WhisperPrefix.clear();
  ports.ShowOwnEmoticon(EmoticonResource(id));
  s.DBQS_flag = -1;
  s.DBQS_Num = 0;
  SendMsg(d, info);
  return EmoticonClick::Sent;
}

}  // namespace mj
