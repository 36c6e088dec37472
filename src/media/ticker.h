// The message queue of the scrolling ticker: a ring of 200 entries, messages
// scrolled 6 pixels a tick from the right edge out to the left.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>

namespace mj {

struct TickerMessage {
  double seq = 0;
  QString text;
  std::uint32_t fore = 0;   // colour as 0x00BBGGRR
  std::uint32_t shade = 0;  // colour as 0x00BBGGRR
};

class TickerQueue {
 public:
  static constexpr int kRingSize = 200;
  static constexpr int kStep = 6;
  static constexpr std::uint32_t kDefaultColour = 0xFFFF80;

  enum class Tick { Idle, Drawn, Ended };

  // Queues a message; returns its sequence number, or 0 when the trimmed
  // text is empty or the ring is full (nothing is queued then). A priority
  // message (pri > 0) is shown next, before the waiting ones, except as the
  // very first message of the queue's life.
  double Add(const QString &text, std::uint32_t fore = kDefaultColour,
             std::uint32_t shade = kDefaultColour, int pri = 0);

  // One timer tick. textWidth measures a text in the ticker's font; width is
  // the ticker's inner width in pixels. Drawn: the current message is to be
  // drawn at DrawX(). Ended: the current message left the ticker (its
  // sequence number is Current().seq).
  Tick OnTick(const std::function<int(const QString &)> &textWidth, int width);

  // Set by the first Add; the owner then runs its timer (never stopped).
  bool Running() const { return running_; }
  bool InProgress() const { return stepCounter_ > 0; }
  const TickerMessage &Current() const { return current_; }
  int StepCounter() const { return stepCounter_; }
  int TotalSteps() const { return totalSteps_; }
  // Left edge of the text at the last drawn step.
  int DrawX(int width) const { return width - drawnStep_ * kStep; }
  // Entries held by the ring (waiting messages, and the slot of the one on
  // screen while it scrolls).
  int Held() const { return (tail_ - head_ + kRingSize) % kRingSize; }

 private:
  std::array<TickerMessage, kRingSize> ring_;
  int head_ = 0;
  int tail_ = 0;
  TickerMessage current_;
  int stepCounter_ = 0;
  int totalSteps_ = 0;
  int drawnStep_ = 0;
  double lastSeq_ = 0;
  bool firstMessage_ = true;
  bool running_ = false;
};

}  // namespace mj
