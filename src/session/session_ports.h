// What the session needs of the world around it: the clock and waits, the
// lobby, the timers of the main window, what the player sees, and the steps
// other parts of the client run on each tick. Real implementations live with
// the application; tests pass fakes.
#pragma once

#include "session/lobby.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace mj {

class GameSocket;

// The clock the countdowns and waits read.
class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since midnight; goes back to 0 at midnight.
  virtual double SecondsSinceMidnight() = 0;
  // A monotonic millisecond count for bounded waits.
  virtual std::int64_t MonotonicMs() = 0;
};

// The two waits: Delay keeps handling pending events (not the tick),
// WaitSeconds lets the window paint only.
class Waits {
 public:
  virtual ~Waits() = default;
  virtual void Delay(double seconds) = 0;
  virtual void WaitSeconds(double seconds) = 0;
};

// The main window's timers.
enum class SessionTimer { Bong, KeepAlive, ReconnectCountdown, ReconnectAttempt };

class TimerPort {
 public:
  virtual ~TimerPort() = default;
  virtual void SetRunning(SessionTimer timer, bool on) = 0;
  virtual bool IsRunning(SessionTimer timer) const = 0;
};

// What the player sees of the session.
class SessionView {
 public:
  virtual ~SessionView() = default;
  virtual void ClearSysMsg() {}
  virtual void AddSysMsgLine(int line, const QString &text) { (void)line, (void)text; }
  // The text system-message line 'line' (0 or 1) shows now.
  virtual QString SysMsgText(int line) const { (void)line; return {}; }
  // A modal message box; returns when it is closed.
  virtual void MessageBox(const QString &text, const QString &title) { (void)text, (void)title; }
  // The countdown number beside the clock picture; colour green or red.
  virtual void ShowCountdown(int secs, bool red) { (void)secs, (void)red; }
  virtual void HideCountdown() {}
  // The reconnect window's countdown text.
  virtual void ReconnectText(const QString &text) { (void)text; }
  virtual void MinimizeTable() {}
  // The notice that the game at this table has ended, with the server's text.
  virtual void ShowOtherExit(const QString &text) { (void)text; }
  // The first advertisement pane shows this address.
  virtual void ShowAdPage(const QString &url) { (void)url; }
  // Closes the exit and other-exit dialogs.
  virtual void CloseExitDialogs() {}
};

// Steps of other parts that the tick runs, in the tick's order.
class TickHooks {
 public:
  virtual ~TickHooks() = default;
  virtual void PeriodicWork() {}  // tournament clock, prize, jade, award steps
  virtual void BlinkStep() {}     // tile in the middle and chat button
  virtual void TimeoutAction() {}
  // In place of the timeout action while the automatic play is on.
  virtual void AutoPlayStep() {}
  virtual void RestartCountdownEnded() {}  // table reset, stake
  virtual void RestartContinueSent() {}    // the seat change, once the continue is queued
  virtual void WordStep() {}
  // Every other tick: the shown claim-word anchor kept in front.
  virtual void RaiseWordAnchor() {}
  virtual void PropsStep() {}
  virtual void EmoticonStep() {}
  virtual void BadgeStep() {}
  virtual void PlayPromptSound() {}
  virtual void BossKey() {}
  virtual void PluginRecState(bool connected) { (void)connected; }
  // Clears the table tiles, builds the wall and resets the seats' round state.
  virtual void ResetTable() {}
  virtual void ResetRoundState() {}
  virtual void ResetTableAndBuildWall() {}
  // The table's own part of leaving: seats, panels, side windows emptied.
  virtual void LeaveTable() {}
  virtual void StopSeatChange() {}
  virtual void NewRoundButtonReset() {}
  virtual void StopCountdownAnimation() {}
  // Props plug-in.
  virtual bool PropsActive() { return false; }
  virtual void PropsBeforeLeave() {}
  // Video.
  virtual bool VideoOn() { return false; }
  virtual void DropVideoSeat(int seat) { (void)seat; }
  virtual void ClearVideoFrames() {}
};

// Everything the session is given.
struct SessionPorts {
  GameSocket *socket = nullptr;
  Clock *clock = nullptr;
  Waits *waits = nullptr;
  LobbyPort *lobby = nullptr;
  TimerPort *timers = nullptr;
  SessionView *view = nullptr;
  TickHooks *hooks = nullptr;
  // Starts the proxy handshake; it sends ReconnectBuf once the proxy has
  // connected to the server.
  std::function<void()> connectViaProxy;
  // Ends the program at once with this exit code.
  std::function<void(int)> endProgram;
};

}  // namespace mj
