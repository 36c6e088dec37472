// The real client whose standard error goes to a pipe that nobody reads (a
// script or terminal that has stopped taking lines): with every debug line
// switched on, far more is logged than the pipe holds, and the client still
// logs in and answers its prompt when the countdown runs out.
#include "support/processes.h"
#include "support/standin_scripts.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fcntl.h>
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
  // The client met a full pipe: a write waits only when the line does not
  // fit in what is left of the page, so the page is mostly taken.
  char page[4096];
  const ssize_t held = ::read(reader, page, sizeof page);
  client.Stop();
  ::close(reader);
  EXPECT_GE(held, 2048);
  EXPECT_TRUE(done) << server.lines.join('\n').toStdString();
}

}  // namespace
}  // namespace mj
