// The real client started with some of its standard descriptors closed, as
// a parent may start it (`mj-table LINE 0<&- 2>&-`): it opens them on
// /dev/null before it makes anything, so its own pipes and sockets never
// take their numbers, and it logs in, plays and ends on a signal as usual.
// Its standard error is closed, so what it does is read from the stand-in
// and from its exit.
#include "support/processes.h"
#include "support/standin_scripts.h"

#include <gtest/gtest.h>

#include <QFile>
#include <csignal>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace mj {
namespace {

using test::ClientProcess;
using test::StandinProcess;

struct ClosedCase {
  const char *name;
  std::vector<int> closed;
};
void PrintTo(const ClosedCase &c, std::ostream *os) { *os << c.name; }

class ClosedStandardDescriptors : public ::testing::TestWithParam<ClosedCase> {};

// Whether the running process's descriptor fd is the null device.
bool IsNullDevice(qint64 pid, int fd) {
  struct stat null {};
  struct stat got {};
  const QByteArray path = "/proc/" + QByteArray::number(pid) + "/fd/" + QByteArray::number(fd);
  return ::stat("/dev/null", &null) == 0 && ::stat(path.constData(), &got) == 0 && S_ISCHR(got.st_mode) &&
         got.st_rdev == null.st_rdev;
}

TEST_P(ClosedStandardDescriptors, TheClientLogsInPlaysAndEndsOnASignal) {
  const ClosedCase &c = GetParam();
  StandinProcess server;
  // After the prompt's answer the table stays until the signal's leave.
  ASSERT_TRUE(server.Start(QString::fromUtf8(test::kSeatedEve) + QString::fromUtf8(test::kEvePromptRunsOut) +
                           QStringLiteral("expect 16 timeout=30000\nexpect-close timeout=30000\n")));
  ClientProcess client;
  const std::vector<int> closed = c.closed;
  client.proc.setChildProcessModifier([closed] {
    for (int fd : closed) ::close(fd);
  });
  ASSERT_TRUE(client.Start(test::DirectLine(QStringLiteral("eve"), QStringLiteral("t"), server.port)));
  const qint64 pid = client.proc.processId();

  // The countdown of the first round's prompt runs out and the client
  // passes: it has logged in, taken the round's frames and answered.
  // A client that ends before is seen at once.
  test::PumpUntil(
      [&] { return server.IndexOf(QStringLiteral("RECV cmd=7 ")) >= 0 || client.proc.state() != QProcess::Running; },
      40000);
  ASSERT_EQ(client.proc.state(), QProcess::Running)
      << "exit code " << client.proc.exitCode() << "\n" << server.lines.join('\n').toStdString();
  ASSERT_GE(server.IndexOf(QStringLiteral("RECV cmd=7 ")), 0) << server.lines.join('\n').toStdString();
  // Each closed one is the null device, not one of the client's own.
  for (int fd : closed) {
    EXPECT_TRUE(IsNullDevice(pid, fd))
        << "descriptor " << fd << " is "
        << QFile::symLinkTarget(QStringLiteral("/proc/%1/fd/%2").arg(pid).arg(fd)).toStdString();
  }

  ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGTERM), 0);
  ASSERT_TRUE(client.WaitFinished(30000));
  EXPECT_EQ(client.proc.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(client.proc.exitCode(), 0);
  // The signal's end left the table: the leave frame, then the close.
  ASSERT_TRUE(server.WaitLine(QStringLiteral("DONE"), 20000)) << server.lines.join('\n').toStdString();
  EXPECT_GE(server.IndexOf(QStringLiteral("RECV cmd=16 ")), 0) << server.lines.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Client, ClosedStandardDescriptors,
                         ::testing::Values(ClosedCase{"InputAndError", {0, 2}}, ClosedCase{"OutputAndError", {1, 2}},
                                           ClosedCase{"AllThree", {0, 1, 2}}),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mj
