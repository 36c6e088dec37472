/*
 * Queues message boxes so that one is open at a time, each with the steps that follow its OK. Add
 * joins a repeat to the box already held, Answer removes the front box, and TakeDown removes the
 * boxes of one kind. The last two hand the steps back to the caller, as no step is run here.
 */
#include "session/message_boxes.h"

#include "session/log_text.h"

#include <QLoggingCategory>
#include <algorithm>
#include <iterator>

Q_LOGGING_CATEGORY(lcBoxes, "mj.session.boxes")

namespace mj {

MessageBoxQueue::Added MessageBoxQueue::Add(const BoxMessage &message, std::function<void()> then) {
  // Searched before the size test, so a repeat still joins when the queue is full.
  const auto same = std::find_if(held_.begin(), held_.end(), [&](const Entry &e) { return e.message == message; });
  if (same != held_.end()) {
    // A repeat is logged with its count (the 1st, 10th, 100th, ...), not
    // once a request; what was to follow it is kept up to kMaxThen steps.
    if (then && same->then.size() < kMaxThen) {
      same->then.push_back(std::move(then));
    }
    // Each entry has its own counter, so one kind is enough. The first request is not counted: the
    // second gives 1.
    if (const std::int64_t n = same->repeats.Note(0); n > 0) {
      qCInfo(lcBoxes).noquote() << "the box" << LogSafe(message.text) << "was asked for again," << n
                                << "times so far; it shows once, and" << same->then.size()
                                << "steps wait for its OK";
    }
    return Added::Joined;
  }
  if (held_.size() >= kMaxHeld) {
    qCWarning(lcBoxes).noquote() << "the box" << LogSafe(message.text) << "is dropped:" << held_.size()
                                 << "boxes wait already";
    return Added::Dropped;
  }
  qCWarning(lcBoxes).noquote() << "message box:" << LogSafe(message.title) << LogSafe(message.text);
  Entry e{message, {}, {}};
  if (then) e.then.push_back(std::move(then));
  held_.push_back(std::move(e));
  return held_.size() == 1 ? Added::Open : Added::Waits;
}

std::vector<std::function<void()>> MessageBoxQueue::Answer() {
  if (held_.empty()) return {};
  // Moved out before pop_front destroys the entry.
  std::vector<std::function<void()>> then = std::move(held_.front().then);
  held_.pop_front();
  return then;
}

MessageBoxQueue::TakenDown MessageBoxQueue::TakeDown(BoxKind kind) {
  TakenDown out;
  // Noted before the loop, which may erase the front box.
  out.front = !held_.empty() && held_.front().message.kind == kind;
  for (auto it = held_.begin(); it != held_.end();) {
    if (it->message.kind != kind) {
      ++it;
      continue;
    }
    std::move(it->then.begin(), it->then.end(), std::back_inserter(out.then));
    it = held_.erase(it);
  }
  return out;
}

}  // namespace mj
