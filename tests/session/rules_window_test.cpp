#include "support/test_paths.h"
#include "session/rules_window.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace mj {
namespace {

TEST(RulesWindow, CentresOverTheMainWindow) {
  struct Case {
    QRect main;
    QPoint expect;
  };
  const std::vector<Case> cases = {
      {{0, 0, 1024, 768}, {343, 117}},
      {{100, 50, 1024, 768}, {443, 167}},
      // A main window smaller than the rules window: it sticks out evenly.
      {{200, 200, 300, 500}, {181, 183}},
      {{-500, -20, 800, 600}, {-269, -(20 - 33)}},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(CentreOver(c.main, kRulesWindowSize), c.expect) << c.main.x() << "," << c.main.y();
  }
}

TEST(RulesWindow, ReadsTheFileAsGbkText) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(kRulesFileName);
  EXPECT_EQ(ReadRulesText(path), QString()) << "missing file";

  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  EXPECT_EQ(ReadRulesText(path), QString()) << "empty file";

  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // "麻将" in GBK, a line break, and text that looks like markup.
  f.write("\xC2\xE9\xBD\xAB\r\n<b>1</b>");
  f.close();
  EXPECT_EQ(ReadRulesText(path), QStringLiteral("麻将\r\n<b>1</b>"));
}

TEST(RulesWindow, HugeFileIsCut) {
  QTemporaryDir dir;
  const QString path = dir.filePath(kRulesFileName);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray(kRulesMaxBytes + 100, 'a'));
  f.close();
  EXPECT_EQ(ReadRulesText(path).size(), kRulesMaxBytes);
}

}  // namespace
}  // namespace mj

namespace mj {
namespace {

// The build lays the shipped rules beside the program; they read as GBK and
// explain the tiles, the claims, the ways of winning, the birds and the
// scoring.
TEST(RulesFile, ShippedRulesExplainTheGame) {
  const QString text = ReadRulesText(mj::test::BinPath(QStringLiteral("rule.ini")));
  ASSERT_FALSE(text.isEmpty());
  EXPECT_FALSE(text.contains(QChar::ReplacementCharacter));
  for (const char *word : {"108", "吃", "碰", "暗杠", "补", "起手胡", "板板胡", "清一色", "七对", "中鸟", "黄庄", "底金",
                           "骰子加倍", "财富加倍"}) {
    EXPECT_TRUE(text.contains(QString::fromUtf8(word))) << word;
  }
}

}  // namespace
}  // namespace mj
