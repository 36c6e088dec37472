/*
 * Runs UserChipFile against real ini files in a temporary folder and checks which stake a name
 * gets and what a save writes back. A test puts a file's bytes in place, asks or saves through
 * UserChipFile, and reads single keys back through classIniFile, so a save is checked by a reader
 * other than the class under test. Further tests hold the work down by comparing counts() before
 * and after a call, and put a pipe, folder, link or huge file at the path.
 */
#include "rewards/user_chip.h"

#include "odd_files.h"
#include "session/ini_file.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace mj {
namespace {

// gtest builds a new fixture for each test, so each one starts with an empty folder of its own;
// the save that has to create the file relies on that.
struct UserChipTest : ::testing::Test {
  QTemporaryDir dir;
  QString path() const { return dir.filePath(QStringLiteral("userinfo.ini")); }
  // Opening with WriteOnly truncates, so the text replaces what was there. A failed ASSERT_TRUE
  // returns from this helper only, and the calling test runs on.
  void Write(const QByteArray &text) {
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  // A new reader is made for each call, so no object opened before a save is asked about the file
  // after it.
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
  // Text that is no number, and values below 1, give the stake 1. 40000 is held to 32767, the top
  // of int16_t. Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4.
  for (const Case &c : {Case{nullptr, 1}, Case{"5", 5}, Case{"0", 1}, Case{"-3", 1}, Case{"40000", 32767},
                        Case{"2.5", 2}, Case{"3.5", 4}, Case{"abc", 1}, Case{"32767", 32767}}) {
    // Removing the file first lets the nullptr row mean "no file" wherever it stands in the list.
    QFile::remove(path());
    if (c.file != nullptr) Write(QByteArray(two).replace("%1", c.file));
    EXPECT_EQ(UserChipFile(path()).GetUserChip(QStringLiteral("ann")), c.chip) << (c.file ? c.file : "none");
  }
  // The file of the last row is still there, so bob is found as the second entry, behind ann's.
  EXPECT_EQ(UserChipFile(path()).GetUserChip(QStringLiteral("bob")), 7);
  EXPECT_EQ(UserChipFile(path()).GetUserChip(QStringLiteral("Bob")), 1);  // names compare exactly
  EXPECT_EQ(UserChipFile(path()).GetUserChip(QStringLiteral("carl")), 1);
}

TEST_F(UserChipTest, FirstOfTwoEqualNamesServes) {
  Write("[user]\nnum=2\nusername1=ann\nchip1=3\nusername2=ann\nchip2=9\n");
  UserChipFile file(path());
  EXPECT_EQ(file.GetUserChip(QStringLiteral("ann")), 3);
  // The save has to hit the same entry the look-up reads. Were chip2 written instead, the next
  // look-up would still give 3.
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
  // The second save must find the entry the first one appended. Another append would raise num to
  // 4, and the look-up would still meet the older 12 first.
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
  // One entry stands under a count of two thousand million. A loop that asked for each number up
  // to the count would practically never finish for zed, who matches nothing.
  Write("[user]\nnum=2000000000\nusername1=ann\nchip1=5\n");
  UserChipFile file(path());
  EXPECT_EQ(file.GetUserChip(QStringLiteral("ann")), 5);
  EXPECT_EQ(file.GetUserChip(QStringLiteral("zed")), 1);
}

// A file of many accounts costs one reading per look-up or save, and at
// most a pass over its text for the look-up (two for a save, which also
// rewrites it), whichever account is asked for.
TEST_F(UserChipTest, EachLookupAndSaveReadsTheFileOnce) {
  constexpr int kAccounts = 5000;
  QByteArray text = "[user]\r\nnum=" + QByteArray::number(kAccounts) + "\r\n";
  for (int i = 1; i <= kAccounts; ++i) {
    const QByteArray n = QByteArray::number(i);
    // Stakes run from 1 to 50 by number: player1 gets 1 % 50 + 1 = 2.
    text += "username" + n + "=player" + n + "\r\nchip" + n + "=" + QByteArray::number(i % 50 + 1) + "\r\n";
  }
  Write(text);
  UserChipFile file(path());
  struct Step {
    const char *what;
    std::function<void()> run;
    int passes;
  };
  // The order matters: "nobody" is looked up as missing before the last step adds it, and the
  // checks after the loop read what the two saves left.
  const Step steps[] = {
      {"missing account", [&] { EXPECT_EQ(file.GetUserChip(QStringLiteral("nobody")), 1); }, 1},
      {"last account", [&] { EXPECT_EQ(file.GetUserChip(QStringLiteral("player5000")), 5000 % 50 + 1); }, 1},
      {"first account", [&] { EXPECT_EQ(file.GetUserChip(QStringLiteral("player1")), 2); }, 1},
      {"save of a known account", [&] { file.SaveUserChip(QStringLiteral("player4999"), 7); }, 2},
      {"save of a new account", [&] { file.SaveUserChip(QStringLiteral("nobody"), 8); }, 2},
  };
  for (const Step &s : steps) {
    SCOPED_TRACE(s.what);
    // Taken anew before each step, because a save changes the file's length. The counters run on
    // for the life of the object, so only their differences belong to the step.
    const qint64 size = QFileInfo(path()).size();
    const UserChipFile::Counts before = file.counts();
    s.run();
    EXPECT_LE(file.counts().reads - before.reads, 1);
    EXPECT_LE(file.counts().bytesRead - before.bytesRead, size);
    EXPECT_LE(file.counts().parses - before.parses, s.passes);
  }
  EXPECT_EQ(file.GetUserChip(QStringLiteral("player4999")), 7);
  EXPECT_EQ(file.GetUserChip(QStringLiteral("nobody")), 8);
  EXPECT_EQ(Key("num"), QStringLiteral("5001"));
  EXPECT_EQ(Key("username5001"), QStringLiteral("nobody"));
}

// An account's entry is found among keys in any order and case, the count
// bounding which entries are read.
TEST_F(UserChipTest, EntriesAreFoundWhereverTheyStand) {
  struct Case {
    const char *file;
    std::int16_t chip;
  };
  // In the fourth row both entries 2 and 3 are ann's, and the lower number wins although it stands
  // later in the file. In the last row the blanks round the name and the quotes round the stake
  // are dropped.
  for (const Case &c : {Case{"[user]\nchip2=6\nUSERNAME2=ann\nnum=2\nusername1=bob\n", 6},
                        Case{"[user]\nnum=1\nusername2=ann\nchip2=6\n", 1},  // past the count
                        Case{"[user]\nnum=3\nusername02=ann\nchip02=6\n", 1},  // not the key's name
                        Case{"[user]\nnum=3\nusername3=ann\nchip3=4\nusername2=ann\nchip2=6\n", 6},
                        Case{"[user]\nnum=2\nusername1=bob\nusername1=ann\nchip1=6\n", 1},  // first key counts
                        Case{"[other]\nnum=1\nusername1=ann\nchip1=6\n[user]\nnum=0\n", 1},
                        Case{"[user]\nnum=1\nusername1=  ann  \nchip1=\"6\"\n", 6}}) {
    QFile::remove(path());
    Write(c.file);
    EXPECT_EQ(UserChipFile(path()).GetUserChip(QStringLiteral("ann")), c.chip) << c.file;
  }
}

// Whatever stands at the file's name, the look-up answers at once without
// reading it, and the save waits on nothing: a link is replaced by a file of
// the client's own, anything else is left as it is.
class UserChipOddFile : public ::testing::TestWithParam<testing::OddFile> {
 protected:
  QTemporaryDir dir;
  QString path() const { return dir.filePath(QStringLiteral("userinfo.ini")); }
};

TEST_P(UserChipOddFile, LookupAndSaveNeitherWaitNorReadWithoutEnd) {
  ASSERT_TRUE(MakeOddFile(GetParam(), path()));
  UserChipFile file(path());
  EXPECT_EQ(file.GetUserChip(QStringLiteral("ann")), 1);
  // Zero bytes is the proof that the object was never read: a link to endless data would otherwise
  // keep the look-up busy for good.
  EXPECT_EQ(file.counts().bytesRead, 0);
  file.SaveUserChip(QStringLiteral("ann"), 6);
  EXPECT_EQ(file.counts().bytesRead, 0);
  if (IsLink(GetParam())) {
    // QFileInfo::isFile follows a link to its target, so isSymLink is asked as well.
    EXPECT_TRUE(QFileInfo(path()).isFile() && !QFileInfo(path()).isSymLink());
    EXPECT_EQ(file.GetUserChip(QStringLiteral("ann")), 6);
  } else {
    EXPECT_TRUE(StillOddFile(GetParam(), path()));
    EXPECT_EQ(file.GetUserChip(QStringLiteral("ann")), 1);
  }
  // Nothing else was left beside it.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("userinfo.ini")});
}

INSTANTIATE_TEST_SUITE_P(AtTheName, UserChipOddFile,
                         ::testing::Values(testing::OddFile::Fifo, testing::OddFile::LinkToZeros,
                                           testing::OddFile::LinkToRandom, testing::OddFile::Folder,
                                           testing::OddFile::SparseHuge),
                         [](const auto &info) { return testing::OddFileName(info.param); });

}  // namespace
}  // namespace mj
