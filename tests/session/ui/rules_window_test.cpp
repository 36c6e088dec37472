#include "session/ui/rules_window.h"

#include "chrome_fakes.h"
#include "session/rules_window.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace mj {
namespace {

TEST(RulesWindowUi, LoadCentresAndShowsTheFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile f(dir.filePath(QStringLiteral("rule.ini")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("\xB9\xE6\xD4\xF2 <i>1</i>");  // "规则" in GBK
  f.close();

  RulesWindow w(ChromePictures{});
  w.Load(QRect(100, 50, 1024, 768), dir.path());
  EXPECT_EQ(w.size(), QSize(337, 534));
  EXPECT_EQ(w.pos(), QPoint(443, 167));
  EXPECT_EQ(w.title()->text(), QStringLiteral("云雀麻将规则"));
  EXPECT_EQ(w.text()->toPlainText(), QStringLiteral("规则 <i>1</i>"));
  EXPECT_TRUE(w.text()->isReadOnly());
  EXPECT_DOUBLE_EQ(w.windowOpacity(), 1.0);
}

TEST(RulesWindowUi, NoFileLeavesTheTextEmpty) {
  QTemporaryDir dir;
  RulesWindow w(ChromePictures{});
  w.Load(QRect(0, 0, 800, 600), dir.path());
  EXPECT_EQ(w.title()->text(), QStringLiteral("云雀麻将规则"));
  EXPECT_TRUE(w.text()->toPlainText().isEmpty());
  // A right press does nothing (no move starts, nothing breaks).
  w.show();
  testing::SendMouse(&w, QEvent::MouseButtonPress, Qt::RightButton);
  EXPECT_TRUE(w.isVisible());
}

// Opened again after it was minimised and the file emptied: the window is
// back in its normal state and shows the file as it is now, nothing.
TEST(RulesWindowUi, LoadingAgainRestoresTheWindowAndRereadsTheFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile f(dir.filePath(QStringLiteral("rule.ini")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("\xB9\xE6\xD4\xF2");
  f.close();
  RulesWindow w(ChromePictures{});
  w.Load(QRect(0, 0, 800, 600), dir.path());
  w.show();
  ASSERT_EQ(w.text()->toPlainText(), QStringLiteral("规则"));
  w.setWindowState(Qt::WindowMinimized);
  ASSERT_TRUE(w.isMinimized());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.close();
  w.Load(QRect(0, 0, 800, 600), dir.path());
  EXPECT_FALSE(w.isMinimized());
  EXPECT_EQ(w.windowState(), Qt::WindowNoState);
  EXPECT_TRUE(w.text()->toPlainText().isEmpty());
}

}  // namespace
}  // namespace mj
