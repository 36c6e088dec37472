// mj-bare-window: the yardstick for the client's start-up, memory and idle
// CPU benchmarks (tools/bench-table.py). A bare Qt window that connects to
// a TCP port and sends one 272-byte frame, then stays open until it is
// ended, doing nothing.
//   mj-bare-window HOST PORT
#include <QApplication>
#include <QByteArray>
#include <QTcpSocket>
#include <QWidget>
#include <cstdio>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  bool portOk = false;
  const int port = args.size() == 3 ? args.at(2).toInt(&portOk) : 0;
  if (!portOk || port <= 0 || port > 65535) {
    std::fputs("usage: mj-bare-window HOST PORT\n", stderr);
    return 2;
  }
  QWidget window;
  window.resize(1024, 768);
  window.setWindowTitle(QStringLiteral("bare window"));
  window.show();
  QTcpSocket socket;
  QObject::connect(&socket, &QTcpSocket::connected, &socket, [&socket] {
    // The same size as the client's frames; the content does not matter.
    QByteArray frame(272, '\0');
    frame[2] = 18;
    socket.write(frame);
  });
  socket.connectToHost(args.at(1), static_cast<quint16>(port));
  return app.exec();
}
