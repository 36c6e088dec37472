// The message boxes the session asks for, one open at a time. A box never
// waits in a loop of its own: the player's OK comes back as Answer, and
// what was to follow the box runs then. A request equal to a box that is
// open or waiting joins it, a different one waits its turn, and the queue
// holds at most kMaxHeld boxes whatever arrives.
#pragma once

#include "session/log_text.h"

#include <QString>
#include <cstddef>
#include <deque>
#include <functional>
#include <vector>

namespace mj {

// What a box says: a failure of the proxy's handshake goes by itself once
// an attempt through the proxy gets through; a notice stays until its OK.
enum class BoxKind { Notice, ProxyFailure };

struct BoxMessage {
  QString text;
  QString title;
  BoxKind kind = BoxKind::Notice;
  bool operator==(const BoxMessage &) const = default;
};

class MessageBoxQueue {
 public:
  // Boxes held at once, the open one among them.
  static constexpr std::size_t kMaxHeld = 8;
  // Steps held for one box; repeats beyond them are dropped.
  static constexpr std::size_t kMaxThen = 16;

  enum class Added {
    Open,     // nothing was held: this box is the one to open now
    Joined,   // equal to one open or waiting: no second box
    Waits,    // shown after the boxes before it are answered
    Dropped,  // the queue is full: no box, and 'then' was not kept
  };
  // 'then' (optional) runs once this box is answered or taken down.
  Added Add(const BoxMessage &message, std::function<void()> then = {});

  bool Empty() const { return held_.empty(); }
  std::size_t Size() const { return held_.size(); }
  // The box that is open (or opens next); only when not Empty.
  const BoxMessage &Front() const { return held_.front().message; }

  // The open box was answered: it leaves the queue and its steps are given
  // back, in the order they were asked for. Empty when nothing is held.
  std::vector<std::function<void()>> Answer();

  struct TakenDown {
    bool front = false;  // the open box was one of them
    std::vector<std::function<void()>> then;
  };
  // The boxes of 'kind', open or waiting, leave without an answer; their
  // steps are given back all the same.
  TakenDown TakeDown(BoxKind kind);

  // Everything held goes, and no step of it runs (the program ends).
  void Clear() { held_.clear(); }

 private:
  struct Entry {
    BoxMessage message;
    std::vector<std::function<void()>> then;
    RepeatCounter repeats;  // requests that joined this box
  };
  std::deque<Entry> held_;
};

}  // namespace mj
