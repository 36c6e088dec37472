// A small HTTP server on the loopback address for tests: serves files by
// path and can answer badly on purpose (not found, an error page, a huge
// body, no answer at all, a body cut short, a redirect, a body that never
// ends). It runs on its own thread, so that it sends as fast as the
// client's side takes, whatever the test's thread is doing.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QThread>

class QTcpServer;
class QTcpSocket;

namespace mj {

class TestHttpServer {
 public:
  enum class Answer {
    File,       // 200 with the body (text/xml)
    Page,       // 200 with the body as a web page (text/html)
    NotFound,   // 404 with the body, or a short page when it is empty
    ErrorPage,  // 500 with the body, or a page when it is empty
    Huge,       // 200 with `size` bytes and their Content-Length
    HugeNoLength,  // 200 with `size` bytes, no Content-Length, then closed
    NoAnswer,   // the request is read and never answered
    CutBody,    // a Content-Length larger than the body, then closed
    Redirect,   // 302 to `body` (an address)
    EndlessChunked,   // 200, chunked, pieces sent as fast as the peer takes them
    EndlessNoLength,  // 200, no length, ended by closing: bytes as fast as taken
    Trickle,          // 200, chunked, `size` bytes every 20 ms, never ending
  };

  // What the server saw of the last connection of a path that answered
  // with an endless body, or not at all.
  struct Stream {
    qint64 sent = 0;      // body bytes handed to the socket
    bool closed = false;  // the peer closed the connection or reset it
  };

  TestHttpServer();
  ~TestHttpServer();
  TestHttpServer(const TestHttpServer &) = delete;
  TestHttpServer &operator=(const TestHttpServer &) = delete;

  bool Listen();
  quint16 Port() const { return port_; }
  // The address of path on this server ("/" and the path).
  QString Url(const QString &path) const;

  // path is "/name"; a path nobody set answers 404.
  void Serve(const QString &path, QByteArray body) { Set(path, Answer::File, std::move(body)); }
  void ServePage(const QString &path, QByteArray body) { Set(path, Answer::Page, std::move(body)); }
  void Set(const QString &path, Answer answer, QByteArray body = {}, qint64 size = 0);
  // Requests received for path so far.
  int Requests(const QString &path) const;
  Stream LastStream(const QString &path) const;

 private:
  struct Route {
    Answer answer = Answer::File;
    QByteArray body;
    qint64 size = 0;
  };
  // These run on the server's thread.
  void Accept();
  void Reply(QTcpSocket *s, const QByteArray &request);
  // Keeps writing body pieces to s until its peer goes away.
  void Feed(QTcpSocket *s, const QString &path, Answer answer, qint64 trickle);
  // Marks the stream of path closed once s's peer closes or resets it.
  void WatchClose(QTcpSocket *s, const QString &path);

  QThread thread_;
  QObject *context_;             // lives on thread_
  QTcpServer *server_ = nullptr;  // lives on thread_
  quint16 port_ = 0;
  mutable QMutex mutex_;  // guards the tables below
  QHash<QString, Route> routes_;
  QHash<QString, int> requests_;
  QHash<QString, Stream> streams_;
};

}  // namespace mj
