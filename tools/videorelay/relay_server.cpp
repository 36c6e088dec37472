/*
 * Moves bytes between TLS connections and the hub, which makes the decisions and calls back
 * through Send(), Close() and Pending(). Accept() gives every connection its own number, counting
 * upwards, and files the socket under it in sockets_; a number missing there counts as closed, and
 * callbacks that may arrive late test for that. SetCertificate() has to come before clients
 * connect, as the handshake needs the certificate.
 */
#include "relay_server.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QTimer>

Q_DECLARE_LOGGING_CATEGORY(lcHub)

namespace mj::relay {

namespace {
// What one read takes from a socket.
constexpr qint64 kReadChunk = 64 * 1024;
}  // namespace

RelayServer::RelayServer(QObject *parent) : QObject(parent) {
  connect(&server_, &QTcpServer::pendingConnectionAvailable, this, &RelayServer::Accept);
  // A failed handshake only ends that connection.
  connect(&server_, &QSslServer::errorOccurred, this, [](QSslSocket *, QAbstractSocket::SocketError e) {
    qCInfo(lcHub) << "a connection failed:" << e;
  });
}

RelayServer::~RelayServer() {
  // Disconnecting first keeps abort() from running the disconnected handler, which would change
  // sockets_ during this loop. Accept() took the sockets' parent away, so they are deleted here.
  for (QSslSocket *s : std::as_const(sockets_)) {
    s->disconnect(this);
    s->abort();
    delete s;
  }
}

bool RelayServer::SetCertificate(const QString &certPath, const QString &keyPath, QString *error) {
  QFile cf(certPath);
  QFile kf(keyPath);
  if (!cf.open(QIODevice::ReadOnly) || !kf.open(QIODevice::ReadOnly)) {
    *error = QStringLiteral("cannot read the certificate or key");
    return false;
  }
  const QSslCertificate cert(&cf, QSsl::Pem);
  QSslKey key(&kf, QSsl::Ec, QSsl::Pem);
  if (key.isNull()) {
    // The first QSslKey read the file to its end, so it is rewound before the key is tried as RSA.
    kf.seek(0);
    key = QSslKey(&kf, QSsl::Rsa, QSsl::Pem);
  }
  if (cert.isNull() || key.isNull()) {
    *error = QStringLiteral("the certificate or key is not valid PEM");
    return false;
  }
  QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
  conf.setLocalCertificate(cert);
  conf.setPrivateKey(key);
  conf.setPeerVerifyMode(QSslSocket::VerifyNone);  // clients are known by their login name only
  server_.setSslConfiguration(conf);
  return true;
}

bool RelayServer::Listen(const QHostAddress &address, quint16 port, QString *error) {
  if (!server_.listen(address, port)) {
    *error = server_.errorString();
    return false;
  }
  return true;
}

void RelayServer::Accept() {
  while (server_.hasPendingConnections()) {
    auto *s = qobject_cast<QSslSocket *>(server_.nextPendingConnection());
    if (s == nullptr) continue;
    const int id = next_++;
    if (!hub_.Open(id)) {
      qCInfo(lcHub) << "relay full: a connection refused";
      s->abort();
      s->deleteLater();
      continue;
    }
    s->setParent(nullptr);
    sockets_.insert(id, s);
    // Receive() may lead to Close(), so the map is checked again before each chunk; 's' itself
    // stays valid meanwhile, as Close() uses deleteLater().
    auto read = [this, s, id] {
      while (sockets_.value(id) == s && s->bytesAvailable() > 0) hub_.Receive(id, s->read(kReadChunk));
    };
    connect(s, &QIODevice::readyRead, this, read);
    connect(s, &QIODevice::bytesWritten, this, [this, id] { hub_.Drained(id); });
    connect(s, &QAbstractSocket::disconnected, this, [this, s, id] {
      if (sockets_.value(id) != s) return;
      sockets_.remove(id);
      hub_.Closed(id);
      s->deleteLater();
    });
    // A login does not stop this timer, so the hub is told about each connection still open at the
    // limit. With 's' as its context the timer goes when the socket is deleted.
    QTimer::singleShot(loginLimitMs_, s, [this, s, id] {
      if (sockets_.value(id) == s) hub_.LoginTimeUp(id);
    });
    // Bytes that came with the handshake.
    read();
  }
}

void RelayServer::Send(int conn, const QByteArray &bytes) {
  if (QSslSocket *s = sockets_.value(conn)) s->write(bytes);
}

void RelayServer::Close(int conn) {
  // Taking the entry out first makes a second Close() do nothing. Disconnecting ahead of abort()
  // means the hub gets no Closed() for a close it asked for. Bytes not yet sent are dropped.
  QSslSocket *s = sockets_.take(conn);
  if (s == nullptr) return;
  s->disconnect(this);
  s->abort();
  s->deleteLater();
}

qint64 RelayServer::Pending(int conn) const {
  const QSslSocket *s = sockets_.value(conn);
  // Adds the plain bytes awaiting encryption to the encrypted ones awaiting the network.
  return s == nullptr ? 0 : s->bytesToWrite() + s->encryptedBytesToWrite();
}

bool MakeSelfSignedCertificate(const QString &dir, QString *certPath, QString *keyPath, QString *error) {
  const QString cert = QDir(dir).filePath(QStringLiteral("cert.pem"));
  const QString key = QDir(dir).filePath(QStringLiteral("key.pem"));
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(QStringLiteral("openssl"),
          {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
           QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
           QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert, QStringLiteral("-days"), QStringLiteral("30"),
           QStringLiteral("-subj"), QStringLiteral("/CN=mj-videorelay"), QStringLiteral("-addext"),
           QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost")});
  // This blocks for up to 30 seconds, and is also false when openssl did not start. There is no
  // output to quote in that case, so FailedToStart gets its own message.
  if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    *error = QStringLiteral("openssl failed: %1").arg(QString::fromLocal8Bit(p.readAll()).trimmed());
    if (p.error() == QProcess::FailedToStart) *error = QStringLiteral("openssl is not installed");
    return false;
  }
  *certPath = cert;
  *keyPath = key;
  return true;
}

}  // namespace mj::relay
