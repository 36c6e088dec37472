// The real client, run from a program folder of its own with the test props
// plug-in installed, against the stand-in: the player details start the
// plug-in, the plug-in answers the server's command 44 with a frame of its
// own, and after command 46 and a drawn round's four results it grants a
// chest, which opens by itself when not clicked, before the round's result.
// Without the plug-in the same table shows the plain result.
#include "support/test_paths.h"
#include "support/own_folder.h"
#include "support/processes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>

namespace mj {
namespace {

using test::ClientProcess;
using test::OwnFolder;
using test::StandinProcess;

// The demo table with the props switch of the player details on, then the
// plug-in's command 44, the chest announcement 46 and a drawn round.
QString ChestScript() {
  QString s = test::ToolScript(QStringLiteral("demo.script"));
  s.replace(QStringLiteral("@255=1"), QStringLiteral("@255=0"));
  s.truncate(s.indexOf(QStringLiteral("\nloop")));
  s += QStringLiteral(
      "\nsend 44 @16=5\n"
      "expect 44 @16=6 timeout=20000\n"
      "send 46\n"
      "send 9 seat=1\n"
      "send 9 seat=2\n"
      "send 9 seat=4\n"
      "send 9 seat=8\n"
      "expect-close timeout=0\n");
  return s;
}

std::string Lines(const StandinProcess &server, const ClientProcess &client) {
  return (server.lines.join('\n') + QStringLiteral("\n--- client ---\n") + client.lines.join('\n')).toStdString();
}

// The room's props switch on (command-line field 14), parameter 7.
bool StartWithProps(OwnFolder &folder, ClientProcess &client, int port) {
  QString line = test::DirectLine(QStringLiteral("player1"), QStringLiteral("t"), port);
  line.replace(QRegularExpression(QStringLiteral("\\$0\\$0\\$$")), QStringLiteral("$1$7$"));
  client.proc.start(folder.Path(QStringLiteral("mj-table")), {line});
  return client.proc.waitForStarted(5000);
}

bool InstallPlugin(OwnFolder &folder) {
  const QString tools = folder.Path(QStringLiteral("plugin/tools"));
  return QDir().mkpath(tools) &&
         QFile::copy(mj::test::BuiltFile(QStringLiteral("props_plugin")),
                     tools + QLatin1Char('/') + QFileInfo(mj::test::BuiltFile(QStringLiteral("props_plugin"))).fileName());
}

TEST(Chests, ThePlugInGrantsAChestThatOpensByItselfThenTheResultShows) {
  OwnFolder folder;
  ASSERT_TRUE(folder.Make());
  ASSERT_TRUE(InstallPlugin(folder));
  StandinProcess server;
  ASSERT_TRUE(server.Start(ChestScript()));
  ClientProcess client;
  ASSERT_TRUE(StartWithProps(folder, client, server.port));

  ASSERT_TRUE(client.WaitLine(QStringLiteral("props plug-in started, state 2"), 30000)) << Lines(server, client);
  // The plug-in's answer: the server's frame with its first payload byte
  // counted up.
  ASSERT_TRUE(server.WaitLine(QStringLiteral("RECV cmd=44"), 30000)) << Lines(server, client);
  const QByteArray answer = server.Received(44);
  ASSERT_EQ(answer.size(), 272);
  EXPECT_EQ(static_cast<int>(answer[16]), 6);

  ASSERT_TRUE(client.WaitLine(QStringLiteral("chests offered to the local player"), 30000)) << Lines(server, client);
  const qsizetype offered = client.IndexOf(QStringLiteral("chests offered"));
  ASSERT_TRUE(client.WaitLine(QStringLiteral("no chest clicked in time"), 30000)) << Lines(server, client);
  ASSERT_TRUE(client.WaitLine(QStringLiteral("chest results shown"), 30000)) << Lines(server, client);
  ASSERT_TRUE(client.WaitLine(QStringLiteral("drawn"), 30000)) << Lines(server, client);
  EXPECT_GT(client.IndexOf(QStringLiteral("drawn")), client.IndexOf(QStringLiteral("chest results shown")));
  EXPECT_GT(client.IndexOf(QStringLiteral("no chest clicked")), offered);
  EXPECT_EQ(client.proc.state(), QProcess::Running);
  client.proc.kill();
  client.WaitFinished(5000);
}

TEST(Chests, WithoutThePlugInThePlainResultShows) {
  OwnFolder folder;
  ASSERT_TRUE(folder.Make());
  StandinProcess server;
  QString script = ChestScript();
  script.replace(QStringLiteral("expect 44 @16=6 timeout=20000\n"), QString());
  ASSERT_TRUE(server.Start(script));
  ClientProcess client;
  ASSERT_TRUE(StartWithProps(folder, client, server.port));
  ASSERT_TRUE(client.WaitLine(QStringLiteral("drawn"), 30000)) << Lines(server, client);
  EXPECT_EQ(client.IndexOf(QStringLiteral("chests offered")), -1);
  EXPECT_EQ(client.IndexOf(QStringLiteral("props plug-in started")), -1);
  EXPECT_EQ(server.IndexOf(QStringLiteral("RECV cmd=44")), -1);
  client.proc.kill();
  client.WaitFinished(5000);
}

}  // namespace
}  // namespace mj
