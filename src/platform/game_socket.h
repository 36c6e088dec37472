// The client's one TCP socket to the game server (or to the proxy).
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

namespace mj {

// Socket states as the session counts them; 7 is connected.
enum SocketState : int {
  kSockClosed = 0,
  kSockResolving = 4,
  kSockConnecting = 6,
  kSockConnected = 7,
  kSockClosing = 8,
  kSockError = 9,
};

// The socket is making a connection or holds one.
inline bool ConnectingOrConnected(int state) {
  return state == kSockResolving || state == kSockConnecting || state == kSockConnected;
}

class GameSocket : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  ~GameSocket() override = default;

  virtual int State() const = 0;
  virtual void Connect(const QString &host, quint16 port) = 0;
  // Closes gracefully (pending bytes are written first).
  virtual void Close() = 0;
  // Drops the connection at once.
  virtual void Abort() = 0;
  virtual qint64 SendData(const QByteArray &bytes) = 0;
  virtual qint64 BytesAvailable() const = 0;
  // Reads at most maxBytes of what has arrived.
  virtual QByteArray GetData(qint64 maxBytes) = 0;
  // Bounds what the socket buffers, so a peer is held back by TCP while the
  // client has no room for more (0 = unbounded).
  virtual void SetReadBufferSize(qint64 bytes) = 0;
  // Blocks at most msecs for a close to complete; returns true when closed.
  virtual bool WaitForClosed(int msecs) = 0;

 signals:
  void Connected();
  void DataArrival();
  void Disconnected();
  void Error(const QString &text);
};

}  // namespace mj
