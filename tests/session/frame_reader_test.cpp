/*
 * Checks how raw frames become message headers, how command 3 frames fill the roster, and how the
 * ring advances. Header tests decode a hand-filled frame directly; the others push frames into a
 * ByteRing and take out one per ReadFrameAndHandleChat call, with the caller keeping the roster
 * between calls.
 */
#include "session/frame_reader.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

Frame WithValues(int cmd, std::initializer_list<int> bytes8to13) {
  Frame f{};
  f[3] = static_cast<std::uint8_t>(cmd);
  int i = 8;
  for (int b : bytes8to13) f[i++] = static_cast<std::uint8_t>(b);
  return f;
}

TEST(FrameReader, ValuesAreSignedOnlyInCommand17) {
  // Command 17 joins each pair high byte first as signed 16 bits, so 0xFF 0xFE gives -2. Command 9
  // takes the low byte alone, so the same pair gives 254.
  const std::initializer_list<int> bytes = {0xFF, 0xFE, 0x80, 0x00, 0x01, 0x2C};
  const MsgInfo settle = DecodeHeader(WithValues(17, bytes));
  EXPECT_EQ(settle.Value[0], -2);
  EXPECT_EQ(settle.Value[1], -32768);
  EXPECT_EQ(settle.Value[2], 300);
  const MsgInfo other = DecodeHeader(WithValues(9, bytes));
  EXPECT_EQ(other.Value[0], 254);
  EXPECT_EQ(other.Value[1], 0);
  EXPECT_EQ(other.Value[2], 44);
}

TEST(FrameReader, CommandFromByte3AndSeatNibble) {
  Frame f{};
  // Byte 2 is set to show that it stays out of cmd.
  f[2] = 1;
  f[3] = 3;
  f[5] = 0x11;
  f[6] = 0x24;
  f[7] = 0x99;
  const MsgInfo r = DecodeHeader(f);
  EXPECT_EQ(r.cmd, 3);
  EXPECT_EQ(r.seat, 4);
  EXPECT_EQ(r.res1, 0x11);
  EXPECT_EQ(r.aux, 0x99);
}

TEST(FrameReader, RosterNamesAppendUntilReset) {
  struct Case { int seat; int index; };
  // Seats 1, 4 and 8 are single bits that map to slots 0, 2 and 3; 0 falls to slot 0 and 15 to
  // slot 3.
  const Case cases[] = {{4, 2}, {0, 0}, {15, 3}, {1, 0}, {8, 3}};
  for (const Case &cs : cases) {
    ByteRing ring;
    Frame f{};
    f[3] = 3;
    f[6] = static_cast<std::uint8_t>(cs.seat);
    // The zero ends the name, so the two bytes after it must not appear.
    const std::uint8_t name[] = {0x61, 0x62, 0x00, 0x63, 0x64};
    std::copy(std::begin(name), std::end(name), f.begin() + 16);
    ring.Push(f);
    ring.Push(f);
    Frame msg{};
    MsgInfo rinfo;
    std::array<QString, 4> roster;
    ReadFrameAndHandleChat(ring, msg, rinfo, roster, {});
    EXPECT_EQ(roster[cs.index], QStringLiteral("ab")) << cs.seat;
    ReadFrameAndHandleChat(ring, msg, rinfo, roster, {});
    EXPECT_EQ(roster[cs.index], QStringLiteral("abab")) << cs.seat;
  }
}

TEST(FrameReader, SixteenByteRosterNameHasNoTerminator) {
  ByteRing ring;
  Frame f{};
  f[3] = 3;
  f[6] = 2;
  for (int i = 16; i < 40; ++i) f[i] = 'z';
  ring.Push(f);
  Frame msg{};
  MsgInfo rinfo;
  std::array<QString, 4> roster;
  ReadFrameAndHandleChat(ring, msg, rinfo, roster, {});
  EXPECT_EQ(roster[1], QString(16, QLatin1Char('z')));
}

TEST(FrameReader, EveryFrameMovesTheReadPositionByOneFrameAndWraps) {
  ByteRing ring;
  Frame msg{};
  MsgInfo rinfo;
  std::array<QString, 4> roster;
  int chats = 0;
  auto hook = [&](const Frame &, MsgInfo &) { ++chats; };
  for (int i = 0; i < 512; ++i) {
    Frame f{};
    f[3] = static_cast<std::uint8_t>(i % 2 == 0 ? 19 : 3);
    ASSERT_TRUE(ring.Push(f));
    const std::int32_t before = ring.readPos;
    // The last frame starts at 511 * 272 = 138992, and reading it brings the position back to 0.
    if (i == 511) {
      EXPECT_EQ(before, 0x21EF0);
    }
    ReadFrameAndHandleChat(ring, msg, rinfo, roster, hook);
    EXPECT_EQ(ring.readPos, (before + kFrameSize) % kRingSize);
  }
  EXPECT_EQ(ring.readPos, 0);
  EXPECT_EQ(chats, 256);
}

}  // namespace
}  // namespace mj
