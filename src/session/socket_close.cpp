/*
 * Closes a socket in bounded time, gracefully if it can and by Abort() otherwise.
 */
#include "session/socket_close.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSockClose, "mj.socket")

namespace mj {

bool CloseSocketWithin(GameSocket &socket, int msecs) {
  const int state = socket.State();
  if (state == kSockResolving || state == kSockConnecting) {
    socket.Abort();
    return true;
  }
  socket.Close();
  // Close() may already have finished, in which case there is nothing to wait for.
  if (socket.State() == kSockClosed || socket.WaitForClosed(msecs)) {
    return true;
  }
  qCInfo(lcSockClose) << "the socket did not close in" << msecs << "ms; dropping it";
  socket.Abort();
  return false;
}

}  // namespace mj
