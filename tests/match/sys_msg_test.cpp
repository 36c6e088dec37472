/*
 * Checks what AddSysMsg and AddPropSysMsg leave in the talk log and send to the message lines.
 * Each case starts with a fresh TalkLog and a recording Lines, so one text's result cannot hide
 * another's.
 */
#include "match/sys_msg.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

struct Lines : SysMsgLines {
  QStringList pushed;
  void PushSysMsgLine(const QString &text) override { pushed.append(text); }
};

TEST(AddSysMsg, BlankTextsChangeNothing) {
  for (const QString &text : {QString(), QStringLiteral("   ")}) {
    TalkLog talk;
    Lines lines;
    AddSysMsg(talk, lines, text);
    EXPECT_TRUE(talk.Text1.isEmpty());
    EXPECT_TRUE(lines.pushed.isEmpty());
  }
}

// The plug-in's texts skip the blank test: blanks only reach both; an
// empty text reaches neither.
TEST(AddPropSysMsg, BlanksOnlyReachTheLogAndTheLines) {
  TalkLog talk;
  Lines lines;
  AddPropSysMsg(talk, lines, QStringLiteral("   "));
  EXPECT_EQ(talk.Text1.size(), 1);
  EXPECT_EQ(lines.pushed, QStringList{QStringLiteral("   ")});
  AddPropSysMsg(talk, lines, QString());
  EXPECT_EQ(talk.Text1.size(), 1);
  EXPECT_EQ(lines.pushed.size(), 1);
}

TEST(AddSysMsg, LogIsWrappedAt44ColumnsAndTheLineCutAt45Characters) {
  struct Case {
    QString text;
    QStringList log;
    QString line;
  };
  const QString latin = QString(100, u'x');
  const QString chinese = QString(30, QChar(0x4E2D));
  // Each log row gets one leading space on top of the text's own. A Chinese character takes two
  // columns, so 30 of them wrap as 22 + 8, yet stay uncut in the line, whose limit counts
  // characters; 100 Latin letters wrap as 44 + 44 + 12.
  const Case cases[] = {
      {QStringLiteral("  hi"), {QStringLiteral("   hi")}, QStringLiteral("  hi")},
      {latin,
       {u' ' + QString(44, u'x'), u' ' + QString(44, u'x'), u' ' + QString(12, u'x')},
       QString(45, u'x')},
      {chinese, {u' ' + QString(22, QChar(0x4E2D)), u' ' + QString(8, QChar(0x4E2D))}, chinese},
  };
  for (const Case &c : cases) {
    TalkLog talk;
    Lines lines;
    AddSysMsg(talk, lines, c.text);
    EXPECT_EQ(talk.Text1, c.log);
    // TopIndex is the last row's index, 2 for the three Latin rows.
    EXPECT_EQ(talk.TopIndex, c.log.size() - 1);
    EXPECT_EQ(lines.pushed, QStringList{c.line});
  }
}

}  // namespace
}  // namespace mj
