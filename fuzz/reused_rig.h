// A session rig kept for the whole fuzzing process: its records and fakes
// are brought to a state once (a login, say), and every input starts from
// that state with a fresh session and dispatcher. Building the rig and
// logging in took most of an input's time.
#pragma once

#include "support/session_fixture.h"

#include "reused_records.h"

#include <functional>

namespace mj::fuzzing {

class ReusedRig {
 public:
  // 'prepare' brings the rig to the state every input starts from.
  explicit ReusedRig(const std::function<void(testing::SessionRig &)> &prepare) : rig_(records_.Next()) {
    prepare(rig_);
    records_.Keep();
    clock_ = rig_.clock;
    waits_ = rig_.waits;
    lobby_ = rig_.lobby;
    timers_ = rig_.timers;
    view_ = rig_.view;
    hooks_ = rig_.hooks;
    socketState_ = rig_.socket.state;
    socketCloses_ = rig_.socket.closes;
    readBufferSize_ = rig_.socket.readBufferSize;
    inbox_ = rig_.socket.inbox;
    sent_ = rig_.socket.sent;
    connects_ = rig_.socket.connects;
    ended_ = rig_.ended;
  }

  // The rig as 'prepare' left it.
  testing::SessionRig &Next() {
    records_.Next();
    rig_.clock = clock_;
    rig_.waits = waits_;
    rig_.lobby = lobby_;
    rig_.timers = timers_;
    rig_.view = view_;
    rig_.hooks = hooks_;
    rig_.socket.state = socketState_;
    rig_.socket.closes = socketCloses_;
    rig_.socket.readBufferSize = readBufferSize_;
    rig_.socket.inbox = inbox_;
    rig_.socket.sent = sent_;
    rig_.socket.connects = connects_;
    rig_.ended = ended_;
    rig_.BuildSession();
    return rig_;
  }

 private:
  Reused<ClientData> records_;
  testing::SessionRig rig_;
  testing::FakeClock clock_;
  testing::RecordingWaits waits_;
  testing::FakeLobby lobby_;
  testing::FakeTimers timers_;
  testing::RecordingView view_;
  testing::CountingHooks hooks_;
  int socketState_ = 0;
  int socketCloses_ = 0;
  qint64 readBufferSize_ = 0;
  QByteArray inbox_;
  QList<QByteArray> sent_;
  QList<QPair<QString, quint16>> connects_;
  std::vector<int> ended_;
};

}  // namespace mj::fuzzing
