// The real client run from a program folder of its own, against the
// stand-in's table: the score history file as a FIFO or a link never holds
// the round up nor writes outside the folder, and a request to end (SIGTERM)
// leaves the table as the exit does.
#include "support/own_folder.h"
#include "support/processes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace mj {
namespace {

using test::ClientProcess;
using test::DirectLine;
using test::OwnFolder;
using test::StandinProcess;

// Two rounds; the stand-in plays each prompt for the client after 300 ms.
QString TwoRoundScript() {
  QString s = test::WithPlayOptions(test::ToolScript(QStringLiteral("play.script")),
                                    QStringLiteral("seed=2026 seat=2 secs=15 countdown=1 rounds=2 answer=300 pace=20 timeout=0"));
  s.replace(QStringLiteral("wait 2000"), QStringLiteral("wait 500"));
  return s;
}

std::string Lines(const StandinProcess &server, const ClientProcess &client) {
  return (server.lines.join('\n') + QStringLiteral("\n--- client ---\n") + client.lines.join('\n')).toStdString();
}

enum class Odd { Fifo, LinkToDecoy, DanglingLink };

class HostileHistoryFile : public ::testing::TestWithParam<Odd> {};

// The round's result goes on, the restart's continue goes out and the next
// round is played; outside the folder nothing is read, changed or made.
TEST_P(HostileHistoryFile, TheRoundsGoOnAndNothingOutsideChanges) {
  OwnFolder folder;
  ASSERT_TRUE(folder.Make());
  QTemporaryDir outside;
  const QString decoy = outside.filePath(QStringLiteral("decoy"));
  const QByteArray decoyBytes = "[juNum:1]\r\ncount( 0 )=0\r\n";
  {
    QFile f(decoy);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(decoyBytes);
  }
  const QByteArray history = QFile::encodeName(folder.History());
  switch (GetParam()) {
    case Odd::Fifo: ASSERT_EQ(::mkfifo(history.constData(), 0600), 0); break;
    case Odd::LinkToDecoy: ASSERT_TRUE(QFile::link(decoy, folder.History())); break;
    case Odd::DanglingLink: ASSERT_TRUE(QFile::link(outside.filePath(QStringLiteral("made")), folder.History())); break;
  }
  StandinProcess server;
  ASSERT_TRUE(server.Start(TwoRoundScript()));
  ClientProcess client;
  ASSERT_TRUE(folder.Start(client, server.port));

  ASSERT_TRUE(server.WaitLine(QStringLiteral("SETTLED round=1"), 60000)) << Lines(server, client);
  ASSERT_TRUE(server.WaitLine(QStringLiteral("SETTLED round=2"), 60000)) << Lines(server, client);
  EXPECT_EQ(client.proc.state(), QProcess::Running);
  for (const QString &l : server.lines) {
    EXPECT_FALSE(l.contains(QLatin1String("violation")) && l.contains(QLatin1String("continue"))) << l.toStdString();
  }

  QFile f(decoy);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), decoyBytes);
  EXPECT_EQ(QDir(outside.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
            QStringList{QStringLiteral("decoy")});
  const QFileInfo after(folder.History());
  if (GetParam() == Odd::Fifo) {
    EXPECT_FALSE(after.isFile());  // left as it was, the rounds not kept
  } else {
    EXPECT_TRUE(after.isFile() && !after.isSymLink());  // the link replaced by the history
  }
}

INSTANTIATE_TEST_SUITE_P(Client, HostileHistoryFile, ::testing::Values(Odd::Fifo, Odd::LinkToDecoy, Odd::DanglingLink),
                         [](const auto &info) {
                           switch (info.param) {
                             case Odd::Fifo: return "Fifo";
                             case Odd::LinkToDecoy: return "LinkToDecoy";
                             default: return "DanglingLink";
                           }
                         });

