#include "support/test_http_server.h"

#include <QTcpSocket>

namespace mj {

TestHttpServer::TestHttpServer() {
  connect(&server_, &QTcpServer::newConnection, this, [this] {
    while (QTcpSocket *s = server_.nextPendingConnection()) {
      auto buffer = std::make_shared<QByteArray>();
      connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
        *buffer += s->readAll();
        if (!buffer->contains("\r\n\r\n")) return;
        const QByteArray request = *buffer;
        buffer->clear();
        Reply(s, request);
      });
      connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    }
  });
}

bool TestHttpServer::Listen() { return server_.listen(QHostAddress::LocalHost); }

QString TestHttpServer::Url(const QString &path) const {
  return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
}

void TestHttpServer::Set(const QString &path, Answer answer, QByteArray body, qint64 size) {
  routes_.insert(path, Route{answer, std::move(body), size});
}

void TestHttpServer::Reply(QTcpSocket *s, const QByteArray &request) {
  const QList<QByteArray> line = request.left(request.indexOf("\r\n")).split(' ');
  const QString path = line.size() >= 2 ? QString::fromLatin1(line[1]) : QString();
  requests_[path] += 1;
  const auto it = routes_.constFind(path);
  const Route route = it == routes_.cend() ? Route{Answer::NotFound, {}, 0} : *it;
  const auto send = [s](const QByteArray &status, const QByteArray &body, const QByteArray &extra = {}) {
    s->write("HTTP/1.1 " + status + "\r\nConnection: close\r\nContent-Length: " + QByteArray::number(body.size()) +
             "\r\n" + extra + "\r\n" + body);
    s->disconnectFromHost();
  };
  switch (route.answer) {
    case Answer::File:
      send("200 OK", route.body, "Content-Type: text/xml\r\n");
      return;
    case Answer::NotFound:
      send("404 Not Found", "<html><body>404 Not Found</body></html>");
      return;
    case Answer::ErrorPage:
      send("500 Internal Server Error", "<html><body>Internal Server Error</body></html>");
      return;
    case Answer::Huge:
      send("200 OK", QByteArray(route.size, 'x'));
      return;
    case Answer::HugeNoLength:
      s->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + QByteArray(route.size, 'x'));
      s->disconnectFromHost();
      return;
    case Answer::NoAnswer:
      return;
    case Answer::CutBody:
      s->write("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: " + QByteArray::number(route.body.size() * 2 + 10) +
               "\r\n\r\n" + route.body);
      s->disconnectFromHost();
      return;
    case Answer::Redirect:
      send("302 Found", "", "Location: " + route.body + "\r\n");
      return;
  }
}

}  // namespace mj
