// Takes the client's socket through a SOCKS5 proxy to the game server and
// sends the login (or reconnect) frame once the proxy has connected.
#pragma once

#include "platform/game_socket.h"
#include "session/frame.h"
#include "session/socks5.h"

#include <QObject>
#include <QTimer>

namespace mj {

struct ProxySettings {
  QString proxyHost;
  std::uint16_t proxyPort = 0;
  QString user;
  QString pass;
  QString serverHost;
  std::uint16_t serverPort = 0;
};

// How long the whole handshake (reaching the proxy included) may take.
constexpr int kProxyTimeLimitMs = 15000;

class ProxyConnector : public QObject {
  Q_OBJECT
 public:
  explicit ProxyConnector(GameSocket &socket, QObject *parent = nullptr);
  ~ProxyConnector() override;

  // Connects the socket to the proxy and runs the handshake; a handshake
  // already running, and whatever the socket holds, is dropped first. Returns
  // at once: the outcome comes as one of the two signals. 'frame' goes out as
  // it stands once the proxy has connected to the game server. The end of a
  // connection the socket held before, however late the socket reports it,
  // is not this handshake's loss.
  void Start(const ProxySettings &settings, const Frame &frame, int timeLimitMs = kProxyTimeLimitMs);
  // Stops a running handshake without a signal (the socket is left as is);
  // a failure not yet reported is dropped.
  void Cancel();
  bool Running() const { return running_; }
  ProxyState state() const { return handshake_.state(); }

 signals:
  // The frame has been sent. 'leftover' holds the bytes that came after the
  // proxy's reply in the same read: the start of the frame stream. Bytes not
  // yet read stay in the socket.
  void ProxyConnected(const QByteArray &leftover);
  // The socket has been closed; 'text' is the message to show. Emitted
  // from the event loop after the socket's own handler has returned, unless
  // a new Start or a Cancel came first.
  void ProxyFailed(const QString &text);

 private:
  void OnConnected();
  void OnData();
  void OnLost();
  void Finish();
  void Detach();

  GameSocket &socket_;
  Socks5Handshake handshake_{{}};
  Frame frame_{};
  QTimer limit_;
  QList<QMetaObject::Connection> links_;
  bool running_ = false;
  std::uint64_t attempt_ = 0;  // each Start and Cancel begins a new one
};

}  // namespace mj
