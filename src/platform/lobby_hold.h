// What the lobby link holds for a lobby that has not taken it yet, kept by
// meaning: a record told again replaces its held copy, so repeats never take
// the room of what differs, and the last thing the lobby is told is the last
// it reads.
#pragma once

#include "session/lobby.h"

#include <cstddef>
#include <cstdint>
#include <deque>

namespace mj {

class LobbyHold {
 public:
  struct Held {
    LobbyRecord record;
    LobbyRecordKind kind;
  };

  // What became of a record added.
  enum class Step {
    kAdded,          // put after all that is held
    kJoined,         // the same as the last held record: the two are one
    kMoved,          // the same as an older held record: that copy moved to the end
    kAnswerDropped,  // the hold was full: the oldest answer gave way to it
    kNewDropped,     // the hold was full of news: the new record is dropped
  };
  struct Outcome {
    Step step = Step::kAdded;
    // The message number of the record dropped (kAnswerDropped, kNewDropped).
    std::int32_t dropped = 0;
    friend bool operator==(const Outcome &, const Outcome &) = default;
  };

  // Adds a record told after everything held. A record equal to a held one
  // (the same message, wParam and lParam) takes that copy's place at the end
  // and needs no room; the two are news when either is. Otherwise 'full'
  // (no room for one more) makes the oldest answer held give way, or, with
  // none held, drops the new record: news never goes for an answer.
  Outcome Add(const LobbyRecord &record, LobbyRecordKind kind, bool full);

  bool empty() const { return held_.empty(); }
  std::size_t size() const { return held_.size(); }
  const Held &front() const { return held_.front(); }
  void PopFront() { held_.pop_front(); }
  void Clear() { held_.clear(); }
  std::deque<Held>::const_iterator begin() const { return held_.begin(); }
  std::deque<Held>::const_iterator end() const { return held_.end(); }

 private:
  // Oldest first.
  std::deque<Held> held_;
};

}  // namespace mj
