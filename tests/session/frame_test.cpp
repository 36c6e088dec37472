/*
 * Pins the byte layout of outgoing frames by building them and comparing bytes at fixed positions.
 * EncodeMsg draws chat text, tag and sender name from a context, and encoding chat uses up that
 * text. Login and leave frames have builders of their own, and a reconnect frame is made by
 * rewriting a finished login frame, so the login must be built first.
 */
#include "session/client_data.h"
#include "session/frame.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

// Bytes of a frame other than zero, as (index, value) pairs.
std::vector<std::pair<int, int>> NonZero(const Frame &f) {
  // Comparing the whole list also proves that the bytes left out are zero, so a stray write
  // anywhere in the frame fails the test.
  std::vector<std::pair<int, int>> out;
  for (int i = 0; i < kFrameSize; ++i) {
    if (f[i] != 0) out.emplace_back(i, f[i]);
  }
  return out;
}

// ctx refers to the chat member beside it, so a test can set chat after construction and see it
// emptied by encoding.
struct Ctx {
  QString chat;
  EncodeContext ctx{chat, 0, 0, {0x12, 0x34}, QStringLiteral("bob")};
};

TEST(FrameEncode, HeartbeatHasOnlyCommandSeatAndTag) {
  Ctx c;
  auto f = EncodeMsg(HeartbeatMsg(4), c.ctx);
  ASSERT_TRUE(f);
  EXPECT_EQ(NonZero(*f), (std::vector<std::pair<int, int>>{{3, 24}, {6, 4}, {260, 0x12}, {261, 0x34}}));
}

TEST(FrameEncode, ValuesAreSixteenBitHighByteFirst) {
  struct Case { int index; std::int16_t value; int hi; int lo; };
  // Value[i] occupies bytes 8 + 2i and 9 + 2i: 300 is 0x012C, so index 1 puts 0x01 in byte 10 and
  // 0x2C in byte 11.
  const Case cases[] = {
      {3, -1, 0xFF, 0xFF}, {0, -32768, 0x80, 0x00}, {1, 300, 0x01, 0x2C},
      {2, 0x4000 | 0x25, 0x40, 0x25}, {0, 1, 0x00, 0x01},
  };
  for (const Case &cs : cases) {
    Ctx c;
    MsgInfo m;
    m.cmd = 5;
    m.Value[cs.index] = cs.value;
    auto f = EncodeMsg(m, c.ctx);
    ASSERT_TRUE(f);
    EXPECT_EQ((*f)[8 + 2 * cs.index], cs.hi) << cs.value;
    EXPECT_EQ((*f)[9 + 2 * cs.index], cs.lo) << cs.value;
  }
}

TEST(FrameEncode, CommandHighByteAndHeaderBytes) {
  Ctx c;
  MsgInfo m;
  m.cmd = 0x0123;
  m.res1 = 9;
  m.seat = 8;
  m.aux = 7;
  auto f = EncodeMsg(m, c.ctx);
  ASSERT_TRUE(f);
  EXPECT_EQ((*f)[2], 1);
  EXPECT_EQ((*f)[3], 0x23);
  EXPECT_EQ((*f)[5], 9);
  EXPECT_EQ((*f)[6], 8);
  EXPECT_EQ((*f)[7], 7);
}

TEST(FrameEncode, ActionTagReplacesAuxOnlyForDiscardAndOperation) {
  for (int cmd : {2, 7, 19}) {
    Ctx c;
    // Command 19 needs text to produce a frame; the other two commands ignore it.
    c.chat = QStringLiteral("hi");
    c.ctx.ActionTag = 0x5A;
    MsgInfo m;
    m.cmd = static_cast<std::int16_t>(cmd);
    m.aux = 3;
    auto f = EncodeMsg(m, c.ctx);
    ASSERT_TRUE(f);
    EXPECT_EQ((*f)[7], cmd == 19 ? 3 : 0x5A) << cmd;
  }
}

