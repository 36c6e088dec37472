/*
 * Watches the chat box and, while logged in, hands typed keys to the chat rules before the box
 * itself handles them. Enter may start the throttle timer and clear the box, and TimerChat_Timer
 * runs when the wait is over. Chat_Change lets ChatChanged replace the text after a change.
 */
#include "social/ui/chat_box_input.h"

#include "social/chat_keys.h"

#include <QKeyEvent>

namespace mj {

ChatBoxInput::ChatBoxInput(ClientData &data, QLineEdit &chat) : QObject(&chat), d_(data), chat_(chat) {
  timer_.setInterval(kChatThrottleMs);
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, [this] { TimerChat_Timer(); });
  connect(&chat_, &QLineEdit::textChanged, this, [this] { Chat_Change(); });
  chat_.installEventFilter(this);
}

void ChatBoxInput::TimerChat_Timer() {
  timer_.stop();
  ChatTimer(d_);
}

void ChatBoxInput::Chat_Change() {
  if (const std::optional<QString> text = ChatChanged(d_)) {
    // setText emits textChanged when the text differs, so Chat_Change runs again inside this call.
    chat_.setText(*text);
    chat_.setCursorPosition(static_cast<int>(text->size()));
  }
}

bool ChatBoxInput::eventFilter(QObject *watched, QEvent *e) {
  if (watched != &chat_ || e->type() != QEvent::KeyPress) return false;
  const auto *key = static_cast<QKeyEvent *>(e);
  if (key->text().isEmpty() && key->key() != Qt::Key_Backspace && key->key() != Qt::Key_Return &&
      key->key() != Qt::Key_Enter) {
    return false;  // not a typed character
  }
  if (d_.session.LoggedIn == 0) return false;
  bool logChanged = ChatKeyTyped(d_);
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
    const ChatKeyOutcome out = ChatEnter(d_, chat_.text());
    if (out.startTimer) timer_.start();
    if (out.clearBox) chat_.clear();
    logChanged = logChanged || out.logChanged;
  } else if (key->key() == Qt::Key_Backspace) {
    // The key has not reached the box yet, so the text still holds the character about to be
    // deleted.
    ChatBackspace(d_, chat_.text(), chat_.cursorPosition());
  }
  if (logChanged && onLogChanged) onLogChanged();
  return false;
}

}  // namespace mj
