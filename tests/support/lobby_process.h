// Runs the stand-in lobby (mj-lobby) from a test and reads its event lines.
#pragma once

#include "support/test_paths.h"
#include "support/pump.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

namespace mj::test {

class LobbyProcess {
 public:
  LobbyProcess() {
    QObject::connect(&proc, &QProcess::readyReadStandardOutput, [this] {
      buf_ += proc.readAllStandardOutput();
      qsizetype nl;
      while ((nl = buf_.indexOf('\n')) >= 0) {
        lines.append(QString::fromUtf8(buf_.left(nl)));
        buf_.remove(0, nl + 1);
      }
    });
    proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  }
  ~LobbyProcess() { Stop(); }

  static QString Program() { return mj::test::BinPath(QStringLiteral("mj-lobby")); }

  // Starts the lobby and waits until it listens. extra: further options, for
  // example {"--listen-only"} or {"--line", "..."}.
  bool Start(const QString &caption, const QStringList &extra) {
    proc.start(Program(), QStringList{"--caption", caption} + extra);
    return proc.waitForStarted(5000) && WaitLine(QStringLiteral("LOBBY LISTEN"));
  }
  void Command(const QString &line) { proc.write((line + QLatin1Char('\n')).toUtf8()); }
  // Waits for a line starting with prefix, at or after index 'from'.
  bool WaitLine(const QString &prefix, int msecs = 5000, qsizetype from = 0) {
    return PumpUntil([&] { return IndexOf(prefix, from) >= 0; }, msecs);
  }
  qsizetype IndexOf(const QString &prefix, qsizetype from = 0) const {
    for (qsizetype i = from; i < lines.size(); ++i) {
      if (lines[i].startsWith(prefix)) {
        return i;
      }
    }
    return -1;
  }
  qsizetype Count(const QString &prefix) const {
    qsizetype n = 0;
    for (const QString &l : lines) {
      n += l.startsWith(prefix) ? 1 : 0;
    }
    return n;
  }
  void Stop() {
    if (proc.state() != QProcess::NotRunning) {
      Command(QStringLiteral("quit"));
      if (!proc.waitForFinished(5000)) {
        proc.kill();
        proc.waitForFinished(5000);
      }
    }
  }

  QProcess proc;
  QStringList lines;

 private:
  QByteArray buf_;
};

// How many times a lobby link's end tried a busy lobby, as the first line
// among 'lines' that says so gives it; -1 when none does.
inline int BusyLobbyEndTries(const QStringList &lines) {
  static const QRegularExpression said(QStringLiteral("the busy lobby was tried (\\d+) times before the end"));
  for (const QString &l : lines) {
    if (const QRegularExpressionMatch m = said.match(l); m.hasMatch()) return m.captured(1).toInt();
  }
  return -1;
}

}  // namespace mj::test
