/*
 * Plays the lobby's side of a local socket link, driven by a queue of text commands. Records from
 * the sockets are printed and their message numbers kept in unmatched_, while Command adds lines
 * to queue_; both then call Run, which works through the queue in order. An expect with no
 * matching message yet stops the queue until a later record or command calls Run again. Listen
 * comes first, since it sets the path that busy and ready reuse.
 */
#include "stand_in_lobby.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace mjlobby {

namespace {

constexpr int kRecordSize = 12;

// Three little-endian 32-bit integers whatever the host's byte order: message 771 is 0x303 and
// starts 03 03 00 00.
QByteArray Encode(const Record &r) {
  QByteArray b(kRecordSize, '\0');
  qToLittleEndian<qint32>(r.msg, b.data());
  qToLittleEndian<qint32>(r.w, b.data() + 4);
  qToLittleEndian<qint32>(r.l, b.data() + 8);
  return b;
}

QString Show(const Record &r) {
  return QStringLiteral("msg=%1 w=%2 l=%3").arg(r.msg).arg(r.w).arg(r.l);
}

}  // namespace

// The same caption gives the same path. Hashing keeps the name at a fixed length and free of
// characters a path can't hold, such as a slash.
QString EndpointFor(const QString &caption) {
  const auto owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
  const QString env = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!env.isEmpty() && QFileInfo(env).isDir() && QFileInfo(env).ownerId() == ::getuid()) {
    // Qt checks the owner and mode of the runtime directory when asked for its location, so the
    // mode is set before that call.
    QFile::setPermissions(env, owner);
  }
  const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  QDir().mkpath(dir);
  QFile::setPermissions(dir, owner);
  const QByteArray h = QCryptographicHash::hash(caption.toUtf8(), QCryptographicHash::Sha256).toHex();
  return dir + "/mjlobby-" + QString::fromLatin1(h.left(32));
}

// The client's standard output is passed on to standard error, which keeps it out of the event
// lines written to out.
StandInLobby::StandInLobby(QTextStream &out, QObject *parent) : QObject(parent), out_(out) {
  connect(&server_, &QLocalServer::newConnection, this, &StandInLobby::OnNewConnection);
  client_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  connect(&client_, &QProcess::readyReadStandardOutput, this, [this] {
    const QByteArray b = client_.readAllStandardOutput();
    std::fwrite(b.constData(), 1, static_cast<size_t>(b.size()), stderr);
  });
  connect(&client_, &QProcess::finished, this,
          [this](int code, QProcess::ExitStatus status) {
            Print(QStringLiteral("CLIENT EXITED code=%1%2")
                      .arg(code)
                      .arg(status == QProcess::CrashExit ? QStringLiteral(" crashed") : QString()));
          });
  // Only a failed start is reported here; a crash also raises finished, which prints its own line.
  connect(&client_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
    if (e == QProcess::FailedToStart) {
      Print(QStringLiteral("CLIENT FAILED %1").arg(client_.errorString()));
    }
  });
}

StandInLobby::~StandInLobby() {
  DropClients();
  StopBusy();
}

// Drops the links without DISCONNECTED lines, as their signals are cut before the abort. Deletion
// is deferred because a command can run inside a socket's own readyRead.
void StandInLobby::DropClients() {
  const QList<QLocalSocket *> all = clients_;
  clients_.clear();
  pending_.clear();
  for (QLocalSocket *s : all) {
    s->disconnect(this);
    s->abort();
    s->deleteLater();
  }
}

void StandInLobby::Print(const QString &line) {
  out_ << "LOBBY " << line << Qt::endl;
}

// Makes an endpoint that exists but takes no more connections: it listens without accepting and
// fills the backlog itself. Success is the non-blocking connect that fails with EAGAIN, the sign
// of a full queue.
bool StandInLobby::StartBusy() {
  const QByteArray path = path_.toUtf8();
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  if (path.isEmpty() || path.size() >= static_cast<qsizetype>(sizeof addr.sun_path)) return false;
  std::memcpy(addr.sun_path, path.constData(), static_cast<size_t>(path.size()));
  const auto *a = reinterpret_cast<const sockaddr *>(&addr);
  busyFd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ::unlink(path.constData());
  if (busyFd_ < 0 || ::bind(busyFd_, a, sizeof addr) != 0 || ::listen(busyFd_, 0) != 0) return false;
  for (int i = 0; i < 64; ++i) {
    const int c = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    if (c < 0) return false;
    if (::connect(c, a, sizeof addr) == 0) {
      backlog_.append(c);
      continue;
    }
    // Saved first, because close may change errno.
    const int e = errno;
    ::close(c);
    return e == EAGAIN;
  }
  return false;
}

