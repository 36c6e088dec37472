// The video relay's TLS server: the gate decides which connections may
// start their handshake and stay after it, the server runs each handshake
// on its own with its deadlines, and each connection past it is handed to
// the hub, which decides what passes.
#pragma once

#include "relay_gate.h"
#include "relay_hub.h"

#include <QHash>
#include <QObject>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpServer>
#include <functional>

namespace mj::relay {

// Hands each accepted socket descriptor on, before anything else is done
// with it.
class RelayListener : public QTcpServer {
 public:
  std::function<void(qintptr)> onIncoming;

 protected:
  void incomingConnection(qintptr descriptor) override { onIncoming(descriptor); }
};

class RelayServer : public QObject, private HubPort {
  Q_OBJECT
 public:
  explicit RelayServer(QObject *parent = nullptr);
  ~RelayServer() override;

  // Loads the certificate and key (PEM); false with 'error' set when they
  // cannot be used.
  bool SetCertificate(const QString &certPath, const QString &keyPath, QString *error);
  // The limits (valid ones only; set before Listen).
  void SetLimits(const RelayLimits &limits);
  // Listens on the address and port (0: any free port).
  bool Listen(const QHostAddress &address, quint16 port, QString *error);
  quint16 Port() const { return server_.serverPort(); }
  const RelayHub &hub() const { return hub_; }
  const RelayGate &gate() const { return gate_; }

 private:
  void Send(int conn, const QByteArray &bytes) override;
  void Close(int conn) override;
  qint64 Pending(int conn) const override;
  void Incoming(qintptr descriptor);
  // The handshake of 'id' has finished: the connection goes to the hub.
  void Encrypted(int id);
  // The first bytes of 'id' have come: its TLS handshake starts.
  void StartHandshake(int id);
  // Whether a peer still counted as silent has sent something.
  static bool HasSpoken(QSslSocket *s);
  // Ends a connection still in its handshake; 'why' is counted for the log;
  // 'silent': closed for its silence.
  void EndHandshake(int id, const char *why, bool silent = false);
  // Counts a connection turned away or ended early; the counts are logged
  // once a second at most, so a flood does not flood the log.
  void Note(const char *why);
  void Report();

  RelayListener server_;
  RelayLimits limits_;
  RelayGate gate_{limits_};
  RelayHub hub_{*this};
  QSslConfiguration conf_;
  QHash<int, QSslSocket *> handshaking_;
  QHash<int, QSslSocket *> sockets_;
  int next_ = 1;
  std::map<QString, int> noted_;
  bool reportDue_ = false;
};

// Makes a self-signed certificate for 127.0.0.1 and "localhost" with
// openssl in 'dir' (cert.pem, key.pem); false with 'error' set when openssl
// fails or is missing.
bool MakeSelfSignedCertificate(const QString &dir, QString *certPath, QString *keyPath, QString *error);

}  // namespace mj::relay
