// Runs the client and the stand-in server as processes from a test and reads
// what they print, line by line, without sleeping.
#pragma once

#include "support/test_paths.h"
#include "support/pump.h"

#include <algorithm>

#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

namespace mj::test {

// A stand-in script of tools/scripts/ by its file name.
inline QString ToolScript(const QString &name) {
  QFile f(mj::test::SourcePath(QStringLiteral("tools/scripts/")) + name);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll());
}
// A room script of tools/scripts/ for a test: its wait for the client
// bounded and its closing loop (the table kept for a client that comes
// back) replaced by a short wait.
inline QString BoundedRoomScript(const QString &name) {
  QString s = ToolScript(name);
  s.replace(QRegularExpression(QStringLiteral("^accept timeout=0$"), QRegularExpression::MultilineOption),
            QStringLiteral("accept timeout=20000"));
  s.truncate(s.indexOf(QStringLiteral("\nloop")));
  return s + QStringLiteral("\nwait 300\n");
}
// A script with its play step's options given anew ('options': seed, seat,
// timing); the level titles the script gives the seats stay. Empty when the
// script has no play step.
inline QString WithPlayOptions(QString script, const QString &options) {
  const QRegularExpression play(QStringLiteral("^play .*$"), QRegularExpression::MultilineOption);
  const QRegularExpressionMatch line = play.match(script);
  if (!line.hasMatch()) return {};
  const QRegularExpressionMatch titles = QRegularExpression(QStringLiteral(" titles=\\S+")).match(line.captured());
  return script.replace(line.capturedStart(), line.capturedLength(),
                        QStringLiteral("play ") + options + titles.captured());
}
// The demo table's script (tools/scripts/demo.script).
inline QString DemoScript() { return ToolScript(QStringLiteral("demo.script")); }

// The demo table's script up to its seated players, without the closing
// part that keeps the table for a client that comes back.
inline QString SeatedDemoScript() {
  QString s = DemoScript();
  s.truncate(s.indexOf(QStringLiteral("# Keep the table")));
  return s;
}

// A child process whose output lines are collected as they arrive.
class LineProcess {
 public:
  explicit LineProcess(QProcess::ProcessChannel channel = QProcess::StandardOutput) {
    proc.setReadChannel(channel);
    QObject::connect(&proc, &QProcess::readyReadStandardOutput, [this] { Read(proc.readAllStandardOutput()); });
    QObject::connect(&proc, &QProcess::readyReadStandardError, [this] { Read(proc.readAllStandardError()); });
  }
  ~LineProcess() { Stop(); }

  bool WaitLine(const QString &prefix, int msecs = 5000, qsizetype from = 0) {
    return PumpUntil([&] { return IndexOf(prefix, from) >= 0; }, msecs);
  }
  qsizetype IndexOf(const QString &prefix, qsizetype from = 0) const {
    for (qsizetype i = std::max<qsizetype>(0, from); i < lines.size(); ++i) {
      if (lines[i].startsWith(prefix) || lines[i].contains(prefix)) return i;
    }
    return -1;
  }
  bool WaitFinished(int msecs) {
    return PumpUntil([&] { return proc.state() == QProcess::NotRunning; }, msecs);
  }
  void Stop() {
    if (proc.state() != QProcess::NotRunning) {
      proc.kill();
      proc.waitForFinished(5000);
    }
  }

  QProcess proc;
  QStringList lines;

 private:
  void Read(const QByteArray &bytes) {
    buf_ += bytes;
    qsizetype nl;
    while ((nl = buf_.indexOf('\n')) >= 0) {
      lines.append(QString::fromUtf8(buf_.left(nl)));
      buf_.remove(0, nl + 1);
    }
  }
  QByteArray buf_;
};

