/*
 * Checks the byte format of the video messages in both directions and the reader that cuts them
 * out of a stream. A message travels as a four-byte big-endian body length, a kind byte and then
 * the fields of that kind. The encoder answers a message it cannot send with an empty array, the
 * decoder answers a bad body with an empty optional, and the reader turns either a bad length or a
 * bad body into a lasting broken state.
 */
#include "social/video_wire.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

// QByteArray::fromHex skips characters that are not hex digits, so a typo in a literal shortens
// the bytes instead of failing. Adjacent literals are joined by the compiler, which lets the cases
// show length, kind and fields apart.
QByteArray Hex(const char *h) { return QByteArray::fromHex(h); }

// Fields that a kind does not carry stay zero or empty. The round trip relies on this, since the
// comparison covers all six fields and the decoder must leave the uncarried ones at those same
// values.
VideoMsg Msg(VideoMsgKind k, int slot = 0, int value = 0, QString name = {}, std::vector<int> receivers = {},
             QByteArray data = {}) {
  VideoMsg m;
  m.kind = k;
  m.slot = slot;
  m.value = value;
  m.name = std::move(name);
  m.receivers = std::move(receivers);
  m.data = std::move(data);
  return m;
}

void ExpectSame(const VideoMsg &a, const VideoMsg &b) {
  EXPECT_EQ(a.kind, b.kind);
  EXPECT_EQ(a.slot, b.slot);
  EXPECT_EQ(a.value, b.value);
  EXPECT_EQ(a.name, b.name);
  EXPECT_EQ(a.receivers, b.receivers);
  EXPECT_EQ(a.data, b.data);
}

TEST(VideoWire, EachKindHasItsBytes) {
  struct Case {
    VideoMsg msg;
    QByteArray bytes;
  };
  const Case cases[] = {
      {Msg(VideoMsgKind::Login, 0, 0, QStringLiteral("ab")), Hex("00000003" "01" "6162")},
      {Msg(VideoMsgKind::LoginResult, 0, 2), Hex("00000003" "02" "0002")},
      {Msg(VideoMsgKind::Request, 3, 0, QStringLiteral("张")), Hex("00000005" "03" "03" "e5bca0")},
      {Msg(VideoMsgKind::Drop, 2), Hex("00000002" "04" "02")},
      {Msg(VideoMsgKind::Format, 1, 0, {}, {}, Hex("aabb")), Hex("00000004" "05" "01" "aabb")},
      {Msg(VideoMsgKind::Format, 1), Hex("00000002" "05" "01")},
      {Msg(VideoMsgKind::FrameKind, 16, -2), Hex("00000004" "06" "10" "fffe")},
      {Msg(VideoMsgKind::Video, 0, 0, {}, {3, 1}, Hex("ff")), Hex("00000005" "07" "02" "0301" "ff")},
      {Msg(VideoMsgKind::PeerState, 1, 15), Hex("00000004" "08" "01" "000f")},
      {Msg(VideoMsgKind::Data, 2, 0, {}, {}, Hex("0102")), Hex("00000004" "09" "02" "0102")},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.bytes.toHex().toStdString());
    EXPECT_EQ(EncodeVideoMsg(c.msg), c.bytes);
    // The decoder takes the body alone, so the four length bytes are cut off first.
    auto back = DecodeVideoBody(QByteArrayView(c.bytes).sliced(4));
    // Must stop the test here, as dereferencing an empty optional below would be undefined.
    ASSERT_TRUE(back.has_value());
    ExpectSame(*back, c.msg);
  }
}

TEST(VideoWire, WhatCannotTravelIsNotEncoded) {
  // Already as long as a whole body may be, so the kind and slot bytes in front of it push the
  // message over the limit.
  const QByteArray big(kVideoWireMaxBody, 'x');
  const VideoMsg cases[] = {
      Msg(VideoMsgKind::Login),                                               // no name
      Msg(VideoMsgKind::Login, 0, 0, QString(65, QChar('a'))),                 // too long
      Msg(VideoMsgKind::Login, 0, 0, QString(22, QChar(0x5f20))),              // 66 bytes of UTF-8
      Msg(VideoMsgKind::Login, 0, 0, QStringLiteral("a\nb")),                 // control character
      Msg(VideoMsgKind::Request, 0, 0, QStringLiteral("a")),                  // slot 0
      Msg(VideoMsgKind::Drop, 17),                                            // slot past the last
      Msg(VideoMsgKind::PeerState, 1, 40000),                                 // not 16-bit
      Msg(VideoMsgKind::Format, 1, 0, {}, {}, QByteArray(1025, 'f')),         // format too long
      Msg(VideoMsgKind::Video, 0, 0, {}, {}, Hex("ff")),                      // no receivers
      Msg(VideoMsgKind::Video, 0, 0, {}, {1, 1}, Hex("ff")),                  // a receiver twice
      Msg(VideoMsgKind::Video, 0, 0, {}, {1}, {}),                            // no picture
      Msg(VideoMsgKind::Video, 0, 0, {}, {1}, big),                           // too long
      Msg(VideoMsgKind::Data, 1, 0, {}, {}, big),                             // too long
  };
  for (const VideoMsg &m : cases) EXPECT_TRUE(EncodeVideoMsg(m).isEmpty()) << int(m.kind);
  // The longest picture that fits.
  EXPECT_FALSE(EncodeVideoMsg(Msg(VideoMsgKind::Data, 1, 0, {}, {}, big.left(kVideoWireMaxBody - 2))).isEmpty());
}

