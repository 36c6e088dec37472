// The send and receive rings between the socket and the rest of the client,
// and the per-tick send and receive steps.
#pragma once

#include "session/frame.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace mj {

constexpr std::int32_t kRingSize = 0x22000;  // room for 512 frames

// A byte ring; equal positions mean empty, so it holds at most
// kRingSize - 1 bytes.
class ByteRing {
 public:
  ByteRing() : buf_(kRingSize, 0) {}

  std::int32_t readPos = 0;
  std::int32_t writePos = 0;

  std::int32_t Waiting() const { return (writePos + kRingSize - readPos) % kRingSize; }
  std::int32_t Room() const { return kRingSize - 1 - Waiting(); }
  bool HasFrame() const { return Waiting() >= kFrameSize; }
  void Reset() { readPos = writePos = 0; }
  // Drops the bytes after the last whole frame (what a lost connection left
  // of a frame it never finished); whole frames stay. Returns how many went.
  std::int32_t DropPartialFrame() {
    const std::int32_t partial = Waiting() % kFrameSize;
    writePos = (writePos + kRingSize - partial) % kRingSize;
    return partial;
  }

  // Appends bytes; refuses (returns false, writes nothing) when they do not fit.
  bool Push(std::span<const std::uint8_t> bytes);
  // Copies the next frame out without moving the read position.
  Frame Peek() const;
  // Takes the next frame (the caller checks HasFrame()).
  Frame Take();

  std::uint8_t At(std::int32_t index) const { return buf_[static_cast<std::size_t>(index % kRingSize)]; }

 private:
  std::vector<std::uint8_t> buf_;
};

// The state both steps work on; part of the client's shared records.
struct NetRings {
  ByteRing RecvRing;
  ByteRing SendRing;
  bool RecvPending = false;
  std::int16_t RecvTick = 0;
  bool SendPending = false;
  std::int16_t SendTick = 0;
  Frame HeldFrame1{};
  Frame HeldFrame2{};
  std::int16_t HoldFlag1 = 0;
  std::int16_t HoldFlag2 = 0;

  // While a round result is pending a command 21 at the head of the receive
  // ring waits; this is when that wait began (ms on the session clock), or -1.
  std::int64_t HoldSinceMs = -1;

  // The props plug-in's share of the send ring: where each of its frames
  // still waiting in SendRing begins, oldest first, and how many it queued
  // since the last send step.
  std::deque<std::int32_t> PluginFrameStarts;
  int PluginFramesThisTick = 0;
  // A plug-in frame its share had no room for: it goes before any further
  // item is taken from the plug-in.
  std::optional<Frame> PluginFrameWaiting;

  void ResetNetBuffers() {
    RecvRing.Reset();
    SendRing.Reset();
    PluginFrameStarts.clear();
  }
};

// The plug-in's frames never take the places the game's own frames need:
// at most kPluginFramesWaiting of them wait in the send ring, never more
// than half of its free places, and at most kPluginFramesPerTick are queued
// from one send step to the next. So the game's own frames wait behind a
// few plug-in frames at most, and find room whenever the ring has any.
constexpr int kPluginFramesWaiting = 4;
constexpr int kPluginFramesPerTick = 2;

constexpr std::int64_t kPlayerLeftHoldLimitMs = 15000;

// Socket data arrival: appends what fits. The socket layer asks RecvRing.Room()
// first and leaves the rest in the socket, so nothing is lost.
bool OnDataArrival(NetRings &r, std::span<const std::uint8_t> bytes);

// Queues a ready frame, stamping the tag into the caller's frame first.
// Refuses the frame (and leaves the ring as it was) when the ring is full.
bool QueueFrame(NetRings &r, Frame &frame, SessionTagBytes tag);

// Queues a frame of the props plug-in within its share of the send ring;
// false (nothing queued, the ring as it was) when the share has no room now.
bool QueuePluginFrame(NetRings &r, Frame &frame, SessionTagBytes tag);

// The send step. 'connected' is the socket's state 7. Returns the frame to
// write to the socket, if any; a held props frame is kept instead.
std::optional<Frame> SendStep(NetRings &r, bool connected, std::int16_t RoundRunning);

// What the receive step did with the head frame.
enum class RecvOutcome { None, Handled, HeldPlayerLeft };

struct RecvHooks {
  // Reads the next frame from the ring (moving its read position by exactly
  // one frame) and returns its command byte and seat nibble.
  std::function<void()> readFrame;
  std::function<int()> lastCmd;
  std::function<int()> lastSeat;
  // Hands the frame just read to the dispatcher.
  std::function<void()> dispatch;
  // Starts the heartbeat when a held command 21 concerns another seat.
  std::function<void(int seat)> playerLeftHeld;
};

// The receive step: takes at most one frame. ResultShown is the round result
// pending flag; nowMs is the session clock used to bound the hold of a
// command 21 while it is set.
RecvOutcome ReceiveStep(NetRings &r, std::int16_t ResultShown, std::int64_t nowMs, const RecvHooks &hooks);

}  // namespace mj
