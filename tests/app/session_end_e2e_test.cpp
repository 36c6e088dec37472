// The real client's ends, a torn frame at a loss and a server that comes up
// late, against the stand-in server on loopback.
#include "support/own_folder.h"
#include "support/processes.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace mj {
namespace {

using test::ClientProcess;
using test::DirectLine;
using test::OwnFolder;
using test::StandinProcess;

// A client whose lobby caption names a lobby that is not running.
QString LineWithAbsentLobby(const QString &name, int port) {
  return QStringLiteral("%1$t$127.0.0.1$%2$Room$0$$0$$$1$NoSuchLobby$Table$0$0$").arg(name).arg(port);
}
// A watching client: the line ends with the watched player's number.
QString WatchingLine(const QString &name, int port) {
  return QStringLiteral("%1$t$127.0.0.1$%2$Room$3").arg(name).arg(port);
}

// Logs in directly (no lobby) as bob.
QString BobDirect(int port) { return DirectLine(QStringLiteral("bob"), QStringLiteral("t"), port); }

// The login is accepted, then the server drops the connection.
constexpr char kAcceptedThenLost[] = R"(
ignore 24
accept timeout=20000
expect 18
send 18 seat=1 v=0,0,0,1
wait 200
close
)";

// The login is refused with this result (2: the client may not start).
std::string RefusedLogin(int result) {
  return R"(
ignore 24
accept timeout=20000
expect 18
send 18 seat=1 v=0,0,0,)" +
         std::to_string(result) + R"(
expect-close
)";
}

struct EndCase {
  const char *name;
  std::string script;
  QString (*line)(int port);
  int code;
};
void PrintTo(const EndCase &c, std::ostream *os) { *os << c.name; }

class DeliberateEnd : public ::testing::TestWithParam<EndCase> {};

// Each end exits with its code, never with a signal. These clients exit as
// soon as their end is announced, so what the video relay's login would do
// behind it is seen where the end's box stays open longer than a retry's
// pause: ClientAppEnd.ARefusedReconnectionActsOnNothingBehindItsBoxAndItsOkEndsWith5.
TEST_P(DeliberateEnd, ExitsWithItsCode) {
  const EndCase &c = GetParam();
  StandinProcess server;
  ASSERT_TRUE(server.Start(QString::fromStdString(c.script)));
  ClientProcess client;
  ASSERT_TRUE(client.Start(c.line(server.port)));
  ASSERT_TRUE(client.WaitFinished(40000)) << server.lines.join('\n').toStdString();
  EXPECT_EQ(client.proc.exitStatus(), QProcess::NormalExit) << client.lines.join('\n').toStdString();
  EXPECT_EQ(client.proc.exitCode(), c.code) << client.lines.join('\n').toStdString();
  EXPECT_GE(client.IndexOf(QStringLiteral("the program ends with code %1").arg(c.code)), 0);
}

// The server refuses the reconnection that follows the loss.
constexpr char kReconnectionRefused[] = R"(
accept timeout=20000
expect 28 timeout=20000
send 29 seat=1 v=0,0,0,0
expect-close
)";

