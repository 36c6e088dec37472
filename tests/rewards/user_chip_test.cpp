#include "rewards/user_chip.h"

#include "session/ini_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace mj {
namespace {

struct UserChipTest : ::testing::Test {
  QTemporaryDir dir;
  QString path() const { return dir.filePath(QStringLiteral("userinfo.ini")); }
  void Write(const QByteArray &text) {
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  QString Key(const char *key) const {
    classIniFile ini;
    ini.INIFileName(path());
    return ini.GetIniKey(QStringLiteral("user"), QString::fromLatin1(key));
  }
};

TEST_F(UserChipTest, ReadsTheSavedStake) {
  struct Case {
    const char *file;  // nullptr: no file
    std::int16_t chip;
  };
  const QByteArray two = "[user]\r\nnum=2\r\nusername1=ann\r\nchip1=%1\r\nusername2=bob\r\nchip2=7\r\n";
  for (const Case &c : {Case{nullptr, 1}, Case{"5", 5}, Case{"0", 1}, Case{"-3", 1}, Case{"40000", 32767},
                        Case{"2.5", 2}, Case{"3.5", 4}, Case{"abc", 1}, Case{"32767", 32767}}) {
    QFile::remove(path());
    if (c.file != nullptr) Write(QByteArray(two).replace("%1", c.file));
    EXPECT_EQ(UserChipFile(path()).GetUserChip(QStringLiteral("ann")), c.chip) << (c.file ? c.file : "none");
  }
  EXPECT_EQ(UserChipFile(path()).GetUserChip(QStringLiteral("bob")), 7);
  EXPECT_EQ(UserChipFile(path()).GetUserChip(QStringLiteral("Bob")), 1);  // names compare exactly
  EXPECT_EQ(UserChipFile(path()).GetUserChip(QStringLiteral("carl")), 1);
}

TEST_F(UserChipTest, FirstOfTwoEqualNamesServes) {
  Write("[user]\nnum=2\nusername1=ann\nchip1=3\nusername2=ann\nchip2=9\n");
  UserChipFile file(path());
  EXPECT_EQ(file.GetUserChip(QStringLiteral("ann")), 3);
  file.SaveUserChip(QStringLiteral("ann"), 4);
  EXPECT_EQ(Key("chip1"), QStringLiteral("4"));
  EXPECT_EQ(Key("chip2"), QStringLiteral("9"));
}

TEST_F(UserChipTest, SavingAppendsANewAccountAndRewritesAKnownOne) {
  Write("[user]\nnum=2\nusername1=ann\nchip1=3\nusername2=bob\nchip2=9\n");
  UserChipFile file(path());
  file.SaveUserChip(QStringLiteral("carl"), 12);
  EXPECT_EQ(Key("num"), QStringLiteral("3"));
  EXPECT_EQ(Key("username3"), QStringLiteral("carl"));
  EXPECT_EQ(Key("chip3"), QStringLiteral("12"));
  file.SaveUserChip(QStringLiteral("carl"), 20);
  EXPECT_EQ(Key("num"), QStringLiteral("3"));
  EXPECT_EQ(Key("chip3"), QStringLiteral("20"));
  EXPECT_EQ(file.GetUserChip(QStringLiteral("carl")), 20);
}

TEST_F(UserChipTest, SavingCreatesTheFile) {
  UserChipFile file(path());
  file.SaveUserChip(QStringLiteral("ann"), 6);
  EXPECT_EQ(Key("num"), QStringLiteral("1"));
  EXPECT_EQ(Key("username1"), QStringLiteral("ann"));
  EXPECT_EQ(file.GetUserChip(QStringLiteral("ann")), 6);
}

TEST_F(UserChipTest, AHugeCountDoesNotStall) {
  Write("[user]\nnum=2000000000\nusername1=ann\nchip1=5\n");
  UserChipFile file(path());
  EXPECT_EQ(file.GetUserChip(QStringLiteral("ann")), 5);
  EXPECT_EQ(file.GetUserChip(QStringLiteral("zed")), 1);
}

}  // namespace
}  // namespace mj
