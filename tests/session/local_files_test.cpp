// Local files that are not what they should be: a FIFO (whose open would
// wait for a writer for ever) or a folder in place of the file is neither
// read, waited on nor replaced.
#include "session/ini_file.h"
#include "session/md5.h"
#include "session/regular_file.h"
#include "session/rules_window.h"
#include "session/video_setting.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/stat.h>

namespace mj {
namespace {

enum class Odd { Fifo, Folder };

// Makes the odd thing at path; true when it is there.
bool MakeOdd(Odd kind, const QString &path) {
  if (kind == Odd::Fifo) return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
  return QDir().mkdir(path) && QDir(path).mkdir(QStringLiteral("inside"));
}

bool StillOdd(Odd kind, const QString &path) {
  const QFileInfo info(path);
  return kind == Odd::Fifo ? (info.exists() && !info.isFile() && !info.isDir()) : info.isDir();
}

class OddFile : public ::testing::TestWithParam<Odd> {
 protected:
  QString Make(const QString &name) {
    const QString path = dir_.filePath(name);
    EXPECT_TRUE(MakeOdd(GetParam(), path));
    return path;
  }
  QTemporaryDir dir_;
};

TEST_P(OddFile, IsNeitherReadNorWaitedOn) {
  const QString path = Make(QStringLiteral("x"));
  QFile f;
  EXPECT_FALSE(OpenRegularFile(f, path));
  EXPECT_TRUE(IsOtherThanRegularFile(path));
  EXPECT_TRUE(Md5OfFile(path).isEmpty());
}

TEST_P(OddFile, RulesTextIsEmpty) {
  const QString path = Make(kRulesFileName);
  EXPECT_TRUE(ReadRulesText(path).isEmpty());
}

TEST_P(OddFile, VideoSettingStaysOnAndTheThingIsKept) {
  const QString path = Make(QStringLiteral("vidiosetting.ini"));
  const VideoSetting s = LoadVideoSetting(path);
  EXPECT_EQ(s.VideoOn, -1);
  EXPECT_TRUE(StillOdd(GetParam(), path));
}

TEST_P(OddFile, IniReadsEmptyAndIsNotReplaced) {
  const QString path = Make(QStringLiteral("userinfo.ini"));
  classIniFile ini;
  ini.INIFileName(path);
  EXPECT_TRUE(ini.GetIniKey(QStringLiteral("a"), QStringLiteral("b")).isEmpty());
  ini.WriteIniKey(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("1"));
  EXPECT_TRUE(StillOdd(GetParam(), path));
}

INSTANTIATE_TEST_SUITE_P(FifoAndFolder, OddFile, ::testing::Values(Odd::Fifo, Odd::Folder),
                         [](const auto &info) { return info.param == Odd::Fifo ? "Fifo" : "Folder"; });

TEST(LocalFiles, VideoSettingIsCreatedWhenMissingAndReadWhenThere) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("vidiosetting.ini"));
  EXPECT_EQ(LoadVideoSetting(path).VideoOn, -1);
  ASSERT_TRUE(QFileInfo(path).isFile());
  classIniFile ini;
  ini.INIFileName(path);
  EXPECT_EQ(ini.GetIniKey(QStringLiteral("vidiosetting"), QStringLiteral("vidiovalue")), QStringLiteral("1"));
  ini.WriteIniKey(QStringLiteral("vidiosetting"), QStringLiteral("vidiovalue"), QStringLiteral("0"));
  EXPECT_EQ(LoadVideoSetting(path).VideoOn, 0);
}

}  // namespace
}  // namespace mj
