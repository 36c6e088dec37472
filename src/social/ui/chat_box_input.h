// The chat box's keys and changes, and the typed line's throttle timer.
#pragma once

#include "session/client_data.h"

#include <QLineEdit>
#include <QObject>
#include <QTimer>
#include <functional>

namespace mj {

class ChatBoxInput : public QObject {
  Q_OBJECT
 public:
  ChatBoxInput(ClientData &data, QLineEdit &chat);

  // The throttle's timer (800 ms, single shot); tests fire it by hand.
  QTimer &TimerChat() { return timer_; }
  void TimerChat_Timer();
  // The chat log changed (the log window follows).
  std::function<void()> onLogChanged;

 protected:
  bool eventFilter(QObject *watched, QEvent *e) override;

 private:
  void Chat_Change();

  ClientData &d_;
  QLineEdit &chat_;
  QTimer timer_;
};

}  // namespace mj
