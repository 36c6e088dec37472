// A small HTTP server on the loopback address for tests: serves files by
// path and can answer badly on purpose (not found, an error page, a huge
// body, no answer at all, a body cut short, a redirect).
#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

namespace mj {

class TestHttpServer : public QObject {
 public:
  enum class Answer {
    File,       // 200 with the body
    NotFound,   // 404 with a short page
    ErrorPage,  // 500 with a page
    Huge,       // 200 with `size` bytes and their Content-Length
    HugeNoLength,  // 200 with `size` bytes, no Content-Length, then closed
    NoAnswer,   // the request is read and never answered
    CutBody,    // a Content-Length larger than the body, then closed
    Redirect,   // 302 to `body` (an address)
  };

  TestHttpServer();
  bool Listen();
  quint16 Port() const { return server_.serverPort(); }
  // The address of path on this server ("/" and the path).
  QString Url(const QString &path) const;

  // path is "/name"; a path nobody set answers 404.
  void Serve(const QString &path, QByteArray body) { Set(path, Answer::File, std::move(body)); }
  void Set(const QString &path, Answer answer, QByteArray body = {}, qint64 size = 0);
  // Requests received for path so far.
  int Requests(const QString &path) const { return requests_.value(path); }

 private:
  struct Route {
    Answer answer = Answer::File;
    QByteArray body;
    qint64 size = 0;
  };
  void Reply(QTcpSocket *s, const QByteArray &request);

  QTcpServer server_;
  QHash<QString, Route> routes_;
  QHash<QString, int> requests_;
};

}  // namespace mj
