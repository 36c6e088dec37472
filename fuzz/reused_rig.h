// A session rig kept for the whole fuzzing process: its records and fakes
// are brought to a state once (a login, say); every input gets a fresh
// session and dispatcher on them, and both go again when the input ends,
// with the records and fakes set back to that state. Building the rig and
// logging in took most of an input's time.
#pragma once

#include "support/session_fixture.h"

#include "reused_records.h"

#include <functional>

namespace mj::fuzzing {

class ReusedRig {
 public:
  // 'prepare' brings the rig to the state every input starts from.
  explicit ReusedRig(const std::function<void(testing::SessionRig &)> &prepare) : rig_(records_.Live()) {
    prepare(rig_);
    rig_.dispatcher.reset();
    rig_.session.reset();
    records_.Keep();
    CopyFakes(rig_, clean_);
  }

  // The rig as 'prepare' left it, with a fresh session and a dispatcher on
  // the given ports.
  testing::SessionRig &Start(const DispatcherPorts &dispatcherPorts = {}) {
    rig_.BuildSession(dispatcherPorts);
    return rig_;
  }

  // The session and dispatcher go; records and fakes are set back.
  void SetBack() {
    rig_.dispatcher.reset();
    rig_.session.reset();
    records_.SetBack();
    CopyFakes(clean_, rig_);
  }

 private:
  // The fakes' state after 'prepare'; the socket's by the same names.
  struct Fakes {
    testing::FakeClock clock;
    testing::RecordingWaits waits;
    testing::FakeLobby lobby;
    testing::FakeTimers timers;
    testing::RecordingView view;
    testing::CountingHooks hooks;
    struct {
      int state = 0;
      int closes = 0;
      qint64 readBufferSize = 0;
      QByteArray inbox;
      QList<QByteArray> sent;
      QList<QPair<QString, quint16>> connects;
    } socket;
    std::vector<int> ended;
  };

  // Between the rig and a Fakes, either way.
  template <class From, class To>
  static void CopyFakes(const From &from, To &to) {
    to.clock = from.clock;
    to.waits = from.waits;
    to.lobby = from.lobby;
    to.timers = from.timers;
    to.view = from.view;
    to.hooks = from.hooks;
    to.socket.state = from.socket.state;
    to.socket.closes = from.socket.closes;
    to.socket.readBufferSize = from.socket.readBufferSize;
    to.socket.inbox = from.socket.inbox;
    to.socket.sent = from.socket.sent;
    to.socket.connects = from.socket.connects;
    to.ended = from.ended;
  }

  Reused<ClientData> records_;
  testing::SessionRig rig_;
  Fakes clean_;
};

}  // namespace mj::fuzzing
