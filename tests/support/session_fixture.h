// A session wired to fakes: socket, clock, waits, lobby, timers, view, hooks.
#pragma once

#include "commands/dispatcher.h"
#include "session/session.h"
#include "support/fake_game_socket.h"

#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace mj::testing {

class FakeClock : public Clock {
 public:
  double secs = 36000.0;
  std::int64_t ms = 0;
  double SecondsSinceMidnight() override { return secs; }
  std::int64_t MonotonicMs() override { return ms; }
  void Advance(double s) {
    secs += s;
    if (secs >= 86400.0) secs -= 86400.0;
    ms += static_cast<std::int64_t>(s * 1000);
  }
};

// Calls 'tick' until 'over' holds, 'most' times at the most. Returns how
// far 'clock' has moved from 'from' by the tick after which it held, or -1
// when it never did.
inline double SecondsUntil(const FakeClock &clock, double from, int most, const std::function<void()> &tick,
                           const std::function<bool()> &over) {
  for (int i = 0; i < most; ++i) {
    tick();
    if (over()) return clock.secs - from;
  }
  return -1;
}

class RecordingWaits : public Waits {
 public:
  std::vector<double> delays, waits;
  // Runs inside each Delay, as the events a real Delay handles would (then
  // cleared, so it runs once).
  std::function<void()> duringDelay;
  void Delay(double s) override {
    delays.push_back(s);
    ++depth;
    if (std::function<void()> events = std::move(duringDelay)) {
      duringDelay = nullptr;
      events();
    }
    --depth;
  }
  void WaitSeconds(double s) override { waits.push_back(s); }

  // What waits for the handler a Delay interrupted: run at once outside a
  // Delay, held inside one until the test lets the main loop go on.
  int depth = 0;
  std::vector<std::function<void()>> after;
  void AfterWaits(std::function<void()> step) {
    if (depth == 0) {
      step();
    } else {
      after.push_back(std::move(step));
    }
  }
  // The client's end: held apart, after the other steps, in one slot.
  std::function<void()> endAfter;
  void EndAfterWaits(std::function<void()> step) {
    if (depth == 0) {
      step();
    } else {
      endAfter = std::move(step);
    }
  }
  // The handler has returned to the main loop.
  void RunAfter() {
    std::vector<std::function<void()>> steps;
    steps.swap(after);
    for (std::function<void()> &step : steps) AfterWaits(std::move(step));
    if (std::function<void()> end = std::move(endAfter)) {
      endAfter = nullptr;
      EndAfterWaits(std::move(end));
    }
  }
};

class FakeLobby : public LobbyPort {
 public:
  bool exists = true;
  std::vector<int> posted;
  std::vector<LobbyRecordKind> kinds;  // beside each message posted
  int restores = 0, minimizes = 0;
  // What the client tried to tell a lobby that was not there.
  std::vector<LobbyRecord> toldWhileGone;
  bool Exists() override { return exists; }
  bool Send(const LobbyRecord &r, LobbyRecordKind kind = LobbyRecordKind::kNews) override {
    if (!exists) {
      toldWhileGone.push_back(r);
      return false;
    }
    if (r.message == lobby_msg::kSysCommand) {
      (r.wParam == lobby_msg::kRestore ? restores : minimizes)++;
    } else {
      posted.push_back(r.message);
      kinds.push_back(kind);
    }
    return true;
  }
};

class FakeTimers : public TimerPort {
 public:
  std::array<bool, std::size(kSessionTimers)> on{};  // by SessionTimer
  // Each start, a running timer's included (which begins its period anew).
  std::array<int, std::size(kSessionTimers)> starts{};
  void SetRunning(SessionTimer t, bool r) override {
    on.at(static_cast<std::size_t>(t)) = r;
    if (r) ++starts.at(static_cast<std::size_t>(t));
  }
  bool IsRunning(SessionTimer t) const override { return on.at(static_cast<std::size_t>(t)); }
};

