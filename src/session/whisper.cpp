#include "session/whisper.h"

namespace mj {

QString WhisperPrefixFor(const QString &name) {
  return QStringLiteral("你对") + name + QStringLiteral("说: ");
}

std::optional<QString> AvatarClick(WhisperState &state, bool loggedIn, int seat, const QString &username,
                                   std::uint8_t seatBit, const QString &chatText) {
  if (!loggedIn || seat < 1 || seat > 3 || username.isEmpty()) return std::nullopt;
  QString typed = chatText;
  state.WhisperSeat = seatBit;
  // The old prefix stands at the start (the chat box drops a prefix that has
  // been edited); only a prefix found there is removed, so typed text is
  // never cut.
  if (!state.WhisperPrefix.isEmpty() && typed.startsWith(state.WhisperPrefix)) {
    typed.remove(0, state.WhisperPrefix.size());
  }
  state.WhisperName = typed;
  state.WhisperPrefix = WhisperPrefixFor(username);
  return state.WhisperPrefix + typed;
}

}  // namespace mj
