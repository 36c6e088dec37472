#include "relay_server.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <unistd.h>
#endif

Q_DECLARE_LOGGING_CATEGORY(lcHub)

namespace mj::relay {

namespace {
// What one read takes from a socket.
constexpr qint64 kReadChunk = 64 * 1024;
// How soon the listener tries again after a failed accept.
constexpr int kAcceptRetryMs = 100;
}  // namespace

RelayServer::RelayServer(QObject *parent) : QObject(parent) {
  gate_.SetLoginCheck([this](int id) { return !hub_.NameOf(id).isEmpty(); });
  server_.onIncoming = [this](qintptr descriptor) { Incoming(descriptor); };
  // A failed accept (the system out of files or memory, say) pauses the
  // listener: it listens again shortly, once connections may have ended,
  // instead of never again.
  connect(&server_, &QTcpServer::acceptError, this, [this](QAbstractSocket::SocketError) {
    Note("waited: the relay could not take a connection for the moment");
    QTimer::singleShot(kAcceptRetryMs, this, [this] {
      if (server_.isListening()) server_.resumeAccepting();
    });
  });
}

RelayServer::~RelayServer() {
  for (const auto *set : {&handshaking_, &sockets_}) {
    for (QSslSocket *s : *set) {
      s->disconnect(this);
      s->abort();
      delete s;
    }
  }
}

void RelayServer::SetLimits(const RelayLimits &limits) {
  if (!limits.Valid()) return;
  limits_ = limits;
  gate_ = RelayGate(limits_);
  gate_.SetLoginCheck([this](int id) { return !hub_.NameOf(id).isEmpty(); });
  hub_.SetMaxConnections(limits_.connections);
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
  conf_ = conf;
  return true;
}

bool RelayServer::Listen(const QHostAddress &address, quint16 port, QString *error) {
  // Connections are taken from the queue as they come; a longer queue only
  // rides out a burst.
  server_.setListenBacklogSize(256);
  if (!server_.listen(address, port)) {
    *error = server_.errorString();
    return false;
  }
  return true;
}

void RelayServer::Incoming(qintptr descriptor) {
  auto *s = new QSslSocket;
  if (!s->setSocketDescriptor(descriptor)) {
#ifdef Q_OS_UNIX
    ::close(static_cast<int>(descriptor));
#endif
    delete s;
    return;
  }
  const QString source = SourceOf(s->peerAddress());
  // A peer counted as silent may have spoken by now without its bytes
  // having been seen yet: it is looked at before it is made to give way.
  for (int next = gate_.NextToGiveWay(source); next >= 0 && HasSpoken(handshaking_.value(next));
       next = gate_.NextToGiveWay(source)) {
    StartHandshake(next);
  }
  const int id = next_++;
  const RelayGate::Admission a = gate_.Begin(id, source);
  // (the gate has counted it against its address already)
  if (a.evicted >= 0) EndHandshake(a.evicted, "closed: silent, it gave way to a newcomer");
  if (a.verdict != RelayGate::Verdict::Admitted) {
    Note(RefusalText(a.verdict));
    s->abort();
    delete s;
    return;
  }
  s->setSslConfiguration(conf_);
  handshaking_.insert(id, s);
  // The handshake starts with the peer's first bytes, so a peer that sends
  // nothing is known as silent until then and gives way first.
  connect(s, &QIODevice::readyRead, this, [this, id] { StartHandshake(id); });
  connect(s, &QSslSocket::encrypted, this, [this, id] { Encrypted(id); });
  // A failed handshake only ends this connection.
  connect(s, &QAbstractSocket::errorOccurred, this, [this, id] { EndHandshake(id, "ended in its handshake"); });
  connect(s, &QAbstractSocket::disconnected, this, [this, id] { EndHandshake(id, "ended in its handshake"); });
  QTimer::singleShot(limits_.silentMs, s, [this, id] {
    if (!gate_.Silent(id)) return;
    // On a busy relay the limit can come before the notice of bytes that
    // are there already: such a peer has spoken.
    if (HasSpoken(handshaking_.value(id))) {
      StartHandshake(id);
      return;
    }
    EndHandshake(id, "closed: sent nothing in time", true);
  });
  QTimer::singleShot(limits_.handshakeMs, s, [this, id] { EndHandshake(id, "closed: handshake not finished in time"); });
}

void RelayServer::StartHandshake(int id) {
  QSslSocket *s = handshaking_.value(id);
  if (s == nullptr) return;
  gate_.Spoke(id);
  if (s->mode() == QSslSocket::UnencryptedMode) s->startServerEncryption();
}

bool RelayServer::HasSpoken(QSslSocket *s) {
  if (s == nullptr) return false;
  if (s->bytesAvailable() > 0) return true;
#ifdef Q_OS_UNIX
  // Bytes (or the end) that the kernel holds and the socket has not read.
  char c = 0;
  return ::recv(static_cast<int>(s->socketDescriptor()), &c, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
#else
  return false;
#endif
}

void RelayServer::EndHandshake(int id, const char *why, bool silent) {
  QSslSocket *s = handshaking_.take(id);
  if (s == nullptr) return;
  if (silent) {
    gate_.EndSilent(id);
  } else {
    gate_.End(id);
  }
  Note(why);
  s->disconnect(this);
  s->abort();
  s->deleteLater();
}

void RelayServer::Encrypted(int id) {
  QSslSocket *s = handshaking_.take(id);
  if (s == nullptr) return;
  s->disconnect(this);
  int displaced = -1;
  RelayGate::Verdict v = gate_.Connect(id, &displaced);
  if (displaced >= 0) {
    // A connection that has not logged in makes way (the gate has let it
    // go already).
    hub_.Closed(displaced);
    Close(displaced);
    Note("closed: not logged in, it gave way to a newcomer");
  }
  if (v == RelayGate::Verdict::Admitted && !hub_.Open(id)) v = RelayGate::Verdict::RelayFull;
  if (v != RelayGate::Verdict::Admitted) {
    gate_.End(id);
    Note(RefusalText(v));
    s->abort();
    s->deleteLater();
    return;
  }
  sockets_.insert(id, s);
  auto read = [this, s, id] {
    while (sockets_.value(id) == s && s->bytesAvailable() > 0) hub_.Receive(id, s->read(kReadChunk));
  };
  connect(s, &QIODevice::readyRead, this, read);
  connect(s, &QIODevice::bytesWritten, this, [this, id] { hub_.Drained(id); });
  connect(s, &QAbstractSocket::disconnected, this, [this, s, id] {
    if (sockets_.value(id) != s) return;
    sockets_.remove(id);
    gate_.End(id);
    hub_.Closed(id);
    s->deleteLater();
  });
  QTimer::singleShot(limits_.loginMs, s, [this, s, id] {
    if (sockets_.value(id) == s) hub_.LoginTimeUp(id);
  });
  // Bytes that came with the handshake.
  read();
}

void RelayServer::Note(const char *why) {
  ++noted_[QString::fromLatin1(why)];
  if (reportDue_) return;
  reportDue_ = true;
  QTimer::singleShot(1000, this, &RelayServer::Report);
}

void RelayServer::Report() {
  reportDue_ = false;
  for (const auto &[why, n] : noted_) qCInfo(lcHub).noquote() << n << (n == 1 ? "connection" : "connections") << why;
  noted_.clear();
}

void RelayServer::Send(int conn, const QByteArray &bytes) {
  if (QSslSocket *s = sockets_.value(conn)) s->write(bytes);
}

void RelayServer::Close(int conn) {
  QSslSocket *s = sockets_.take(conn);
  if (s == nullptr) return;
  gate_.End(conn);
  s->disconnect(this);
  s->abort();
  s->deleteLater();
}

qint64 RelayServer::Pending(int conn) const {
  const QSslSocket *s = sockets_.value(conn);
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
