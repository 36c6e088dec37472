#include "media/ticker.h"

#include <cmath>

namespace mj {

double TickerQueue::Add(const QString &text, std::uint32_t fore, std::uint32_t shade, int pri) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return 0;
  // One slot always stays free so that a full ring never reads as empty.
  if (Held() >= kRingSize - 1) return 0;

  const double seq = ++lastSeq_;
  int slot;
  if (pri > 0 && !firstMessage_) {
    if (InProgress()) {
      // The slot of the message on screen (already copied out) takes the
      // new one; moving head back makes it the next to show.
      slot = head_;
      head_ = (head_ + kRingSize - 1) % kRingSize;
    } else {
      // Between messages head already names the next one: go before it.
      head_ = (head_ + kRingSize - 1) % kRingSize;
      slot = head_;
    }
  } else {
    slot = tail_;
    tail_ = (tail_ + 1) % kRingSize;
  }
  ring_[slot] = TickerMessage{seq, trimmed, fore, shade};
  firstMessage_ = false;
  if (!running_) {
    running_ = true;
    stepCounter_ = 0;
    totalSteps_ = 0;
  }
  return seq;
}

TickerQueue::Tick TickerQueue::OnTick(const std::function<int(const QString &)> &textWidth, int width) {
  if (stepCounter_ == 0) {
    if (head_ == tail_) return Tick::Idle;
    current_ = ring_[head_];
    const int span = textWidth(current_.text + QStringLiteral("  ")) + width;
    totalSteps_ = span / kStep + 1;
    drawnStep_ = 0;
    stepCounter_ = 1;
    return Tick::Drawn;
  }
  if (stepCounter_ > totalSteps_ && totalSteps_ >= 1) {
    head_ = (head_ + 1) % kRingSize;
    stepCounter_ = 0;
    return Tick::Ended;
  }
  drawnStep_ = stepCounter_;
  ++stepCounter_;
  return Tick::Drawn;
}

}  // namespace mj