TEST(FrameEncode, GangFlagOnlyForGangDeclarations) {
  struct Case { std::int16_t value0; std::int16_t isGang; int byte16; };
  // The flag needs Value[0] of 16, 32 or 64 together with IsGang of exactly 1; 8 and 128 are the
  // neighbouring bits just outside.
  const Case cases[] = {{32, 1, 1}, {16, 1, 1}, {64, 1, 1}, {32, 0, 0}, {32, 2, 0}, {8, 1, 0}, {128, 1, 0}};
  for (const Case &cs : cases) {
    Ctx c;
    c.ctx.IsGang = cs.isGang;
    MsgInfo m;
    m.cmd = 7;
    m.Value[0] = cs.value0;
    auto f = EncodeMsg(m, c.ctx);
    ASSERT_TRUE(f);
    EXPECT_EQ((*f)[16], cs.byte16) << cs.value0 << " " << cs.isGang;
  }
}

TEST(FrameEncode, EmptyChatQueuesNothing) {
  ClientData d;
  MsgInfo m;
  m.cmd = 19;
  EXPECT_FALSE(SendMsg(d, m));
  EXPECT_EQ(d.net.SendRing.Waiting(), 0);
  EXPECT_FALSE(d.net.SendPending);
}

TEST(FrameEncode, ChatTextIsCutAtHundredCharactersAndEmptied) {
  Ctx c;
  // One character over the limit: bytes 16 to 115 hold 100 of them, and the last is dropped, not
  // kept for a later message.
  c.chat = QString(101, QLatin1Char('x'));
  MsgInfo m;
  m.cmd = 19;
  auto f = EncodeMsg(m, c.ctx);
  ASSERT_TRUE(f);
  EXPECT_TRUE(c.chat.isEmpty());
  for (int i = 16; i < 116; ++i) EXPECT_EQ((*f)[i], 'x') << i;
  EXPECT_EQ((*f)[116], 0);
}

TEST(FrameEncode, DoubleByteChatAndSenderName) {
  // Ten double-byte characters fill bytes 16-35.
  const QString text = QString::fromUtf8("一二三四五六七八九十");
  // A nonzero Value[0] adds the sender name at byte 217, a fixed place however short the text is.
  for (int kind : {0, 2, 3}) {
    Ctx c;
    c.chat = text;
    MsgInfo m;
    m.cmd = 19;
    m.Value[0] = static_cast<std::int16_t>(kind);
    auto f = EncodeMsg(m, c.ctx);
    ASSERT_TRUE(f);
    EXPECT_EQ((*f)[16], 0xD2);  // 一 is D2 BB in GBK
    EXPECT_EQ((*f)[17], 0xBB);
    EXPECT_NE((*f)[35], 0);
    for (int i = 36; i < 217; ++i) EXPECT_EQ((*f)[i], 0) << i;
    if (kind != 0) {
      EXPECT_EQ((*f)[217], 'b') << kind;
      EXPECT_EQ((*f)[218], 'o');
      EXPECT_EQ((*f)[219], 'b');
    } else {
      for (int i = 217; i < 260; ++i) EXPECT_EQ((*f)[i], 0) << i;
    }
  }
}

TEST(FrameEncode, HundredDoubleByteCharsEndAtByte215AndLongNameIsCutAtFrameEnd) {
  Ctx c;
  // The limit counts characters, so 100 of two bytes each fill bytes 16 to 215. Eighty name bytes
  // from 217 would reach 296, but the frame ends at 271.
  c.chat = QString(100, QChar(0x4E00));
  c.ctx.ownName = QString(80, QLatin1Char('n'));
  MsgInfo m;
  m.cmd = 19;
  m.Value[0] = 1;
  auto f = EncodeMsg(m, c.ctx);
  ASSERT_TRUE(f);
  EXPECT_EQ((*f)[215], 0xBB);
  EXPECT_EQ((*f)[216], 0);
  EXPECT_EQ((*f)[259], 'n');
  EXPECT_EQ((*f)[260], 0x12);  // the tag wins over the name
  EXPECT_EQ((*f)[271], 'n');
}

TEST(SessionTag, TakeOverExceptions) {
  struct Case { int cmd; bool takes; };
  const Case cases[] = {{29, false}, {71, false}, {80, false}, {99, false}, {70, true},
                        {100, true}, {18, true}, {0, true}, {255, true}, {28, true}};
  for (const Case &cs : cases) EXPECT_EQ(TakesSessionTag(cs.cmd), cs.takes) << cs.cmd;
}

