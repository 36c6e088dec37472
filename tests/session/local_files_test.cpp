// Local files that are not what they should be: a FIFO (whose open would
// wait for a writer for ever) or a folder in place of the file is neither
// read, waited on nor replaced; a link in place of one of the client's own
// files is replaced, never followed.
#include "session/ini_file.h"
#include "session/md5.h"
#include "session/regular_file.h"
#include "session/rules_window.h"
#include "session/video_setting.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <functional>
#include <tuple>
#include <vector>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Bytes this process has read from files and pipes so far.
qint64 BytesReadSoFar() {
  QFile io(QStringLiteral("/proc/self/io"));
  if (!io.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray &line : io.readAll().split('\n')) {
    if (line.startsWith("rchar:")) return line.mid(6).trimmed().toLongLong();
  }
  return -1;
}

// An INI file far larger than the client reads, most of it a hole: every
// INI file reads as empty without its bytes being read, and is not
// rewritten.
TEST(LocalFiles, AHugeIniFileIsNeitherReadNorRewritten) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("chat.ini"));
  constexpr qint64 kHuge = qint64{8} << 30;
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[a]\nb=1\n");
    ASSERT_TRUE(f.resize(kHuge));
  }
  classIniFile ini;
  ini.INIFileName(path);
  const qint64 before = BytesReadSoFar();
  ASSERT_GE(before, 0);
  EXPECT_TRUE(ini.GetIniKey(QStringLiteral("a"), QStringLiteral("b")).isEmpty());
  ini.WriteIniKey(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("2"));
  // The log lines and whatever else the process reads meanwhile stay far
  // below the INI size limit.
  EXPECT_LT(BytesReadSoFar() - before, kIniFileMaxBytes / 16);
  EXPECT_EQ(QFileInfo(path).size(), kHuge);
}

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


// ------------------------------------------------------------------ links

