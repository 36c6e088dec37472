/*
 * Plays a list of script steps against one client at a time over loopback TCP. ReadSocket cuts
 * incoming bytes into frames and queues them in frames_, the steps take them through the Context
 * methods, and Advance, woken by socket events and timers, runs steps until one has to wait.
 * Whatever ends the script goes through Finish, which stops the timers and reports the result. A
 * second listener answers HTTP requests from files held in memory, so Serve has to come before a
 * step that names a served file runs. All of it relies on one event loop, and no call here blocks.
 */
#include "standin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <algorithm>

#ifdef Q_OS_LINUX
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif

namespace mj::standin {

// The ending is tried first, so the body matters only for a name with none of the three endings.
// Just the first 64 bytes are looked at, with outer white space and letter case ignored: a body
// starting with a newline and "<HTML>" is still text/html.
QByteArray ServedType(const QString &name, const QByteArray &body) {
  static const struct {
    const char *ending;
    const char *type;
  } kTypes[] = {{".html", "text/html"}, {".htm", "text/html"}, {".xml", "text/xml"}};
  for (const auto &t : kTypes) {
    if (name.endsWith(QLatin1String(t.ending), Qt::CaseInsensitive)) return t.type;
  }
  const QByteArray start = body.left(64).trimmed().toLower();
  if (start.startsWith("<!doctype html") || start.startsWith("<html")) return "text/html";
  return "application/octet-stream";
}

// clock_ starts here because every time stamp in the class is read from it. The wake and deadline
// timers are single shot, since each step arms them anew, while pulse_ repeats and needs the
// precise timer type to be measured against a limit of a few milliseconds.
Standin::Standin(StepList steps, QObject *parent) : QObject(parent), steps_(std::move(steps)) {
  deadline_.setSingleShot(true);
  connect(&deadline_, &QTimer::timeout, this, &Standin::OnDeadline);
  connect(&server_, &QTcpServer::newConnection, this, &Standin::OnNewConnection);
  wake_.setSingleShot(true);
  connect(&wake_, &QTimer::timeout, this, &Standin::Advance);
  pulse_.setTimerType(Qt::PreciseTimer);
  connect(&pulse_, &QTimer::timeout, this, &Standin::OnPulse);
  clock_.start();
}

namespace {
constexpr int kPulseMs = 5;
constexpr int kLateMs = 15;  // a pulse or a read this late means the stand-in was held up
}  // namespace

// Records when the event loop was held up. With pulses at 100 and 105 and the next only at 130,
// the gap of 25 is over kLateMs, so lastStallMs_ becomes 130 and frames read up to 145 do not
// count as steady.
void Standin::OnPulse() {
  const qint64 now = clock_.elapsed();
  if (now - lastPulseMs_ > kLateMs) {
    lastStallMs_ = now;
  }
  lastPulseMs_ = now;
}

// Starting a running timer restarts it, so only the latest request holds. A negative time becomes
// 0, which means the next turn of the event loop.
void Standin::WakeAfter(int ms) { wake_.start(std::max(0, ms)); }

Standin::~Standin() {
  if (socket_) {
    // The socket may close while the members are being destroyed; without this its signals would
    // reach OnDisconnected on a half-destroyed object.
    socket_->disconnect(this);
  }
}

bool Standin::Listen(quint16 port, QString *error) {
  if (!server_.listen(QHostAddress::LocalHost, port)) {
    if (error != nullptr) {
      *error = server_.errorString();
    }
    return false;
  }
  return true;
}

// Files are read into memory once, so later changes on disk are not served. A second call adds its
// files to the earlier ones and keeps the port already in use.
bool Standin::Serve(const QString &folder, QString *error) {
  constexpr qint64 kMaxServed = 4 * 1024 * 1024;
  const QDir dir(folder);
  if (!dir.exists()) {
    if (error != nullptr) *error = QStringLiteral("no folder %1").arg(folder);
    return false;
  }
  for (const QFileInfo &info : dir.entryInfoList(QDir::Files | QDir::NoSymLinks)) {
    QFile f(info.filePath());
    // A file that is too large or cannot be opened is passed over without an error here; a send
    // step that names it fails when it runs.
    if (info.size() > kMaxServed || !f.open(QIODevice::ReadOnly)) continue;
    state_.served.insert(info.fileName(), f.readAll());
  }
  if (!http_.isListening() && !http_.listen(QHostAddress::LocalHost, 0)) {
    if (error != nullptr) *error = http_.errorString();
    return false;
  }
  // The unique connection keeps a repeated call from attaching the slot twice.
  connect(&http_, &QTcpServer::newConnection, this, &Standin::OnHttpConnection, Qt::UniqueConnection);
  state_.httpBase = QStringLiteral("http://127.0.0.1:%1/").arg(http_.serverPort());
  return true;
}

void Standin::OnHttpConnection() {
  while (QTcpSocket *s = http_.nextPendingConnection()) {
    connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    // Each socket carries its own progress in two dynamic properties, "request" and "answered".
    // The socket is also the context object, so the handler goes away with it.
    connect(s, &QTcpSocket::readyRead, s, [this, s] {
      if (s->property("answered").toBool()) {
        s->readAll();
        return;
      }
      // A request may arrive in pieces, so the bytes are kept until the blank line that ends the
      // headers. More than 16384 bytes without one aborts the connection.
      QByteArray request = s->property("request").toByteArray() + s->readAll();
      if (!request.contains("\r\n\r\n")) {
        if (request.size() > 16384) s->abort();
        else s->setProperty("request", request);
        return;
      }
      s->setProperty("answered", true);
      // "GET /a.html HTTP/1.1" gives the path "/a.html" and the name "a.html". The name is looked
      // up exactly as sent, and only among the files already loaded, so a request never reaches
      // the disk.
      const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
      const QString path = words.size() >= 2 ? QString::fromLatin1(words[1]) : QString();
      const QString name = path.startsWith(u'/') ? path.mid(1) : QString();
      const bool get = !words.isEmpty() && words[0] == "GET";
      const bool found = get && state_.served.contains(name);
      const QByteArray body = found ? state_.served.value(name) : QByteArray("not found\n");
      const QByteArray status = found ? "200 OK" : get ? "404 Not Found" : "405 Method Not Allowed";
      emit Output(QStringLiteral("GET %1 %2").arg(path.left(200)).arg(QString::fromLatin1(status.left(3))));
      const QByteArray type = found ? ServedType(name, body) : QByteArray("text/plain");
      s->write("HTTP/1.1 " + status + "\r\nContent-Type: " + type +
               "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
      // The socket closes only after the written reply has gone out.
      s->disconnectFromHost();
    });
  }
}

// The first pass is queued rather than run here, so the caller can still connect to the signals
// after this returns. lastPulseMs_ is set to now because the clock has run since construction, and
// the first pulse would otherwise look late. The outermost block gets one pass.
void Standin::Start() {
  running_ = true;
  lastPulseMs_ = clock_.elapsed();
  pulse_.start(kPulseMs);
  stack_.push_back(Block{&steps_, 0, 1});
  QTimer::singleShot(0, this, &Standin::Advance);
}

Step *Standin::CurrentStep() const {
  if (stack_.empty()) {
    return nullptr;
  }
  const Block &b = stack_.back();
  return b.index < b.steps->size() ? (*b.steps)[b.index].get() : nullptr;
}

// Runs steps until one waits, the script ends or a step fails. Events that
// arrive while a step runs (a frame read during an accept) only ask for
// another pass.
void Standin::Advance() {
  if (!running_) {
    return;
  }
  if (advancing_) {
    // The outer loop sees this flag and goes round again, so a frame that came in while a step was
    // running is not left until the next event.
    again_ = true;
    return;
  }
  advancing_ = true;
  do {
    again_ = false;
    while (running_) {
      if (leaving_) {
        // The client has left the table: its close ends the script.
        if (!connected_) {
          Finish(true, {});
        }
        break;
      }
      if (stack_.empty()) {
        Finish(true, {});
        break;
      }
      Block &top = stack_.back();
      if (top.index >= top.steps->size()) {
        // The end of a block: another pass of a loop, or back to its parent.
        if (top.passesLeft == 0 || --top.passesLeft > 0) {
          top.index = 0;
          continue;
        }
        stack_.pop_back();
        if (!stack_.empty()) {
          // The parent's index still points at the loop step whose body has just ended. The
          // reference top is dead after the pop, so the parent is fetched anew.
          ++stack_.back().index;
        }
        continue;
      }
      Step *step = (*top.steps)[top.index].get();
      if (const StepList *body = step->Body()) {
        stack_.push_back(Block{body, 0, step->Passes()});
        continue;
      }
      // A waiting step is run again on every event, but its deadline is armed only the first time;
      // otherwise each arriving frame would push the timeout back. A timeout of 0 arms none.
      if (!stepStarted_) {
        stepStarted_ = true;
        if (step->TimeoutMs() > 0) {
          deadline_.start(step->TimeoutMs());
        }
      }
      const StepOutcome r = step->Run(*this);
      if (r.kind() == StepOutcome::Kind::Failed) {
        Finish(false, QStringLiteral("line %1: %2").arg(step->line()).arg(r.reason()));
        break;
      }
      if (r.kind() == StepOutcome::Kind::Waiting) {
        break;
      }
      StepFinished();
    }
  } while (again_ && running_);
  advancing_ = false;
}

void Standin::StepFinished() {
  stepStarted_ = false;
  deadline_.stop();
  wake_.stop();
  ++stack_.back().index;
}

// The one timer serves two purposes: the time limit of the current step, or, once the client has
// left, the limit for its close. A step whose OnTimeout does not fail counts as finished, which is
// how a plain wait ends.
void Standin::OnDeadline() {
  if (running_ && leaving_) {
    Finish(false, QStringLiteral("line %1: the client left the table but did not close within %2 ms")
                      .arg(state_.leaveLine)
                      .arg(state_.leaveCloseMs));
    return;
  }
  Step *step = CurrentStep();
  if (!running_ || step == nullptr) {
    return;
  }
  const StepOutcome r = step->OnTimeout(*this);
  if (r.kind() == StepOutcome::Kind::Failed) {
    Finish(false, QStringLiteral("line %1: %2").arg(step->line()).arg(r.reason()));
    return;
  }
  StepFinished();
  Advance();
}

// Clearing running_ first makes any later event a no-op for the script. The stack is emptied, so
// callers must not use a reference to a block afterwards. Finished is emitted last, after the log
// line.
void Standin::Finish(bool ok, const QString &failure) {
  running_ = false;
  deadline_.stop();
  wake_.stop();
  pulse_.stop();
  stack_.clear();
  if (socket_) {
    socket_->flush();
  }
  emit Output(ok ? QStringLiteral("DONE") : QStringLiteral("FAIL ") + failure);
  if (ok && linger_) {
    lingering_ = true;
    // Clients that connected earlier have already had their newConnection signal, so they are
    // picked up here. A failed script does not linger.
    OnNewConnection();
  }
  emit Finished(ok);
}

bool Standin::Connected() const { return connected_; }

// With nobody waiting this returns false and leaves the current connection alone; otherwise the
// new client replaces it. Stream and gap data start afresh, but the tags in state_ stay, so a
// reconnecting client can be checked against the tag it held.
bool Standin::AcceptNext() {
  if (!server_.hasPendingConnections()) {
    return false;
  }
  CloseConnection();
  QTcpSocket *s = server_.nextPendingConnection();
  socket_ = s;
  connected_ = true;
  ++connectionNo_;
  partial_.clear();
  frames_.clear();
  lastArrivalMs_ = -1;
  onlyHeartbeats_ = true;
  connect(s, &QTcpSocket::readyRead, this, &Standin::ReadSocket);
  connect(s, &QTcpSocket::disconnected, this, &Standin::OnDisconnected);
  emit Output(QStringLiteral("ACCEPT %1").arg(connectionNo_));
  // Data or a close may have come before the signals were connected and would not be announced
  // again, so both are looked for by hand.
  ReadSocket();
  if (s->state() != QAbstractSocket::ConnectedState) {
    OnDisconnected();
  }
  return true;
}

void Standin::CloseConnection() {
  if (!socket_) {
    return;
  }
  QTcpSocket *s = socket_;
  // Letting go of the socket and its signals before closing keeps this close from being logged as
  // the client's.
  socket_ = nullptr;
  s->disconnect(this);
  if (connected_) {
    connected_ = false;
    emit Output(QStringLiteral("CLOSED %1 by=standin").arg(connectionNo_));
  }
  // Frames written just before are still delivered: the socket goes once
  // its data is out.
  s->flush();
  s->disconnectFromHost();
  // The close may complete at once, and then no further disconnected signal comes to trigger the
  // deletion.
  if (s->state() == QAbstractSocket::UnconnectedState) {
    s->deleteLater();
  } else {
    connect(s, &QAbstractSocket::disconnected, s, &QObject::deleteLater);
  }
}

void Standin::Send(const WireFrame &f, int length) {
  if (!socket_) {
    return;
  }
  length = std::clamp(length, 1, kFrameLen);
  socket_->write(reinterpret_cast<const char *>(f.data()), length);
  if (length < kFrameLen) {
    // Part of a frame: the client never takes its tag.
    emit Output(QStringLiteral("SEND cut=%1 ").arg(length) + DescribeFrame(f));
    return;
  }
  // heldTag follows what the client now holds, so later steps can compare its frames with it.
  if (ClientTakesTag(f[wire_at::kCmdLow])) {
    state_.heldTag = TagOf(f);
  }
  emit Output(QStringLiteral("SEND ") + DescribeFrame(f));
}

// Frames passed over are dropped for good, not put back. A frame counts as opening while its
// connection has carried nothing but heartbeats.
std::optional<WireFrame> Standin::TakeFrame(bool passOpeningHeartbeats) {
  while (!frames_.empty()) {
    const ReceivedFrame r = frames_.front();
    frames_.pop_front();
    if (!state_.ignored.contains(CommandOf(r.frame)) && !(passOpeningHeartbeats && r.opening)) {
      return r.frame;
    }
  }
  return std::nullopt;
}

std::optional<ReceivedFrame> Standin::TakeReceived() {
  if (frames_.empty()) {
    return std::nullopt;
  }
  const ReceivedFrame r = frames_.front();
  frames_.pop_front();
  return r;
}

void Standin::DropFrames() { frames_.clear(); }

void Standin::OnNewConnection() {
  if (running_) {
    Advance();
    return;
  }
  // Lingering after the script: take each new client and log what it sends.
  while (lingering_ && server_.hasPendingConnections()) {
    AcceptNext();
  }
}

void Standin::ReadSocket() {
  if (!socket_) {
    return;
  }
  partial_.append(socket_->readAll());
#ifdef Q_OS_LINUX
  // Acknowledge at once, so the client's small writes are never held back
  // and bunched by the wait for our acknowledgement.
  const int one = 1;
  ::setsockopt(static_cast<int>(socket_->socketDescriptor()), IPPROTO_TCP, TCP_QUICKACK, &one, sizeof one);
#endif
  // All frames of one read share this time, so two that arrive together have a gap of 0.
  const qint64 now = clock_.elapsed();
  // The first test catches a delay whose late pulse has not fired yet, the second one that has
  // just ended.
  const bool steady = now - lastPulseMs_ <= kLateMs && now - lastStallMs_ > kLateMs;
  qsizetype used = 0;
  // With 600 bytes buffered and frames of 272, two frames are cut and 56 bytes stay for the next
  // read.
  while (partial_.size() - used >= kFrameLen) {
    WireFrame f;
    std::copy_n(reinterpret_cast<const std::uint8_t *>(partial_.constData()) + used, kFrameLen, f.begin());
    used += kFrameLen;
    state_.clientTag = TagOf(f);
    onlyHeartbeats_ = onlyHeartbeats_ && CommandOf(f) == wire_cmd::kHeartbeat;
    // After the script, and once the client has left, nothing takes frames:
    // they are logged only.
    // The login, reconnect and leave frames go straight to the socket, past
    // the client's send ring and its one frame a tick: they are not judged
    // by their gap, nor is the frame after one judged by its gap to them.
    const bool straight = CommandOf(f) == 18 || CommandOf(f) == 28 || IsLeaveFrame(f);
    if (running_ && !leaving_) {
      frames_.push_back(ReceivedFrame{f, now, straight || lastArrivalMs_ < 0 ? -1 : now - lastArrivalMs_, steady,
                                      onlyHeartbeats_});
    }
    if (!straight) lastArrivalMs_ = now;
    emit Output(QStringLiteral("RECV ") + DescribeFrame(f));
    if (running_ && !leaving_ && state_.mayLeave && IsLeaveFrame(f)) {
      Leave();
    }
  }
  partial_.remove(0, used);
  if (used > 0) {
    Advance();
  }
}

// The client's leave frame after may-leave: the step under way is given
// up, and the script ends as done once the client closes.
void Standin::Leave() {
  leaving_ = true;
  frames_.clear();
  wake_.stop();
  deadline_.stop();
  if (state_.leaveCloseMs > 0) {
    deadline_.start(state_.leaveCloseMs);
  }
  emit Output(QStringLiteral("LEFT"));
}

void Standin::OnDisconnected() {
  if (!socket_ || !connected_) {
    return;
  }
  // The last bytes are read while the connection still counts as open, so their frames are logged
  // before CLOSED and steps can still take them. socket_ itself stays set until CloseConnection
  // disposes of it.
  ReadSocket();
  connected_ = false;
  if (!partial_.isEmpty()) {
    emit Output(QStringLiteral("PARTIAL %1").arg(partial_.size()));
    partial_.clear();
  }
  emit Output(QStringLiteral("CLOSED %1 by=client").arg(connectionNo_));
  Advance();
}

}  // namespace mj::standin
