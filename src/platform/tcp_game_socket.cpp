#include "platform/tcp_game_socket.h"

#include <algorithm>

namespace mj {

TcpGameSocket::TcpGameSocket(QObject *parent) : GameSocket(parent) {
  connect(&socket_, &QTcpSocket::connected, this, &GameSocket::Connected);
  connect(&socket_, &QTcpSocket::readyRead, this, &GameSocket::DataArrival);
  connect(&socket_, &QTcpSocket::disconnected, this, &GameSocket::Disconnected);
  connect(&socket_, &QTcpSocket::errorOccurred, this,
          [this](QAbstractSocket::SocketError) { emit Error(socket_.errorString()); });
}

TcpGameSocket::~TcpGameSocket() {
  socket_.disconnect(this);
  socket_.abort();
}

int TcpGameSocket::State() const {
  switch (socket_.state()) {
    case QAbstractSocket::UnconnectedState:
      return kSockClosed;
    case QAbstractSocket::HostLookupState:
      return kSockResolving;
    case QAbstractSocket::ConnectingState:
      return kSockConnecting;
    case QAbstractSocket::ConnectedState:
      return kSockConnected;
    case QAbstractSocket::ClosingState:
      return kSockClosing;
    default:
      return kSockError;
  }
}

void TcpGameSocket::Connect(const QString &host, quint16 port) {
  socket_.abort();
  socket_.connectToHost(host, port);
}

void TcpGameSocket::Close() { socket_.disconnectFromHost(); }

void TcpGameSocket::Abort() { socket_.abort(); }

// Handed to the system at once, not at the next turn of the event loop:
// whatever the caller does next does not hold the frame back.
qint64 TcpGameSocket::SendData(const QByteArray &bytes) {
  const qint64 n = socket_.write(bytes);
  socket_.flush();
  return n;
}

qint64 TcpGameSocket::BytesAvailable() const { return socket_.bytesAvailable(); }

// Only what is there: a read of the whole bound would size its buffer to it.
QByteArray TcpGameSocket::GetData(qint64 maxBytes) {
  return socket_.read(std::min(maxBytes, socket_.bytesAvailable()));
}

void TcpGameSocket::SetReadBufferSize(qint64 bytes) { socket_.setReadBufferSize(bytes); }

bool TcpGameSocket::WaitForClosed(int msecs) {
  if (socket_.state() == QAbstractSocket::UnconnectedState) {
    return true;
  }
  return socket_.waitForDisconnected(msecs);
}

}  // namespace mj