// Does nothing to the file at path_ unless a busy socket is held, so a listening server's endpoint
// stays in place.
void StandInLobby::StopBusy() {
  for (int fd : std::as_const(backlog_)) ::close(fd);
  backlog_.clear();
  if (busyFd_ >= 0) {
    ::close(busyFd_);
    busyFd_ = -1;
    ::unlink(path_.toUtf8().constData());
  }
}

bool StandInLobby::Listen(const QString &caption) {
  const QString path = EndpointFor(caption);
  path_ = path;
  // A socket file left by an earlier run would make listen fail.
  QLocalServer::removeServer(path);
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_.listen(path)) {
    Print(QStringLiteral("ERROR cannot listen on %1: %2").arg(path, server_.errorString()));
    return false;
  }
  Print(QStringLiteral("LISTEN path=%1").arg(path));
  return true;
}

// commandLine goes over as one argument, spaces included. A failed start is printed by the
// errorOccurred handler.
void StandInLobby::StartClient(const QString &program, const QString &commandLine) {
  client_.start(program, QStringList{commandLine});
  if (client_.waitForStarted(5000)) {
    Print(QStringLiteral("CLIENT STARTED pid=%1").arg(client_.processId()));
  }
}

void StandInLobby::OnNewConnection() {
  while (QLocalSocket *s = server_.nextPendingConnection()) {
    clients_.append(s);
    if (holding_) {
      // The small limit leaves further data in the kernel, so the client's writes back up while
      // reading is on hold.
      s->setReadBufferSize(kRecordSize);
    }
    Print(QStringLiteral("CONNECTED"));
    connect(s, &QLocalSocket::readyRead, this, [this, s] { OnClientData(s); });
    connect(s, &QLocalSocket::disconnected, this, [this, s] {
      clients_.removeAll(s);
      pending_.remove(s);
      Print(QStringLiteral("DISCONNECTED"));
      s->deleteLater();
    });
  }
}

void StandInLobby::OnClientData(QLocalSocket *s) {
  if (holding_) {
    return;  // left in the socket, whose buffer is kept to one record
  }
  // Reads need not end on a record boundary: of 30 bytes, two records are taken and 6 bytes wait
  // here for the rest.
  QByteArray &buf = pending_[s];
  buf += s->readAll();
  while (buf.size() >= kRecordSize) {
    const Record r{qFromLittleEndian<qint32>(buf.constData()), qFromLittleEndian<qint32>(buf.constData() + 4),
                   qFromLittleEndian<qint32>(buf.constData() + 8)};
    buf.remove(0, kRecordSize);
    Print(QStringLiteral("RECV ") + Show(r));
    unmatched_.append(r.msg);
  }
  // Comes after the loop because a command may clear pending_, which would leave buf dangling.
  Run();
}

void StandInLobby::Command(const QString &line) {
  const QString t = line.trimmed();
  if (t.isEmpty() || t.startsWith(QLatin1Char('#'))) {
    return;
  }
  queue_.append(t);
  Run();
}

