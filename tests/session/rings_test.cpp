/*
 * Tests the byte rings between the network and the game, together with the steps that empty them
 * tick by tick. Received bytes enter through OnDataArrival and leave as whole frames through
 * ReceiveStep once arrivals have paused; outgoing frames enter through SendFrame or
 * SendPluginFrame and leave through SendStep, at most one per call. The harnesses play the main
 * loop: they raise the tick counter first and then run the step, and the waiting rules depend on
 * that order. ReceiveStep reaches the game through hooks, which lets the tests record what it
 * handled or held back.
 */
#include "session/client_data.h"
#include "session/frame_reader.h"
#include "session/rings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace mj {
namespace {

// The value in bytes 8 and 9 is stored high byte first, so 0x04 and 0x08 make 0x408. Each argument
// is narrowed to one byte and must lie between 0 and 255 to survive; all other bytes stay zero.
Frame MakeFrame(int cmd, int seat = 1, int v0hi = 0, int v0lo = 0) {
  Frame f{};
  f[3] = static_cast<std::uint8_t>(cmd);
  f[6] = static_cast<std::uint8_t>(seat);
  f[8] = static_cast<std::uint8_t>(v0hi);
  f[9] = static_cast<std::uint8_t>(v0lo);
  return f;
}

// Gives a view into f rather than a copy, so f has to outlive the span. The range is half open:
// from 100 to 200 covers 100 bytes.
std::span<const std::uint8_t> Bytes(const Frame &f, int from = 0, int to = kFrameSize) {
  return std::span<const std::uint8_t>(f.data() + from, static_cast<std::size_t>(to - from));
}

// Drives the receive side the way the main loop does: a tick adds one to
// RecvTick, then the receive step runs.
struct RecvHarness {
  ClientData d;
  std::vector<int> handled;
  std::vector<int> heldSeats;
  // Simulated clock, advanced by 50 ms a tick, so that a hold of 15 s can be tested without real
  // waiting.
  std::int64_t nowMs = 0;