class RecordingView : public SessionView {
 public:
  QStringList lines[2];
  QStringList boxes;
  std::vector<std::pair<int, bool>> countdown;
  int hides = 0, minimized = 0, exitDialogsClosed = 0, falseWinHides = 0;
  QStringList otherExit, adPages;
  QStringList reconnectTexts;
  void ClearSysMsg() override { lines[0].clear(), lines[1].clear(); }
  void AddSysMsgLine(int l, const QString &t) override { lines[l & 1].append(t); }
  QString SysMsgText(int l) const override { return lines[l & 1].isEmpty() ? QString() : lines[l & 1].back(); }
  // Runs as each box is asked for.
  std::function<void()> whileBoxOpen;
  // Unset: what follows a box runs at once, as when boxes close
  // themselves. Set: the boxes are held as the window holds them, until
  // AnswerBox.
  bool holdBoxes = false;
  MessageBoxQueue held;
  std::vector<BoxKind> takenDown;
  void MessageBox(const BoxMessage &m, std::function<void()> then) override {
    boxes.append(m.text);
    if (whileBoxOpen) whileBoxOpen();
    if (holdBoxes) {
      held.Add(m, std::move(then));
    } else if (then) {
      then();
    }
  }
  void TakeDownMessages(BoxKind kind) override {
    takenDown.push_back(kind);
    for (const std::function<void()> &step : held.TakeDown(kind).then) step();
  }
  // The player answers the open box.
  void AnswerBox() {
    for (const std::function<void()> &step : held.Answer()) step();
  }
  void ShowCountdown(int s, bool red) override { countdown.emplace_back(s, red); }
  void HideCountdown() override { ++hides; }
  void MinimizeTable() override { ++minimized; }
  void ShowOtherExit(const QString &t) override { otherExit.append(t); }
  void ShowAdPage(const QString &u) override { adPages.append(u); }
  void ReconnectText(const QString &t) override { reconnectTexts.append(t); }
  void CloseExitDialogs() override { ++exitDialogsClosed; }
  void HideFalseWinNotice() override { ++falseWinHides; }
};

// The tick's and the leave paths' steps, each counted or recorded; the
// props and video answers are set by the test.
class CountingHooks : public TickHooks {
 public:
  int periodic = 0, blink = 0, timeout = 0, restartEnded = 0, word = 0, emoticon = 0, prompt = 0, boss = 0,
      resets = 0, autoPlays = 0;
  int continueSent = 0, wordRaises = 0, propsSteps = 0, badgeSteps = 0, roundStateResets = 0, wallBuilds = 0;
  int tableLeft = 0, seatChangeStops = 0, newRoundResets = 0, countdownAniStops = 0, propsSaves = 0,
      videoFramesCleared = 0, propsStops = 0;
  std::vector<bool> pluginStates;  // each report: connected or not
  std::vector<int> droppedVideoSeats;
  bool propsActive = false, videoOn = false;
  void PeriodicWork() override { ++periodic; }
  void BlinkStep() override { ++blink; }
  void TimeoutAction() override { ++timeout; }
  void AutoPlayStep() override { ++autoPlays; }
  void RestartCountdownEnded() override { ++restartEnded; }
  void RestartContinueSent() override { ++continueSent; }
  void WordStep() override { ++word; }
  void RaiseWordAnchor() override { ++wordRaises; }
  void PropsStep() override { ++propsSteps; }
  void EmoticonStep() override { ++emoticon; }
  void BadgeStep() override { ++badgeSteps; }
  void PlayPromptSound() override { ++prompt; }
  void BossKey() override { ++boss; }
  void PluginRecState(bool connected) override { pluginStates.push_back(connected); }
  void ResetTable() override { ++resets; }
  void ResetRoundState() override { ++roundStateResets; }
  void ResetTableAndBuildWall() override { ++wallBuilds; }
  void LeaveTable() override { ++tableLeft; }
  void StopSeatChange() override { ++seatChangeStops; }
  void NewRoundButtonReset() override { ++newRoundResets; }
  void StopCountdownAnimation() override { ++countdownAniStops; }
  bool PropsActive() override { return propsActive; }
  void PropsBeforeLeave() override { ++propsSaves; }
  void StopProps() override { ++propsStops; }
  bool VideoOn() override { return videoOn; }
  void DropVideoSeat(int seat) override { droppedVideoSeats.push_back(seat); }
  void ClearVideoFrames() override { ++videoFramesCleared; }
  // The relay's login retries were stopped (the client is ending).
  bool videoRetriesStopped = false;
  void StopVideoRetries() override { videoRetriesStopped = true; }
};

// A session wired to fakes around shared records the caller owns and sets
// up: the fuzz targets keep one set of records for the whole process.
struct SessionRig {
  ClientData &d;
  FakeGameSocket socket;
  FakeClock clock;
  RecordingWaits waits;
  FakeLobby lobby;
  FakeTimers timers;
  RecordingView view;
  CountingHooks hooks;
  SessionPorts ports;
  std::unique_ptr<Session> session;
  std::unique_ptr<Dispatcher> dispatcher;
  std::vector<int> ended;