// Commands can set off signals that lead back here, so running_ turns nested calls away. The
// current command stays at the head of the queue until it is done.
void StandInLobby::Run() {
  if (running_) {
    return;  // a command below is still running
  }
  running_ = true;
  while (!queue_.isEmpty()) {
    const QStringList f = queue_.first().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString verb = f.value(0);
    if (verb == QLatin1String("expect")) {
      const qint32 want = f.value(1).toInt();
      const qsizetype at = unmatched_.indexOf(want);
      if (at < 0) {
        break;  // wait for it
      }
      // Messages before the match are dropped with it: with 770, 771, 772 waiting, expect 771
      // leaves only 772.
      unmatched_.remove(0, at + 1);
      Print(QStringLiteral("MATCHED msg=%1").arg(want));
    } else if (verb == QLatin1String("send")) {
      // Missing numbers count as 0, so "send 771" has w=0 and l=0.
      const Record r{f.value(1).toInt(), f.value(2).toInt(), f.value(3).toInt()};
      const int times = f.size() > 4 ? std::max(1, f.value(4).toInt()) : 1;
      for (QLocalSocket *s : std::as_const(clients_)) {
        s->write(Encode(r).repeated(times));
        s->flush();
      }
      Print(QStringLiteral("SENT ") + Show(r) + QStringLiteral(" to=%1").arg(clients_.size()) +
            (times > 1 ? QStringLiteral(" times=%1").arg(times) : QString()));
    } else if (verb == QLatin1String("burst")) {
      // N records, the listed messages in turn, all in one write.
      const int count = std::clamp(f.value(1).toInt(), 0, 1000000);
      QList<qint32> msgs;
      for (qsizetype i = 2; i < f.size(); ++i) msgs.append(f[i].toInt());
      QByteArray bytes;
      // For example, "burst 3 771 772" sends 771, 772, 771; with no messages listed nothing is
      // built.
      for (int i = 0; i < count && !msgs.isEmpty(); ++i) bytes += Encode({msgs[i % msgs.size()], 0, 0});
      for (QLocalSocket *s : std::as_const(clients_)) {
        s->write(bytes);
        s->flush();
      }
      Print(QStringLiteral("SENT burst records=%1 to=%2").arg(bytes.size() / kRecordSize).arg(clients_.size()));
    } else if (verb == QLatin1String("hold")) {
      holding_ = true;
      for (QLocalSocket *s : std::as_const(clients_)) {
        s->setReadBufferSize(kRecordSize);
      }
      Print(QStringLiteral("HOLDING"));
    } else if (verb == QLatin1String("resume")) {
      holding_ = false;
      Print(QStringLiteral("RESUMED"));
      // Data already buffered raises no new readyRead, so each link is read by hand once its limit
      // is lifted (0 means none).
      for (QLocalSocket *s : QList<QLocalSocket *>(clients_)) {
        s->setReadBufferSize(0);
        OnClientData(s);
      }
    } else if (verb == QLatin1String("close")) {
      // Emptying clients_ first keeps later sends off the closing links.
      const QList<QLocalSocket *> links = clients_;
      clients_.clear();
      Print(QStringLiteral("CLOSING links=%1").arg(links.size()));
      for (QLocalSocket *s : links) {
        s->disconnectFromServer();  // its DISCONNECTED follows once the rest is written
      }
    } else if (verb == QLatin1String("busy")) {
      // The server must let go of the path before StartBusy binds it.
      DropClients();
      server_.close();
      if (StartBusy()) {
        Print(QStringLiteral("BUSY"));
      } else {
        Print(QStringLiteral("ERROR cannot make the endpoint busy: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
      }
    } else if (verb == QLatin1String("ready")) {
      // The busy socket and its file go first, so that the server can take the path again.
      StopBusy();
      if (server_.listen(path_)) {
        Print(QStringLiteral("READY"));
      } else {
        Print(QStringLiteral("ERROR cannot listen on %1: %2").arg(path_, server_.errorString()));
      }
    } else if (verb == QLatin1String("kill-client")) {
      if (client_.state() != QProcess::NotRunning) {
        client_.kill();
        // Waiting here lets the CLIENT EXITED line appear before the next command runs.
        client_.waitForFinished(3000);
      }
    } else if (verb == QLatin1String("quit")) {
      // f is a copy, so the exit code is still readable after the clear. The client gets 3 seconds
      // to end by itself before it is killed. This branch returns early, as removeFirst needs a
      // non-empty queue.
      queue_.clear();
      if (client_.state() != QProcess::NotRunning) {
        client_.terminate();
        if (!client_.waitForFinished(3000)) {
          client_.kill();
          client_.waitForFinished(3000);
        }
      }
      DropClients();
      server_.close();
      Print(QStringLiteral("QUIT"));
      running_ = false;
      emit Finished(f.value(1).toInt());
      return;
    } else {
      Print(QStringLiteral("ERROR unknown command: %1").arg(queue_.first()));
    }
    queue_.removeFirst();
  }
  running_ = false;
}

}  // namespace mjlobby
