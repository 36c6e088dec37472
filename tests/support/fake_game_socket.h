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

  // How the close of a connection the socket held is reported: not at all
  // (the tests report what they need), at once (as the system's socket
  // does, inside the Close, Abort or Connect that drops it, after the state
  // has gone to closed), or later, when the test calls ReportCloses().
  enum class CloseReport { None, AtOnce, Later };

  int State() const override { return state; }
  void Connect(const QString &host, quint16 port) override {
    if (closeReport != CloseReport::None && Holds()) {
      Drop();  // a new connection drops the one held, as the system's socket does
    }
    connects.append({host, port});
    state = kSockConnecting;
  }
  void Close() override {
    if (closeReport != CloseReport::None && Holds()) {
      Drop();
      return;
    }
    if (closeReport != CloseReport::None && state == kSockClosed) {
      return;  // nothing to close
    }
    state = kSockClosed;
    ++closes;
  }
  void Abort() override { Close(); }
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
  // With CloseReport::Later: the closes not yet reported are reported now.
  void ReportCloses() {
    for (; unreported > 0; --unreported) emit Disconnected();
  }

  CloseReport closeReport = CloseReport::None;
  int unreported = 0;
  int state = kSockClosed;
  int closes = 0;
  qint64 readBufferSize = 0;
  QByteArray inbox;
  QList<QByteArray> sent;
  QList<QPair<QString, quint16>> connects;

 private:
  // Connected, or closing with bytes still to write: a close is reported.
  bool Holds() const { return state == kSockConnected || state == kSockClosing; }
  void Drop() {
    state = kSockClosed;
    ++closes;
    if (closeReport == CloseReport::AtOnce) {
      emit Disconnected();
    } else {
      ++unreported;
    }
  }
};

}  // namespace mj