  explicit SessionRig(ClientData &data) : d(data) {
    ports.socket = &socket;
    ports.clock = &clock;
    ports.waits = &waits;
    ports.lobby = &lobby;
    ports.timers = &timers;
    ports.view = &view;
    ports.hooks = &hooks;
    ports.endProgram = [this](int c) { ended.push_back(c); };
    ports.afterWaits = [this](std::function<void()> step) { waits.AfterWaits(std::move(step)); };
    ports.endAfterWaits = [this](std::function<void()> step) { waits.EndAfterWaits(std::move(step)); };
    d.LobbyCaption = QStringLiteral("Lobby");
    d.ServerIP = QStringLiteral("127.0.0.1");
    d.ServerPort = 3000;
    d.custom[0].name = QStringLiteral("ab");
    d.custom[0].seat = 2;
    d.ReconnectBuf = *BuildLoginFrame(QStringLiteral("ab"), QStringLiteral("xyz"));
    BuildSession();
  }

  // A fresh session and dispatcher on the same records and ports.
  void BuildSession(const DispatcherPorts &dispatcherPorts = {}) {
    dispatcher.reset();
    session = std::make_unique<Session>(d, ports);
    dispatcher = std::make_unique<Dispatcher>(*session, dispatcherPorts);
    session->SetDispatcher([this] { dispatcher->ProcessServerMsg(); });
  }

  // One 50 ms tick, the clock moving with it.
  void Tick(int n = 1) {
    for (int i = 0; i < n; ++i) {
      clock.Advance(0.05);
      session->Tick();
    }
  }

  // Frames the client wrote to the socket.
  std::vector<Frame> Sent() const {
    std::vector<Frame> out;
    for (const QByteArray &b : socket.sent) {
      Frame f{};
      std::copy_n(reinterpret_cast<const std::uint8_t *>(b.constData()), std::min<qsizetype>(b.size(), kFrameSize),
                  f.begin());
      out.push_back(f);
    }
    return out;
  }

  // How many frames of command 'cmd' the client wrote to the socket.
  int SentCount(int cmd) const {
    int n = 0;
    for (const Frame &f : Sent()) n += f[frame_pos::kCmd] == cmd ? 1 : 0;
    return n;
  }

  // Delivers a server frame and ticks until it has been handled.
  void Receive(const Frame &f) {
    socket.Deliver(QByteArray(reinterpret_cast<const char *>(f.data()), kFrameSize));
    session->OnDataArrival();
    Tick(2);
  }

  void LogIn() {
    session->StartConnection();
    socket.MakeConnected();
    Tick(4);
    Frame ok{};
    ok[3] = 18;
    ok[15] = 1;
    ok[11] = 8;
    Receive(ok);
  }
};

// Holds the shared records of a SessionFixture; a base, so that they exist
// before the rig that reaches them.
struct OwnedClientData {
  ClientData owned;
};

// A session wired to fakes around fresh shared records of its own.
struct SessionFixture : private OwnedClientData, SessionRig {
  SessionFixture() : SessionRig(owned) {}
};

// The session's timers run as the window's timers would, in steps of 50 ms:
// the tick every 50 ms, the reconnect countdown every second, the beat
// between tables every 2 seconds, the attempts every 3 seconds, each
// counted from when it was last started (a start of a running timer begins
// its period anew). After each step 'server' (when set) plays the server's
// part.
struct TimerRun {
  SessionFixture &f;
  std::function<void()> server;

  struct Timer {
    SessionTimer timer;
    int period;
  };
  static constexpr Timer kTimers[] = {{SessionTimer::Bong, 50},
                                      {SessionTimer::ReconnectCountdown, 1000},
                                      {SessionTimer::LobbyLook, 2000},
                                      {SessionTimer::ReconnectAttempt, 3000}};
  std::array<int, std::size(kTimers)> elapsed{};
  std::array<int, std::size(kTimers)> starts{-1, -1, -1, -1};

  void Run(int ms) {
    for (int t = 0; t < ms; t += 50) {
      f.clock.Advance(0.05);
      for (std::size_t i = 0; i < std::size(kTimers); ++i) {
        const int started = f.timers.starts.at(static_cast<std::size_t>(kTimers[i].timer));
        if (!f.timers.IsRunning(kTimers[i].timer) || started != starts[i]) {
          starts[i] = started;
          elapsed[i] = 0;
          if (!f.timers.IsRunning(kTimers[i].timer)) continue;
        }
        if ((elapsed[i] += 50) < kTimers[i].period) continue;
        elapsed[i] = 0;
        switch (kTimers[i].timer) {
          case SessionTimer::Bong: f.session->Tick(); break;
          case SessionTimer::ReconnectCountdown: f.session->ReconnectCountdownTimer(); break;
          case SessionTimer::LobbyLook: f.session->LobbyLookTimer(); break;
          default: f.session->ReconnectAttemptTimer(); break;
        }
      }
      if (server) server();
    }
  }
};

inline Frame ServerFrame(int cmd, std::initializer_list<std::pair<int, int>> bytes = {}) {
  Frame f{};
  f[3] = static_cast<std::uint8_t>(cmd);
  for (auto [i, v] : bytes) f[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v);
  return f;
}

}  // namespace mj::testing