TEST(LoginFrame, NameAndTokenBytes) {
  auto f = BuildLoginFrame(QStringLiteral("ab"), QStringLiteral("xyz"));
  ASSERT_TRUE(f);
  EXPECT_EQ(NonZero(*f), (std::vector<std::pair<int, int>>{
                             {3, 18}, {14, 1}, {16, 'a'}, {17, 'b'}, {32, 'x'}, {33, 'y'}, {34, 'z'}}));
}

TEST(LoginFrame, RefusesWhatWouldBeSentCorrupted) {
  struct Case { QString name; QString token; LoginFrameError err; };
  // A 17th name byte would land on byte 32, where the token starts, and a 229th token byte on 260,
  // where the tag goes. The two-character Chinese name is short enough but needs two bytes per
  // character.
  const Case cases[] = {
      {QString(17, QLatin1Char('a')), QStringLiteral("t"), LoginFrameError::NameTooLong},
      {QString(20, QLatin1Char('a')), QStringLiteral("xyz"), LoginFrameError::NameTooLong},
      {QString::fromUtf8("张三"), QStringLiteral("t"), LoginFrameError::NameNotSingleByte},
      {QStringLiteral("a"), QString::fromUtf8("tök"), LoginFrameError::TokenNotSingleByte},
      {QStringLiteral("a"), QString(229, QLatin1Char('t')), LoginFrameError::TokenTooLong},
  };
  for (const Case &cs : cases) {
    // Reset for each case so that an error left by the previous one cannot satisfy the check.
    LoginFrameError e = LoginFrameError::None;
    EXPECT_FALSE(BuildLoginFrame(cs.name, cs.token, &e));
    EXPECT_EQ(e, cs.err) << cs.name.toStdString();
  }
  // The longest accepted: a 16-character name and a token ending at byte 259.
  auto f = BuildLoginFrame(QString(16, QLatin1Char('a')), QString(228, QLatin1Char('t')));
  ASSERT_TRUE(f);
  EXPECT_EQ((*f)[31], 'a');
  EXPECT_EQ((*f)[259], 't');
  EXPECT_EQ((*f)[260], 0);
}

TEST(ReconnectFrame, RewritesCommandTagAndUidOnly) {
  auto login = BuildLoginFrame(QStringLiteral("ab"), QStringLiteral("xyz"));
  ASSERT_TRUE(login);
  Frame f = *login;
  // The id goes low byte first, unlike the values: 65536 + 32768 + 255 gives 255, 128, 1, 0, and
  // the final zero is absent from the list.
  MakeReconnectFrame(f, {0xAA, 0xBB}, 1u * 65536u + 128u * 256u + 255u);
  EXPECT_EQ(NonZero(f), (std::vector<std::pair<int, int>>{{3, 28}, {14, 1}, {16, 'a'}, {17, 'b'}, {32, 'x'},
                                                          {33, 'y'}, {34, 'z'}, {260, 0xAA}, {261, 0xBB},
                                                          {268, 255}, {269, 128}, {270, 1}}));
  // The user id is kept unsigned and sent back byte-exact.
  MakeReconnectFrame(f, {0, 0}, 0xFEDCBA98u);
  EXPECT_EQ(f[268], 0x98);
  EXPECT_EQ(f[269], 0xBA);
  EXPECT_EQ(f[270], 0xDC);
  EXPECT_EQ(f[271], 0xFE);
}

TEST(SessionFrames, ContinueAndLeave) {
  Ctx c;
  auto cont = EncodeMsg(ContinueMsg(2), c.ctx);
  ASSERT_TRUE(cont);
  EXPECT_EQ(NonZero(*cont),
            (std::vector<std::pair<int, int>>{{3, 16}, {6, 2}, {15, 1}, {260, 0x12}, {261, 0x34}}));
  // Leaving shares command 16 with continuing, but byte 15, the low byte of Value[3], stays 0.
  // LeaveFrame takes no context, so the tag bytes are zero too.
  EXPECT_EQ(NonZero(LeaveFrame(8)), (std::vector<std::pair<int, int>>{{3, 16}, {6, 8}}));
}

}  // namespace
}  // namespace mj