TEST(VideoWire, MalformedBodiesAreRefused) {
  const char *cases[] = {
      "",          "00",          "0a",        // no kind, unknown kinds
      "01",        "01c3",        "01ff",      // login: no name, bad UTF-8
      "0161626308",                            // a control character
      "0200",      "02000200",                 // result of the wrong length
      "0300",      "030061",      "031161",    // request: no slot, slot 0, slot 17
      "0301",                                  // request without a name
      "0401ff",    "04",                       // drop with extra bytes, without slot
      "0601",      "060100",      "0601000000",// frame kind of the wrong length
      "07",        "0700ff",      "070101",    // video: no count, zero count, no picture
      "0702",      "070201ff",    "07020101ff",// too few slots, a slot twice
      "071101020304050607080910111213141516171819", // 17 receivers
      "0800000f",  "0801",                     // peer state: slot 0, no state
      "0901",                                  // data without bytes
  };
  for (const char *h : cases) EXPECT_FALSE(DecodeVideoBody(Hex(h)).has_value()) << h;
  // 64 bytes of name are fine, 65 are not.
  EXPECT_TRUE(DecodeVideoBody(Hex("01") + QByteArray(64, 'a')).has_value());
  EXPECT_FALSE(DecodeVideoBody(Hex("01") + QByteArray(65, 'a')).has_value());
}

TEST(VideoWire, ReaderCutsTheStreamInAnyPieces) {
  const QByteArray a = EncodeVideoMsg(Msg(VideoMsgKind::Login, 0, 0, QStringLiteral("ann")));
  const QByteArray b = EncodeVideoMsg(Msg(VideoMsgKind::Data, 2, 0, {}, {}, QByteArray(3000, 'j')));
  const QByteArray stream = a + b + a;
  // One-byte pieces split even the length prefix, while the last entry hands over all three
  // messages in a single feed. The numbers are cast because an initializer list in a range loop
  // needs one common type.
  for (qsizetype piece : {qsizetype(1), qsizetype(3), qsizetype(7), stream.size()}) {
    VideoWireReader r;
    std::vector<VideoMsg> got;
    for (qsizetype at = 0; at < stream.size(); at += piece) {
      // The last piece is clamped to what is left: the stream is 8 + 3006 + 8 = 3022 bytes, so
      // pieces of 7 end with one of 5.
      r.Feed(QByteArrayView(stream).sliced(at, std::min(piece, stream.size() - at)));
      VideoMsg m;
      while (r.Next(m) == VideoWireReader::Result::Message) got.push_back(m);
    }
    ASSERT_EQ(got.size(), 3u) << piece;
    EXPECT_EQ(got[0].name, QStringLiteral("ann"));
    EXPECT_EQ(got[1].data.size(), 3000);
    EXPECT_EQ(got[2].kind, VideoMsgKind::Login);
    // Nothing may linger once the last message has been taken out.
    EXPECT_EQ(r.Buffered(), 0);
  }
}

TEST(VideoWire, OversizeOrMalformedBreaksTheStreamForGood) {
  struct Case {
    const char *what;
    QByteArray bytes;
  };
  const Case cases[] = {
      // Judged from the length alone, before the body arrives.
      {"one byte over 1 MiB", Hex("00100001")},
      {"huge", Hex("ffffffff")},
      {"empty message", Hex("00000000")},
      {"bad body", Hex("00000001" "0a")},
  };
  const QByteArray good = EncodeVideoMsg(Msg(VideoMsgKind::Drop, 1));
  for (const Case &c : cases) {
    VideoWireReader r;
    // Good and bad bytes arrive together, which shows that a message in front of the damage is
    // still delivered before the reader reports the break.
    r.Feed(good + c.bytes);
    VideoMsg m;
    EXPECT_EQ(r.Next(m), VideoWireReader::Result::Message) << c.what;
    EXPECT_EQ(r.Next(m), VideoWireReader::Result::Broken) << c.what;
    // After a bad length the next message boundary is unknown, so later bytes are dropped rather
    // than parsed, even when they form a valid message; the buffer stays empty.
    r.Feed(good);
    EXPECT_EQ(r.Next(m), VideoWireReader::Result::Broken) << c.what;
    EXPECT_EQ(r.Buffered(), 0) << c.what;
  }
  // Exactly 1 MiB is a message.
  VideoWireReader r;
  // Kind and slot take two bytes, so this data fills the body to exactly the limit, one byte below
  // the first refused length above.
  QByteArray max = EncodeVideoMsg(Msg(VideoMsgKind::Data, 1, 0, {}, {}, QByteArray(kVideoWireMaxBody - 2, 'x')));
  ASSERT_FALSE(max.isEmpty());
  r.Feed(max);
  VideoMsg m;
  EXPECT_EQ(r.Next(m), VideoWireReader::Result::Message);
}

}  // namespace
}  // namespace mj