INSTANTIATE_TEST_SUITE_P(
    Client, DeliberateEnd,
    ::testing::Values(
        EndCase{"RefusedLogin", RefusedLogin(0), BobDirect, 4},
        EndCase{"RefusedReconnection", std::string(kAcceptedThenLost) + kReconnectionRefused, BobDirect, 5},
        // The refusal restores the lobby, finds it gone and ends: with the
        // refusal's own code.
        EndCase{"RefusedLoginWithoutTheLobby", RefusedLogin(2),
                [](int port) { return LineWithAbsentLobby(QStringLiteral("bob"), port); }, 3},
        EndCase{"ConnectionLostWithoutTheLobby", kAcceptedThenLost,
                [](int port) { return LineWithAbsentLobby(QStringLiteral("bob"), port); }, 0},
        EndCase{"WatchingClient", kAcceptedThenLost,
                [](int port) { return WatchingLine(QStringLiteral("eve"), port); }, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SessionEndToEnd, TornFrameAtTheLossStillLetsTheReconnectFrameThrough) {
  StandinProcess server;
  ASSERT_TRUE(server.Start(QStringLiteral(R"(
ignore 24
accept timeout=20000
expect 18
tag 0x12,0x34
send 18 seat=1 v=0,0,0,1
send 16 seat=1 v=0,0,0,2 cut=100
wait 300
close
accept timeout=20000
expect 28 tag=held timeout=20000
send 29 seat=1 v=0,0,0,1
wait 300
)")));
  ClientProcess client;
  ASSERT_TRUE(client.Start(DirectLine(QStringLiteral("alice"), QStringLiteral("tok"), server.port)));
  ASSERT_TRUE(server.WaitLine(QStringLiteral("DONE"), 40000)) << server.lines.join('\n').toStdString();
  EXPECT_TRUE(client.WaitLine(QStringLiteral("reconnection accepted"), 5000)) << client.lines.join('\n').toStdString();
  EXPECT_EQ(client.proc.state(), QProcess::Running);
}

TEST(SessionEndToEnd, ServerThatComesUpLaterGetsTheLoginFrame) {
  const quint16 port = test::QuietLoopbackPort();
  ClientProcess client;
  ASSERT_TRUE(client.Start(DirectLine(QStringLiteral("dan"), QStringLiteral("t"), port)));
  ASSERT_TRUE(client.WaitLine(QStringLiteral("tried again every 3 seconds"), 20000))
      << client.lines.join('\n').toStdString();
  // The server comes up between the client's first and second retry (3 s
  // apart, the first 3 s after the failure logged above), 1.5 s clear of
  // both: on a free machine at least one retry has found nothing; on a
  // loaded one the first may come late and find the server.
  test::PauseUnstretched(4500);
  StandinProcess server;
  ASSERT_TRUE(server.Start(QStringLiteral(R"(
ignore 24
accept timeout=10000
expect 18 @14=1 @16=text:"dan" timeout=10000
send 18 seat=1 v=0,0,0,1
wait 300
)"), port));
  ASSERT_TRUE(server.WaitLine(QStringLiteral("DONE"), 15000)) << server.lines.join('\n').toStdString();
  EXPECT_TRUE(client.WaitLine(QStringLiteral("login accepted"), 5000)) << client.lines.join('\n').toStdString();
  EXPECT_EQ(client.proc.state(), QProcess::Running);
}

// A watching client whose table ends (a player left) shows 有用户退出，
// 旁观结束！ and is ending from then on: a signal while the box is open
// joins that end, which exits with 0 and leaves no table (no leave frame,
// no table reset).
TEST(SessionEndToEnd, ASignalBehindTheWatchingEndsBoxJoinsIt) {
  StandinProcess server;
  ASSERT_TRUE(server.Start(QStringLiteral(R"(
ignore 24
accept timeout=20000
expect 18
send 18 seat=1 v=0,0,0,1
send 21 @16=text:"xiaoli"
expect-close timeout=30000
wait 300
)")));
  ClientProcess client;
  QProcessEnvironment env = client.proc.processEnvironment();
  env.remove(QStringLiteral("MJ_TEST_AUTOCLOSE_BOXES"));  // the box waits for an OK that never comes
  client.proc.setProcessEnvironment(env);
  ASSERT_TRUE(client.Start(WatchingLine(QStringLiteral("eve"), server.port)));
  ASSERT_TRUE(client.WaitLine(QStringLiteral("box shown:"), 20000)) << client.lines.join('\n').toStdString();
  EXPECT_GE(client.IndexOf(QStringLiteral("有用户退出，旁观结束！")), 0) << client.lines.join('\n').toStdString();
  ASSERT_EQ(::kill(static_cast<pid_t>(client.proc.processId()), SIGTERM), 0);
  ASSERT_TRUE(client.WaitFinished(20000)) << client.lines.join('\n').toStdString();
  EXPECT_EQ(client.proc.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(client.proc.exitCode(), 0) << client.lines.join('\n').toStdString();
  EXPECT_EQ(client.IndexOf(QStringLiteral("the table is left")), -1) << client.lines.join('\n').toStdString();
  ASSERT_TRUE(server.WaitLine(QStringLiteral("DONE"), 10000)) << server.lines.join('\n').toStdString();
  EXPECT_EQ(server.IndexOf(QStringLiteral("RECV cmd=16 ")), -1) << server.lines.join('\n').toStdString();
}

QByteArray ReadAll(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

// Two copies share a program folder. The second shows its start-up box, and
// a signal to it ends it as the box's OK would, with the box's code: the
// first copy's score history stays as it was, byte for byte, and the
// second leaves no table. The same for the box of a line not from the
// lobby.
TEST(SessionEndToEnd, ASignalAtAStartUpBoxTouchesNoFile) {
  OwnFolder folder;
  ASSERT_TRUE(folder.Make());
  StandinProcess server;
  ASSERT_TRUE(server.Start(QStringLiteral(R"(
ignore 24
accept timeout=20000
expect 18
send 18 seat=1 v=0,0,0,1
expect-close timeout=0
)")));
  ClientProcess first;
  ASSERT_TRUE(folder.Start(first, server.port));
  ASSERT_TRUE(first.WaitLine(QStringLiteral("login accepted"), 20000)) << first.lines.join('\n').toStdString();
  // The first copy's score history, as a round's result leaves it.
  const QByteArray history = QByteArrayLiteral("\x01\x02history of the first copy\xff\n");
  {
    QFile f(folder.History());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(history);
  }
  // The empty line's copy runs as another user would (a runtime folder of
  // its own), so that it passes the single-copy check and reaches its box.
  QTemporaryDir otherRuntime;
  ASSERT_TRUE(otherRuntime.isValid());
  QFile::setPermissions(otherRuntime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const struct {
    const char *name;
    QString line;
    QString box;
    int code;
    QString runtime;
  } cases[] = {
      {"a second copy", DirectLine(QStringLiteral("player1"), QStringLiteral("t"), server.port),
       QStringLiteral("云雀麻将游戏已经运行！"), 2, QString()},
      {"an empty line", QStringLiteral("   "), QStringLiteral("本游戏需从游戏大厅中启动！"), 1, otherRuntime.path()},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    ClientProcess second;
    QProcessEnvironment env = second.proc.processEnvironment();
    env.remove(QStringLiteral("MJ_TEST_AUTOCLOSE_BOXES"));  // the box waits for an OK that never comes
    if (!c.runtime.isEmpty()) env.insert(QStringLiteral("XDG_RUNTIME_DIR"), c.runtime);
    second.proc.setProcessEnvironment(env);
    second.proc.start(folder.Path(QStringLiteral("mj-table")), {c.line});
    ASSERT_TRUE(second.proc.waitForStarted(5000));
    ASSERT_TRUE(second.WaitLine(QStringLiteral("box shown:"), 20000)) << second.lines.join('\n').toStdString();
    EXPECT_GE(second.IndexOf(c.box), 0) << second.lines.join('\n').toStdString();
    ASSERT_EQ(::kill(static_cast<pid_t>(second.proc.processId()), SIGTERM), 0);
    ASSERT_TRUE(second.WaitFinished(20000)) << second.lines.join('\n').toStdString();
    EXPECT_EQ(second.proc.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.proc.exitCode(), c.code) << second.lines.join('\n').toStdString();
    EXPECT_EQ(second.IndexOf(QStringLiteral("the table is left")), -1) << second.lines.join('\n').toStdString();
    EXPECT_EQ(ReadAll(folder.History()), history);
  }
  EXPECT_EQ(first.proc.state(), QProcess::Running);
  EXPECT_EQ(server.IndexOf(QStringLiteral("ACCEPT 2")), -1) << "the second copy never connected";
}

// Signals sent again and again while the client exits (from the moment it
// says that it ends after the refusal box's OK until the process is gone)
// neither kill it nor change its code, and none is said once the orderly
// end has begun. Three runs, so that the signals meet the exit at several
// of its points.
TEST(SessionEndToEnd, SignalsDuringTheExitLeaveItsCode) {
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run);
    StandinProcess server;
    ASSERT_TRUE(server.Start(QString::fromLatin1(kAcceptedThenLost) + QString::fromLatin1(kReconnectionRefused)));
    ClientProcess client;
    ASSERT_TRUE(client.Start(BobDirect(server.port)));
    const auto pid = static_cast<pid_t>(client.proc.processId());
    const int kinds[] = {SIGTERM, SIGINT, SIGHUP};
    int sent = 0;
    auto send = [&] {
      if (client.proc.state() == QProcess::Running) ::kill(pid, kinds[sent++ % 3]);
    };
    QTimer row;
    row.setInterval(3);
    QObject::connect(&row, &QTimer::timeout, send);
    // Connected after the line reader, so the line is there when this runs.
    QObject::connect(&client.proc, &QProcess::readyReadStandardError, [&] {
      if (!row.isActive() && client.IndexOf(QStringLiteral("the program ends with code 5")) >= 0) {
        send();
        row.start();
      }
    });
    ASSERT_TRUE(client.WaitFinished(40000)) << server.lines.join('\n').toStdString();
    row.stop();
    EXPECT_GT(sent, 0);
    EXPECT_EQ(client.proc.exitStatus(), QProcess::NormalExit) << sent << " signals\n"
                                                              << client.lines.join('\n').toStdString();
    EXPECT_EQ(client.proc.exitCode(), 5) << client.lines.join('\n').toStdString();
    const qsizetype orderly = client.IndexOf(QStringLiteral("orderly end"));
    ASSERT_GE(orderly, 0);
    EXPECT_EQ(client.IndexOf(QStringLiteral("asks the program to end"), orderly), -1)
        << client.lines.join('\n').toStdString();
  }
}

// The end signals are heard from the client's first line on: a signal sent
// as soon as it speaks, before its start-up is over, ends it through its own
// end with 0 instead of cutting it off.
TEST(SessionEndToEnd, ASignalDuringTheStartUpEndsItInOrder) {
  ClientProcess client;
  bool sent = false;
  QObject::connect(&client.proc, &QProcess::readyReadStandardError, [&] {
    if (!sent && client.IndexOf(QStringLiteral("mj.")) >= 0 && client.proc.state() == QProcess::Running) {
      sent = true;
      ::kill(static_cast<pid_t>(client.proc.processId()), SIGTERM);
    }
  });
  // Nothing listens on the server's port: the client stays in its start-up's
  // connection attempts until the signal ends it.
  ASSERT_TRUE(client.Start(BobDirect(test::QuietLoopbackPort())));
  ASSERT_TRUE(client.WaitFinished(20000)) << client.lines.join('\n').toStdString();
  EXPECT_TRUE(sent);
  EXPECT_EQ(client.proc.exitStatus(), QProcess::NormalExit) << client.lines.join('\n').toStdString();
  EXPECT_EQ(client.proc.exitCode(), 0);
  EXPECT_GE(client.IndexOf(QStringLiteral("the program ends with code 0")), 0) << client.lines.join('\n').toStdString();
}

// The client ended through its orderly end with 0 on a SIGTERM, and said
// nothing after "orderly end".
void ExpectSigtermsOrderlyEnd(const ClientProcess &client) {
  const std::string all = client.lines.join('\n').toStdString();
  EXPECT_EQ(client.proc.exitStatus(), QProcess::NormalExit) << all;
  EXPECT_EQ(client.proc.exitCode(), 0) << all;
  EXPECT_GE(client.IndexOf(QStringLiteral("signal 15 asks the program to end")), 0) << all;
  const qsizetype end = client.IndexOf(QStringLiteral("orderly end"));
  ASSERT_GE(end, 0) << all;
  for (qsizetype i = end + 1; i < client.lines.size(); ++i) {
    EXPECT_FALSE(client.lines[i].contains(QStringLiteral("mj."))) << "after the end: " << client.lines[i].toStdString();
  }
}

// A signal sent at the very start of the process, before the program's
// first step: the client starts with the end signals blocked, as a parent
// may start it, so the signal waits until the program takes them over. The
// program's first step does, and the signal then ends it through its own
// end with 0, as the last line says, instead of killing it.
TEST(SessionEndToEnd, ASignalBeforeTheFirstStepEndsItInOrder) {
  ClientProcess client;
  client.proc.setChildProcessModifier([] {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    ::sigprocmask(SIG_BLOCK, &set, nullptr);
  });
  ASSERT_TRUE(client.Start(BobDirect(test::QuietLoopbackPort())));
  ASSERT_EQ(::kill(static_cast<pid_t>(client.proc.processId()), SIGTERM), 0);
  ASSERT_TRUE(client.WaitFinished(20000)) << client.lines.join('\n').toStdString();
  ExpectSigtermsOrderlyEnd(client);
}

// Whether /proc/PID/status shows a handler for each end signal (SigCgt: bit
// n-1 for signal n).
bool EndSignalsCaught(pid_t pid) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return false;
  for (const QByteArray &line : status.readAll().split('\n')) {
    if (!line.startsWith("SigCgt:")) continue;
    bool ok = false;
    const qulonglong caught = line.mid(7).trimmed().toULongLong(&ok, 16);
    const qulonglong wanted = (1ull << (SIGHUP - 1)) | (1ull << (SIGINT - 1)) | (1ull << (SIGTERM - 1));
    return ok && (caught & wanted) == wanted;
  }
  return false;
}

// The end signals are caught from the program's first step, before the
// application object is made (it loads the platform's plugin, which takes
// a while). Here the making is held: the offscreen platform reads its
// configuration from a named pipe, which the test writes only once it has
// seen the three signals caught and has sent SIGTERM. Signals caught only
// from the application object on would never show while it is held. The
// signal sent then waits and ends the client through its orderly end.
TEST(SessionEndToEnd, TheEndSignalsAreCaughtBeforeTheApplicationIsMade) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QByteArray fifo = QFile::encodeName(dir.filePath(QStringLiteral("screens.json")));
  ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
  ClientProcess client;
  QProcessEnvironment env = client.proc.processEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + QString::fromLocal8Bit(fifo));
  client.proc.setProcessEnvironment(env);
  ASSERT_TRUE(client.Start(BobDirect(test::QuietLoopbackPort())));
  const auto pid = static_cast<pid_t>(client.proc.processId());

  // Polled tightly until the three are caught, or until the client is
  // held inside the application's making (it has opened the pipe): then
  // they either are caught by now or are not caught before it is made.
  QElapsedTimer waited;
  waited.start();
  bool caught = false;
  int writer = -1;
  while (waited.elapsed() < 30000) {
    if ((caught = EndSignalsCaught(pid))) break;
    if ((writer = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) >= 0) {
      caught = EndSignalsCaught(pid);
      break;
    }
    ::usleep(100);
  }
  if (!caught && writer >= 0) ::close(writer);
  ASSERT_TRUE(caught) << "the end signals were not caught while the application was being made";
  ASSERT_EQ(::kill(pid, SIGTERM), 0);

  // Now the application is let be made: the configuration, once the client
  // reads the pipe.
  while (writer < 0 && waited.elapsed() < 60000) {
    writer = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer < 0) ::usleep(1000);
  }
  ASSERT_GE(writer, 0) << "the client never read its platform's configuration";
  const QByteArray screens =
      R"({"screens":[{"name":"Screen","x":0,"y":0,"width":1024,"height":768,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})";
  EXPECT_EQ(::write(writer, screens.constData(), static_cast<std::size_t>(screens.size())), screens.size());
  ::close(writer);

  ASSERT_TRUE(client.WaitFinished(30000)) << client.lines.join('\n').toStdString();
  ExpectSigtermsOrderlyEnd(client);
}

// The real client, from its own folder and started by the stand-in lobby,
// behind the box of a refused reconnection: the lobby asks whether the
// login waits (771), asks it to leave (1024) and asks whether a round runs
// (1125). The questions are answered (1126, then 1024 for no round); the
// leave is not done: no leave frame, and the score history stays byte for
// byte. A signal then runs the box's end: exit 5.
TEST(SessionEndToEnd, BehindARefusalBoxTheLobbysLeaveTouchesNoFile) {
  OwnFolder folder;
  ASSERT_TRUE(folder.Make());
  StandinProcess server;
  ASSERT_TRUE(server.Start(QString::fromLatin1(kAcceptedThenLost) + QStringLiteral(R"(
accept timeout=20000
expect 28 timeout=20000
send 29 seat=1 v=0,0,0,0
expect-close timeout=60000
)")));
  test::LobbyStandin lobby;
  const QString caption = QStringLiteral("Game centre %1").arg(server.port);
  ASSERT_TRUE(lobby.Start(caption));
  ClientProcess client;
  QProcessEnvironment env = client.proc.processEnvironment();
  env.remove(QStringLiteral("MJ_TEST_AUTOCLOSE_BOXES"));  // the box waits for an OK
  client.proc.setProcessEnvironment(env);
  client.proc.start(folder.Path(QStringLiteral("mj-table")),
                    {QStringLiteral("amy$t$127.0.0.1$%1$Room$0$$0$$$1$%2$Table$0$0$").arg(server.port).arg(caption)});
  ASSERT_TRUE(client.proc.waitForStarted(5000));
  ASSERT_TRUE(client.WaitLine(QStringLiteral("login accepted"), 20000)) << client.lines.join('\n').toStdString();
  // The table's score history, as a round's result leaves it.
  const QByteArray history = QByteArrayLiteral("\x01\x02history of this table\xff\n");
  {
    QFile f(folder.History());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(history);
  }
  ASSERT_TRUE(client.WaitLine(QStringLiteral("box shown:"), 30000)) << client.lines.join('\n').toStdString();
  ASSERT_GE(client.IndexOf(QStringLiteral("重连服务器失败，退出后请重新入座！")), 0);

  const qsizetype mark = lobby.lines.size();
  lobby.Command(QStringLiteral("send 771"));
  lobby.Command(QStringLiteral("send 1024"));
  lobby.Command(QStringLiteral("send 1125"));
  // Handled in order: once the 1125's answer is in, so are the others.
  const QString received = QStringLiteral("LOBBY RECV msg=");
  const auto answers = [&] {
    QStringList out;
    for (qsizetype i = mark; i < lobby.lines.size(); ++i) {
      if (lobby.lines[i].startsWith(received)) out << lobby.lines[i].mid(received.size()).section(' ', 0, 0);
    }
    return out;
  };
  ASSERT_TRUE(test::PumpUntil([&] { return answers().size() >= 2; }, 10000)) << lobby.lines.join('\n').toStdString();
  EXPECT_EQ(answers(), (QStringList{"1126", "1024"})) << lobby.lines.join('\n').toStdString();
  EXPECT_EQ(ReadAll(folder.History()), history);
  EXPECT_EQ(client.proc.state(), QProcess::Running);

  ASSERT_EQ(::kill(static_cast<pid_t>(client.proc.processId()), SIGTERM), 0);
  ASSERT_TRUE(client.WaitFinished(20000)) << client.lines.join('\n').toStdString();
  EXPECT_EQ(client.proc.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(client.proc.exitCode(), 5) << client.lines.join('\n').toStdString();
  ASSERT_TRUE(server.WaitLine(QStringLiteral("DONE"), 10000)) << server.lines.join('\n').toStdString();
  EXPECT_EQ(server.IndexOf(QStringLiteral("RECV cmd=16")), -1) << server.lines.join('\n').toStdString();
  EXPECT_EQ(ReadAll(folder.History()), history);
}

}  // namespace
}  // namespace mj
