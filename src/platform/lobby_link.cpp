#include "platform/lobby_link.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QtEndian>
#include <algorithm>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcLobby, "mj.lobby")

namespace mj {

namespace {
constexpr int kConnectWaitMs = 500;
constexpr auto kPrivate = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser |
                          QFile::WriteUser | QFile::ExeUser;

// Makes a folder of ours mode 0700; false when it is another user's or the
// mode cannot be set.
bool MakePrivate(const QString &dir) {
  if (QFileInfo(dir).ownerId() != ::getuid()) {
    qCWarning(lcLobby) << "the runtime folder belongs to another user:" << dir;
    return false;
  }
  if ((QFile::permissions(dir) & ~kPrivate) != 0 && !QFile::setPermissions(dir, kPrivate)) {
    qCWarning(lcLobby) << "the runtime folder cannot be made private:" << dir;
    return false;
  }
  return true;
}

}  // namespace

QString LobbyRuntimeDir() {
  // A runtime folder of ours with a loose mode would be passed over for a
  // shared fallback; tighten it first.
  const QString env = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!env.isEmpty() && QFileInfo(env).isDir()) {
    MakePrivate(env);
  }
  const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (dir.isEmpty() || !QDir().mkpath(dir)) {
    return {};
  }
  return MakePrivate(dir) ? dir : QString();
}

QString LobbyEndpointPath(const QString &caption) {
  const QString dir = LobbyRuntimeDir();
  if (dir.isEmpty()) {
    return {};
  }
  const QByteArray hash = QCryptographicHash::hash(caption.toUtf8(), QCryptographicHash::Sha256).toHex();
  return dir + QStringLiteral("/mjlobby-") + QString::fromLatin1(hash.left(32));
}

QByteArray EncodeLobbyRecord(const LobbyRecord &r) {
  QByteArray out(kLobbyRecordSize, '\0');
  qToLittleEndian<std::int32_t>(r.message, out.data());
  qToLittleEndian<std::int32_t>(r.wParam, out.data() + 4);
  qToLittleEndian<std::int32_t>(r.lParam, out.data() + 8);
  return out;
}

LobbyRecord DecodeLobbyRecord(const char *bytes) {
  return {qFromLittleEndian<std::int32_t>(bytes), qFromLittleEndian<std::int32_t>(bytes + 4),
          qFromLittleEndian<std::int32_t>(bytes + 8)};
}

LocalLobbyLink::LocalLobbyLink(const QString &caption, QObject *parent)
    : LobbyLink(parent), path_(LobbyEndpointPath(caption)) {
  connect(&socket_, &QLocalSocket::readyRead, this, &LocalLobbyLink::OnReadyRead);
  connect(&socket_, &QLocalSocket::disconnected, this, [this] {
    qCInfo(lcLobby) << "the lobby closed the link";
    pending_.clear();
  });
}

// The socket's own close on destruction must not reach this half-destroyed
// link. What the lobby has not taken yet (the last records before the end,
// such as the request to restore its window) gets a bounded while to leave.
LocalLobbyLink::~LocalLobbyLink() {
  socket_.disconnect(this);
  const QDeadlineTimer deadline(kEndFlushMs);
  while (socket_.state() == QLocalSocket::ConnectedState && socket_.bytesToWrite() > 0 && !deadline.hasExpired()) {
    socket_.waitForBytesWritten(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
  }
  if (socket_.state() == QLocalSocket::ConnectedState && socket_.bytesToWrite() > 0) {
    qCWarning(lcLobby) << "the lobby did not take the last" << socket_.bytesToWrite() << "bytes before the end";
  }
}

bool LocalLobbyLink::Exists() {
  if (socket_.state() == QLocalSocket::ConnectedState) {
    return true;
  }
  if (path_.isEmpty()) {
    return false;
  }
  socket_.abort();
  pending_.clear();
  socket_.connectToServer(path_);
  return socket_.waitForConnected(kConnectWaitMs);
}

bool LocalLobbyLink::Send(const LobbyRecord &record) {
  if (!Exists()) {
    return false;
  }
  if (socket_.bytesToWrite() + kLobbyRecordSize > kHeldBytes) {
    // The lobby is there but takes nothing: it is not waited for.
    if (const std::int64_t n = dropped_.Note(record.message); n > 0) {
      qCWarning(lcLobby) << "the lobby takes nothing;" << socket_.bytesToWrite()
                         << "bytes are held; message" << record.message << "dropped (" << n << "so far)";
    }
    return true;
  }
  if (socket_.write(EncodeLobbyRecord(record)) != kLobbyRecordSize) {
    return false;
  }
  socket_.flush();  // what the system takes now leaves at once; the rest is held
  return true;
}

void LocalLobbyLink::OnReadyRead() {
  pending_ += socket_.readAll();
  qsizetype pos = 0;
  for (; pending_.size() - pos >= kLobbyRecordSize; pos += kLobbyRecordSize) {
    const LobbyRecord r = DecodeLobbyRecord(pending_.constData() + pos);
    if (IsLobbyToClientMessage(r.message)) {
      emit MessageReceived(r);
    } else if (const std::int64_t n = ignored_.Note(r.message); n > 0) {
      qCInfo(lcLobby) << "ignoring lobby message" << r.message << "(seen" << n << "times)";
    }
  }
  pending_.remove(0, pos);
}

std::unique_ptr<LobbyLink> MakeLobbyLink(const QString &caption, QObject *parent) {
  if (caption.isEmpty()) {
    return std::make_unique<NullLobbyLink>(parent);
  }
  return std::make_unique<LocalLobbyLink>(caption, parent);
}

}  // namespace mj
