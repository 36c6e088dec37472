// What the session needs of the world around it: the clock and waits, the
// lobby, the timers of the main window, what the player sees, and the steps
// other parts of the client run on each tick. Real implementations live with
// the application; tests pass fakes.
#pragma once

#include "session/lobby.h"
#include "session/message_boxes.h"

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

// The main window's timers. LobbyLook beats every 2 s between tables, where
// the main loop may be stopped.
enum class SessionTimer { Bong, KeepAlive, ReconnectCountdown, ReconnectAttempt, LobbyLook };
inline constexpr SessionTimer kSessionTimers[] = {SessionTimer::Bong, SessionTimer::KeepAlive,
                                                  SessionTimer::ReconnectCountdown, SessionTimer::ReconnectAttempt,
                                                  SessionTimer::LobbyLook};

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
  virtual void ClearSysMsg() = 0;
  virtual void AddSysMsgLine(int line, const QString &text) = 0;
  // The text system-message line 'line' (0 or 1) shows now.
  virtual QString SysMsgText(int line) const = 0;
  // A modal message box. It returns at once: 'then' (optional) runs once the
  // player has answered the box with OK. One box is open at a time; one
  // equal to a box open or waiting is not shown again (its 'then' joins).
  virtual void MessageBox(const BoxMessage &message, std::function<void()> then) = 0;
  // Takes the boxes of 'kind' away without an answer, open or waiting;
  // what was to follow them runs.
  virtual void TakeDownMessages(BoxKind kind) = 0;
  // The countdown number beside the clock picture, both shown where they
  // stand, in their place among the table's controls; colour green or red.
  virtual void ShowCountdown(int secs, bool red) = 0;
  virtual void HideCountdown() = 0;
  // The reconnect window's countdown text.
  virtual void ReconnectText(const QString &text) = 0;
  virtual void MinimizeTable() = 0;
  // The notice that the game at this table has ended, with the server's text.
  virtual void ShowOtherExit(const QString &text) = 0;
  // The first advertisement pane shows this address.
  virtual void ShowAdPage(const QString &url) = 0;
  // Closes the exit and other-exit dialogs.
  virtual void CloseExitDialogs() = 0;
  // Takes the false-win notice window off the screen.
  virtual void HideFalseWinNotice() = 0;
};

// Steps of other parts that the tick runs, in the tick's order.
class TickHooks {
 public:
  virtual ~TickHooks() = default;
  virtual void PeriodicWork() = 0;  // tournament clock, prize, jade, award steps
  virtual void BlinkStep() = 0;     // tile in the middle and chat button
  virtual void TimeoutAction() = 0;
  // In place of the timeout action while the automatic play is on.
  virtual void AutoPlayStep() = 0;
  virtual void RestartCountdownEnded() = 0;  // table reset, stake
  virtual void RestartContinueSent() = 0;    // the seat change, once the continue is queued
  virtual void WordStep() = 0;
  // Every other tick: the shown claim-word anchor kept in front.
  virtual void RaiseWordAnchor() = 0;
  virtual void PropsStep() = 0;
  virtual void EmoticonStep() = 0;
  virtual void BadgeStep() = 0;
  virtual void PlayPromptSound() = 0;
  virtual void BossKey() = 0;
  virtual void PluginRecState(bool connected) = 0;
  // Clears the table tiles, builds the wall and resets the seats' round state.
  virtual void ResetTable() = 0;
  virtual void ResetRoundState() = 0;
  virtual void ResetTableAndBuildWall() = 0;
  // The table's own part of leaving: seats, panels, side windows emptied.
  virtual void LeaveTable() = 0;
  // The seat-change display and its timer stopped (closing the session).
  virtual void StopSeatChange() = 0;
  virtual void NewRoundButtonReset() = 0;
  virtual void StopCountdownAnimation() = 0;
  // Props plug-in.
  virtual bool PropsActive() = 0;
  virtual void PropsBeforeLeave() = 0;
  // The plug-in stopped with code 0 (the table is left); the next table's
  // profiles may start it again.
  virtual void StopProps() = 0;
  // Video.
  virtual bool VideoOn() = 0;
  virtual void DropVideoSeat(int seat) = 0;
  virtual void ClearVideoFrames() = 0;
  // The client is ending: the video relay's login is not tried again and
  // one still on its way is withdrawn (its logout at the end stays).
  virtual void StopVideoRetries() = 0;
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
  // Starts the proxy handshake (the session has set its flags first); it
  // sends ReconnectBuf once the proxy has connected to the server, and its
  // outcome comes back as OnProxyConnected or OnProxyFailed.
  std::function<void()> connectViaProxy;
  // Ends the program at once with this exit code.
  std::function<void(int)> endProgram;
  // The login frame went straight to the socket (optional: the client starts
  // what the first paint and the login did not need).
  std::function<void()> loginFrameSent;
  // Drops a proxy handshake under way without a message (optional).
  std::function<void()> cancelProxy;
  // Runs a step now, or, inside a Delay, once the handler that waited has
  // returned (the waits' AfterWaits). Unset: the step runs at once.
  std::function<void(std::function<void()>)> afterWaits;
  // The same for the client's end, in a slot of its own that no number of
  // other steps can fill (the waits' EndAfterWaits). Unset: afterWaits.
  std::function<void(std::function<void()>)> endAfterWaits;
};

}  // namespace mj
