/*
 * Checks how TipLines splits a text into display lines: words are packed into lines of up to 40
 * characters, and a single word may run on to 80 before it is cut. A table covers the breaking
 * rules, and two further tests cover the cap on the number of lines and text made of surrogate
 * pairs. Lengths are counted in QString code units, not in visible characters.
 */
#include "media/tip_lines.h"

#include <gtest/gtest.h>

#include <string>

namespace mj {
namespace {

QString Q(const char *s) { return QString::fromUtf8(s); }

// Used only in failure messages, where the separator makes the places of the breaks visible.
std::string Joined(const QStringList &lines) { return lines.join(QStringLiteral(" | ")).toStdString(); }

struct Case {
  const char *name;
  QString text;
  QStringList lines;
};

TEST(TipLines, ShortTextsStayOnOneLineAndLongOnesBreakOnlyBetweenWords) {
  // Some rows sit right at the limit. "The Northern Bamboo Garden Friendly" is 35 characters, and
  // a blank plus "Table" would make 41. In the Chinese punctuation row the first three phrases are
  // 19 + 16 + 5 = 40 characters and just fit. The row without punctuation is 41 characters, yet
  // stays on one line because it counts as one word.
  const Case cases[] = {
      {"empty", QString(), {}},
      {"a room name", Q("新手练习场第八号好友桌"), {Q("新手练习场第八号好友桌")}},
      {"the long fee", Q("2000金币+1参赛券+500积分+3张复活卡+10个翡翠"), {Q("2000金币+1参赛券+500积分+3张复活卡+10个翡翠")}},
      {"forty characters", QString(40, QLatin1Char('x')), {QString(40, QLatin1Char('x'))}},
      {"blanks at the end are not shown", Q("骰子加倍 ×2  "), {Q("骰子加倍 ×2")}},
      // Filled up to 40 characters a line, broken at blanks.
      {"a long Latin name",
       Q("The Northern Bamboo Garden Friendly Table Number Eight"),
       {Q("The Northern Bamboo Garden Friendly"), Q("Table Number Eight")}},
      {"a word that would cross the end goes down whole",
       Q("aaaaaaaaaa bbbbbbbbbb cccccccccc ddddddddddd eeee"),
       {Q("aaaaaaaaaa bbbbbbbbbb cccccccccc"), Q("ddddddddddd eeee")}},
      // Chinese text: after its commas and stops, before an opening
      // bracket; a run without punctuation is one word.
      {"after Chinese punctuation",
       Q("本场比赛报名费为二千金币与一张参赛券，获胜者可得翡翠十个与复活卡三张。名额有限，请尽早报名参加。"),
       {Q("本场比赛报名费为二千金币与一张参赛券，获胜者可得翡翠十个与复活卡三张。名额有限，"), Q("请尽早报名参加。")}},
      {"before an opening bracket",
       Q("参赛券二十张可换取翡翠一个与复活卡一张以及金币五百枚和积分两千点以及更多【限时兑换活动】"),
       {Q("参赛券二十张可换取翡翠一个与复活卡一张以及金币五百枚和积分两千点以及更多"), Q("【限时兑换活动】")}},
      {"never inside a Chinese word",
       Q("二千金币加一张参赛券加五百积分加三张复活卡加十个翡翠再加一个小小的参赛券和一个翡翠"),
       {Q("二千金币加一张参赛券加五百积分加三张复活卡加十个翡翠再加一个小小的参赛券和一个翡翠")}},
      // A line feed ends a line; other control characters are blanks.
      {"line feeds", Q("first\r\nsecond\tpart"), {Q("first"), Q("second part")}},
      // No person reads a word of 81 characters: cut after 80.
      {"an overlong word", QString(81, QLatin1Char('w')) + Q(" end"),
       {QString(80, QLatin1Char('w')), Q("w end")}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const QStringList got = TipLines(c.text);
    EXPECT_EQ(got, c.lines) << Joined(got);
    // The bound is the word limit of 80 and not the line limit of 40, since a lone long word may
    // overrun its line.
    for (const QString &line : got) EXPECT_LE(line.size(), kTipWordChars) << line.toStdString();
  }
}

TEST(TipLines, AHugeTextShowsABoundedNumberOfLines) {
  QString text;
  // The short words alone make 100000 characters, and a single unbroken run of the same length
  // follows, so both kinds of long input are present.
  for (int i = 0; i < 20000; ++i) text += QStringLiteral("word ");
  text += QString(100000, QChar(0x4E2D));
  const QStringList lines = TipLines(text);
  ASSERT_EQ(lines.size(), kTipMaxLines);
  EXPECT_TRUE(lines.last().endsWith(QChar(0x2026)));
  // The extra character is the ellipsis that marks the cut on the last line.
  for (const QString &line : lines) EXPECT_LE(line.size(), kTipLineChars + 1);
}

TEST(TipLines, ASurrogatePairIsNeverCut) {
  QString text;
  for (int i = 0; i < 60; ++i) text += QString::fromUcs4(U"\U0001F004");  // 120 code units, one word
  const QStringList lines = TipLines(text);
  ASSERT_EQ(lines.size(), 2);
  // The 80 units of the first line are 40 whole pairs; the other 20 pairs, 40 units, go to the
  // second line. Joining the lines without a separator must give back the text, as a forced cut
  // drops nothing.
  EXPECT_EQ(lines[0].size(), kTipWordChars);
  EXPECT_EQ(lines.join(QString()), text);
  for (const QString &line : lines) EXPECT_FALSE(line.back().isHighSurrogate());
}

}  // namespace
}  // namespace mj
