// GameSocket over QTcpSocket.
#pragma once

#include "platform/game_socket.h"

#include <QTcpSocket>

namespace mj {

class TcpGameSocket : public GameSocket {
  Q_OBJECT
 public:
  explicit TcpGameSocket(QObject *parent = nullptr);
  // The inner socket's close on destruction is not passed on: whatever
  // listens may already be gone.
  ~TcpGameSocket() override;

  int State() const override;
  void Connect(const QString &host, quint16 port) override;
  void Close() override;
  void Abort() override;
  qint64 SendData(const QByteArray &bytes) override;
  qint64 BytesAvailable() const override;
  QByteArray GetData(qint64 maxBytes) override;
  void SetReadBufferSize(qint64 bytes) override;
  bool WaitForClosed(int msecs) override;

 private:
  QTcpSocket socket_;
};

}  // namespace mj
