/*
 * Checks the match requests with commands 72, 79 and 81 by the frames they leave in the session's
 * send ring. A request copies its command, id and the current session tag into a frame and queues
 * it; the tests then take frames out in order and compare their bytes. The free functions and the
 * SessionMatchRequests object work on the same ClientData, so both fill the same ring.
 */
#include "match/match_senders.h"

#include "match/match_frame.h"

#include <gtest/gtest.h>

#include <memory>

namespace mj {
namespace {

struct Queued {
  std::unique_ptr<ClientData> d = std::make_unique<ClientData>();
  MatchRecords m;
  Queued() { d->SessionTag = {0xAB, 0xCD}; }
  // Taking a frame removes it, so repeated calls walk through the requests in the order they were
  // queued.
  Frame Next() {
    EXPECT_TRUE(d->net.SendRing.HasFrame());
    return d->net.SendRing.Take();
  }
};

// Every byte of a request: command, id low byte first, the tag, zero else.
void ExpectRequest(const Frame &f, std::uint8_t cmd, std::array<std::uint8_t, 4> id) {
  for (int i = 0; i < kFrameSize; ++i) {
    std::uint8_t want = 0;
    if (i == 3) want = cmd;
    if (i >= 16 && i <= 19) want = id[static_cast<std::size_t>(i - 16)];
    if (i == 260) want = 0xAB;
    if (i == 261) want = 0xCD;
    EXPECT_EQ(f[static_cast<std::size_t>(i)], want) << "byte " << i << " of command " << int(cmd);
  }
}

TEST(MatchSenders, FramesByteByByteWithTheSessionTag) {
  // Four different bytes in 0x12345678 expose a wrong byte order: 0x78 must stand at byte 16 and
  // 0x12 at byte 19. Command 81 carries no id, so its four bytes stay zero.
  struct Case {
    std::uint8_t cmd;
    std::int32_t id;
    std::array<std::uint8_t, 4> bytes;
  } cases[] = {
      {72, 0x12345678, {0x78, 0x56, 0x34, 0x12}},
      {79, 0x12345678, {0x78, 0x56, 0x34, 0x12}},
      {72, 1, {1, 0, 0, 0}},
      {79, 0x7FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}},
      {81, 0, {0, 0, 0, 0}},
  };
  for (const Case &c : cases) {
    Queued q;
    // A non-zero start value makes the reset of SendTick to 0 visible.
    q.d->net.SendTick = 5;
    bool sent = false;
    if (c.cmd == 72) sent = SendCmd72(*q.d, c.id);
    if (c.cmd == 79) sent = SendCmd79(*q.d, c.id);
    if (c.cmd == 81) sent = SessionMatchRequests(*q.d).SendCmd81();
    EXPECT_TRUE(sent);
    EXPECT_TRUE(q.d->net.SendPending);
    EXPECT_EQ(q.d->net.SendTick, 0);
    ExpectRequest(q.Next(), c.cmd, c.bytes);
  }
}

TEST(MatchSenders, TagIsTheOneAtQueueTimeAndZeroBeforeAnyFrameSetIt) {
  Queued q;
  q.d->SessionTag = {0, 0};
  SendCmd72(*q.d, 9);
  // The first frame already holds its own copy of the tag, so this change reaches the second frame
  // alone.
  q.d->SessionTag = {1, 2};
  SendCmd79(*q.d, 9);
  const Frame a = q.Next(), b = q.Next();
  EXPECT_EQ(a[260], 0);
  EXPECT_EQ(a[261], 0);
  EXPECT_EQ(b[260], 1);
  EXPECT_EQ(b[261], 2);
}

// The clock stamps the pending request (its tests); the sender itself
// queues one frame a call.
TEST(MatchSenders, TwoServerTimeRequestsInARowQueueTwoFrames) {
  Queued q;
  SessionMatchRequests r(*q.d);
  EXPECT_TRUE(r.SendCmd81());
  EXPECT_TRUE(r.SendCmd81());
  ExpectRequest(q.Next(), 81, {0, 0, 0, 0});
  ExpectRequest(q.Next(), 81, {0, 0, 0, 0});
  EXPECT_FALSE(q.d->net.SendRing.HasFrame());
  EXPECT_EQ(q.m.TimeReqTick, 0);
}

TEST(MatchSenders, PanelsRequestsQueueTheSameFrames) {
  Queued q;
  SessionMatchRequests r(*q.d);
  // The calls go through the base interface, as a caller that knows nothing of the session would
  // make them.
  MatchRequests &requests = r;
  requests.SendCmd72(0x01020304);
  requests.SendCmd79(7);
  EXPECT_TRUE(requests.SendCmd81());
  ExpectRequest(q.Next(), 72, {4, 3, 2, 1});
  ExpectRequest(q.Next(), 79, {7, 0, 0, 0});
  ExpectRequest(q.Next(), 81, {0, 0, 0, 0});
  EXPECT_EQ(q.m.TimeReqTick, 0);
}

TEST(MatchSenders, FullSendRingRefusesAndKeepsWhatItHolds) {
  Queued q;
  // Ids run 1, 2, 3 and so on, and the refused call is not counted, so accepted is also the id in
  // the last queued frame.
  int accepted = 0;
  while (SendCmd72(*q.d, accepted + 1)) ++accepted;
  EXPECT_GT(accepted, 500);
  // The ring is shared, so once command 72 has filled it the other two commands are refused as
  // well.
  EXPECT_FALSE(SendCmd79(*q.d, 5));
  SessionMatchRequests panelsRequests(*q.d);
  EXPECT_FALSE(panelsRequests.SendCmd81());
  // The frames already queued are all there, in order, none overwritten.
  for (int i = 1; i <= accepted; ++i) {
    // An overwritten or reordered frame would show a different id here, and ASSERT stops at the
    // first one.
    const Frame f = q.Next();
    ASSERT_EQ(f[3], 72);
    ASSERT_EQ(ReadFrameLong(f, 16), i);
  }
  EXPECT_FALSE(q.d->net.SendRing.HasFrame());
}

}  // namespace
}  // namespace mj
