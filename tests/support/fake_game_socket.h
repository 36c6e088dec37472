// An in-process GameSocket for tests: records what is sent and lets the test
// deliver bytes and change the state.
#pragma once

#include "platform/game_socket.h"

#include <QList>
#include <utility>

namespace mj {

class FakeGameSocket : public GameSocket {
  Q_OBJECT
 public:
  using GameSocket::GameSocket;

  int State() const override { return state; }
  void Connect(const QString &host, quint16 port) override {
    connects.append({host, port});
    state = kSockConnecting;
  }
  void Close() override { state = kSockClosed; ++closes; }
  void Abort() override { state = kSockClosed; ++closes; }
  qint64 SendData(const QByteArray &bytes) override {
    sent.append(bytes);
    return bytes.size();
  }
  qint64 BytesAvailable() const override { return inbox.size(); }
  QByteArray GetData(qint64 maxBytes) override {
    if (maxBytes >= inbox.size()) return std::exchange(inbox, QByteArray());  // no copy of what is left
    QByteArray out = inbox.left(maxBytes);
    inbox.remove(0, out.size());
    return out;
  }
  void SetReadBufferSize(qint64 bytes) override { readBufferSize = bytes; }
  bool WaitForClosed(int) override { return state == kSockClosed; }

  // Test side.
  void MakeConnected() {
    state = kSockConnected;
    emit Connected();
  }
  void Deliver(const QByteArray &bytes) {
    inbox += bytes;
    emit DataArrival();
  }
  void DropConnection() {
    state = kSockClosed;
    emit Disconnected();
  }

  int state = kSockClosed;
  int closes = 0;
  qint64 readBufferSize = 0;
  QByteArray inbox;
  QList<QByteArray> sent;
  QList<QPair<QString, quint16>> connects;
};

}  // namespace mj