  RecvOutcome Tick() {
    ++d.net.RecvTick;
    nowMs += 50;
    RecvHooks hooks;
    // Reading a frame fills d.Rinfo, which the command, seat and dispatch hooks then look at, so
    // their answers belong to the frame read last.
    hooks.readFrame = [&] { ReadFrameAndHandleChat(d.net.RecvRing, d.Msg, d.Rinfo, d.RosterNames, {}); };
    hooks.lastCmd = [&] { return int(d.Rinfo.cmd); };
    hooks.lastSeat = [&] { return int(d.Rinfo.seat); };
    hooks.dispatch = [&] { handled.push_back(d.Rinfo.cmd); };
    hooks.playerLeftHeld = [&](int seat) { heldSeats.push_back(seat); };
    return ReceiveStep(d.net, d.ResultShown, nowMs, hooks);
  }
};

TEST(ByteRing, EqualPositionsMeanEmptyAndCapacityIsOneLess) {
  ByteRing r;
  EXPECT_EQ(r.Waiting(), 0);
  // One byte always stays free: if kRingSize bytes were stored, writePos would meet readPos again
  // and a full ring would look empty.
  EXPECT_EQ(r.Room(), kRingSize - 1);
  std::vector<std::uint8_t> big(static_cast<std::size_t>(kRingSize - 1), 7);
  EXPECT_TRUE(r.Push(big));
  EXPECT_EQ(r.Room(), 0);
  EXPECT_EQ(r.Waiting(), kRingSize - 1);
  const std::uint8_t one = 1;
  EXPECT_FALSE(r.Push(std::span(&one, 1)));
  EXPECT_EQ(r.writePos, kRingSize - 1);  // nothing written by the refusal
}

TEST(ByteRing, FrameStraddlingTheEndIsReadWhole) {
  ByteRing r;
  // Leaves 100 bytes before the end, so a frame of 272 bytes puts 100 there and the other 172 at
  // the start. Both positions must wrap to 172.
  r.readPos = r.writePos = kRingSize - 100;
  Frame f{};
  for (int i = 0; i < kFrameSize; ++i) f[i] = static_cast<std::uint8_t>(i);
  ASSERT_TRUE(r.Push(f));
  EXPECT_EQ(r.writePos, kFrameSize - 100);
  EXPECT_EQ(r.Take(), f);
  EXPECT_EQ(r.readPos, kFrameSize - 100);
  EXPECT_EQ(r.Waiting(), 0);
}

TEST(ReceiveStep, ThreeHundredBytesLeaveOneFrameAndTwentyEightBytes) {
  RecvHarness h;
  // One frame is 272 bytes, so 300 bytes hold one frame and 28 bytes of the next. That rest stays
  // in the ring, and later ticks must not treat it as a frame.
  std::vector<std::uint8_t> bytes(300, 0);
  bytes[3] = 5;
  ASSERT_TRUE(OnDataArrival(h.d.net, bytes));
  EXPECT_EQ(h.Tick(), RecvOutcome::None);  // one tick after arrival: not yet
  EXPECT_EQ(h.Tick(), RecvOutcome::Handled);
  EXPECT_EQ(h.handled, std::vector<int>{5});
  EXPECT_EQ(h.d.net.RecvRing.Waiting(), 28);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(h.Tick(), RecvOutcome::None);
}

TEST(ReceiveStep, SplitFrameIsHandledTwoTicksAfterItsLastPart) {
  RecvHarness h;
  const Frame f = MakeFrame(9);
  ASSERT_TRUE(OnDataArrival(h.d.net, Bytes(f, 0, 100)));
  // Data arriving every tick keeps the frame waiting.
  h.Tick();
  // Each arrival starts the wait of two ticks again, even when it completes nothing. The frame is
  // whole only after the third part, and the count runs from there.
  ASSERT_TRUE(OnDataArrival(h.d.net, Bytes(f, 100, 200)));
  h.Tick();
  ASSERT_TRUE(OnDataArrival(h.d.net, Bytes(f, 200)));
  EXPECT_EQ(h.Tick(), RecvOutcome::None);
  EXPECT_EQ(h.Tick(), RecvOutcome::Handled);
  EXPECT_EQ(h.handled, std::vector<int>{9});
}

TEST(ReceiveStep, WholeFramesArrivingEveryTickWaitUntilTheArrivalsStopForTwoTicks) {
  RecvHarness h;
  for (int cmd : {1, 2, 3, 4}) {
    ASSERT_TRUE(OnDataArrival(h.d.net, MakeFrame(cmd)));
    EXPECT_EQ(h.Tick(), RecvOutcome::None) << cmd;
  }
  // This is the second tick since frame 4 arrived, the first time that two ticks pass without new
  // data. Only the oldest frame is taken; 2, 3 and 4 stay in the ring.
  EXPECT_EQ(h.Tick(), RecvOutcome::Handled);
  EXPECT_EQ(h.handled, std::vector<int>{1});
  // An arrival between two frames of a burst puts the next one off again.
  ASSERT_TRUE(OnDataArrival(h.d.net, MakeFrame(5)));
  EXPECT_EQ(h.Tick(), RecvOutcome::None);
  EXPECT_EQ(h.Tick(), RecvOutcome::Handled);
  EXPECT_EQ(h.handled, (std::vector<int>{1, 2}));
}

TEST(ReceiveStep, ThreeFramesInThreeConsecutiveTicks) {
  RecvHarness h;
  for (int cmd : {1, 2, 3}) ASSERT_TRUE(OnDataArrival(h.d.net, MakeFrame(cmd)));
  // Uses up the first of the two quiet ticks. After that the frames follow one per tick, with no
  // new wait between them.
  h.Tick();
  std::vector<RecvOutcome> outs;
  for (int i = 0; i < 4; ++i) outs.push_back(h.Tick());
  EXPECT_EQ(outs, (std::vector<RecvOutcome>{RecvOutcome::Handled, RecvOutcome::Handled, RecvOutcome::Handled,
                                            RecvOutcome::None}));
  EXPECT_EQ(h.handled, (std::vector<int>{1, 2, 3}));
}

TEST(ReceiveStep, PlayerLeftWaitsBehindThePendingResultInOrder) {
  RecvHarness h;
  h.d.custom[0].seat = 1;
  // -1 marks a result as pending, and this is what holds back command 21. Setting it to 0 further
  // down releases the frame.
  h.d.ResultShown = -1;
  ASSERT_TRUE(OnDataArrival(h.d.net, MakeFrame(21, 4)));
  ASSERT_TRUE(OnDataArrival(h.d.net, MakeFrame(3, 2)));
  h.Tick();
  for (int i = 0; i < 10; ++i) EXPECT_EQ(h.Tick(), RecvOutcome::HeldPlayerLeft);
  EXPECT_TRUE(h.handled.empty());
  EXPECT_EQ(h.heldSeats.front(), 4);
  // A held frame still counts as waiting, and so does the one behind it. Command 3 may not
  // overtake command 21, although it would not be held on its own account.
  EXPECT_EQ(h.d.net.RecvRing.Waiting(), 2 * kFrameSize);
  h.d.ResultShown = 0;
  EXPECT_EQ(h.Tick(), RecvOutcome::Handled);
  EXPECT_EQ(h.Tick(), RecvOutcome::Handled);
  EXPECT_EQ(h.handled, (std::vector<int>{21, 3}));
}

TEST(ReceiveStep, PlayerLeftHoldEndsAfterFifteenSeconds) {
  RecvHarness h;
  h.d.ResultShown = -1;
  ASSERT_TRUE(OnDataArrival(h.d.net, MakeFrame(21, 2)));
  ASSERT_TRUE(OnDataArrival(h.d.net, MakeFrame(7, 2)));
  h.Tick();
  int ticks = 0;
  // The limit of 1000 ticks makes the test fail rather than run forever if the hold never ends.
  while (h.handled.empty() && ticks < 1000) {
    h.Tick();
    ++ticks;
  }
  // 15 s of 50 ms ticks, give or take the first tick.
  EXPECT_GE(ticks, 299);
  EXPECT_LE(ticks, 301);
  h.Tick();
  EXPECT_EQ(h.handled, (std::vector<int>{21, 7}));
  // A later player-left frame behind a pending result has its own 15 s.
  ASSERT_TRUE(OnDataArrival(h.d.net, MakeFrame(21, 3)));
  h.Tick();
  // The result is still pending and the clock is already past 15 s. If the start time of the first
  // hold were kept, this frame would count as expired and be handled at once.
  EXPECT_EQ(h.Tick(), RecvOutcome::HeldPlayerLeft);
  EXPECT_EQ(h.handled.size(), 2u);
}

TEST(ReceiveStep, FramesLeftWhenALeaveClearedTheArrivalAreNotHandled) {
  RecvHarness h;
  ASSERT_TRUE(OnDataArrival(h.d.net, MakeFrame(3)));
  h.d.net.RecvPending = false;  // as the leave paths do
  for (int i = 0; i < 5; ++i) EXPECT_EQ(h.Tick(), RecvOutcome::None);
  EXPECT_TRUE(h.handled.empty());
  // The new arrival sets the pending mark again, but reading goes on at the oldest bytes. Frame 3
  // therefore comes out first, and frame 4 is still waiting when the test ends.
  ASSERT_TRUE(OnDataArrival(h.d.net, MakeFrame(4)));
  h.Tick();
  EXPECT_EQ(h.Tick(), RecvOutcome::Handled);
  EXPECT_EQ(h.handled, std::vector<int>{3});
}

TEST(ReceiveStep, FullRingRefusesArrivalWithoutLosingWaitingBytes) {
  NetRings r;
  // Leaves room for exactly 10 bytes. The arrival of 11 is refused as a whole; storing the 10 that
  // fit would cut a frame and shift every later one.
  std::vector<std::uint8_t> fill(static_cast<std::size_t>(kRingSize - 1 - 10), 1);
  ASSERT_TRUE(OnDataArrival(r, fill));
  std::vector<std::uint8_t> more(11, 2);
  EXPECT_FALSE(OnDataArrival(r, more));
  EXPECT_EQ(r.RecvRing.Waiting(), kRingSize - 11);
  EXPECT_EQ(r.RecvRing.Room(), 10);
}

struct SendHarness {
  ClientData d;
  bool connected = true;
  std::vector<Frame> wire;

