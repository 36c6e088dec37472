/*
 * Starts and stops the props plug-in, records how far the start got and hands the other calls on.
 * InitGameDll sets state_ to -1 without a plug-in or login, 0 when the plug-in refuses to start, 1
 * when it runs without chests and 2 when its chest data can be used. ExitGameDll takes a running
 * link back to 0. The forwarding members go through live(), so while exists_ is false they do
 * nothing and return false, 0 or a default item.
 */
#include "rewards/props_link.h"

#include "rewards/chest_phase.h"

#include <QLoggingCategory>
#include <algorithm>
#include <utility>

Q_LOGGING_CATEGORY(lcProps, "mj.props")

namespace mj {

// InitGameDll calls both functions without testing them, so neither may be empty; onStop may be.
PropsLink::PropsLink(PropsPlugin *plugin, std::function<bool()> loggedIn, std::function<PropsStart()> start)
    : plugin_(plugin), loggedIn_(std::move(loggedIn)), start_(std::move(start)) {}

namespace {
// A place the glides and prompts can reach without overflowing a pixel sum:
// around the table, with room for a chest partly off its edge.
bool OnTable(QPoint p) { return p.x() >= -2048 && p.x() <= 4096 && p.y() >= -2048 && p.y() <= 4096; }
}  // namespace

bool ChestDataUsable(const PropsChestData &c) {
  const auto sized = [](QSize s) { return s.width() > 0 && s.height() > 0 && s.width() <= 1024 && s.height() <= 768; };
  // The order matters: interval and steps are range-checked first, so LongestRunMs gets values
  // within those limits.
  return !c.closedPicture.isEmpty() && !c.openPicture.isEmpty() && sized(c.closedSize) && sized(c.openSize) &&
         c.places.size() == 15 && c.seatPlaces.size() == 4 && c.interval >= 1 && c.interval <= 65535 &&
         c.steps >= 1 && c.steps <= 32767 && ChestPhase::LongestRunMs(c.interval, c.steps) <= kHeldResultLimitMs &&
         OnTable(c.center) && OnTable(c.tip) &&
         std::all_of(c.places.begin(), c.places.end(), OnTable) &&
         std::all_of(c.seatPlaces.begin(), c.seatPlaces.end(), OnTable);
}

void PropsLink::InitGameDll() {
  if (!exists_ && plugin_ == nullptr) {
    qCInfo(lcProps) << "no props plug-in installed: props stay off";
    state_ = -1;
    return;
  }
  if (!loggedIn_()) {
    state_ = -1;
    return;
  }
  // Set before the start so that calls reaching this link while Initdll runs are already handed
  // on; a refused start takes it back.
  exists_ = true;
  state_ = -1;
  if (!plugin_->Initdll(start_(), userData_)) {
    qCWarning(lcProps) << "the props plug-in did not start";
    ready_ = false;
    state_ = 0;
    exists_ = false;
    return;
  }
  // Cleared first so that a plug-in that fills nothing in is not judged by data from an earlier
  // start.
  chests_ = {};
  if (plugin_->GetBaoInfo(chests_) && ChestDataUsable(chests_)) {
    state_ = 2;
  } else {
    // Having no chests is no error: the warning is kept for data that was offered but failed the
    // check.
    if (!chests_.places.isEmpty() || !chests_.closedPicture.isEmpty()) {
      qCWarning(lcProps) << "the props plug-in's chest data is incomplete or out of bounds (places, sizes, or a"
                         << "phase of" << ChestPhase::LongestRunMs(chests_.interval, chests_.steps)
                         << "ms against the" << kHeldResultLimitMs << "ms a result may wait): no chests";
    }
    chests_ = {};
    state_ = 1;
  }
  ready_ = true;
  qCInfo(lcProps) << "props plug-in started, state" << state_;
}

void PropsLink::ExitGameDll(int code) {
  // A link that is off or already stopped returns here, so onStop is told once per stop, and a
  // handler that calls this again finds state 0.
  if (state_ < 1) return;
  plugin_->InitExit(code);
  state_ = 0;
  ready_ = false;
  qCInfo(lcProps) << "props plug-in stopped, code" << code;
  if (onStop) onStop();
}

// The members below go to the plug-in object while it exists.
bool PropsLink::Initdll(const PropsStart &start, QString &userData) {
  return live() != nullptr && live()->Initdll(start, userData);
}
bool PropsLink::GetBaoInfo(PropsChestData &out) { return live() != nullptr && live()->GetBaoInfo(out); }
int PropsLink::CheckSendBuff() { return live() != nullptr ? live()->CheckSendBuff() : 0; }
PropsItem PropsLink::GetSendBuff() { return live() != nullptr ? live()->GetSendBuff() : PropsItem{}; }
int PropsLink::GetScoreInfo(PropsScores &out) { return live() != nullptr ? live()->GetScoreInfo(out) : 0; }
void PropsLink::InitShowNext(bool first) {
  if (live() != nullptr) live()->InitShowNext(first);
}
void PropsLink::InitExit(int code) {
  // Passes the call on and nothing more; ExitGameDll is the one that updates the state and tells
  // onStop.
  if (live() != nullptr) live()->InitExit(code);
}
void PropsLink::ShowGif(int n, bool on) {
  if (live() != nullptr) live()->ShowGif(n, on);
}
void PropsLink::FixBuffPos() {
  if (live() != nullptr) live()->FixBuffPos();
}
void PropsLink::UpdataMyProp(bool on) {
  if (live() != nullptr) live()->UpdataMyProp(on);
}
void PropsLink::Rec_MSG(Frame &frame) {
  if (live() != nullptr) live()->Rec_MSG(frame);
}
void PropsLink::ClearUser(int position) {
  if (live() != nullptr) live()->ClearUser(position);
}
void PropsLink::rec_state(int kind, bool on, int position) {
  if (live() != nullptr) live()->rec_state(kind, on, position);
}
bool PropsLink::SetUserinfo(const PropsUserInfo &info) { return live() != nullptr && live()->SetUserinfo(info); }
void PropsLink::Ainit(const QString &file) {
  if (live() != nullptr) live()->Ainit(file);
}
void PropsLink::InitShowEnd() {
  if (live() != nullptr) live()->InitShowEnd();
}
void PropsLink::SetKeyDown(std::int16_t &key) {
  if (live() != nullptr) live()->SetKeyDown(key);
}
void PropsLink::setbankstate(std::int16_t n) {
  if (live() != nullptr) live()->setbankstate(n);
}
bool PropsLink::ShowMhVideo(std::int16_t seat, bool show, std::int16_t n) {
  return live() != nullptr && live()->ShowMhVideo(seat, show, n);
}

}  // namespace mj