// The table-server stand-in playing a script.
class StandinProcess : public LineProcess {
 public:
  // Listens on 'port', or on any free port when it is 0; 'extra' are more
  // of the stand-in's options (such as --serve DIR).
  bool Start(const QString &script, int listenPort = 0, const QStringList &extra = {}) {
    if (!dir_.isValid()) return false;
    const QString path = dir_.filePath(QStringLiteral("test.script"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(script.toUtf8());
    f.close();
    proc.start(mj::test::BinPath(QStringLiteral("mj-standin")), QStringList{QStringLiteral("--port"), QString::number(listenPort),
                                                                     QStringLiteral("--script"), path} +
                                                             extra);
    // A generous limit: a loaded machine may take long to start a process.
    if (!proc.waitForStarted(30000) || !WaitLine(QStringLiteral("PORT "), 30000)) return false;
    port = lines[IndexOf(QStringLiteral("PORT "))].mid(5).toInt();
    return port > 0;
  }
  // The hex bytes of the n-th received frame with this command, or empty.
  QByteArray Received(int cmd, int n = 0) const {
    const QString key = QStringLiteral("RECV cmd=%1 ").arg(cmd);
    for (const QString &l : lines) {
      if (l.startsWith(key) && n-- == 0) {
        return QByteArray::fromHex(l.mid(l.indexOf(QStringLiteral("hex=")) + 4).toLatin1());
      }
    }
    return {};
  }
  int port = 0;

 private:
  QTemporaryDir dir_;
};

// The video relay with a certificate it makes for the run, in a folder of
// its own that goes with this object (the relay is killed, not ended).
class VideoRelayProcess : public LineProcess {
 public:
  // 'fileLimit' > 0: the relay may hold no more file descriptors than that.
  bool Start(const QStringList &extra = {}, int fileLimit = 0) {
    if (!tmp_.isValid()) return false;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), tmp_.path());
    proc.setProcessEnvironment(env);
    const QStringList args = QStringList{QStringLiteral("--port"), QStringLiteral("0")} + extra;
    if (fileLimit > 0) {
      proc.start(QStringLiteral("/bin/sh"),
                 QStringList{QStringLiteral("-c"), QStringLiteral("ulimit -n %1 && exec \"$0\" \"$@\"").arg(fileLimit),
                             mj::test::BinPath(QStringLiteral("mj-videorelay"))} +
                     args);
    } else {
      proc.start(mj::test::BinPath(QStringLiteral("mj-videorelay")), args);
    }
    if (!WaitLine(QStringLiteral("PORT "), 30000) || IndexOf(QStringLiteral("CERT ")) < 0) return false;
    cert = lines[IndexOf(QStringLiteral("CERT "))].mid(5);
    port = static_cast<quint16>(lines[IndexOf(QStringLiteral("PORT "))].mid(5).toUInt());
    return port > 0;
  }
  QString cert;
  quint16 port = 0;

 private:
  QTemporaryDir tmp_;
};

// The client, offscreen, with message boxes that close themselves.
class ClientProcess : public LineProcess {
 public:
  ClientProcess() : LineProcess(QProcess::StandardError) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("MJ_TEST_AUTOCLOSE_BOXES"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("mj.*=true"));
    proc.setProcessEnvironment(env);
  }
  bool Start(const QString &commandLine) {
    proc.start(mj::test::BinPath(QStringLiteral("mj-table")), {commandLine});
    return proc.waitForStarted(5000);
  }
};

// A lobby line for a client without a lobby, connecting directly.
inline QString DirectLine(const QString &name, const QString &token, int port) {
  return QStringLiteral("%1$%2$127.0.0.1$%3$Room$0$$0$$$1$$Table$0$0$").arg(name, token).arg(port);
}

}  // namespace mj::test

#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>