// A folder of the client's own and, beside it, a folder it must never
// touch holding a decoy file.
class OwnFiles : public ::testing::Test {
 protected:
  QString Own(const QString &name) const { return own_.filePath(name); }
  QString Outside(const QString &name) const { return outside_.filePath(name); }
  static QByteArray Bytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
  }
  static void Put(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // A link named name in the own folder to the decoy, or to a name outside
  // that nothing has (dangling).
  QString LinkToDecoy(const QString &name) {
    Put(Outside(QStringLiteral("decoy")), kDecoy);
    const QString path = Own(name);
    EXPECT_TRUE(QFile::link(Outside(QStringLiteral("decoy")), path));
    return path;
  }
  QString DanglingLink(const QString &name) {
    const QString path = Own(name);
    EXPECT_TRUE(QFile::link(Outside(QStringLiteral("made")), path));
    return path;
  }
  // Nothing outside changed: the decoy as it was, nothing new.
  void ExpectOutsideUntouched() const {
    const QStringList names = QDir(outside_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    EXPECT_TRUE(names.isEmpty() || names == QStringList{QStringLiteral("decoy")}) << names.join(' ').toStdString();
    if (!names.isEmpty()) { EXPECT_EQ(Bytes(Outside(QStringLiteral("decoy"))), kDecoy); }
  }
  static inline const QByteArray kDecoy = "decoy: must stay as it is\n";
  QTemporaryDir own_;
  QTemporaryDir outside_;
};

TEST_F(OwnFiles, ReplacingALinkWritesANewFileInItsPlace) {
  for (bool dangling : {false, true}) {
    const QString path = dangling ? DanglingLink(QStringLiteral("d.mh")) : LinkToDecoy(QStringLiteral("l.mh"));
    ASSERT_TRUE(ReplaceOwnFile(path, "new")) << dangling;
    EXPECT_TRUE(IsOwnRegularFile(path)) << dangling;
    EXPECT_EQ(Bytes(path), "new") << dangling;
    ExpectOutsideUntouched();
  }
  // Nothing is left beside the replaced files.
  EXPECT_EQ(QDir(own_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).size(),
            2);
}

TEST_F(OwnFiles, ReplacingARegularFileKeepsItsPermissions) {
  const QString path = Own(QStringLiteral("f.ini"));
  Put(path, "old");
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
  ASSERT_TRUE(ReplaceOwnFile(path, "newer"));
  EXPECT_EQ(Bytes(path), "newer");
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(OwnFiles, AFifoOrAFolderIsNotReplaced) {
  const QString fifo = Own(QStringLiteral("fifo"));
  ASSERT_TRUE(MakeOdd(Odd::Fifo, fifo));
  const QString folder = Own(QStringLiteral("folder"));
  ASSERT_TRUE(MakeOdd(Odd::Folder, folder));
  for (const QString &path : {fifo, folder}) {
    QString error;
    EXPECT_FALSE(ReplaceOwnFile(path, "x", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(ReadOwnFile(path, 100).has_value());
  }
  EXPECT_TRUE(StillOdd(Odd::Fifo, fifo));
  EXPECT_TRUE(StillOdd(Odd::Folder, folder));
}

TEST_F(OwnFiles, ReadingNeverGoesThroughALink) {
  EXPECT_EQ(ReadOwnFile(LinkToDecoy(QStringLiteral("l")), 1000), QByteArray());
  EXPECT_EQ(ReadOwnFile(DanglingLink(QStringLiteral("d")), 1000), QByteArray());
  EXPECT_EQ(ReadOwnFile(Own(QStringLiteral("missing")), 1000), QByteArray());
  const QString plain = Own(QStringLiteral("plain"));
  Put(plain, "12345");
  EXPECT_EQ(ReadOwnFile(plain, 5), QByteArray("12345"));
  EXPECT_FALSE(ReadOwnFile(plain, 4).has_value());
  QFile f;
  EXPECT_FALSE(OpenRegularFile(f, Own(QStringLiteral("l")), AtLink::Refuse));
  EXPECT_TRUE(OpenRegularFile(f, Own(QStringLiteral("l")), AtLink::Follow));
}

TEST(ReadUpTo, TakesAtMostOneByteMoreThanTheBound) {
  const QByteArray big(100 * 1024 + 7, 'x');
  for (const auto &[size, bound, expected] : std::vector<std::tuple<qsizetype, qsizetype, qsizetype>>{
           {0, 10, 0}, {5, 10, 5}, {10, 10, 10}, {11, 10, 11}, {100 * 1024 + 7, 40 * 1024, 40 * 1024 + 1},
           {100 * 1024 + 7, 1024 * 1024, 100 * 1024 + 7}}) {
    QBuffer buffer;
    buffer.setData(big.left(size));
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    const QByteArray got = ReadUpTo(buffer, bound);
    EXPECT_EQ(got.size(), expected) << size << " " << bound;
    EXPECT_EQ(got, big.left(expected));
    EXPECT_LE(got.capacity(), std::max<qsizetype>(2 * expected, 32 * 1024)) << "the buffer follows what is there, not the bound";
  }
}

TEST_F(OwnFiles, CreatingNeverTakesATakenName) {
  const QString dangling = DanglingLink(QStringLiteral("snap.bmp"));
  bool taken = false;
  EXPECT_FALSE(CreateOwnFile(dangling, "picture", &taken));
  EXPECT_TRUE(taken);
  const QString fresh = Own(QStringLiteral("fresh.bmp"));
  EXPECT_TRUE(CreateOwnFile(fresh, "picture", &taken));
  EXPECT_FALSE(taken);
  EXPECT_EQ(Bytes(fresh), "picture");
  EXPECT_FALSE(CreateOwnFile(fresh, "again", &taken));
  EXPECT_TRUE(taken);
  EXPECT_EQ(Bytes(fresh), "picture");
  ExpectOutsideUntouched();
}

TEST_F(OwnFiles, RemovingTakesTheNameOnly) {
  const QString link = LinkToDecoy(QStringLiteral("info.mh"));
  EXPECT_TRUE(RemoveOwnFile(link));
  EXPECT_FALSE(QFileInfo(link).isSymLink());
  ExpectOutsideUntouched();
  EXPECT_TRUE(QFileInfo::exists(Outside(QStringLiteral("decoy"))));
  const QString fifo = Own(QStringLiteral("fifo"));
  ASSERT_TRUE(MakeOdd(Odd::Fifo, fifo));
  EXPECT_TRUE(RemoveOwnFile(fifo));
  EXPECT_FALSE(QFileInfo::exists(fifo));
  EXPECT_TRUE(RemoveOwnFile(Own(QStringLiteral("missing"))));
  const QString folder = Own(QStringLiteral("folder"));
  ASSERT_TRUE(MakeOdd(Odd::Folder, folder));
  EXPECT_FALSE(RemoveOwnFile(folder));
  EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST_F(OwnFiles, AFolderIsMadeOnlyWhereNoLinkStands) {
  const QString photo = Own(QStringLiteral("photo"));
  EXPECT_TRUE(MakeOwnFolder(photo));
  EXPECT_TRUE(MakeOwnFolder(photo));
  EXPECT_TRUE(QFileInfo(photo).isDir());
  ASSERT_TRUE(QDir(outside_.path()).mkdir(QStringLiteral("elsewhere")));
  const QString linked = Own(QStringLiteral("linked"));
  ASSERT_TRUE(QFile::link(Outside(QStringLiteral("elsewhere")), linked));
  EXPECT_FALSE(MakeOwnFolder(linked));
  EXPECT_FALSE(MakeOwnFolder(DanglingLink(QStringLiteral("dangling"))));
  EXPECT_FALSE(QFileInfo::exists(Outside(QStringLiteral("made"))));
}

// Every writer of the INI files, with a link at the file's name.
TEST_F(OwnFiles, IniWritersReplaceALinkAndNeverFollowIt) {
  struct Writer {
    const char *what;
    std::function<void(const QString &)> write;
  };
  const Writer writers[] = {
      {"video setting made at start", [](const QString &p) { LoadVideoSetting(p); }},
      {"key written",
       [](const QString &p) {
         classIniFile ini;
         ini.INIFileName(p);
         ini.WriteIniKey(QStringLiteral("vidiosetting"), QStringLiteral("vidiovalue"), QStringLiteral("1"));
       }},
  };
  int n = 0;
  for (const Writer &w : writers) {
    for (bool dangling : {false, true}) {
      const QString name = QStringLiteral("vidiosetting%1.ini").arg(n++);
      const QString path = dangling ? DanglingLink(name) : LinkToDecoy(name);
      w.write(path);
      EXPECT_TRUE(IsOwnRegularFile(path)) << w.what << dangling;
      EXPECT_EQ(LoadVideoSetting(path).VideoOn, -1) << w.what << dangling;
      ExpectOutsideUntouched();
    }
  }
}

TEST_F(OwnFiles, AVideoSettingBehindALinkIsNotRead) {
  Put(Outside(QStringLiteral("decoy")), "[vidiosetting]\r\nvidiovalue=0\r\n");
  const QString path = Own(QStringLiteral("vidiosetting.ini"));
  ASSERT_TRUE(QFile::link(Outside(QStringLiteral("decoy")), path));
  EXPECT_EQ(LoadVideoSetting(path).VideoOn, -1);
  EXPECT_EQ(Bytes(Outside(QStringLiteral("decoy"))), "[vidiosetting]\r\nvidiovalue=0\r\n");
}

// ------------------------------------------- saves that did not finish

// Every name in the folder, hidden ones included.
QStringList Names(const QString &folder) {
  QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
  names.sort();
  return names;
}

// The id of a process that has ended and been reaped.
qint64 EndedProcessId() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

TEST_F(OwnFiles, AFailedSaveLeavesNoNewFileBeside) {
  const QString path = Own(QStringLiteral("info.mh"));
  Put(path, "[juNum:1]\r\n");
  // The size limit makes the write fail part-way, as a full disk would.
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = 64;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  QString error;
  const bool saved = ReplaceOwnFile(path, QByteArray(4096, 'x'), &error);
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldSignal);
  EXPECT_FALSE(saved);
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(Bytes(path), "[juNum:1]\r\n");
  EXPECT_EQ(Names(own_.path()), QStringList{QStringLiteral("info.mh")});
}

TEST_F(OwnFiles, LeftoversOfInterruptedSavesGoAndNothingElse) {
  const QString path = Own(QStringLiteral("info.mh"));
  Put(path, "kept");
  // Process 200 ended, 300 still runs.
  const auto running = [](qint64 pid) { return pid == 300; };
  const QStringList stale = {
      QStringLiteral(".info.mh.200.0.new"),
      QStringLiteral(".info.mh.200.99.new"),
      QStringLiteral(".info.mh.4294967296.3.new"),
  };
  const QStringList kept = {
      QStringLiteral(".info.mh.300.0.new"),      // a save under way in a running process
      QStringLiteral(".info.mh.200.100.new"),    // no try has that number
      QStringLiteral(".info.mh.0200.0.new"),     // not a number as written
      QStringLiteral(".info.mh.200.0.new.bak"),
      QStringLiteral(".info.mh.200.new"),
      QStringLiteral(".info.mh.new"),  // the two ends overlap
      QStringLiteral(".info.mh..new"),
      QStringLiteral(".info.mh.1.new"),
      QStringLiteral(".info.mh.x.0.new"),
      QStringLiteral(".info.mh.-200.0.new"),
      QStringLiteral(".info.mh.0.0.new"),
      QStringLiteral("info.mh.200.0.new"),
      QStringLiteral(".userinfo.ini.200.0.new"),  // another file's
      QStringLiteral(".xinfo.mh.200.0.new"),
  };
  for (const QString &name : stale + kept) Put(Own(name), "part");
  // A link of the pattern goes, its target stays; a folder of it stays.
  ASSERT_TRUE(QFile::link(Outside(QStringLiteral("decoy")), Own(QStringLiteral(".info.mh.201.0.new"))));
  Put(Outside(QStringLiteral("decoy")), kDecoy);
  ASSERT_TRUE(QDir(own_.path()).mkdir(QStringLiteral(".info.mh.202.0.new")));

  EXPECT_EQ(RemoveStaleReplacements(path, running), 4);
  QStringList want = kept + QStringList{QStringLiteral("info.mh"), QStringLiteral(".info.mh.202.0.new")};
  want.sort();
  EXPECT_EQ(Names(own_.path()), want);
  EXPECT_EQ(Bytes(path), "kept");
  ExpectOutsideUntouched();
  // Nothing of the name in a folder without leftovers; a missing folder is
  // no fault.
  EXPECT_EQ(RemoveStaleReplacements(path, running), 0);
  EXPECT_EQ(RemoveStaleReplacements(Own(QStringLiteral("none/info.mh")), running), 0);
}

TEST(StaleReplacements, OnlyOtherLiveProcessesCountAsRunning) {
  EXPECT_FALSE(OtherProcessRunning(::getpid()));  // at the start nothing of its own is under way
  EXPECT_FALSE(OtherProcessRunning(EndedProcessId()));
  EXPECT_FALSE(OtherProcessRunning(0));
  EXPECT_FALSE(OtherProcessRunning(-1));
  EXPECT_FALSE(OtherProcessRunning(qint64{1} << 40));
  EXPECT_TRUE(OtherProcessRunning(::getppid()));
}

TEST(StaleReplacements, TheNameOfThisProcessesOwnSaveIsRecognised) {
  // What a save of this process would name its new file is a leftover once
  // the process is gone: the names of both sides agree.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("info.mh"));
  const QString leftover = dir.filePath(QStringLiteral(".info.mh.%1.0.new").arg(::getpid()));
  {
    QFile f(leftover);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  // A save beside a leftover of its own id takes the next number.
  ASSERT_TRUE(ReplaceOwnFile(path, "saved"));
  EXPECT_EQ(Names(dir.path()), (QStringList{QFileInfo(leftover).fileName(), QStringLiteral("info.mh")}));
  EXPECT_EQ(RemoveStaleReplacements(path), 1);
  EXPECT_EQ(Names(dir.path()), QStringList{QStringLiteral("info.mh")});
}

}  // namespace
}  // namespace mj
