// A click on another player's avatar starts a whisper: the chat box gets the
// prefix "你对" + name + "说: " in front of what was typed, replacing an
// earlier prefix, and the target's seat is remembered for the chat sender.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace mj {

// Shared with the chat code, which reads and clears them.
struct WhisperState {
  std::int16_t WhisperSeat = 0;  // seat bit of the target, 0 for none
  QString WhisperPrefix;         // the prefix at the start of the chat box
  std::int16_t ChatFocus = 0;    // -1 while the chat box has the focus
  // The chat box's text (without an older prefix) when the target was
  // chosen.
  QString WhisperName;
  // The box's text as it stood when Backspace was pressed with a prefix
  // pending, and whether the next change removes the whole prefix.
  QString ChatBeforeBackspace;
  std::int16_t WhisperCutPending = 0;
  // A typed line may be sent now (-1); the throttle's timer sets it again.
  std::int16_t ChatAllowed = -1;
};

QString WhisperPrefixFor(const QString &name);

// The avatar at table position 'seat' was clicked. Returns the chat box's
// new text (the caret goes to its end and the focus to the box), or nothing
// when the click does nothing: before the login was accepted, on the own
// avatar, or on a seat without a player.
std::optional<QString> AvatarClick(WhisperState &state, bool loggedIn, int seat, const QString &username,
                                   std::uint8_t seatBit, const QString &chatText);

}  // namespace mj
