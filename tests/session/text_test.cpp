/*
 * Checks text helpers built around GBK byte counts: wrapping and padding for display, telling
 * one-byte from two-byte characters, and reading text out of byte fields. A character without a
 * GBK code is sent as '?', and the width checks count it that way too. The field readers take a
 * range that excludes its end and differ in how they step through it: by one byte, by one or two,
 * or by fixed pairs. The last tests repeat conversions to show that a second call gives the same
 * result.
 */
#include "session/text.h"

#include <gtest/gtest.h>

#include <vector>

namespace mj {
namespace {

// Stops at a NUL like any C string, so cases with a NUL inside join two parts with QChar.
QString U(const char *utf8) { return QString::fromUtf8(utf8); }

QString Repeat(const char *utf8, int n) { return U(utf8).repeated(n); }

TEST(AddWrappedLines, BreaksByDisplayColumns) {
  struct Case {
    const char *what;
    QString text;
    int width;
    QStringList items;
  };
  // The count is compared with the width after a character is added, so a double-byte character
  // can overshoot it, and a width of 0 or less still puts one character on each line. The blank in
  // front of each item is not counted.
  const Case cases[] = {
      {"100 single-byte characters at 44", Repeat("a", 100), 44,
       {u' ' + Repeat("a", 44), u' ' + Repeat("a", 44), u' ' + Repeat("a", 12)}},
      // The twelfth double-byte character takes the count from 43 to 45 and
      // stays on the line.
      {"21 single then 20 double at 44", Repeat("a", 21) + Repeat("你", 20), 44,
       {u' ' + Repeat("a", 21) + Repeat("你", 12), u' ' + Repeat("你", 8)}},
      {"the text ends before a NUL", U("abc") + QChar(u'\0') + U("def"), 44, {U(" abc")}},
      {"empty text", QString(), 44, {}},
      {"NUL first", QChar(u'\0') + U("abc"), 44, {}},
      {"width 0", U("ab你"), 0, {U(" a"), U(" b"), U(" 你")}},
      {"width 1", U("ab你"), 1, {U(" a"), U(" b"), U(" 你")}},
      {"negative width", U("ab"), -3, {U(" a"), U(" b")}},
      {"exact fit", U("a你b"), 4, {U(" a你b")}},
      {"blanks and line breaks are kept", U(" a\nb "), 3, {U("  a\n"), U(" b ")}},
      // A character without a code counts like the '?' it is sent as.
      {"character without a code is one column", U("öö你"), 2, {U(" öö"), U(" 你")}},
  };
  for (const Case &c : cases) {
    // The entry already in the list must survive: lines are appended, the list is not cleared.
    QStringList list{U("kept")};
    AddWrappedLines(list, c.text, c.width);
    EXPECT_EQ(list.takeFirst(), U("kept")) << c.what;
    EXPECT_EQ(list, c.items) << c.what;
  }
}

TEST(PadRight, RightAlignsWithoutCutting) {
  struct Case {
    QString text;
    int width;
    QString out;
  };
  // The blanks go in front: 123 at width 9 gets six of them.
  const Case cases[] = {
      {U("123"), 9, U("      123")},  {U("1234567890"), 9, U("1234567890")}, {U(""), 3, U("   ")},
      {U("abc"), 3, U("abc")},         {U("ab"), -1, U("ab")},
      // Characters, not bytes or columns, count here.
      {U("你好"), 4, U("  你好")},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(PadRight(c.text, c.width), c.out) << c.text.toStdString() << " " << c.width;
  }
}

TEST(TextWidth, SingleAndDoubleByteCharacters) {
  EXPECT_TRUE(IsSingleByteChar(U("A")));
  EXPECT_FALSE(IsSingleByteChar(U("你")));
  EXPECT_FALSE(IsSingleByteChar(U("é")));  // a two-byte letter in GBK
  EXPECT_TRUE(IsSingleByteChar(U("ö")));   // no code: sent as '?'
  EXPECT_TRUE(IsSingleByteChar(U("😀")));  // likewise, as one character
  EXPECT_FALSE(IsSingleByteChar(QString()));
  EXPECT_FALSE(IsSingleByteChar(U("a"), 1));
  EXPECT_TRUE(IsSingleByteChar(U("你a"), 1));

  EXPECT_TRUE(AllSingleByteCodes(U("abc_123")));
  EXPECT_FALSE(AllSingleByteCodes(U("ab你")));
  EXPECT_FALSE(AllSingleByteCodes(U("tök")));  // no code at all is refused too
  // The literal is split because a hex escape takes in the hex digits that follow it, and a is
  // one.
  EXPECT_EQ(ToGbk(U("你a")), QByteArray("\xC4\xE3" "a"));
}

using Bytes = std::vector<std::uint8_t>;

TEST(FieldText, ByteText) {
  struct Case {
    const char *what;
    Bytes buf;
    int begin, end;
    QString out;
  };
  // C4 E3 stays two characters here and is not joined to 你. The range 1 to 99 on two bytes reads
  // only index 1, and -5 to 1 reads only index 0.
  const Case cases[] = {
      {"one character per byte", {0x41, 0xC4, 0xE3, 0x00, 0x42}, 0, 5, QString::fromLatin1("A\xC4\xE3")},
      {"field end without zero", {0x61, 0x62, 0x63, 0x64}, 1, 3, U("bc")},
      {"zero first", {0x00, 0x41}, 0, 2, QString()},
      {"field past the buffer is cut", {0x61, 0x62}, 1, 99, U("b")},
      {"field before the buffer is cut", {0x61, 0x62}, -5, 1, U("a")},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(ByteCharText(c.buf, c.begin, c.end), c.out) << c.what;
  }
}

TEST(FieldText, DoubleByteTextAtFieldEnds) {
  struct Case {
    const char *what;
    Bytes buf;
    int begin, end;
    // Matters only when the field's last byte starts a pair: TakesNextByte then reads one byte
    // beyond the field, if the buffer has one.
    LeadAtFieldEnd rule;
    QString out;
  };
  const auto alone = LeadAtFieldEnd::StandsAlone;
  const auto next = LeadAtFieldEnd::TakesNextByte;
  // A byte from 0x80 up takes the following byte with it, even when the two form no character: 80
  // 41 42 gives one '?' for 80 41 and then B. A zero ends the text only where a character would
  // start, so C4 00 41 gives ?A.
  const Case cases[] = {
      {"two characters then zero", {0xC4, 0xE3, 0xBA, 0xC3, 0x00, 0x41}, 0, 6, alone, U("你好")},
      {"mixed", {0x41, 0xC4, 0xE3, 0x42}, 0, 4, alone, U("A你B")},
      {"lead on the last byte stands alone", {0x41, 0xC4, 0xE3}, 0, 2, alone, U("A?")},
      {"lead on the last byte takes the next", {0x41, 0xC4, 0xE3}, 0, 2, next, U("A你")},
      {"lead on the buffer's last byte", {0x41, 0xC4}, 0, 2, next, U("A?")},
      {"zero where a character starts ends it", {0x41, 0x00, 0x42}, 0, 3, next, U("A")},
      {"zero as second byte is part of a pair", {0xC4, 0x00, 0x41}, 0, 3, alone, U("?A")},
      {"pair that is no character", {0xA1, 0x7F, 0x41}, 0, 3, alone, U("?A")},
      {"0x80 starts a pair", {0x80, 0x41, 0x42}, 0, 3, alone, U("?B")},
      {"field ends at its end", {0x61, 0x62, 0x63}, 0, 2, next, U("ab")},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(DoubleByteText(c.buf, c.begin, c.end, c.rule), c.out) << c.what;
  }
}

TEST(FieldText, DoubleBytePairs) {
  struct Case {
    const char *what;
    Bytes buf;
    int begin, end;
    QString out;
  };
  // Steps are two bytes wide whatever the values: 41 42 becomes one '?', not AB, and a single byte
  // left at the end is dropped. Only a zero in first place ends the text.
  const Case cases[] = {
      {"second pair starts with zero", {0xC4, 0xE3, 0x00, 0x41}, 0, 4, U("你")},
      {"full field", {0xC4, 0xE3, 0xBA, 0xC3}, 0, 4, U("你好")},
      {"odd last byte is no pair", {0xC4, 0xE3, 0xBA}, 0, 3, U("你")},
      {"single-byte pair", {0x41, 0x42, 0xC4, 0xE3}, 0, 4, U("?你")},
      {"zero trail", {0xC4, 0x00}, 0, 2, U("?")},
      {"pair stops at field end, not the buffer", {0xC4, 0xE3, 0xBA, 0xC3}, 0, 2, U("你")},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(DoubleBytePairText(c.buf, c.begin, c.end), c.out) << c.what;
  }
}

// Each pair's and each character's code is worked out once and kept: every
// double-byte pair reads the same the second time, and every character it
// reads as goes back to the same two bytes, the second time too.
TEST(FieldText, EveryPairReadsTheSameAgainAndGoesBack) {
  int characters = 0;
  for (int lead = 0x80; lead <= 0xFF; ++lead) {
    for (int trail = 0; trail <= 0xFF; ++trail) {
      const Bytes buf{static_cast<std::uint8_t>(lead), static_cast<std::uint8_t>(trail)};
      const QString first = DoubleBytePairText(buf, 0, 2);
      ASSERT_EQ(DoubleBytePairText(buf, 0, 2), first) << lead << " " << trail;
      // Both readers must agree on a single pair. The trail byte lies inside the field, so the
      // rule for the field end plays no part.
      ASSERT_EQ(DoubleByteText(buf, 0, 2, LeadAtFieldEnd::StandsAlone), first) << lead << " " << trail;
      // A pair without a character cannot go back to its bytes, since '?' is sent as one byte.
      if (first == U("?")) {
        continue;
      }
      ++characters;
      const QByteArray bytes(reinterpret_cast<const char *>(buf.data()), 2);
      ASSERT_EQ(ToGbk(first), bytes) << lead << " " << trail;
      ASSERT_EQ(ToGbk(first), bytes) << lead << " " << trail;
    }
  }
  // Guards against pairs that all read as '?', which would skip the checks above and still pass.
  EXPECT_GT(characters, 20000);  // the GBK double-byte range is read
}

TEST(TextWidth, KeptCodesStayTheSame) {
  // One-byte, two-byte and missing codes, asked twice each.
  for (const char *text : {"\xe2\x82\xac", "\xe4\xbd\xa0", "\xc3\xa9", "\xc3\xb6", "\xf0\x9f\x98\x80", "a"}) {
    const QString s = U(text);
    const QByteArray first = ToGbk(s);
    EXPECT_EQ(ToGbk(s), first) << text;
    EXPECT_EQ(IsSingleByteChar(s), first.size() == 1) << text;
  }
  // Repeats characters within one call: the two without a code give one '?' each, between two
  // copies of C4 E3.
  EXPECT_EQ(ToGbk(U("\xe4\xbd\xa0\xc3\xb6\xc3\xb6\xe4\xbd\xa0")), QByteArray("\xC4\xE3??\xC4\xE3"));
}

}  // namespace
}  // namespace mj
