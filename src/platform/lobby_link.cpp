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
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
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
  connect(&socket_, &QLocalSocket::stateChanged, this, [this](QLocalSocket::LocalSocketState state) {
    if (state != QLocalSocket::ConnectedState) {
      DropWriter();  // before anything else can use the descriptor's number
    }
  });
  connect(&socket_, &QLocalSocket::disconnected, this, [this] {
    qCInfo(lcLobby) << "the lobby closed the link";
    // What it wrote before it went is still handed on, read from the
    // socket as there is room; the link is gone once that is done.
    streamEnded_ = true;
    nextPass_.start();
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
  // Those waiting and those the socket has read.
  const qint64 unread = qint64(incoming_.size()) + (pending_.size() + socket_.bytesAvailable()) / kLobbyRecordSize;
  if (unread > 0) {
    qCInfo(lcLobby) << "the end drops" << unread << "records from the lobby not handed on yet";
  }
  incoming_.clear();
  const std::int64_t end = clock_.MonotonicMs() + kEndFlushMs;
  const auto remaining = [&] { return static_cast<int>(std::clamp<std::int64_t>(end - clock_.MonotonicMs(), 0, kEndFlushMs)); };
  if (busy_ && !hold_.empty()) {
    const std::int64_t before = tries_;
    TryConnect(remaining());
    qCInfo(lcLobby) << "the busy lobby was tried" << tries_ - before << "times before the end";
  }
  if (writable_ && !writeClosed_) {
    for (const LobbyHold::Held &h : hold_) {
      outgoing_ += EncodeLobbyRecord(h.record);
    }
    hold_.Clear();
    while (writable_ && !WriteOut() && remaining() > 0) {
      pollfd ready{static_cast<int>(socket_.socketDescriptor()), POLLOUT, 0};
      ::poll(&ready, 1, remaining());
    }
  }
  if (HeldBytes() > 0) {
    qCWarning(lcLobby) << "the lobby did not take the last" << HeldBytes() << "bytes before the end";
  }
  DropWriter();
}

// A new link starts a new stream: a record's start read on the old one has
// no rest to come. Whole records read before are still the lobby's word.
void LocalLobbyLink::Forget() {
  if (droppedTold_ > 0) {
    qCInfo(lcLobby) << droppedTold_ << "records told to the lobby after it stopped reading the link were dropped";
  }
  droppedTold_ = 0;
  writeClosed_ = false;
  streamEnded_ = false;
  pending_.clear();
  outgoing_.clear();
  hold_.Clear();
}

void LocalLobbyLink::MakeWriter() {
  writable_ = std::make_unique<QSocketNotifier>(socket_.socketDescriptor(), QSocketNotifier::Write);
  writable_->setEnabled(false);
  connect(writable_.get(), &QSocketNotifier::activated, this, &LocalLobbyLink::Pass);
}

void LocalLobbyLink::DropWriter() { writable_.reset(); }

LocalLobbyLink::Reach LocalLobbyLink::ConnectOnce() {
  ++tries_;
  DropWriter();
  socket_.abort();
  // A local endpoint takes a connection at once or not at all: the socket
  // is connected on return, or still connecting when the backlog is full.
  socket_.connectToServer(path_);
  if (socket_.state() == QLocalSocket::ConnectedState) {
    busy_ = false;
    retry_.stop();
    writeClosed_ = false;
    MakeWriter();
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
  // A lobby that closed the link is there until what it wrote before is
  // read: a new link now would drop that.
  if (socket_.state() == QLocalSocket::ConnectedState || busy_ || streamEnded_) {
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
  if (writeClosed_ || streamEnded_) {
    DropTold(1);
    return true;
  }
  Note(record, hold_.Add(record, kind, HeldBytes() + kLobbyRecordSize > kHeldBytes));
  Pass();
  return true;
}

void LocalLobbyLink::DropTold(std::int64_t records) {
  if (droppedTold_ == 0) {
    qCInfo(lcLobby) << "the lobby no longer reads the link: what is told to it is dropped until it is linked"
                    << "again (counted); what it wrote before is still handed on";
  }
  droppedTold_ += records;
}

void LocalLobbyLink::Pass() {
  if (!writable_ || writeClosed_) {
    return;
  }
  // The system is given a little at a time, and only once it has taken all
  // it was given: what it holds can no longer be replaced or give way to
  // news.
  constexpr int kPassRecords = 64;
  while (WriteOut() && !hold_.empty()) {
    for (int i = 0; i < kPassRecords && !hold_.empty(); ++i) {
      outgoing_ += EncodeLobbyRecord(hold_.front().record);
      hold_.PopFront();
    }
  }
}

bool LocalLobbyLink::WriteOut() {
  while (!outgoing_.isEmpty()) {
    const ssize_t n = ::send(static_cast<int>(socket_.socketDescriptor()), outgoing_.constData(),
                             static_cast<size_t>(outgoing_.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      outgoing_.remove(0, n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      StopWriting(errno);
      return false;
    } else {
      writable_->setEnabled(true);  // the rest once the system takes more
      return false;
    }
  }
  writable_->setEnabled(false);
  return true;
}

void LocalLobbyLink::StopWriting(int error) {
  if (error != EPIPE && error != ECONNRESET) {
    qCWarning(lcLobby) << "a write to the lobby failed:" << std::strerror(error);
  }
  writeClosed_ = true;
  DropWriter();
  DropTold(qint64(hold_.size()) + (outgoing_.size() + kLobbyRecordSize - 1) / kLobbyRecordSize);
  hold_.Clear();
  outgoing_.clear();
}

void LocalLobbyLink::OnReadyRead() {
  if (nextPass_.isActive()) {
    return;  // the pass to come reads it, after what came before
  }
  HandOn();
}

void LocalLobbyLink::TakeIn() {
  for (;;) {
    const qsizetype room = kWaitingRecords - static_cast<qsizetype>(incoming_.size());
    const qint64 want = room * kLobbyRecordSize - pending_.size();
    if (room <= 0 || want <= 0 || socket_.bytesAvailable() == 0) {
      break;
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
  if (streamEnded_ && socket_.bytesAvailable() == 0) {
    // Read to its end: the link is gone, and a new one may be made.
    if (!pending_.isEmpty()) {
      qCInfo(lcLobby) << "the lobby's last" << pending_.size() << "bytes were no whole record";
    }
    Forget();
  }
}

// A record's handler may run a nested event loop (the session's close waits
// for its peer): what arrives meanwhile is not handed on inside it, but
// after it has returned, in order; only the questions are handed on inside
// it. A pass that finds a handler under way leaves the other records to it.
void LocalLobbyLink::HandOn() {
  if (flushed_) {
    return;
  }
  if (reading_) {
    HandOnQuestions();
    return;
  }
  const QScopedValueRollback reading(reading_, true);
  TakeIn();
  for (int i = 0; i < kRecordsPerPass && !incoming_.empty() && !flushed_; ++i) {
    const LobbyRecord r = incoming_.front();
    incoming_.pop_front();
    if (answeredAtOnce_ && (!incoming_.empty() || socket_.bytesAvailable() > 0)) {
      nextPass_.start();  // a handler that waits still gets the questions behind
    }
    emit MessageReceived(r);
    TakeIn();  // room again: what the lobby sent meanwhile joins the queue behind
  }
  if (flushed_) {
    return;
  }
  if (!incoming_.empty() || streamEnded_) {
    nextPass_.start();
  } else {
    nextPass_.stop();
  }
}

void LocalLobbyLink::HandOnQuestions() {
  if (!answeredAtOnce_) {
    return;
  }
  const auto question = [this] { return std::find_if(incoming_.begin(), incoming_.end(), std::cref(answeredAtOnce_)); };
  TakeIn();
  for (int i = 0; i < kRecordsPerPass && !flushed_; ++i) {
    const auto q = question();
    if (q == incoming_.end()) {
      return;
    }
    const LobbyRecord r = *q;
    incoming_.erase(q);
    emit MessageReceived(r);
    TakeIn();
  }
  if (!flushed_ && question() != incoming_.end()) {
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
