// The video relay's TLS server: each accepted connection is handed to the
// hub, which decides what passes.
#pragma once

#include "relay_hub.h"

#include <QHash>
#include <QObject>
#include <QSslConfiguration>
#include <QSslServer>
#include <QSslSocket>

namespace mj::relay {

class RelayServer : public QObject, private HubPort {
  Q_OBJECT
 public:
  explicit RelayServer(QObject *parent = nullptr);
  ~RelayServer() override;

  // Loads the certificate and key (PEM); false with 'error' set when they
  // cannot be used.
  bool SetCertificate(const QString &certPath, const QString &keyPath, QString *error);
  // How long a connection may stay without a login (from the end of its
  // handshake); kLoginLimitMs unless set.
  void SetLoginLimit(int ms) { loginLimitMs_ = ms; }
  // Listens on the address and port (0: any free port).
  bool Listen(const QHostAddress &address, quint16 port, QString *error);
  quint16 Port() const { return server_.serverPort(); }
  const RelayHub &hub() const { return hub_; }

 private:
  void Send(int conn, const QByteArray &bytes) override;
  void Close(int conn) override;
  qint64 Pending(int conn) const override;
  void Accept();

  QSslServer server_;
  RelayHub hub_{*this};
  QHash<int, QSslSocket *> sockets_;
  int next_ = 1;
  int loginLimitMs_ = kLoginLimitMs;
};

// Makes a self-signed certificate for 127.0.0.1 and "localhost" with
// openssl in 'dir' (cert.pem, key.pem); false with 'error' set when openssl
// fails or is missing.
bool MakeSelfSignedCertificate(const QString &dir, QString *certPath, QString *keyPath, QString *error);

}  // namespace mj::relay
