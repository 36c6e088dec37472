// Closing the game socket on leaving a table, with a bound on the wait.
#pragma once

#include "platform/game_socket.h"

namespace mj {

constexpr int kSocketCloseWaitMs = 1000;

// Closes gracefully (pending bytes, such as the leave frame, are written
// first); a close that has not completed within msecs is cut short with
// Abort(). Returns true when the close completed gracefully.
bool CloseSocketWithin(GameSocket &socket, int msecs = kSocketCloseWaitMs);

}  // namespace mj
