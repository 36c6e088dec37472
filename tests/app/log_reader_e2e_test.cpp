// The real client's log lines on standard error. When standard error goes
// to a pipe that nobody reads (a script or terminal that has stopped taking
// lines), with every debug line switched on, far more is logged than the
// pipe holds, and the client still logs in and answers its prompt when the
// countdown runs out. A fatal line reaches standard error before the
// process stops.
#include "support/processes.h"
#include "support/standin_scripts.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mj {
namespace {

using test::ClientProcess;
using test::StandinProcess;

TEST(StoppedLogReaderEndToEnd, TheClientAnswersWhileNothingReadsItsLog) {
  StandinProcess server;
  ASSERT_TRUE(server.Start(QString::fromUtf8(test::kSeatedEve) + QString::fromUtf8(test::kEvePromptRunsOut)));

  // The pipe's reading end is open (so the client's open of the writing end
  // does not wait) and never read; it holds one page.
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QByteArray fifo = QFile::encodeName(dir.filePath(QStringLiteral("stderr")));
  ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
  const int reader = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  ASSERT_GT(::fcntl(reader, F_SETPIPE_SZ, 4096), 0);

  ClientProcess client;
  QProcessEnvironment env = client.proc.processEnvironment();
  env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=true"));
  client.proc.setProcessEnvironment(env);
  client.proc.setStandardErrorFile(QString::fromLocal8Bit(fifo));
  ASSERT_TRUE(client.Start(test::DirectLine(QStringLiteral("eve"), QStringLiteral("t"), server.port)));

  const bool done = server.WaitLine(QStringLiteral("DONE"), 40000);
  // The client's lines met the pipe. Its writer sends what has gathered
  // since its last write in one write, and a write that does not fit in
  // what is left of the page waits: how much the page holds then depends on
  // how the lines were gathered (on a loaded machine, into few large
  // writes), only that it holds the client's first lines. With every debug
  // line on, a played round logs many pages, so the writer waits from early
  // in the round to its end.
  char page[4096];
  const ssize_t held = ::read(reader, page, sizeof page);
  client.Stop();
  ::close(reader);
  EXPECT_GT(held, 0);
  EXPECT_TRUE(done) << server.lines.join('\n').toStdString();
}

// The application object fails fatally (no display to connect to) and the
// process aborts right after Qt's fatal line: the line is written at once,
// after the lines held before it (Qt's warning about the display), instead
// of being queued for the writer, which the abort would cut off.
TEST(LogLinesEndToEnd, AFatalLineReachesStandardErrorAfterTheLinesBeforeIt) {
  ClientProcess client;
  QProcessEnvironment env = client.proc.processEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  env.insert(QStringLiteral("DISPLAY"), QString());
  client.proc.setProcessEnvironment(env);
  // One processor, and no thread of the client's takes it from the one
  // that runs when it wakes: a line handed to the writer thread is not
  // written before the abort that follows it.
  cpu_set_t own;
  ASSERT_EQ(::sched_getaffinity(0, sizeof own, &own), 0);
  int cpu = 0;
  while (cpu < CPU_SETSIZE && !CPU_ISSET(cpu, &own)) ++cpu;
  client.proc.setChildProcessModifier([cpu] {
    const struct rlimit noCore {};
    ::setrlimit(RLIMIT_CORE, &noCore);
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    ::sched_setaffinity(0, sizeof one, &one);
    const struct sched_param normal {};
    ::sched_setscheduler(0, SCHED_BATCH, &normal);
  });
  ASSERT_TRUE(client.Start(test::DirectLine(QStringLiteral("eve"), QStringLiteral("t"), test::QuietLoopbackPort())));
  ASSERT_TRUE(client.WaitFinished(30000)) << client.lines.join('\n').toStdString();
  const std::string all = client.lines.join('\n').toStdString();
  EXPECT_EQ(client.proc.exitStatus(), QProcess::CrashExit) << all;
  const qsizetype warning = client.IndexOf(QStringLiteral("could not connect to display"));
  const qsizetype fatal = client.IndexOf(QStringLiteral("no Qt platform plugin could be initialized"));
  ASSERT_GE(fatal, 0) << all;
  EXPECT_GE(warning, 0) << all;
  EXPECT_LT(warning, fatal) << all;
}

}  // namespace
}  // namespace mj
