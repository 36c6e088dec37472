#include "platform/proxy_connector.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcProxy, "mj.proxy")

namespace mj {

namespace {
// Bytes taken from the socket per read while the handshake runs; whatever
// follows the proxy's reply in such a read is handed on, the rest stays in
// the socket.
constexpr qint64 kReadChunk = 4096;
}  // namespace

ProxyConnector::ProxyConnector(GameSocket &socket, QObject *parent) : QObject(parent), socket_(socket) {
  limit_.setSingleShot(true);
  connect(&limit_, &QTimer::timeout, this, [this] {
    qCInfo(lcProxy) << "time limit reached in state" << int(handshake_.state());
    handshake_.Fail();
    Finish();
  });
}

ProxyConnector::~ProxyConnector() { Detach(); }

void ProxyConnector::Detach() {
  for (const auto &c : links_) {
    disconnect(c);
  }
  links_.clear();
  limit_.stop();
  running_ = false;
}

void ProxyConnector::Cancel() {
  Detach();
  ++attempt_;  // a failure not yet reported is no longer anyone's
}

void ProxyConnector::Start(const ProxySettings &s, const Frame &frame, int timeLimitMs) {
  Detach();
  ++attempt_;
  frame_ = frame;
  handshake_ = Socks5Handshake({s.serverHost, s.serverPort, s.user, s.pass});
  running_ = true;
  // What the socket holds goes before this handshake listens to it: that
  // connection's close is not this handshake's loss.
  if (socket_.State() != kSockClosed) {
    socket_.Abort();
  }
  links_ << connect(&socket_, &GameSocket::Connected, this, &ProxyConnector::OnConnected)
         << connect(&socket_, &GameSocket::DataArrival, this, &ProxyConnector::OnData)
         << connect(&socket_, &GameSocket::Disconnected, this, &ProxyConnector::OnLost)
         << connect(&socket_, &GameSocket::Error, this, &ProxyConnector::OnLost);
  limit_.start(timeLimitMs);
  qCInfo(lcProxy) << "connecting to the proxy" << s.proxyHost << s.proxyPort;
  socket_.Connect(s.proxyHost, s.proxyPort);
}

void ProxyConnector::OnConnected() {
  if (!running_) {
    return;
  }
  socket_.SendData(handshake_.Start());
}

void ProxyConnector::OnData() {
  while (running_ && !handshake_.Finished() && socket_.BytesAvailable() > 0) {
    const QByteArray reply = socket_.GetData(kReadChunk);
    if (reply.isEmpty()) {
      break;
    }
    const QByteArray next = handshake_.Feed(reply);
    if (!next.isEmpty()) {
      socket_.SendData(next);
    }
  }
  if (running_ && handshake_.Finished()) {
    Finish();
  }
}

void ProxyConnector::OnLost() {
  if (!running_) {
    return;
  }
  if (ConnectingOrConnected(socket_.State())) {
    // The socket is on its way to the proxy or there: what ended is a
    // connection it held before, reported only now.
    qCDebug(lcProxy) << "the end of an earlier connection is passed over";
    return;
  }
  OnData();  // a reply may have come just before the close
  if (!running_) {
    return;
  }
  qCInfo(lcProxy) << "the connection to the proxy ended in state" << int(handshake_.state());
  handshake_.Fail();
  Finish();
}

void ProxyConnector::Finish() {
  Detach();
  const Socks5Outcome outcome = handshake_.outcome();
  if (outcome == Socks5Outcome::Connected) {
    qCInfo(lcProxy) << "the proxy has connected to the game server";
    socket_.SendData(QByteArray(reinterpret_cast<const char *>(frame_.data()), kFrameSize));
    emit ProxyConnected(handshake_.TakeLeftover());
    return;
  }
  socket_.Abort();
  // Reported from the event loop, once the socket's handler that found the
  // failure has returned: a receiver may then wait in a loop of its own (a
  // message box) while a new handshake runs, whose data would otherwise
  // not be signalled inside the old one's.
  const QString text = Socks5FailureText(outcome);
  QTimer::singleShot(0, this, [this, text, attempt = attempt_] {
    if (attempt == attempt_) {
      emit ProxyFailed(text);
    }
  });
}

}  // namespace mj
