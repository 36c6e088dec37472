#include "social/talk_log.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace mj {
namespace {

QString Numbered(int i) { return QStringLiteral("line %1").arg(i); }

// Lines are added at the end and the view scrolls to the last one.
TEST(TalkLog, AddsAtTheEndAndScrollsToTheLastLine) {
  TalkLog log;
  log.AddLine(QStringLiteral("one"));
  log.AddWrapped(QStringLiteral("two\nlines"), 44);
  EXPECT_EQ(log.Text1, (QStringList{QStringLiteral("one"), QStringLiteral(" two lines")}));
  EXPECT_EQ(log.TopIndex, 1);
  EXPECT_EQ(log.Dropped, 0);
}

// However the lines come, the log keeps the newest kChatLogKeptLines and
// counts what it dropped from the top.
TEST(TalkLog, KeepsTheNewestLinesAndCountsTheDropped) {
  struct Case {
    const char *what;
    int lines;       // numbered lines added one by one first
    int wrapped;     // then one text wrapped into this many lines of 10 columns
    qint64 dropped;  // lines dropped from the top in all
  };
  const Case cases[] = {
      {"exactly full", kChatLogKeptLines, 0, 0},
      {"one over", kChatLogKeptLines + 1, 0, 1},
      {"a flood", 10 * kChatLogKeptLines, 0, 9 * kChatLogKeptLines},
      {"a wrapped text crossing the bound", kChatLogKeptLines - 1, 3, 2},
      {"a wrapped text longer than the log", 0, kChatLogKeptLines + 5, 5},
  };
  for (const Case &c : cases) {
    TalkLog log;
    for (int i = 0; i < c.lines; ++i) log.AddLine(Numbered(i));
    if (c.wrapped > 0) log.AddWrapped(QString(c.wrapped * 10, u'x'), 10);
    ASSERT_EQ(log.Text1.size(), std::min(kChatLogKeptLines, c.lines + c.wrapped)) << c.what;
    EXPECT_EQ(log.Dropped, c.dropped) << c.what;
    EXPECT_EQ(log.TopIndex, log.Text1.size() - 1) << c.what;
    if (c.wrapped > 0) {
      EXPECT_EQ(log.Text1.last(), u' ' + QString(10, u'x')) << c.what;
    } else {
      EXPECT_EQ(log.Text1.first(), Numbered(static_cast<int>(c.dropped))) << c.what;
      EXPECT_EQ(log.Text1.last(), Numbered(c.lines - 1)) << c.what;
    }
  }
}

// Emptying the log keeps the count of the dropped lines: a view that showed
// them has dropped as many of its own.
TEST(TalkLog, ClearEmptiesTheLogAndKeepsTheDroppedCount) {
  TalkLog log;
  for (int i = 0; i < kChatLogKeptLines + 7; ++i) log.AddLine(Numbered(i));
  log.Clear();
  EXPECT_TRUE(log.Text1.isEmpty());
  EXPECT_EQ(log.TopIndex, 0);
  EXPECT_EQ(log.Dropped, 7);
  log.AddLine(QStringLiteral("after"));
  EXPECT_EQ(log.Text1, QStringList{QStringLiteral("after")});
  EXPECT_EQ(log.TopIndex, 0);
}

}  // namespace
}  // namespace mj
