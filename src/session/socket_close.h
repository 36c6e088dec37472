// Closing the game socket on leaving a table, with a bound on the wait.
#pragma once

#include "platform/game_socket.h"

namespace mj {

constexpr int kSocketCloseWaitMs = 1000;

// Closes gracefully (pending bytes, such as the leave frame, are written
// first); a close that has not completed within msecs is cut short with
// Abort(). A connection still being made (resolving or connecting) has sent
// nothing and has nothing to flush: it is dropped at once, never waited
// for, since a graceful close would first wait for a server that may never
// answer. Returns true when nothing was cut short: the close completed
// gracefully, or there was nothing to send.
bool CloseSocketWithin(GameSocket &socket, int msecs = kSocketCloseWaitMs);

}  // namespace mj
