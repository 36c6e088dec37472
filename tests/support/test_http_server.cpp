/*
 * Answers HTTP requests from a table of canned routes, on a thread of its own. Listen creates the
 * server there, Accept gathers a connection's bytes until a request header is complete, and Reply
 * looks up the route and either sends a whole response or leaves the socket to Feed or WatchClose.
 * The test's thread sets routes and reads counts and stream records, which both threads touch only
 * under mutex_. Listen must succeed before Url gives a usable address, as the port is known only
 * then.
 */
#include "support/test_http_server.h"

#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

namespace mj {

TestHttpServer::TestHttpServer() : context_(new QObject) {
  context_->moveToThread(&thread_);
  thread_.start();
}

// The blocking call needs the thread's event loop still running, so the server is deleted before
// quit; context_ goes last, once the thread has ended.
TestHttpServer::~TestHttpServer() {
  // The server and its connections go on their own thread.
  QMetaObject::invokeMethod(context_, [this] { delete server_; }, Qt::BlockingQueuedConnection);
  thread_.quit();
  thread_.wait();
  delete context_;
}

bool TestHttpServer::Listen() {
  bool ok = false;
  // Blocking keeps the captured ok alive and has port_ written before Listen returns, so port_ is
  // read later without the mutex.
  QMetaObject::invokeMethod(
      context_,
      [this, &ok] {
        server_ = new QTcpServer;
        QObject::connect(server_, &QTcpServer::newConnection, server_, [this] { Accept(); });
        ok = server_->listen(QHostAddress::LocalHost);
        port_ = server_->serverPort();
      },
      Qt::BlockingQueuedConnection);
  return ok;
}

void TestHttpServer::Accept() {
  // One newConnection signal may stand for several waiting connections, so the loop drains them.
  while (QTcpSocket *s = server_->nextPendingConnection()) {
    auto buffer = std::make_shared<QByteArray>();
    QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
      *buffer += s->readAll();
      // A header may arrive in pieces; nothing is answered until its closing blank line is in.
      if (!buffer->contains("\r\n\r\n")) return;
      const QByteArray request = *buffer;
      buffer->clear();
      Reply(s, request);
    });
    QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
  }
}

QString TestHttpServer::Url(const QString &path) const {
  return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path);
}

void TestHttpServer::Set(const QString &path, Answer answer, QByteArray body, qint64 size) {
  const QMutexLocker lock(&mutex_);
  routes_.insert(path, Route{answer, std::move(body), size});
}

int TestHttpServer::Requests(const QString &path) const {
  const QMutexLocker lock(&mutex_);
  return requests_.value(path);
}

// A path without a record gives a default Stream: nothing sent, not closed.
TestHttpServer::Stream TestHttpServer::LastStream(const QString &path) const {
  const QMutexLocker lock(&mutex_);
  return streams_.value(path);
}

