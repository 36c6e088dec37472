// Drives the ticker queue with arbitrary adds and ticks: the ring never
// holds more than it can, sequence numbers stay unique and ascending, and
// every accepted message is shown exactly once.
#include "media/ticker.h"

#include <cstdint>
#include <cstdlib>
#include <set>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  mj::TickerQueue q;
  std::set<double> accepted, ended;
  double lastSeq = 0;
  const auto width = [](const QString &t) { return static_cast<int>(t.size()) * 7; };
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t op = data[i];
    if (op < 96) {
      const QString text = op % 5 == 0 ? QStringLiteral("  ") : QString::number(op);
      const double seq = q.Add(text, op, op, op % 3 == 0 ? 1 : 0);
      if (seq != 0) {
        if (seq <= lastSeq || accepted.count(seq)) std::abort();
        lastSeq = seq;
        accepted.insert(seq);
      }
    } else {
      for (int n = 0; n < op - 95; ++n) {
        if (q.OnTick(width, 30) == mj::TickerQueue::Tick::Ended) {
          if (!ended.insert(q.Current().seq).second || !accepted.count(q.Current().seq)) std::abort();
        }
      }
    }
    if (q.Held() >= mj::TickerQueue::kRingSize) std::abort();
  }
  // Drain: every accepted message ends once.
  for (int n = 0; n < 200000 && ended.size() < accepted.size(); ++n) {
    if (q.OnTick(width, 30) == mj::TickerQueue::Tick::Ended) {
      if (!ended.insert(q.Current().seq).second) std::abort();
    }
  }
  if (ended != accepted) std::abort();
  return 0;
}
