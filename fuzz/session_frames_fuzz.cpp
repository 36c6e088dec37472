// Drives a whole session through the 50 ms tick with fake ports: the login
// frame goes out, then arbitrary frames, torn frames, drops, reconnections and
// timer events arrive in any order, through the frame reader and the
// dispatcher. The program's end (a refused login or reconnection, the end
// without a lobby) reaches the injected end port, and the end path then runs
// as the application runs it: links cut, dispatcher and session destroyed,
// after which the socket's late events must reach nothing.
#include "platform/session_wiring.h"
#include "support/session_fixture.h"

#include "reused_rig.h"
#include "fuzzer_defaults.h"

#include <QLoggingCategory>
#include <cstdint>
#include <cstdlib>

namespace {

using mj::Frame;
using mj::SessionTimer;
using mj::testing::SessionRig;

class Input {
 public:
  Input(const std::uint8_t *data, std::size_t size) : data_(data), size_(size) {}
  bool More() const { return pos_ < size_; }
  std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  QByteArrayView Bytes(std::size_t n) {
    n = std::min(n, size_ - pos_);
    const QByteArrayView out(data_ + pos_, static_cast<qsizetype>(n));
    pos_ += n;
    return out;
  }

 private:
  const std::uint8_t *data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// Commands the session and the dispatcher act on, and a few others.
constexpr std::uint8_t kCommands[] = {18, 22, 29, 16, 3, 21, 24, 19, 28, 0};

QByteArray FrameBytes(Input &in) {
  Frame f{};
  f[3] = kCommands[in.Byte() % std::size(kCommands)];
  if (f[3] == 0) f[3] = in.Byte();
  f[15] = in.Byte() % 4;  // 0 refused, 1 accepted, 2 refused otherwise, 3 unknown
  const QByteArrayView rest = in.Bytes(in.Byte());
  for (qsizetype i = 0; i < rest.size(); ++i) {
    const std::size_t at = (16 + static_cast<std::size_t>(i)) % mj::kFrameSize;
    if (at != 3) f[at] = static_cast<std::uint8_t>(rest[i]);
  }
  return QByteArray(reinterpret_cast<const char *>(f.data()), mj::kFrameSize);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
  return mj::fuzzing::AddDefaultFlags(argc, argv, {mj::fuzzing::kRareFeatureThreshold, mj::fuzzing::kNoFunctionNames});
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static const bool quiet = [] {
    QLoggingCategory::setFilterRules(QStringLiteral("mj.*=false"));
    return true;
  }();
  (void)quiet;
  Input in(data, size);
  const std::uint8_t setup = in.Byte() & 3;
  // The records after the login frame left, one set for each setup: the
  // lobby's presence and caption are in force while it leaves.
  static std::array<std::unique_ptr<mj::fuzzing::ReusedRig>, 4> started;
  if (!started[setup]) {
    std::unique_ptr<mj::SessionWiring> loginWiring;
    started[setup] = std::make_unique<mj::fuzzing::ReusedRig>([&](SessionRig &f) {
      f.lobby.exists = (setup & 1) == 0;
      if ((setup & 2) != 0) f.d.LobbyCaption.clear();
      loginWiring = std::make_unique<mj::SessionWiring>(*f.session, f.socket, f.timers);
      loginWiring->WireSocket();
      // A real login frame leaves first.
      f.session->StartConnection();
      f.socket.MakeConnected();
      f.Tick(4);
      if (f.socket.sent.isEmpty() || static_cast<std::uint8_t>(f.socket.sent.front()[3]) != 18) std::abort();
    });
    loginWiring.reset();  // its end stops the timers and drops the socket
    started[setup]->SetBack();
  }
  SessionRig *const f = &started[setup]->Start();
  const mj::fuzzing::SetBackOnExit setBack(*started[setup]);
  auto wiring = std::make_unique<mj::SessionWiring>(*f->session, f->socket, f->timers);
  wiring->WireSocket();

  // A bound on the ticks keeps each input quick.
  int ticks = 3000;
  const auto tick = [&](int n) {
    ticks -= n;
    f->Tick(n);
  };
  while (in.More() && !f->session->Ended() && ticks > 0) {
    switch (in.Byte() % 9) {
      case 0:
        f->socket.Deliver(FrameBytes(in));
        break;
      case 1:
        f->socket.Deliver(in.Bytes(in.Byte()).toByteArray());  // torn or junk bytes
        break;
      case 2:
        tick(in.Byte() % 16 + 1);
        break;
      case 3:
        f->socket.DropConnection();
        break;
      case 4:
        if (f->socket.state != mj::kSockConnected) f->socket.MakeConnected();
        break;
      case 5:
        for (SessionTimer t : {SessionTimer::KeepAlive, SessionTimer::ReconnectCountdown,
                               SessionTimer::ReconnectAttempt, SessionTimer::LobbyLook}) {
          if (!f->timers.IsRunning(t)) continue;
          if (t == SessionTimer::KeepAlive) f->session->HeartbeatTimer();
          if (t == SessionTimer::ReconnectCountdown) f->session->ReconnectCountdownTimer();
          if (t == SessionTimer::ReconnectAttempt) f->session->ReconnectAttemptTimer();
          if (t == SessionTimer::LobbyLook) f->session->LobbyLookTimer();
        }
        break;
      case 6:
        f->clock.Advance(in.Byte() * 0.1);
        tick(1);
        break;
      case 7:
        f->lobby.exists = !f->lobby.exists;
        break;
      default:
        tick(40);  // a watchdog step
        break;
    }
    if (f->d.net.RecvRing.Waiting() < 0 || f->d.net.RecvRing.Waiting() >= mj::kRingSize) std::abort();
  }
  if (f->session->Ended() != !f->ended.empty() || f->ended.size() > 1) std::abort();

  // The end path: the links are cut before the dispatcher and the session go.
  wiring->End();
  if (f->timers.IsRunning(SessionTimer::Bong) || f->timers.IsRunning(SessionTimer::ReconnectAttempt)) std::abort();
  wiring.reset();
  f->dispatcher.reset();
  f->session.reset();
  // Late events of the socket reach nothing.
  f->socket.state = mj::kSockConnected;
  f->socket.Deliver(QByteArray(mj::kFrameSize, '\0'));
  f->socket.DropConnection();
  return 0;
}
