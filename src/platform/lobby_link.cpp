#include "platform/lobby_link.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QScopedValueRollback>
#include <QThread>
#include <QtEndian>
#include <algorithm>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcLobby, "mj.lobby")

namespace mj {

namespace {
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

LocalLobbyLink::LocalLobbyLink(const QString &caption, QObject *parent, int connectWaitMs, LobbyLinkWaits waits)
    : LobbyLink(parent),
      path_(LobbyEndpointPath(caption)),
      connectWaitMs_(connectWaitMs),
      clock_(waits.clock != nullptr ? *waits.clock : systemClock_),
      pause_(waits.pause ? std::move(waits.pause) : [](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); }) {
  connect(&socket_, &QLocalSocket::readyRead, this, &LocalLobbyLink::OnReadyRead);
  connect(&socket_, &QLocalSocket::bytesWritten, this, &LocalLobbyLink::Pass);
  connect(&socket_, &QLocalSocket::disconnected, this, [this] {
    qCInfo(lcLobby) << "the lobby closed the link";
    // What it sent before it went is still handed on: the socket keeps no
    // more than its read bound, so the records waiting stay bounded too.
    TakeIn(true);
    Forget();
  });
  // What the socket reads beyond the records waiting stays with the system
  // (and the lobby) until there is room.
  socket_.setReadBufferSize(qint64{kWaitingRecords} * kLobbyRecordSize);
  nextPass_.setSingleShot(true);
  nextPass_.setInterval(0);
  connect(&nextPass_, &QTimer::timeout, this, &LocalLobbyLink::HandOn);
  retry_.setSingleShot(true);
  retry_.setInterval(kBusyRetryMs);
  connect(&retry_, &QTimer::timeout, this, &LocalLobbyLink::RetryBusy);
}

// The socket's own close on destruction must not reach this half-destroyed
// link. What the lobby has not taken yet (the last records before the end,
// such as the request to restore its window) gets a bounded while to leave;
// a busy lobby is tried again within it, with pauses between the tries.
LocalLobbyLink::~LocalLobbyLink() { FlushBeforeEnd(); }

void LocalLobbyLink::FlushBeforeEnd() {
  if (flushed_) {
    return;
  }
  flushed_ = true;
  socket_.disconnect(this);
  retry_.stop();
  nextPass_.stop();
  if (!incoming_.empty()) {
    qCInfo(lcLobby) << "the end drops" << incoming_.size() << "records from the lobby not handed on yet";
    incoming_.clear();
  }
  const std::int64_t end = clock_.MonotonicMs() + kEndFlushMs;
  const auto remaining = [&] { return static_cast<int>(std::clamp<std::int64_t>(end - clock_.MonotonicMs(), 0, kEndFlushMs)); };
  if (busy_ && !hold_.empty()) {
    const std::int64_t before = tries_;
    TryConnect(remaining());
    qCInfo(lcLobby) << "the busy lobby was tried" << tries_ - before << "times before the end";
  }
  if (socket_.state() == QLocalSocket::ConnectedState) {
    QByteArray rest;
    for (const LobbyHold::Held &h : hold_) {
      rest += EncodeLobbyRecord(h.record);
    }
    hold_.Clear();
    socket_.write(rest);
  }
  while (socket_.state() == QLocalSocket::ConnectedState && socket_.bytesToWrite() > 0 && remaining() > 0) {
    socket_.waitForBytesWritten(remaining());
  }
  if (HeldBytes() > 0) {
    qCWarning(lcLobby) << "the lobby did not take the last" << HeldBytes() << "bytes before the end";
  }
}

// A new link starts a new stream: a record's start read on the old one has
// no rest to come. Whole records read before are still the lobby's word.
void LocalLobbyLink::Forget() {
  pending_.clear();
  hold_.Clear();
}

LocalLobbyLink::Reach LocalLobbyLink::ConnectOnce() {
  ++tries_;
  socket_.abort();
  // A local endpoint takes a connection at once or not at all: the socket
  // is connected on return, or still connecting when the backlog is full.
  socket_.connectToServer(path_);
  if (socket_.state() == QLocalSocket::ConnectedState) {
    busy_ = false;
    retry_.stop();
    return Reach::kLinked;
  }
  if (socket_.state() == QLocalSocket::ConnectingState) {
    // Not accepted yet. The attempt is dropped here and made again later,
    // so nothing polls the endpoint in between.
    socket_.abort();
    return Reach::kNotYet;
  }
  const QLocalSocket::LocalSocketError error = socket_.error();
  if (error == QLocalSocket::ServerNotFoundError || error == QLocalSocket::ConnectionRefusedError) {
    return Reach::kGone;
  }
  if (!busy_) {  // said once, not on every retry
    qCWarning(lcLobby) << "the lobby's endpoint could not be reached:" << socket_.errorString();
  }
  return Reach::kBusy;
}

LocalLobbyLink::Reach LocalLobbyLink::TryConnect(int waitMs) {
  const std::int64_t end = clock_.MonotonicMs() + std::max(0, waitMs);
  for (;;) {
    const Reach reach = ConnectOnce();
    const std::int64_t left = end - clock_.MonotonicMs();
    if (reach != Reach::kNotYet) {
      return reach;
    }
    if (left <= 0) {
      return Reach::kBusy;
    }
    pause_(static_cast<int>(std::min<std::int64_t>(kConnectPauseMs, left)));
  }
}

bool LocalLobbyLink::Exists() {
  if (socket_.state() == QLocalSocket::ConnectedState || busy_) {
    return true;
  }
  if (path_.isEmpty()) {
    return false;
  }
  Forget();
  switch (TryConnect(connectWaitMs_)) {
    case Reach::kLinked:
      return true;
    case Reach::kGone:
      return false;
    case Reach::kBusy:
    case Reach::kNotYet:
      break;
  }
  // A full backlog or a slow accept: the lobby is there, and what is sent
  // meanwhile is held until it accepts.
  qCInfo(lcLobby) << "the lobby has not accepted the link within" << connectWaitMs_
                  << "ms; it counts as there and is tried again every" << kBusyRetryMs << "ms";
  busy_ = true;
  retry_.start();
  return true;
}

void LocalLobbyLink::RetryBusy() {
  switch (TryConnect(0)) {
    case Reach::kLinked:
      qCInfo(lcLobby) << "the lobby has accepted the link";
      Pass();
      return;
    case Reach::kBusy:
    case Reach::kNotYet:
      retry_.start();
      return;
    case Reach::kGone:
      qCInfo(lcLobby) << "the busy lobby has gone";
      busy_ = false;
      Forget();
      return;
  }
}

void LocalLobbyLink::Note(const LobbyRecord &record, LobbyHold::Outcome outcome) {
  using Step = LobbyHold::Step;
  switch (outcome.step) {
    case Step::kAdded:
      return;
    case Step::kJoined:
    case Step::kMoved:
      if (const std::int64_t n = repeated_.Note(record.message); n > 0) {
        qCInfo(lcLobby) << "the lobby has not taken message" << record.message
                        << "yet; told again, it replaces the held copy (" << n << "so far)";
      }
      return;
    case Step::kAnswerDropped:
    case Step::kNewDropped:
      // The lobby is there but takes nothing: it is not waited for.
      if (const std::int64_t n = dropped_.Note(outcome.dropped); n > 0) {
        qCWarning(lcLobby) << "the lobby takes nothing;" << HeldBytes() << "bytes are held;"
                           << (outcome.step == Step::kAnswerDropped ? "an older answer" : "message") << outcome.dropped
                           << "dropped (" << n << "so far)";
      }
      return;
  }
}

bool LocalLobbyLink::Send(const LobbyRecord &record, LobbyRecordKind kind) {
  if (!Exists()) {
    return false;
  }
  Note(record, hold_.Add(record, kind, HeldBytes() + kLobbyRecordSize > kHeldBytes));
  Pass();
  return true;
}

void LocalLobbyLink::Pass() {
  if (socket_.state() != QLocalSocket::ConnectedState) {
    return;
  }
  // The socket is given a little at a time, and only once it has handed on
  // all it had: what it holds can no longer be replaced or give way to news.
  constexpr int kPassRecords = 64;
  socket_.flush();
  while (!hold_.empty() && socket_.bytesToWrite() == 0) {
    QByteArray chunk;
    for (int i = 0; i < kPassRecords && !hold_.empty(); ++i) {
      chunk += EncodeLobbyRecord(hold_.front().record);
      hold_.PopFront();
    }
    if (socket_.write(chunk) != chunk.size()) {
      qCWarning(lcLobby) << "the link did not take" << chunk.size() / kLobbyRecordSize << "records";
      return;
    }
    socket_.flush();  // what the system takes now leaves at once; the rest is held
  }
}

void LocalLobbyLink::OnReadyRead() {
  if (nextPass_.isActive()) {
    return;  // the pass to come reads it, after what came before
  }
  HandOn();
}

void LocalLobbyLink::TakeIn(bool all) {
  for (;;) {
    const qsizetype room = kWaitingRecords - static_cast<qsizetype>(incoming_.size());
    if (!all && room <= 0) {
      return;
    }
    const qint64 want = all ? socket_.bytesAvailable() : room * kLobbyRecordSize - pending_.size();
    if (want <= 0 || socket_.bytesAvailable() == 0) {
      return;
    }
    pending_ += socket_.read(want);
    const qsizetype whole = pending_.size() / kLobbyRecordSize * kLobbyRecordSize;
    for (qsizetype pos = 0; pos < whole; pos += kLobbyRecordSize) {
      const LobbyRecord r = DecodeLobbyRecord(pending_.constData() + pos);
      if (IsLobbyToClientMessage(r.message)) {
        incoming_.push_back(r);
      } else if (const std::int64_t n = ignored_.Note(r.message); n > 0) {
        qCInfo(lcLobby) << "ignoring lobby message" << r.message << "(seen" << n << "times)";
      }
    }
    pending_.remove(0, whole);
  }
}

// A record's handler may run a nested event loop (the session's close waits
// for its peer): what arrives meanwhile is not handed on inside it, but
// after it has returned, in order. A pass that finds one under way leaves
// the records to it.
void LocalLobbyLink::HandOn() {
  if (reading_ || flushed_) {
    return;
  }
  const QScopedValueRollback reading(reading_, true);
  TakeIn();
  for (int i = 0; i < kRecordsPerPass && !incoming_.empty() && !flushed_; ++i) {
    const LobbyRecord r = incoming_.front();
    incoming_.pop_front();
    emit MessageReceived(r);
    TakeIn();  // room again: what the lobby sent meanwhile joins the queue behind
  }
  if (!incoming_.empty() && !flushed_) {
    nextPass_.start();
  }
}

std::unique_ptr<LobbyLink> MakeLobbyLink(const QString &caption, QObject *parent) {
  if (caption.isEmpty()) {
    return std::make_unique<NullLobbyLink>(parent);
  }
  return std::make_unique<LocalLobbyLink>(caption, parent);
}

}  // namespace mj