namespace mj::test {

// A free TCP port on loopback (nothing listens on it afterwards).
inline quint16 FreeLoopbackPort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

// A free loopback port below the kernel's ephemeral range (32768 and up on
// Linux), for a test that keeps a port closed for a while: a server that
// listens on port 0, or any outgoing connection, is given ephemeral ports
// only, so nothing else running at the same time can take this one.
inline quint16 QuietLoopbackPort() {
  const int start = 20000 + static_cast<int>(QCoreApplication::applicationPid() % 4000) * 3;
  for (int i = 0; i < 2000; ++i) {
    const auto port = static_cast<quint16>(20000 + (start - 20000 + i * 7) % 12000);
    QTcpServer probe;
    if (probe.listen(QHostAddress::LocalHost, port)) return port;
  }
  return FreeLoopbackPort();
}

// A real SOCKS5 proxy (microsocks) on a free loopback port.
class MicrosocksProcess : public LineProcess {
 public:
  static QString Program() { return QStandardPaths::findExecutable(QStringLiteral("microsocks")); }
  bool Start(const QStringList &extra = {}) {
    port = FreeLoopbackPort();
    proc.start(Program(), QStringList{"-i", "127.0.0.1", "-p", QString::number(port)} + extra);
    if (!proc.waitForStarted(5000)) return false;
    return PumpUntil(
        [&] {
          QTcpSocket s;
          s.connectToHost(QHostAddress::LocalHost, port);
          return s.waitForConnected(200) || proc.state() != QProcess::Running;
        },
        5000) &&
           proc.state() == QProcess::Running;
  }
  quint16 port = 0;
};

// The first display number from 'from' to 'to' that neither an X server's
// socket ('root'/.X11-unix/X<n>) nor its lock file ('root'/.X<n>-lock)
// names; -1 when all are taken. A socket without a lock, left by a server
// that has gone, counts as taken too: a client or job still set to that
// display would otherwise reach the server started there.
inline int FreeXDisplay(const QString &root, int from, int to) {
  for (int n = std::max(from, 0); n <= to; ++n) {
    const QFileInfo socket(QStringLiteral("%1/.X11-unix/X%2").arg(root).arg(n));
    const QFileInfo lock(QStringLiteral("%1/.X%2-lock").arg(root).arg(n));
    if (socket.exists() || socket.isSymLink() || lock.exists() || lock.isSymLink()) continue;
    return n;
  }
  return -1;
}

// A virtual X display on a free display number from kFirstDisplay up, well
// above those of a desktop's own servers and of xvfb-run (99 up).
class XvfbProcess : public LineProcess {
 public:
  static constexpr int kFirstDisplay = 200;
  static constexpr int kLastDisplay = 999;
  static QString Program() { return QStandardPaths::findExecutable(QStringLiteral("Xvfb")); }
  ~XvfbProcess() { End(); }
  bool Start() {
    // A number another server takes between the look and the start fails
    // that start (its lock is there): the next free one is tried.
    int from = kFirstDisplay;
    for (int tries = 0; tries < 8; ++tries) {
      const int number = FreeXDisplay(QStringLiteral("/tmp"), from, kLastDisplay);
      if (number < 0) return false;
      if (StartOn(number)) return true;
      from = number + 1;
    }
    return false;
  }
  // Ends the server as asked (SIGTERM), so that it removes its socket and
  // lock; killed, it would leave both behind and its number taken.
  void End() {
    if (proc.state() != QProcess::NotRunning) {
      proc.terminate();
      proc.waitForFinished(5000);
    }
    Stop();
  }
  QString display;

 private:
  bool StartOn(int number) {
    lines.clear();
    // Without -displayfd, which would have it take no lock: its lock is what
    // keeps other X servers (and this picker) off its number.
    proc.start(Program(), {QStringLiteral(":%1").arg(number), QStringLiteral("-screen"), QStringLiteral("0"),
                           QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!proc.waitForStarted(5000)) return false;
    // Ready once its socket takes a connection; a server that cannot have
    // the number (another one took it meanwhile) ends.
    const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
    const auto listening = [&] {
      QLocalSocket s;
      s.connectToServer(socket);
      return s.waitForConnected(200);
    };
    // The number is ours only when the lock names this server: another
    // test's server that took the number first also answers on the socket
    // while this one is still on its way out.
    const auto ours = [&] {
      QFile lock(QStringLiteral("/tmp/.X%1-lock").arg(number));
      if (!lock.open(QIODevice::ReadOnly)) return false;
      return lock.read(64).trimmed().toLongLong() == proc.processId();
    };
    PumpUntil([&] { return proc.state() == QProcess::NotRunning || (ours() && listening()); }, 10000);
    if (proc.state() == QProcess::Running && ours() && listening()) {
      display = QStringLiteral(":%1").arg(number);
      return true;
    }
    End();
    return false;
  }
};

// The stand-in lobby, only listening (the test starts the client).
class LobbyStandin : public LineProcess {
 public:
  bool Start(const QString &caption) {
    proc.start(mj::test::BinPath(QStringLiteral("mj-lobby")), {QStringLiteral("--caption"), caption,
                                                        QStringLiteral("--listen-only")});
    return proc.waitForStarted(5000) && WaitLine(QStringLiteral("LOBBY LISTEN"));
  }
  void Command(const QString &line) { proc.write((line + QLatin1Char('\n')).toUtf8()); }
};

}  // namespace mj::test
