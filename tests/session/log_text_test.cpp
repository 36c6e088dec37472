/*
 * Checks how outside text and repeated events are kept from flooding or faking log lines: LogSafe
 * escapes control characters and cuts long text, while RepeatCounter's Note returns a positive
 * count only when a repeat is due to be logged.
 */
#include "session/log_text.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

TEST(LogSafe, ServerTextStaysOnOneLineWithoutEscapeSequences) {
  struct Case {
    QString in;
    QString out;
  };
  // A backslash is itself doubled, so a backslash and n already in the text stay distinct from an
  // escaped line break.
  const Case cases[] = {
      {QStringLiteral("牌局结束"), QStringLiteral("牌局结束")},
      {QStringLiteral("bye\n[mj.session] forged line"), QStringLiteral("bye\\n[mj.session] forged line")},
      {QStringLiteral("a\r\nb\tc"), QStringLiteral("a\\r\\nb\\tc")},
      {QStringLiteral("\x1b[31mred\x1b[0m"), QStringLiteral("\\u{001b}[31mred\\u{001b}[0m")},
      {QString(QChar(0x202E)) + QStringLiteral("txt"), QStringLiteral("\\u{202e}txt")},
      {QStringLiteral("back\\slash"), QStringLiteral("back\\\\slash")},
      {QString(QChar(0x2028)), QStringLiteral("\\u{2028}")},
      {QStringLiteral("😀"), QStringLiteral("😀")},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(LogSafe(c.in), c.out) << c.in.toStdString();
    EXPECT_FALSE(LogSafe(c.in).contains(QLatin1Char('\n')));
  }
  // The dots come on top of the 512 characters kept, so 600 become 515.
  EXPECT_EQ(LogSafe(QString(600, QLatin1Char('x'))), QString(512, QLatin1Char('x')) + QStringLiteral("..."));
}

TEST(RepeatCounter, LogsTheFirstTenthHundredthOfAKindAndBoundsTheKinds) {
  RepeatCounter c;
  std::vector<std::int64_t> logged;
  for (int i = 0; i < 1000; ++i) {
    if (const auto n = c.Note(5); n > 0) logged.push_back(n);
  }
  EXPECT_EQ(logged, (std::vector<std::int64_t>{1, 10, 100, 1000}));
  int firsts = 0;
  // Kind 5 already holds one place, and the shared count returns 1 just once, for the first kind
  // that finds no room.
  for (int kind = 100; kind < 1100; ++kind) firsts += c.Note(kind) == 1 ? 1 : 0;
  // 31 more kinds fit; the rest share one count, logged at 1, 10, 100.
  EXPECT_EQ(firsts, static_cast<int>(RepeatCounter::kMaxKinds) - 1 + 1);
}

}  // namespace
}  // namespace mj
