#include "session/user_detail.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace mj {
namespace {

QString U(const char *utf8) { return QString::fromUtf8(utf8); }

void Put(Frame &f, int at, std::initializer_list<int> bytes) {
  for (int b : bytes) {
    f[at++] = static_cast<std::uint8_t>(b);
  }
}

void PutText(Frame &f, int at, const char *latin1) {
  for (; *latin1 != 0; ++latin1) {
    f[at++] = static_cast<std::uint8_t>(*latin1);
  }
}

TEST(UserDetail, EmptyFrameGivesEmptyTextsZeroNumbersAndTheFirstAvatar) {
  Frame f{};
  f[3] = 20;
  UserDetail d;
  d.username = U("old");
  d.ucoin = 5;
  ParseUserDetail(d, f);
  EXPECT_EQ(d.username, QString());
  EXPECT_EQ(d.face, U("m1"));
  EXPECT_EQ(d.ucoin, 0);
  EXPECT_EQ(d.title, QString());
  EXPECT_EQ(d.uid, QString());
  EXPECT_EQ(d.cardValue1, 0U);
}

// Names and titles are shown on one line: a line break sent inside one
// becomes a blank.
TEST(UserDetail, NamesStayOnOneLine) {
  Frame f{};
  f[3] = 20;
  PutText(f, 16, "bob\r\nsys");
  PutText(f, 168, "u\nid");
  UserDetail d;
  ParseUserDetail(d, f);
  EXPECT_EQ(d.username, U("bob  sys"));
  EXPECT_EQ(d.uid, U("u id"));
}

TEST(UserDetail, EveryFieldByItsRule) {
  Frame f{};
  Put(f, 16, {0xC4, 0xE3, 0xBA, 0xC3, 0x00});  // 你好
  PutText(f, 48, "w3");
  f[64] = 1;
  Put(f, 72, {0xC4, 0xE3, 0x00, 0x41});  // 你, the second pair starts with zero
  Put(f, 80, {0x01});                    // cardAmount 1
  Put(f, 88, {0x06});                    // memberLevel 6
  Put(f, 96, {0x40, 0x42, 0x0F, 0x00, 0x00, 0x00, 0x00, 0x00});
  Put(f, 104, {0x00, 0x01});  // 256
  Put(f, 112, {0xD6, 0xD0, 0xBC, 0xB6});  // 中级
  Put(f, 128, {0x02});
  Put(f, 136, {0x03});
  Put(f, 144, {0x00, 0x00, 0x01});  // 65536
  Put(f, 152, {0x10, 0x27, 0x00, 0x00});  // 10000
  Put(f, 156, {0x01, 0x00, 0x00, 0x00});
  Put(f, 160, {0x00, 0x00, 0x00, 0x80});  // top byte 128: read unsigned
  Put(f, 164, {0xFF, 0xFF, 0xFF, 0xFF});
  PutText(f, 168, "u12345");
  Put(f, 184, {0xD0, 0xA1, 0xC3, 0xF7});  // 小明
  f[208] = 1;  // ready mark: not part of the record
  f[209] = 4;
  PutText(f, 210, "00");
  PutText(f, 218, "27");
  Put(f, 226, {0x4D, 0, 0, 0, 0x01});  // 77 + 2^32

  UserDetail d;
  d.voiceNo = 3;
  d.watchFlag = -1;
  ParseUserDetail(d, f);
  EXPECT_EQ(d.username, U("你好"));
  EXPECT_EQ(d.face, U("w3"));
  EXPECT_EQ(d.sex, 1);
  EXPECT_EQ(d.title, U("你"));
  EXPECT_EQ(d.cardAmount, 1);
  EXPECT_EQ(d.memberLevel, 6);
  EXPECT_EQ(d.ucoin, 1000000);
  EXPECT_EQ(d.detailNum1, 256);
  EXPECT_EQ(d.levelText, U("中级"));
  EXPECT_EQ(d.detailNum2, 2);
  EXPECT_EQ(d.detailNum3, 3);
  EXPECT_EQ(d.room, 65536);
  EXPECT_EQ(d.cardValue1, 10000U);
  EXPECT_EQ(d.cardValue2, 1U);
  EXPECT_EQ(d.cardValue3, 2147483648U);
  EXPECT_EQ(d.cardValue4, 4294967295U);
  EXPECT_EQ(d.uid, U("u12345"));
  EXPECT_EQ(d.nick, U("小明"));
  EXPECT_EQ(d.vip, 4);
  EXPECT_EQ(d.voiceLang, U("00"));
  EXPECT_EQ(d.voiceKind, U("27"));
  EXPECT_EQ(d.watchNo, 4294967373.0);
  EXPECT_EQ(d.voiceNo, 3);     // not in the frame: kept
  EXPECT_EQ(d.watchFlag, -1);  // likewise
}

TEST(UserDetail, NumbersAreUnsigned) {
  Frame f{};
  Put(f, 96, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
  UserDetail d;
  ParseUserDetail(d, f);
  EXPECT_GT(d.ucoin, 1.8e19);
  EXPECT_LT(d.ucoin, 1.9e19);
}

TEST(UserDetail, TextFieldsStopAtTheirEnds) {
  Frame f{};
  for (int i = 16; i < 48; ++i) {
    f[i] = 'a' + (i % 26);
  }
  PutText(f, 48, "m2");
  // Pair fields filled to their last byte; the next field starts right after.
  for (int i = 72; i < 80; i += 2) {
    Put(f, i, {0xC4, 0xE3});
  }
  for (int i = 112; i < 128; i += 2) {
    Put(f, i, {0xBA, 0xC3});
  }
  for (int i = 184; i < 208; i += 2) {
    Put(f, i, {0xD6, 0xD0});
  }
  f[208] = 0xB0;  // would be read by a text running past the nick
  UserDetail d;
  ParseUserDetail(d, f);
  EXPECT_EQ(d.username.size(), 32);
  EXPECT_EQ(d.username.front(), QChar(u'q'));
  EXPECT_EQ(d.face, U("m2"));
  EXPECT_EQ(d.title, U("你").repeated(4));
  EXPECT_EQ(d.levelText, U("好").repeated(8));
  EXPECT_EQ(d.nick, U("中").repeated(12));

  // A lead byte on the name's last byte stands alone; the face is not taken.
  f[46] = 'z';
  f[47] = 0xC4;
  ParseUserDetail(d, f);
  EXPECT_EQ(d.username.size(), 32);
  EXPECT_EQ(d.username.right(2), U("z?"));
  EXPECT_EQ(d.face, U("m2"));
}

}  // namespace
}  // namespace mj
