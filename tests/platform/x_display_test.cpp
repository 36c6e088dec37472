// The virtual X display the tests start for themselves takes a number no
// other X server holds or held: neither a socket nor a lock file names it,
// so no client or job set to another display meets it.
#include "support/processes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace mj {
namespace {

TEST(XDisplayChoice, SkipsEveryNumberWithASocketOrALock) {
  struct Case {
    const char *what;
    std::vector<int> sockets, locks;
    int expected;
  };
  const Case cases[] = {
      {"nothing there", {}, {}, 200},
      {"a socket left without its lock", {200}, {}, 201},
      {"a lock without a socket", {}, {200}, 201},
      {"a running server's socket and lock", {200}, {200}, 201},
      {"sockets and locks on different numbers", {200, 202}, {201}, 203},
      {"every number taken", {200, 201, 203}, {202}, -1},
  };
  for (const Case &c : cases) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral(".X11-unix")));
    for (int n : c.sockets) {
      QFile f(root.filePath(QStringLiteral(".X11-unix/X%1").arg(n)));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    for (int n : c.locks) {
      QFile f(root.filePath(QStringLiteral(".X%1-lock").arg(n)));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(test::FreeXDisplay(root.path(), 200, 203), c.expected) << c.what;
  }
}

// A real Xvfb: it starts high above the numbers a desktop takes, and a
// socket left at the number it would take next (no server, no lock) sends
// the next one past it.
TEST(XDisplayChoice, TheTestsXvfbTakesAHighNumberPastAStaleSocket) {
  ASSERT_FALSE(test::XvfbProcess::Program().isEmpty()) << "Xvfb is not installed (tools/setup.sh installs it)";
  test::XvfbProcess first;
  ASSERT_TRUE(first.Start()) << first.lines.join(QLatin1Char('\n')).toStdString();
  const int firstNumber = first.display.mid(1).toInt();
  EXPECT_GE(firstNumber, test::XvfbProcess::kFirstDisplay);
  EXPECT_TRUE(QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(firstNumber)));
  EXPECT_TRUE(QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(firstNumber)));

  // A stale socket: a file where a server that has gone left its socket.
  const int next = test::FreeXDisplay(QStringLiteral("/tmp"), test::XvfbProcess::kFirstDisplay,
                                      test::XvfbProcess::kLastDisplay);
  ASSERT_GE(next, 0);
  QFile stale(QStringLiteral("/tmp/.X11-unix/X%1").arg(next));
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly | QIODevice::NewOnly)) << stale.fileName().toStdString();
  stale.close();
  test::XvfbProcess second;
  const bool started = second.Start();
  const QString secondDisplay = second.display;
  second.End();
  stale.remove();
  ASSERT_TRUE(started) << second.lines.join(QLatin1Char('\n')).toStdString();
  EXPECT_NE(secondDisplay, QStringLiteral(":%1").arg(next));
  EXPECT_GE(secondDisplay.mid(1).toInt(), test::XvfbProcess::kFirstDisplay);

  // Ended, a server takes its lock away (another server may have the number
  // by now, with a lock of its own), so the numbers do not run out.
  const qint64 pid = first.proc.processId();
  first.End();
  QFile lock(QStringLiteral("/tmp/.X%1-lock").arg(firstNumber));
  if (lock.open(QIODevice::ReadOnly)) {
    EXPECT_NE(lock.readAll().trimmed().toLongLong(), pid);
  }
}

}  // namespace
}  // namespace mj