// A desktop logging out sends SIGTERM: the leave frame goes out, the score
// history is removed, and the program ends with its own end.
TEST(EndRequest, SigtermLeavesTheTableFirst) {
  OwnFolder folder;
  ASSERT_TRUE(folder.Make());
  StandinProcess server;
  ASSERT_TRUE(server.Start(TwoRoundScript()));
  ClientProcess client;
  ASSERT_TRUE(folder.Start(client, server.port));
  ASSERT_TRUE(server.WaitLine(QStringLiteral("SETTLED round=1"), 60000)) << Lines(server, client);
  // The round's result is shown (and its history written) a few seconds on.
  ASSERT_TRUE(test::PumpUntil([&] { return QFileInfo(folder.History()).isFile(); }, 60000)) << Lines(server, client);
  const qsizetype before = server.lines.size();
  EXPECT_EQ(server.IndexOf(QStringLiteral("RECV cmd=16")), -1);

  ASSERT_EQ(::kill(static_cast<pid_t>(client.proc.processId()), SIGTERM), 0);
  ASSERT_TRUE(client.WaitFinished(20000)) << Lines(server, client);
  EXPECT_EQ(client.proc.exitStatus(), QProcess::NormalExit) << Lines(server, client);
  EXPECT_EQ(client.proc.exitCode(), 0);
  EXPECT_TRUE(server.WaitLine(QStringLiteral("RECV cmd=16"), 5000, before)) << Lines(server, client);
  EXPECT_FALSE(QFileInfo::exists(folder.History()));
  EXPECT_FALSE(QFileInfo(folder.History()).isSymLink());
  EXPECT_GE(client.IndexOf(QStringLiteral("the program ends with code 0")), 0) << Lines(server, client);
}

// A run that stopped while saving the score history, the stakes or the
// video switch left its new files beside them: the next start removes those
// before anything else, and only those.
TEST(InterruptedSave, ItsLeftoversGoAtTheNextStart) {
  OwnFolder folder;
  ASSERT_TRUE(folder.Make());
  // The id of a process that has ended.
  QProcess ended;
  qint64 pid = 0;
  QObject::connect(&ended, &QProcess::started, [&] { pid = ended.processId(); });
  ended.start(QStringLiteral("true"), {});
  ASSERT_TRUE(ended.waitForFinished(5000));
  ASSERT_GT(pid, 0);
  const QStringList leftovers = {QStringLiteral(".info.mh.%1.0.new").arg(pid),
                                 QStringLiteral(".userinfo.ini.%1.0.new").arg(pid),
                                 QStringLiteral(".vidiosetting.ini.%1.3.new").arg(pid)};
  const QStringList others = {QStringLiteral("info.mh.new"), QStringLiteral(".userinfo.ini.%1.0.new.bak").arg(pid),
                              QStringLiteral(".vidiosetting.ini.%1.new").arg(pid),
                              QStringLiteral(".chat.ini.%1.0.new").arg(pid)};
  for (const QString &name : leftovers + others) {
    QFile f(folder.Path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[juNum:1]\r\ncount( 0 )=3\r\n");
  }
  StandinProcess server;
  ASSERT_TRUE(server.Start(QStringLiteral("ignore 24\naccept timeout=10000\nexpect 18 timeout=10000\nwait 500\n")));
  ClientProcess client;
  ASSERT_TRUE(folder.Start(client, server.port));
  ASSERT_TRUE(server.WaitLine(QStringLiteral("DONE"), 20000)) << Lines(server, client);
  for (const QString &name : leftovers) EXPECT_FALSE(QFileInfo::exists(folder.Path(name))) << name.toStdString();
  for (const QString &name : others) EXPECT_TRUE(QFileInfo::exists(folder.Path(name))) << name.toStdString();
  for (const QString &file : {QStringLiteral("info.mh"), QStringLiteral("userinfo.ini"),
                              QStringLiteral("vidiosetting.ini")}) {
    const auto logged = std::count_if(client.lines.cbegin(), client.lines.cend(), [&](const QString &line) {
      return line.contains(QStringLiteral("mj.session.files: 1 leftover(s) of interrupted saves removed beside ")) &&
             line.endsWith(u'/' + file);
    });
    EXPECT_EQ(logged, 1) << file.toStdString() << "\n" << Lines(server, client);
  }
}

}  // namespace
}  // namespace mj