  void Tick() {
    ++d.net.SendTick;
    // SendStep returns an empty optional when nothing goes out, so wire holds just the frames that
    // were really sent, in order.
    if (auto f = SendStep(d.net, connected, d.RoundRunning)) wire.push_back(*f);
  }
};

TEST(SendStep, QueuedWhileDisconnectedGoOutOldestFirstAfterTheNextQueue) {
  SendHarness h;
  h.connected = false;
  Frame a = MakeFrame(1), b = MakeFrame(2), c = MakeFrame(3);
  ASSERT_TRUE(SendFrame(h.d, a));
  ASSERT_TRUE(SendFrame(h.d, b));
  // A tick without a connection clears SendPending but leaves both frames in the ring.
  // Reconnecting alone does not send them; the next SendFrame sets the mark again, and the ring
  // then drains from its oldest frame.
  h.Tick();
  EXPECT_FALSE(h.d.net.SendPending);
  h.connected = true;
  h.Tick();
  EXPECT_TRUE(h.wire.empty());  // nothing set SendPending again yet
  ASSERT_TRUE(SendFrame(h.d, c));
  h.Tick();
  h.Tick();
  h.Tick();
  // Three frames need three ticks; this fourth one shows that nothing is sent twice.
  h.Tick();
  ASSERT_EQ(h.wire.size(), 3u);
  EXPECT_EQ(h.wire[0][3], 1);
  EXPECT_EQ(h.wire[1][3], 2);
  EXPECT_EQ(h.wire[2][3], 3);
}

TEST(SendStep, FrameCarriesTheTagCurrentWhenQueued) {
  SendHarness h;
  h.d.SessionTag = {9, 8};
  Frame a = MakeFrame(5);
  ASSERT_TRUE(SendFrame(h.d, a));
  EXPECT_EQ(a[260], 9);  // the caller's frame is stamped too
  // Changing the tag after queueing must not touch the waiting frame, because the tag was written
  // into bytes 260 and 261 when the frame entered the ring.
  h.d.SessionTag = {1, 1};
  h.Tick();
  ASSERT_EQ(h.wire.size(), 1u);
  EXPECT_EQ(h.wire[0][260], 9);
  EXPECT_EQ(h.wire[0][261], 8);
}

TEST(SendStep, HeldPropsFrames) {
  struct Case {
    const char *what;
    // The flags and roundRunning use -1 for set and 0 for clear. Slot 1 depends on flag 1 alone,
    // while slot 2 needs flag 2 and no running round.
    int flag1, flag2, roundRunning, hi, lo;
    bool sent;
    int heldSlot;  // 0 none, 1 or 2
    // Cases that leave this out use command 45, the one whose frames can be held; 44 and 46 check
    // the neighbours on either side.
    int cmd = 45;
  };
  const Case cases[] = {
      {"first value 0x408 held in slot 1", -1, 0, 0, 0x04, 0x08, false, 1},
      {"first value 0x40F held in slot 1", -1, 0, 0, 0x04, 0x0F, false, 1},
      {"0x408 without flag 1 is sent", 0, -1, 0, 0x04, 0x08, true, 0},
      {"0xC10 held in slot 2 between rounds", 0, -1, 0, 0x0C, 0x10, false, 2},
      {"0xC10 during a round is sent", 0, -1, -1, 0x0C, 0x10, true, 0},
      {"byte 8 of 0x80 or more is never held", -1, -1, 0, 0x84, 0x08, true, 0},
      {"0xC10 without flag 2 is sent", -1, 0, 0, 0x0C, 0x10, true, 0},
      {"0x408 of another command is sent", -1, -1, 0, 0x04, 0x08, true, 0, 44},
      {"0xC10 of another command is sent", -1, -1, 0, 0x0C, 0x10, true, 0, 46},
  };
  for (const Case &cs : cases) {
    SendHarness h;
    h.d.net.HoldFlag1 = static_cast<std::int16_t>(cs.flag1);
    h.d.net.HoldFlag2 = static_cast<std::int16_t>(cs.flag2);
    h.d.RoundRunning = static_cast<std::int16_t>(cs.roundRunning);
    Frame f = MakeFrame(cs.cmd, 1, cs.hi, cs.lo);
    ASSERT_TRUE(SendFrame(h.d, f));
    h.Tick();
    EXPECT_EQ(h.wire.size(), cs.sent ? 1u : 0u) << cs.what;
    if (cs.heldSlot == 1) {
      EXPECT_EQ(h.d.net.HeldFrame1[3], 45) << cs.what;
      // Holding a frame clears its flag, so one setting of the flag holds back one frame. The
      // second part of this test relies on that.
      EXPECT_EQ(h.d.net.HoldFlag1, 0) << cs.what;
    }
    if (cs.heldSlot == 2) {
      EXPECT_EQ(h.d.net.HeldFrame2[3], 45) << cs.what;
      EXPECT_EQ(h.d.net.HoldFlag2, 0) << cs.what;
    }
  }
  // Once slot 1 has held a frame the next such frame is sent.
  SendHarness h;
  h.d.net.HoldFlag1 = -1;
  Frame f1 = MakeFrame(45, 1, 0x04, 0x08), f2 = MakeFrame(45, 1, 0x04, 0x08);
  SendFrame(h.d, f1);
  h.Tick();
  SendFrame(h.d, f2);
  h.Tick();
  EXPECT_EQ(h.wire.size(), 1u);
}

TEST(SendStep, FullSendRingRefusesTheNewFrameAndKeepsTheWaitingOnes) {
  ClientData d;
  for (int i = 0; i < 511; ++i) {
    // Keeps the command between 1 and 200, so it fits in a byte and cannot be confused with the
    // 250 of the refused frame.
    Frame f = MakeFrame(i % 200 + 1);
    ASSERT_TRUE(SendFrame(d, f)) << i;
  }
  Frame extra = MakeFrame(250);
  EXPECT_FALSE(SendFrame(d, extra));
  // The ring is 512 frames long, but one byte must stay free. After 511 frames the room is one
  // byte short of another, so the 512th is refused and the oldest frame is still intact.
  EXPECT_EQ(d.net.SendRing.Waiting(), 511 * kFrameSize);
  EXPECT_EQ(d.net.SendRing.Take()[3], 1);
}

// The plug-in's share of the send ring: a few frames a tick, a few waiting
// at once, never more than half the free places; the game's own frames are
// never refused while the ring has room, and wait behind a few plug-in
// frames at most.
TEST(PluginShare, AFewFramesATickAndAFewWaiting) {
  SendHarness h;
  const auto plugin = [&h](int n) {
    int accepted = 0;
    for (int i = 0; i < n; ++i) {
      Frame f = MakeFrame(45);
      accepted += SendPluginFrame(h.d, f) ? 1 : 0;
    }
    return accepted;
  };
  // With 2 frames a tick and 4 waiting, the count runs: 2 queued, 1 left after the tick, 3 after
  // the next two, 2 after the tick, 4 after two more, 3 after the tick, and then just 1 fits.
  EXPECT_EQ(plugin(10), kPluginFramesPerTick);
  h.Tick();  // one goes out
  EXPECT_EQ(plugin(10), kPluginFramesPerTick);
  h.Tick();
  EXPECT_EQ(plugin(10), kPluginFramesWaiting - 2);  // 2 waiting: 2 more
  h.Tick();
  EXPECT_EQ(plugin(10), 1);  // only as many as went out
  Frame own = MakeFrame(2);
  ASSERT_TRUE(SendFrame(h.d, own));
  // One tick for each plug-in frame ahead of the game's frame and one for that frame itself. The
  // plug-in keeps trying meanwhile, but whatever it adds lands behind.
  for (int i = 0; i < kPluginFramesWaiting + 1; ++i) {
    h.Tick();
    plugin(10);
  }
  // The discard went out within the plug-in frames that waited before it.
  std::vector<int> cmds;
  for (const Frame &f : h.wire) cmds.push_back(f[3]);
  const auto at = std::find(cmds.begin(), cmds.end(), 2);
  ASSERT_NE(at, cmds.end());
  // Three plug-in frames had gone out before the game's frame was queued and four were waiting,
  // which puts it at index 7.
  EXPECT_EQ(at - cmds.begin(), 3 + kPluginFramesWaiting);
}

TEST(PluginShare, NeverMoreThanHalfTheFreePlacesAndTheRestStaysTheGames) {
  ClientData d;
  for (int i = 0; i < 511 - 3; ++i) {
    Frame f = MakeFrame(24);
    ASSERT_TRUE(SendFrame(d, f)) << i;  // frames queued while disconnected
  }
  int plugin = 0;
  // No tick runs here, and the allowance of 2 a tick would permit a second frame. It is the rule
  // about free places that stops it.
  for (int i = 0; i < 10; ++i) {
    Frame f = MakeFrame(45);
    plugin += SendPluginFrame(d, f) ? 1 : 0;
  }
  EXPECT_EQ(plugin, 1);  // 3 free: 1 of 3; a second would be 2 of 2
  int own = 0;
  for (int i = 0; i < 10; ++i) {
    Frame f = MakeFrame(24);
    own += SendFrame(d, f) ? 1 : 0;
  }
  EXPECT_EQ(own, 2);
  // All 511 places are now taken, so what remains is one byte less than a frame.
  EXPECT_EQ(d.net.SendRing.Room(), kFrameSize - 1);
}

TEST(PluginShare, ResetForgetsThePluginsFrames) {
  ClientData d;
  for (int i = 0; i < 2; ++i) {
    Frame f = MakeFrame(45);
    ASSERT_TRUE(SendPluginFrame(d, f));
  }
  // The reset has to clear the count of waiting plug-in frames along with the ring. If the two
  // from before still counted, the limit of 4 would already refuse frames in the second round
  // below.
  d.net.ResetNetBuffers();
  // Two ticks without a connection: nothing goes out, four may wait.
  for (int tick = 0; tick < 2; ++tick) {
    ++d.net.SendTick;
    SendStep(d.net, false, 0);
    for (int i = 0; i < 2; ++i) {
      Frame f = MakeFrame(45);
      EXPECT_TRUE(SendPluginFrame(d, f)) << tick << i;
    }
  }
  ++d.net.SendTick;
  SendStep(d.net, false, 0);
  Frame f = MakeFrame(45);
  // The tick has renewed the allowance per tick, but four frames are still waiting because nothing
  // could be sent, so the waiting limit refuses this one.
  EXPECT_FALSE(SendPluginFrame(d, f));
}

TEST(SendStep, FrameQueuedThisTickAfterTheIncrementWaitsOneMoreTick) {
  SendHarness h;
  // An increment made before the frame is queued does not count for it. In the other tests the
  // frame is queued before Tick(), which is why it goes out in that same tick.
  ++h.d.net.SendTick;  // the tick's increment
  Frame f = MakeFrame(24);
  SendFrame(h.d, f);  // queued by a step that runs before the send step
  if (auto out = SendStep(h.d.net, true, 0)) h.wire.push_back(*out);
  EXPECT_TRUE(h.wire.empty());
  h.Tick();
  EXPECT_EQ(h.wire.size(), 1u);
}

TEST(NetRings, ResetEmptiesBothRings) {
  ClientData d;
  std::vector<std::uint8_t> bytes(600, 1);
  OnDataArrival(d.net, bytes);
  Frame f = MakeFrame(2);
  SendFrame(d, f);
  d.net.ResetNetBuffers();
  EXPECT_EQ(d.net.RecvRing.Waiting(), 0);
  EXPECT_EQ(d.net.SendRing.Waiting(), 0);
  // Equal positions alone would already read as empty; the reset also moves them back to the start
  // of the ring.
  EXPECT_EQ(d.net.RecvRing.readPos, 0);
  EXPECT_EQ(d.net.SendRing.writePos, 0);
}

}  // namespace
}  // namespace mj
