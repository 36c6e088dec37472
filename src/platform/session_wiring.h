// What drives a session from outside: the socket's events, the timers'
// ticks, the lobby's messages. Every link runs through one context object,
// so the program's end can cut them all at once, before the session and the
// records it works on are destroyed.
#pragma once

#include "platform/game_socket.h"
#include "session/session.h"

#include <QObject>
#include <memory>

namespace mj {

class SessionWiring {
 public:
  SessionWiring(Session &session, GameSocket &socket, TimerPort &timers);
  ~SessionWiring();
  SessionWiring(const SessionWiring &) = delete;
  SessionWiring &operator=(const SessionWiring &) = delete;

  // The socket's data arrival and close reach the session.
  void WireSocket();

  // Links any signal to a handler until End().
  template <typename Sender, typename Signal, typename Handler>
  void Link(const Sender *sender, Signal signal, Handler handler) {
    if (context_) {
      QObject::connect(sender, signal, context_.get(), std::move(handler));
    }
  }

  // The end, in this order: the session's timers stop, every link is cut,
  // the socket is dropped (its close then reaches nothing). Safe to repeat.
  void End();
  bool Ended() const { return !context_; }

 private:
  Session &session_;
  GameSocket &socket_;
  TimerPort &timers_;
  std::unique_ptr<QObject> context_ = std::make_unique<QObject>();
};

}  // namespace mj
