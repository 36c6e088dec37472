#include "platform/lobby_hold.h"

#include <algorithm>

namespace mj {

LobbyHold::Outcome LobbyHold::Add(const LobbyRecord &record, LobbyRecordKind kind, bool full) {
  const auto same = std::find_if(held_.begin(), held_.end(), [&](const Held &h) { return h.record == record; });
  if (same != held_.end()) {
    // Told again: what the lobby learns last is this, and the records told
    // between the two keep their order before it.
    const LobbyRecordKind merged = same->kind == LobbyRecordKind::kNews ? LobbyRecordKind::kNews : kind;
    if (std::next(same) == held_.end()) {
      same->kind = merged;
      return {Step::kJoined};
    }
    held_.erase(same);
    held_.push_back({record, merged});
    return {Step::kMoved};
  }
  if (!full) {
    held_.push_back({record, kind});
    return {Step::kAdded};
  }
  const auto answer =
      std::find_if(held_.begin(), held_.end(), [](const Held &h) { return h.kind == LobbyRecordKind::kAnswer; });
  if (answer == held_.end()) {
    return {Step::kNewDropped, record.message};
  }
  const std::int32_t gone = answer->record.message;
  held_.erase(answer);
  held_.push_back({record, kind});
  return {Step::kAnswerDropped, gone};
}

}  // namespace mj
