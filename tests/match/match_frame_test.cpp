/*
 * Checks the low-level readers that take numbers and texts out of a fixed-size frame, and the
 * formatter that turns seconds into text. The cases sit on the edges: the frame's last bytes, a
 * text window without a zero, and time parts that are zero.
 */
#include "match/match_frame.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

TEST(MatchFrame, NumbersAreLowByteFirstAndBoundedByTheFrame) {
  Frame f{};
  f[16] = 0x78, f[17] = 0x56, f[18] = 0x34, f[19] = 0x12;
  EXPECT_EQ(ReadFrameLong(f, 16), 0x12345678);
  EXPECT_EQ(ReadFrameShort(f, 16), 0x5678);
  // The last byte is 271, so four bytes fit from 268 but not from 269. A read that does not fit
  // gives no value, which differs from a value of 0.
  EXPECT_EQ(ReadFrameLong(f, 268), 0);
  EXPECT_FALSE(ReadFrameLong(f, 269));
  EXPECT_FALSE(ReadFrameShort(f, 271));
  EXPECT_FALSE(ReadFrameLong(f, -1));
}

TEST(MatchFrame, TextsEndAtTheirZeroOrTheWindow) {
  Frame f{};
  EXPECT_EQ(ReadFrameText(f, 20), "");
  const char *abc = "abc";
  std::copy(abc, abc + 3, f.begin() + 20);
  EXPECT_EQ(ReadFrameText(f, 20), "abc");
  // 比赛 in GBK, then a window filled to byte 255.
  const std::uint8_t gbk[] = {0xB1, 0xC8, 0xC8, 0xFC};
  std::copy(std::begin(gbk), std::end(gbk), f.begin() + 30);
  EXPECT_EQ(ReadFrameText(f, 30), QStringLiteral("比赛"));
  Frame full{};
  std::fill(full.begin() + 200, full.begin() + 256, 'x');
  EXPECT_EQ(ReadFrameText(full, 200), QString(56, 'x'));
  // A lead byte on byte 255 takes byte 256.
  full[254] = 'y';
  full[255] = 0xB1;
  full[256] = 0xC8;
  EXPECT_EQ(ReadFrameText(full, 254), QStringLiteral("y比"));
}

TEST(MatchFrame, TimeTexts) {
  // Type 2 puts the date before the time. As a duration, 3659 skips its zero minutes, and a full
  // day still ends in 0秒 while a full hour does not.
  struct Case {
    std::int32_t s;
    bool asTime;
    int type;
    const char *want;
  } cases[] = {
      {0, true, 1, "00:00:00"},
      {86400 + 3661, true, 1, "01:01:01"},
      {86400 + 3661, true, 2, "01-02 01:01:01"},
      {0, false, 1, "0秒"},
      {59, false, 1, "59秒"},
      {60, false, 1, "1分"},
      {61, false, 1, "1分1秒"},
      {3600, false, 1, "1小时"},
      {3659, false, 1, "1小时59秒"},
      {7260, false, 1, "2小时1分"},
      {86400, false, 1, "1天0秒"},
      {90061, false, 1, "1天1小时1分1秒"},
  };
  for (const Case &c : cases) EXPECT_EQ(TimeNumToStr(c.s, c.asTime, c.type), QString::fromUtf8(c.want)) << c.s;
}

}  // namespace
}  // namespace mj
