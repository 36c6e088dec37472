// The video transport over TLS to the video relay: one connection, the
// length-prefixed messages of social/video_wire.h. Own frames travel as
// JPEG, each encoded once and sent once with all its receivers; received
// pictures are measured before they are decoded and handed on as BMP.
#pragma once

#include "platform/video.h"
#include "session/client_data.h"
#include "social/video_wire.h"

#include <QObject>
#include <QSslSocket>
#include <QTimer>
#include <array>
#include <memory>

namespace mj {

// Login results of the transport itself (the relay's are 2 and 3).
constexpr int kVideoLoginLost = 0;        // no connection, or it was lost
constexpr int kVideoLoginUnverified = 1;  // the relay's certificate failed

struct VideoRelayOptions {
  // A PEM file of the certificates to trust in place of the system's store;
  // empty: the system's store.
  QString caFile;
  // A SOCKS5 proxy that the connection goes through; empty host: none.
  QString proxyHost;
  quint16 proxyPort = 0;
  QString proxyUser;
  QString proxyPass;
  // How long reaching the relay and its handshake may take.
  int connectLimitMs = 15000;
  // A port used in place of the one the table sets (a test switch); 0: none.
  int portOverride = 0;
  // A login that failed or was refused is tried again after retryFirstMs,
  // the pause doubling with each failure up to retryMaxMs; a login that
  // succeeds starts the pauses afresh.
  int retryFirstMs = 5000;
  int retryMaxMs = 60000;
};

// The relay options of this client: the game connection's SOCKS5 proxy (video
// never goes around it) and the setting's CA file; the test switches
// MJ_TEST_VIDEO_PORT and MJ_TEST_VIDEO_CAFILE replace the port and the file.
VideoRelayOptions VideoRelayOptionsFor(const ClientData &data, const QString &caSetting);

class QtVideoTransport : public QObject, public VideoTransport {
  Q_OBJECT
 public:
  explicit QtVideoTransport(VideoRelayOptions options = {}, QObject *parent = nullptr);
  ~QtVideoTransport() override;

  // Options for the connections made from now on (the proxy and the CA
  // file are known only once the lobby's line has been read).
  void SetOptions(VideoRelayOptions options) { options_ = std::move(options); }

  void SetHostAddress(const QString &host) override { host_ = host; }
  void SetHostPort(int port) override { port_ = port; }
  void SetPeerCount(int n) override;
  int PeerCount() const override { return count_; }
  void Login(const QString &ownName) override;
  void Logout() override;
  void StopRetrying() override;
  void Stop() override;
  void RequestPeer(int slot, const QString &name) override;
  void DropPeer(int slot) override;
  int PeerState(int slot) const override;
  QString PeerName(int slot) const override;
  void SendFormat(int slot, const QByteArray &format) override;
  void SendFrameKind(int slot, int kind) override;
  void SendVideo(int slot, const QByteArray &frame) override;

  // Whether the relay has accepted the login.
  bool LoggedIn() const { return loggedIn_; }
  // Whether a failed login waits to be tried again, and the pause the next
  // failure will wait.
  bool RetryPending() const { return retry_.isActive(); }
  int NextRetryMs() const { return retryMs_; }

 private:
  bool Valid(int slot) const { return slot >= 1 && slot <= count_; }
  int RelayPort() const { return options_.portOverride > 0 ? options_.portOverride : port_; }
  bool Ready() const { return socket_ && socket_->isEncrypted(); }
  QAbstractSocket::SocketState State() const {
    return socket_ ? socket_->state() : QAbstractSocket::UnconnectedState;
  }
  QSslSocket &Socket();
  void Connect();
  // Sends the login, or connects first.
  void Attempt();
  // The login failed: it is tried again after the current pause.
  void ScheduleRetry();
  void OnEncrypted();
  void OnRead();
  void OnFailed();
  void Handle(const VideoMsg &m);
  // Ends the connection; 'code' goes out as a login result unless it is 2.
  void Drop(int code);
  void Write(const VideoMsg &m);
  void FlushVideo();

  VideoRelayOptions options_;
  std::unique_ptr<QSslSocket> socket_;  // made at the first connection
  QTimer limit_;
  QTimer retry_;
  int retryMs_ = 0;
  // A login was asked for and not withdrawn: failures are tried again.
  bool wanted_ = false;
  VideoWireReader reader_;
  QString host_;
  int port_ = 0;
  int count_ = 3;
  QString name_;
  int loginsAwaited_ = 0;  // logins sent (or to send) that await their result
  bool loggedIn_ = false;
  bool unverified_ = false;
  std::array<QString, kVideoSlotMax + 1> names_;
  std::array<int, kVideoSlotMax + 1> states_{};
  // The frame being gathered for its receivers, sent from the event loop.
  QByteArray batchFrame_;
  std::vector<int> batchSlots_;
  bool batchQueued_ = false;
};

}  // namespace mj