void TestHttpServer::Reply(QTcpSocket *s, const QByteArray &request) {
  // "GET /a.xml HTTP/1.1" splits into three parts and the second is the path; a line without a
  // space gives an empty path.
  const QList<QByteArray> line = request.left(request.indexOf("\r\n")).split(' ');
  const QString path = line.size() >= 2 ? QString::fromLatin1(line[1]) : QString();
  Route route{Answer::NotFound, {}, 0};
  {
    const QMutexLocker lock(&mutex_);
    requests_[path] += 1;
    const auto it = routes_.constFind(path);
    // The route is copied so that the lock is released before anything is written to the socket.
    if (it != routes_.cend()) route = *it;
    // Counted with the request, so that a test that has seen the request
    // never reads the stream of an earlier one.
    if (route.answer == Answer::NoAnswer) streams_.insert(path, {});
  }
  const auto send = [s](const QByteArray &status, const QByteArray &body, const QByteArray &extra = {}) {
    s->write("HTTP/1.1 " + status + "\r\nConnection: close\r\nContent-Length: " + QByteArray::number(body.size()) +
             "\r\n" + extra + "\r\n" + body);
    // The socket closes only after the bytes still queued have been written.
    s->disconnectFromHost();
  };
  switch (route.answer) {
    case Answer::File:
      send("200 OK", route.body, "Content-Type: text/xml\r\n");
      return;
    case Answer::Page:
      send("200 OK", route.body, "Content-Type: text/html\r\n");
      return;
    case Answer::NotFound:
      send("404 Not Found", route.body.isEmpty() ? "<html><body>404 Not Found</body></html>" : route.body);
      return;
    case Answer::ErrorPage:
      send("500 Internal Server Error",
           route.body.isEmpty() ? "<html><body>Internal Server Error</body></html>" : route.body);
      return;
    case Answer::Huge:
      send("200 OK", QByteArray(route.size, 'x'));
      return;
    case Answer::HugeNoLength:
      s->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + QByteArray(route.size, 'x'));
      s->disconnectFromHost();
      return;
    case Answer::NoAnswer:
      WatchClose(s, path);
      return;
    case Answer::CutBody:
      // A body of 5 bytes is announced as 20 (5 * 2 + 10), and an empty one as 10, so the body
      // always falls short.
      s->write("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: " + QByteArray::number(route.body.size() * 2 + 10) +
               "\r\n\r\n" + route.body);
      s->disconnectFromHost();
      return;
    case Answer::Redirect:
      send("302 Found", "", "Location: " + route.body + "\r\n");
      return;
    case Answer::EndlessChunked:
    case Answer::EndlessNoLength:
    case Answer::Trickle:
      Feed(s, path, route.answer, route.size);
      return;
  }
}

void TestHttpServer::Feed(QTcpSocket *s, const QString &path, Answer answer, qint64 trickle) {
  const bool chunked = answer != Answer::EndlessNoLength;
  s->write(chunked ? "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nTransfer-Encoding: chunked\r\n\r\n"
                   : "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nConnection: close\r\n\r\n");
  {
    const QMutexLocker lock(&mutex_);
    // A new connection starts its path's record afresh, before the first piece is counted.
    streams_.insert(path, {});
  }
  constexpr qint64 kPiece = 64 * 1024;
  // The socket's own buffer holds at most about one piece: what was sent
  // is what the peer's side took.
  const auto piece = [this, s, path, chunked](qint64 size) {
    if (s->state() != QAbstractSocket::ConnectedState) return;
    const QByteArray body(size, 'x');
    // A chunk's length is written in hexadecimal: 65536 bytes go out as "10000". Only body bytes
    // count as sent, not this framing.
    s->write(chunked ? QByteArray::number(size, 16) + "\r\n" + body + "\r\n" : body);
    const QMutexLocker lock(&mutex_);
    streams_[path].sent += size;
  };
  if (answer == Answer::Trickle) {
    auto *timer = new QTimer(s);
    QObject::connect(timer, &QTimer::timeout, s, [piece, trickle] { piece(trickle); });
    timer->start(20);
  } else {
    // Each write that drains the buffer below one piece queues the next; the first piece, sent
    // after connecting, sets this going.
    QObject::connect(s, &QTcpSocket::bytesWritten, s, [s, piece] {
      if (s->bytesToWrite() < kPiece) piece(kPiece);
    });
    piece(kPiece);
  }
  WatchClose(s, path);
}

void TestHttpServer::WatchClose(QTcpSocket *s, const QString &path) {
  // A peer that resets the connection or closes it ends the stream.
  const auto gone = [this, s, path] {
    {
      const QMutexLocker lock(&mutex_);
      streams_[path].closed = true;
    }
    // Aborting can emit disconnected, which runs this handler again at once, so the mutex must
    // already be released here.
    s->abort();
  };
  QObject::connect(s, &QTcpSocket::disconnected, s, gone);
  QObject::connect(s, &QTcpSocket::errorOccurred, s, gone);
  QObject::connect(s, &QTcpSocket::readChannelFinished, s, gone);
}

}  // namespace mj
