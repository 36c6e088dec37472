// The props plug-in is loaded only from plugin/tools/ in the program folder
// and only when its interface id is the props plug-in's.
#include "support/test_paths.h"
#include "platform/props_loader.h"
#include "rewards/props_link.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace mj {
namespace {

// A program folder with the given library copied into plugin/tools/ (or
// into the folder itself when 'intoTools' is false).
struct ProgramFolder {
  QTemporaryDir dir;
  // An empty library returns early and leaves the folder bare, without even plugin/tools/. A
  // non-empty 'as' renames the copy.
  explicit ProgramFolder(const QString &library = {}, bool intoTools = true, const QString &as = {}) {
    if (library.isEmpty()) return;
    const QString target = intoTools ? PropsLibrary::Folder(dir.path()) : dir.path();
    // QFile::copy creates no directories, so the target has to exist first.
    QDir().mkpath(target);
    const QString name = as.isEmpty() ? QFileInfo(library).fileName() : as;
    EXPECT_TRUE(QFile::copy(library, QDir(target).filePath(name)));
  }
};

// Asks the plug-in for the calls it recorded, in order. The method is invoked by name through the
// meta-object, so the test needs no header of the plug-in's class; a plug-in that is not a QObject
// fails the expectation and gives an empty list.
QStringList CallsOf(PropsPlugin *plugin) {
  QStringList calls;
  auto *object = dynamic_cast<QObject *>(plugin);
  EXPECT_NE(object, nullptr);
  if (object != nullptr) QMetaObject::invokeMethod(object, "calls", Q_RETURN_ARG(QStringList, calls));
  return calls;
}

TEST(PropsLoader, TheTestPlugInLoadsFromTheProgramFolder) {
  ProgramFolder folder(mj::test::BuiltFile(QStringLiteral("props_plugin")));
  // Declared after the folder, so it is destroyed before the temporary directory is removed.
  PropsLibrary library(folder.dir.path());
  ASSERT_NE(library.plugin(), nullptr);
  EXPECT_TRUE(library.fileName().startsWith(PropsLibrary::Folder(folder.dir.path())));
  // Loading starts nothing.
  EXPECT_TRUE(CallsOf(library.plugin()).isEmpty());

  // The link gets the plug-in as a bare pointer, so the library has to outlive it. The name "me"
  // given here shows up again in UserData and in the recorded Initdll call.
  PropsLink link(library.plugin(), [] { return true; }, [] {
    PropsStart s;
    s.userName = QStringLiteral("me");
    return s;
  });
  link.InitGameDll();
  EXPECT_EQ(link.State(), 2);  // the test plug-in has chest data
  EXPECT_EQ(link.UserData(), QStringLiteral("data-of-me"));
  EXPECT_EQ(link.Chests().places.size(), 15);

  // Command 44 is answered with a frame and a text.
  Frame f{};
  f[frame_pos::kCmd] = 44;
  // Payload 9 goes in and 10 has to come back, so a plain echo of the frame would not pass.
  f[frame_pos::kPayload] = 9;
  link.Rec_MSG(f);
  ASSERT_EQ(link.CheckSendBuff(), 2);
  const PropsItem frame = link.GetSendBuff();
  EXPECT_EQ(frame.kind, PropsItem::kFrame);
  // Stops the test here on a wrong size, since the next line indexes the bytes.
  ASSERT_EQ(frame.bytes.size(), kFrameSize);
  EXPECT_EQ(frame.bytes[frame_pos::kPayload], 10);
  EXPECT_EQ(link.GetSendBuff().kind, PropsItem::kText);

  // Chests only after command 46.
  PropsScores scores;
  EXPECT_NE(link.GetScoreInfo(scores), 1);
  // The same frame is used again with only the command changed; GetScoreInfo turns from not 1 to 1
  // on it.
  f[frame_pos::kCmd] = 46;
  link.Rec_MSG(f);
  EXPECT_EQ(link.GetScoreInfo(scores), 1);
  EXPECT_EQ(scores.amounts[0], 20);

  link.ExitGameDll(0);
  EXPECT_EQ(link.State(), 0);
  const QStringList calls = CallsOf(library.plugin());
  EXPECT_EQ(calls.first(), QStringLiteral("Initdll me 1 0"));
  EXPECT_EQ(calls.last(), QStringLiteral("InitExit 0"));
}

TEST(PropsLoader, RefusedLibraries) {
  struct Case {
    const char *name;
    QString library;
    bool intoTools;
    QString as;
  };
  const QString props = mj::test::BuiltFile(QStringLiteral("props_plugin"));
  const QString foreign = mj::test::BuiltFile(QStringLiteral("foreign_plugin"));
  // The third case copies the very plug-in that loads in the test above, so only its place can
  // refuse it. The last gives a text file a library's name, so its content has to be what refuses
  // it.
  const std::vector<Case> cases = {
      {"no folder", {}, true, {}},
      {"a library of another interface", foreign, true, {}},
      {"the plug-in beside the program, not in plugin/tools", props, false, {}},
      {"not a library at all", mj::test::SourcePath(QStringLiteral("README.md")), true, QStringLiteral("libbroken.so")},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFolder folder(c.library, c.intoTools, c.as);
    PropsLibrary library(folder.dir.path());
    EXPECT_EQ(library.plugin(), nullptr);
    EXPECT_TRUE(library.fileName().isEmpty());
    // The link is built on the null plug-in; InitGameDll has to cope with that and report -1,
    // where the loaded plug-in gave 2.
    PropsLink link(library.plugin(), [] { return true; }, [] { return PropsStart{}; });
    link.InitGameDll();
    EXPECT_EQ(link.State(), -1);
  }
}

}  // namespace
}  // namespace mj
