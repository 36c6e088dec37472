/*
 * Passes bytes between the socket and the client through two circular buffers, taking them out one
 * whole frame at a time. Arrival and queueing append bytes, set a pending flag and zero a tick
 * counter; the two step functions act once the session's tick has raised that counter far enough.
 * All state they share sits in the NetRings passed in.
 */
#include "session/rings.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cstring>

Q_LOGGING_CATEGORY(lcRings, "mj.session.rings")

namespace mj {

bool ByteRing::Push(std::span<const std::uint8_t> bytes) {
  if (static_cast<std::int64_t>(bytes.size()) > Room()) {
    return false;
  }
  // At most two straight copies: up to the end of the buffer, then from 0.
  const std::size_t n = bytes.size();
  // With 100 bytes left before the end, a 300-byte push copies 100, then 200 from index 0, and
  // writePos becomes 200.
  const std::size_t first = std::min(n, static_cast<std::size_t>(kRingSize - writePos));
  std::memcpy(buf_.data() + writePos, bytes.data(), first);
  std::memcpy(buf_.data(), bytes.data() + first, n - first);
  writePos = static_cast<std::int32_t>((writePos + n) % kRingSize);
  return true;
}

Frame ByteRing::Peek() const {
  Frame f{};
  const std::size_t first = std::min<std::size_t>(kFrameSize, static_cast<std::size_t>(kRingSize - readPos));
  std::memcpy(f.data(), buf_.data() + readPos, first);
  std::memcpy(f.data() + first, buf_.data(), kFrameSize - first);
  return f;
}

Frame ByteRing::Take() {
  Frame f = Peek();
  readPos = (readPos + kFrameSize) % kRingSize;
  return f;
}

bool OnDataArrival(NetRings &r, std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) {
    return true;
  }
  if (!r.RecvRing.Push(bytes)) {
    return false;
  }
  r.RecvPending = true;
  // Each arrival restarts the wait, so ReceiveStep acts two ticks after the latest bytes.
  r.RecvTick = 0;
  return true;
}

bool QueueFrame(NetRings &r, Frame &frame, SessionTagBytes tag) {
  StampTag(frame, tag);
  if (!r.SendRing.Push(frame)) {
    qCWarning(lcRings) << "send ring full: frame with command" << frame[frame_pos::kCmd] << "refused";
    return false;
  }
  r.SendPending = true;
  r.SendTick = 0;
  return true;
}

bool QueuePluginFrame(NetRings &r, Frame &frame, SessionTagBytes tag) {
  const auto waiting = static_cast<std::int32_t>(r.PluginFrameStarts.size());
  const std::int32_t freePlaces = r.SendRing.Room() / kFrameSize;
  // The new frame counts too: with one waiting, (1 + 1) * 2 needs four free places, so three
  // refuse it.
  if (waiting >= kPluginFramesWaiting || r.PluginFramesThisTick >= kPluginFramesPerTick ||
      (waiting + 1) * 2 > freePlaces) {
    return false;
  }
  // Noted before QueueFrame moves writePos; SendStep matches it against readPos to see that the
  // frame leaves the ring.
  const std::int32_t start = r.SendRing.writePos;
  if (!QueueFrame(r, frame, tag)) {
    return false;
  }
  r.PluginFrameStarts.push_back(start);
  ++r.PluginFramesThisTick;
  return true;
}

std::optional<Frame> SendStep(NetRings &r, bool connected, std::int16_t RoundRunning) {
  std::optional<Frame> out;
  r.PluginFramesThisTick = 0;
  if (r.SendPending && r.SendTick >= 1) {
    // Frames still queued when the connection is down stay in the ring; the next QueueFrame sets
    // SendPending again.
    if (!r.SendRing.HasFrame() || !connected) {
      r.SendPending = false;
      r.SendTick = 0;
    } else {
      if (!r.PluginFrameStarts.empty() && r.PluginFrameStarts.front() == r.SendRing.readPos) {
        r.PluginFrameStarts.pop_front();
      }
      Frame f = r.SendRing.Take();
      // Bytes 8 and 9 form a big-endian number whose low three bits are dropped: 4 and 8 give 1032
      // / 8 = 129, or 0x81.
      const unsigned key = ((static_cast<unsigned>(f[8]) << 8) | f[9]) / 8;
      if (f[frame_pos::kCmd] == 45 && r.HoldFlag1 != 0 && key == 0x81) {
        r.HoldFlag1 = 0;
        r.HeldFrame1 = f;
      } else if (f[frame_pos::kCmd] == 45 && RoundRunning == 0 && r.HoldFlag2 != 0 && key == 0x182) {
        r.HoldFlag2 = 0;
        r.HeldFrame2 = f;
      } else {
        out = f;
      }
      r.SendTick = 0;
    }
  }
  if (r.SendTick >= 1) {
    r.SendTick = 0;
  }
  return out;
}

RecvOutcome ReceiveStep(NetRings &r, std::int16_t ResultShown, std::int64_t nowMs, const RecvHooks &hooks) {
  RecvOutcome outcome = RecvOutcome::None;
  if (r.RecvPending && r.RecvTick >= 2) {
    if (r.RecvRing.HasFrame()) {
      const std::int32_t saved = r.RecvRing.readPos;
      hooks.readFrame();
      bool hold = false;
      if (ResultShown != 0 && hooks.lastCmd() == 21) {
        // Only the first hold sets the start: begun at 1000 ms, the frame is held through 15999
        // and handled at 16000.
        if (r.HoldSinceMs < 0) {
          r.HoldSinceMs = nowMs;
        }
        if (nowMs - r.HoldSinceMs < kPlayerLeftHoldLimitMs) {
          hold = true;
        } else {
          qCWarning(lcRings) << "a player-left frame waited 15 s for the round result; handled now";
        }
      }
      if (hold) {
        r.RecvRing.readPos = saved;
        if (hooks.playerLeftHeld) {
          hooks.playerLeftHeld(hooks.lastSeat());
        }
        outcome = RecvOutcome::HeldPlayerLeft;
      } else {
        r.HoldSinceMs = -1;
        hooks.dispatch();
        outcome = RecvOutcome::Handled;
      }
    }
    // A further whole frame, or the held one, is due after one more tick; otherwise the count
    // starts from zero.
    r.RecvTick = r.RecvRing.HasFrame() ? 1 : 0;
  }
  if (r.RecvTick >= 2) {
    r.RecvTick = 0;
  }
  return outcome;
}

}  // namespace mj
