/*
 * Puts AvatarClick's result into the chat box and mirrors the box's focus into the same
 * WhisperState.
 */
#include "session/ui/whisper_chat.h"

#include <QEvent>

namespace mj {

bool ApplyAvatarClick(QLineEdit &chat, WhisperState &state, bool loggedIn, int seat, const QString &username,
                      std::uint8_t seatBit) {
  const std::optional<QString> text = AvatarClick(state, loggedIn, seat, username, seatBit, chat.text());
  if (!text) return false;
  chat.setText(*text);
  chat.setCursorPosition(static_cast<int>(text->size()));
  chat.setFocus(Qt::MouseFocusReason);
  return true;
}

ChatFocusTracker::ChatFocusTracker(QWidget *chat, WhisperState &state) : QObject(chat), state_(state) {
  chat->installEventFilter(this);
  // The event filter sees only later changes, so a box that already has the focus is recorded
  // here.
  if (chat->hasFocus()) state_.ChatFocus = -1;
}

bool ChatFocusTracker::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::FocusIn) {
    state_.ChatFocus = -1;
  } else if (event->type() == QEvent::FocusOut) {
    state_.ChatFocus = 0;
  }
  // The event is only observed; the base returns false, so the box still handles it.
  return QObject::eventFilter(watched, event);
}

}  // namespace mj
