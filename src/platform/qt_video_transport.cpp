/*
 * Holds one TLS connection to the video relay, logs in over it and passes frames both ways. A
 * login runs through Attempt, Connect and OnEncrypted when there is no connection yet; a
 * connection that fails or is closed ends in Drop, which clears its state and may schedule a
 * retry. names_ outlives a connection, so the slots asked for are requested again on the next one,
 * while states_ starts over from 0. The host and port must be set before Login.
 */
#include "platform/qt_video_transport.h"

#include "platform/video_frames.h"

#include <algorithm>
#include <QLoggingCategory>
#include <QNetworkProxy>
#include <QSslConfiguration>

Q_LOGGING_CATEGORY(lcVideo, "mj.platform.video")

namespace mj {

VideoRelayOptions VideoRelayOptionsFor(const ClientData &data, const QString &caSetting) {
  VideoRelayOptions options;
  // A variable that is set but empty still replaces the setting; Connect then uses the system's
  // store.
  options.caFile = qEnvironmentVariableIsSet("MJ_TEST_VIDEO_CAFILE") ? qEnvironmentVariable("MJ_TEST_VIDEO_CAFILE")
                                                                     : caSetting;
  bool ok = false;
  const int port = qEnvironmentVariableIntValue("MJ_TEST_VIDEO_PORT", &ok);
  // An unset variable, text that is no number or a port such as 70000 gives 0, and RelayPort then
  // uses the port from SetHostPort.
  options.portOverride = ok && port > 0 && port <= 65535 ? port : 0;
  if (data.ProxyType == 5) {
    options.proxyHost = data.ProxyHost;
    options.proxyPort = data.ProxyPort;
    options.proxyUser = data.ProxyUser;
    options.proxyPass = data.ProxyPass;
  }
  return options;
}

namespace {
// What one read takes from the socket; the socket buffers no more.
constexpr qint64 kReadChunk = 256 * 1024;
// Own pictures are dropped while this much waits to be sent.
constexpr qint64 kSendBacklog = 512 * 1024;
}  // namespace

QtVideoTransport::QtVideoTransport(VideoRelayOptions options, QObject *parent)
    : QObject(parent), options_(std::move(options)), retryMs_(std::max(1, options_.retryFirstMs)) {
  limit_.setSingleShot(true);
  retry_.setSingleShot(true);
  connect(&retry_, &QTimer::timeout, this, [this] {
    if (!wanted_) return;
    qCInfo(lcVideo) << "the video login is tried again";
    Attempt();
  });
  connect(&limit_, &QTimer::timeout, this, [this] {
    qCInfo(lcVideo) << "the video relay did not answer in time";
    Drop(kVideoLoginLost);
  });
}

// The TLS back end loads with the first socket: the socket is made when the
// relay is first connected, not with the transport.
QSslSocket &QtVideoTransport::Socket() {
  // Made once and used for every later connection, so each signal is connected only once.
  if (socket_) return *socket_;
  socket_ = std::make_unique<QSslSocket>();
  QSslSocket *sock = socket_.get();
  sock->setReadBufferSize(kReadChunk);
  connect(sock, &QSslSocket::encrypted, this, &QtVideoTransport::OnEncrypted);
  connect(sock, &QIODevice::readyRead, this, &QtVideoTransport::OnRead);
  connect(sock, &QSslSocket::sslErrors, this, [this](const QList<QSslError> &errors) {
    // Never ignored: the handshake fails and the login is refused.
    unverified_ = true;
    for (const QSslError &e : errors) qCInfo(lcVideo) << "video relay certificate:" << e.errorString();
  });
  connect(sock, &QAbstractSocket::errorOccurred, this, &QtVideoTransport::OnFailed);
  // One loss can raise both signals. The second finds no login owed and the retry timer already
  // running, so nothing is reported or doubled twice.
  connect(sock, &QAbstractSocket::disconnected, this, &QtVideoTransport::OnFailed);
  return *sock;
}

QtVideoTransport::~QtVideoTransport() {
  if (socket_) {
    // Cut first, so that the signals abort() raises do not call into an object being destroyed.
    socket_->disconnect(this);
    socket_->abort();
  }
}

void QtVideoTransport::SetPeerCount(int n) {
  n = std::clamp(n, 1, kVideoSlotMax);
  // Runs while count_ still has its old value, since DropPeer ignores slots above it: going from 3
  // to 1 drops 2 and 3. A count of 0 is taken as 1.
  for (int s = n + 1; s <= count_; ++s) DropPeer(s);
  count_ = n;
}

void QtVideoTransport::Login(const QString &ownName) {
  name_ = ownName;
  const int port = RelayPort();
  // The refusal reaches the listener inside this call and is not retried. A connection that is
  // already up stays up.
  if (!ValidVideoName(ownName) || host_.isEmpty() || port <= 0 || port > 65535) {
    qCInfo(lcVideo) << "no video login: no name or relay address";
    wanted_ = false;
    retry_.stop();
    if (events_ != nullptr) events_->LoginResult(kVideoLoginLost);
    return;
  }
  wanted_ = true;
  retry_.stop();
  Attempt();
}

void QtVideoTransport::Attempt() {
  // After a refused login the connection may still be up; the new login then goes over it without
  // another handshake.
  if (Ready()) {
    ++loginsAwaited_;
    Write({VideoMsgKind::Login, 0, 0, name_, {}, {}});
    return;
  }
  // One login goes out once the connection is up, with the latest name.
  loginsAwaited_ = 1;
  if (State() == QAbstractSocket::UnconnectedState) Connect();
}

void QtVideoTransport::Connect() {
  // Half a message left from the last connection must not be joined to the first bytes of this
  // one.
  reader_ = VideoWireReader();
  unverified_ = false;
  QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
  conf.setPeerVerifyMode(QSslSocket::VerifyPeer);
  conf.setProtocol(QSsl::TlsV1_2OrLater);
  if (!options_.caFile.isEmpty()) {
    // Only the named file's certificates are trusted; an unreadable file
    // trusts nothing.
    conf.setCaCertificates(QSslCertificate::fromPath(options_.caFile, QSsl::Pem));
  }
  QSslSocket &socket = Socket();
  socket.setSslConfiguration(conf);
  if (options_.proxyHost.isEmpty()) {
    // Set explicitly: a socket's default is the application's proxy, and this one may still carry
    // the proxy of an earlier connection.
    socket.setProxy(QNetworkProxy::NoProxy);
  } else {
    socket.setProxy(QNetworkProxy(QNetworkProxy::Socks5Proxy, options_.proxyHost, options_.proxyPort,
                                   options_.proxyUser, options_.proxyPass));
  }
  // Covers the connecting and the handshake; OnEncrypted stops it, so the wait for the login
  // result is not limited by it.
  limit_.start(options_.connectLimitMs);
  socket.connectToHostEncrypted(host_, static_cast<quint16>(RelayPort()));
}

void QtVideoTransport::OnEncrypted() {
  limit_.stop();
  // Attempt has already counted this login in loginsAwaited_, so it is not counted here.
  Write({VideoMsgKind::Login, 0, 0, name_, {}, {}});
  // The slots asked for before the connection was up.
  for (int s = 1; s <= count_; ++s) {
    if (!names_[static_cast<std::size_t>(s)].isEmpty()) {
      Write({VideoMsgKind::Request, s, 0, names_[static_cast<std::size_t>(s)], {}, {}});
    }
  }
}

void QtVideoTransport::ScheduleRetry() {
  // A pause already running is kept, so one failure that arrives by several ways doubles the pause
  // once.
  if (!wanted_ || retry_.isActive()) return;
  qCInfo(lcVideo) << "the video login is tried again in" << retryMs_ << "ms";
  retry_.start(retryMs_);
  const int most = std::max(options_.retryMaxMs, 1);
  // With 5000 and 60000 the pauses are 5000, 10000, 20000, 40000, then 60000 from there on.
  // Comparing with half the limit keeps the doubling from overflowing.
  retryMs_ = retryMs_ >= most / 2 ? most : retryMs_ * 2;
}

void QtVideoTransport::Logout() {
  wanted_ = false;
  retry_.stop();
  loginsAwaited_ = 0;
  loggedIn_ = false;
  // This code makes Drop silent and schedules no retry. The names stay, so a later login requests
  // the same slots again.
  Drop(kVideoLoginOk);
}

void QtVideoTransport::StopRetrying() {
  if (wanted_ && !loggedIn_) qCInfo(lcVideo) << "the video login is tried no more";
  // A connection that is logged in stays up, but its later loss is reported without a new attempt.
  wanted_ = false;
  retry_.stop();
  if (!loggedIn_ && State() != QAbstractSocket::UnconnectedState) {
    // The connection still on its way would send the login once it is up.
    qCInfo(lcVideo) << "the video login under way is withdrawn";
    Drop(kVideoLoginOk);
  }
}

void QtVideoTransport::OnFailed() {
  // An error that leaves the encrypted connection standing does not end it.
  if (State() == QAbstractSocket::ConnectedState && Ready()) return;
  Drop(unverified_ ? kVideoLoginUnverified : kVideoLoginLost);
}

void QtVideoTransport::Drop(int code) {
  limit_.stop();
  const bool owed = loginsAwaited_ > 0 || loggedIn_;
  // Cleared before abort(), whose disconnected signal can enter Drop again through OnFailed; that
  // inner call then has no result to report.
  loginsAwaited_ = 0;
  loggedIn_ = false;
  for (int &st : states_) st = 0;
  batchFrame_.clear();
  batchSlots_.clear();
  if (State() != QAbstractSocket::UnconnectedState) socket_->abort();
  reader_ = VideoWireReader();
  if (owed && code != kVideoLoginOk) {
    qCInfo(lcVideo) << "video relay connection ended, login result" << code;
    if (events_ != nullptr) events_->LoginResult(code);
  }
  if (code != kVideoLoginOk) ScheduleRetry();
}

void QtVideoTransport::OnRead() {
  while (socket_ && socket_->bytesAvailable() > 0) {
    reader_.Feed(socket_->read(std::min(kReadChunk, socket_->bytesAvailable())));
    VideoMsg m;
    for (;;) {
      const auto r = reader_.Next(m);
      if (r == VideoWireReader::Result::NeedMore) break;
      if (r == VideoWireReader::Result::Broken) {
        qCWarning(lcVideo) << "the video relay sent a malformed message: connection closed";
        Drop(kVideoLoginLost);
        return;
      }
      Handle(m);
      // Handling a message can end the connection, directly or through a listener that logs out.
      // The reader has then been replaced, and nothing more may be taken from it.
      if (!Ready()) return;
    }
  }
}

void QtVideoTransport::Handle(const VideoMsg &m) {
  switch (m.kind) {
    case VideoMsgKind::LoginResult:
      if (loginsAwaited_ > 0) --loginsAwaited_;
      loggedIn_ = m.value == kVideoLoginOk;
      if (loggedIn_) {
        retry_.stop();
        retryMs_ = std::max(1, options_.retryFirstMs);
      }
      if (events_ != nullptr) events_->LoginResult(m.value);
      // The refused connection is left open, and the retry sends its login over it if it is still
      // up.
      if (!loggedIn_) ScheduleRetry();
      return;
    case VideoMsgKind::PeerState:
      // A state that arrives after the slot was dropped finds no name and is ignored.
      if (!Valid(m.slot) || names_[static_cast<std::size_t>(m.slot)].isEmpty()) return;
      states_[static_cast<std::size_t>(m.slot)] = m.value;
      if (events_ != nullptr) events_->PeerReady(m.slot, m.value);
      return;
    case VideoMsgKind::Data: {
      if (!Valid(m.slot) || states_[static_cast<std::size_t>(m.slot)] < 10) return;
      const QByteArray bmp = JpegToBmpFrame(m.data);
      if (bmp.isEmpty()) {
        qCInfo(lcVideo) << "a picture from slot" << m.slot << "was too large or unreadable: dropped";
        return;
      }
      if (events_ != nullptr) events_->DataArrival(m.slot, bmp);
      return;
    }
    case VideoMsgKind::Format:
    case VideoMsgKind::FrameKind:
      // A peer's camera settings: nothing here depends on them.
      return;
    default:
      qCWarning(lcVideo) << "the video relay sent a client's message: connection closed";
      Drop(kVideoLoginLost);
      return;
  }
}

void QtVideoTransport::Stop() {
  for (int s = 1; s <= count_; ++s) {
    if (!names_[static_cast<std::size_t>(s)].isEmpty()) DropPeer(s);
  }
}

void QtVideoTransport::RequestPeer(int slot, const QString &name) {
  if (!Valid(slot) || !ValidVideoName(name)) return;
  names_[static_cast<std::size_t>(slot)] = name;
  // The state of the slot's former peer must not count for the new name; sending waits until the
  // relay reports afresh.
  states_[static_cast<std::size_t>(slot)] = 0;
  if (Ready()) Write({VideoMsgKind::Request, slot, 0, name, {}, {}});
}

void QtVideoTransport::DropPeer(int slot) {
  if (!Valid(slot)) return;
  // Noted before the name is cleared, so that an empty slot sends the relay nothing.
  const bool held = !names_[static_cast<std::size_t>(slot)].isEmpty();
  names_[static_cast<std::size_t>(slot)].clear();
  states_[static_cast<std::size_t>(slot)] = 0;
  if (held && Ready()) Write({VideoMsgKind::Drop, slot, 0, {}, {}, {}});
}

int QtVideoTransport::PeerState(int slot) const {
  return Valid(slot) ? states_[static_cast<std::size_t>(slot)] : 0;
}

QString QtVideoTransport::PeerName(int slot) const {
  return Valid(slot) ? names_[static_cast<std::size_t>(slot)] : QString();
}

void QtVideoTransport::SendFormat(int slot, const QByteArray &format) {
  if (Ready() && PeerState(slot) >= 10) Write({VideoMsgKind::Format, slot, 0, {}, {}, format});
}

void QtVideoTransport::SendFrameKind(int slot, int kind) {
  if (Ready() && PeerState(slot) >= 10) {
    Write({VideoMsgKind::FrameKind, slot, static_cast<std::int16_t>(kind), {}, {}, {}});
  }
}

void QtVideoTransport::SendVideo(int slot, const QByteArray &frame) {
  if (!Ready() || !loggedIn_ || PeerState(slot) < 10 || frame.isEmpty()) return;
  // The same frame for several slots is gathered and goes out once.
  if (!batchSlots_.empty() && frame != batchFrame_) FlushVideo();
  batchFrame_ = frame;
  if (std::find(batchSlots_.begin(), batchSlots_.end(), slot) == batchSlots_.end()) batchSlots_.push_back(slot);
  // One queued flush serves the whole batch. If Drop empties the batch meanwhile, the flush finds
  // no receivers and returns.
  if (!batchQueued_) {
    batchQueued_ = true;
    QTimer::singleShot(0, this, [this] {
      batchQueued_ = false;
      FlushVideo();
    });
  }
}

void QtVideoTransport::FlushVideo() {
  std::vector<int> to;
  to.swap(batchSlots_);
  const QByteArray frame = std::exchange(batchFrame_, QByteArray());
  if (to.empty() || !Ready()) return;
  // Counts both the bytes not yet encrypted and those encrypted but not yet written. Checked
  // before the JPEG is made, so a dropped frame costs no encoding.
  if (socket_->bytesToWrite() + socket_->encryptedBytesToWrite() > kSendBacklog) {
    qCDebug(lcVideo) << "the relay connection is backed up: a frame dropped";
    return;
  }
  const QByteArray jpeg = BmpFrameToJpeg(frame);
  if (jpeg.isEmpty()) {
    qCInfo(lcVideo) << "an own frame that is no BMP within 640 x 480 was not sent";
    return;
  }
  Write({VideoMsgKind::Video, 0, 0, {}, to, jpeg});
}

void QtVideoTransport::Write(const VideoMsg &m) {
  const QByteArray bytes = EncodeVideoMsg(m);
  if (bytes.isEmpty()) {
    qCInfo(lcVideo) << "a video message that cannot travel was not sent";
    return;
  }
  if (socket_) socket_->write(bytes);  // no socket: no connection to write to
}

}  // namespace mj
