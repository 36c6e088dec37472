// The chat box's side of a whisper: an avatar click rewrites the box, and
// the box's focus is recorded for the main window's key handler.
#pragma once

#include "session/whisper.h"

#include <QLineEdit>
#include <QObject>

namespace mj {

// Applies a click on the avatar at table position 'seat' to the chat box.
// Returns false when the click does nothing.
bool ApplyAvatarClick(QLineEdit &chat, WhisperState &state, bool loggedIn, int seat, const QString &username,
                      std::uint8_t seatBit);

// Keeps WhisperState::ChatFocus in step with the chat box's focus.
class ChatFocusTracker : public QObject {
  Q_OBJECT
 public:
  ChatFocusTracker(QWidget *chat, WhisperState &state);

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  WhisperState &state_;
};

}  // namespace mj
