// Shared records kept for the whole fuzzing process and set back after
// each input. A ring's bytes are only ever read between its positions, so
// setting a ring back takes its positions and flags, never its buffer: a
// fresh set of records would allocate and zero both rings (272 KB) for every
// input, which was most of an input's time.
#pragma once

#include "session/client_data.h"
#include "session/rings.h"

#include <cstdlib>
#include <utility>

namespace mj::fuzzing {

namespace detail {

// The ring takes the buffer and keeps its own positions.
inline void AdoptBuffer(ByteRing &ring, ByteRing &&buffer) {
  const std::int32_t readPos = ring.readPos;
  const std::int32_t writePos = ring.writePos;
  ring = std::move(buffer);
  ring.readPos = readPos;
  ring.writePos = writePos;
}

// The rings of a clean state lose their buffers, which are never copied;
// they must be empty, since their bytes are not carried over.
inline void DropBuffers(NetRings &net) {
  if (net.RecvRing.Waiting() != 0 || net.SendRing.Waiting() != 0) std::abort();
  NetRings buffers = std::move(net);  // positions and flags stay behind
  (void)buffers;
}

}  // namespace detail

// Sets records back to their clean state when an input ends, so that what
// the input allocated is freed before it returns: libFuzzer runs a leak
// check on every input that leaves more allocations than it found.
template <class R>
class [[nodiscard]] SetBackOnExit {
 public:
  explicit SetBackOnExit(R &records) : records_(records) {}
  ~SetBackOnExit() { records_.SetBack(); }
  SetBackOnExit(const SetBackOnExit &) = delete;
  SetBackOnExit &operator=(const SetBackOnExit &) = delete;

 private:
  R &records_;
};

// A clean state of T (NetRings or ClientData) and the records the inputs
// work on, which start out as the clean state and are set back to it by
// SetBack().
template <class T>
class Reused {
 public:
  explicit Reused(T clean = T{}) : clean_(std::move(clean)) {
    detail::DropBuffers(Net(clean_));
    SetBack();
  }

  // The live records as they stand become the clean state.
  void Keep() {
    clean_ = live_;
    detail::DropBuffers(Net(clean_));
  }

  T &Live() { return live_; }

  void SetBack() {
    NetRings buffers = std::move(Net(live_));
    live_ = clean_;
    detail::AdoptBuffer(Net(live_).RecvRing, std::move(buffers.RecvRing));
    detail::AdoptBuffer(Net(live_).SendRing, std::move(buffers.SendRing));
  }

 private:
  static NetRings &Net(NetRings &n) { return n; }
  static NetRings &Net(ClientData &d) { return d.net; }

  T clean_;
  T live_;
};

}  // namespace mj::fuzzing
