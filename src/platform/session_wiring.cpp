/*
 * Passes the socket's events to the session through one context object, whose absence marks the
 * end; the destructor runs End too, so session, socket and timers must outlive this object.
 */
#include "platform/session_wiring.h"

namespace mj {

SessionWiring::SessionWiring(Session &session, GameSocket &socket, TimerPort &timers)
    : session_(session), socket_(socket), timers_(timers) {}

SessionWiring::~SessionWiring() { End(); }

void SessionWiring::WireSocket() {
  Link(&socket_, &GameSocket::DataArrival, [this] { session_.OnDataArrival(); });
  Link(&socket_, &GameSocket::Disconnected, [this] { session_.OnSocketClosed(); });
}

void SessionWiring::End() {
  if (!context_) {
    return;
  }
  for (const SessionTimer t : kSessionTimers) {
    timers_.SetRunning(t, false);
  }
  context_.reset();
  socket_.Abort();
}

}  // namespace mj
