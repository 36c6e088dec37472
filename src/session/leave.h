// Leaving a table: the lobby's messages, the exit and other-exit
// confirmations, closing the session and the shutdown order. The session
// supplies the operations; these functions decide which run and in what
// order.
#pragma once

#include "platform/video.h"
#include "session/client_data.h"
#include "session/lobby.h"

namespace mj {

// Operations shared by the leave paths.
class LeaveOps {
 public:
  virtual ~LeaveOps() = default;
  virtual bool SocketConnected() = 0;  // the socket is in state 7
  virtual void StopWatchdog() = 0;     // WatchdogOn false, WatchdogTick 0
  virtual void CloseGameSession() = 0;
  virtual void LeaveTableReset() = 0;
  virtual void ConnectAgain() = 0;  // the lobby's message 22
  // Stops the process at once, without the shutdown sequence. When it
  // returns (in tests), the caller does nothing more.
  virtual void EndProgram() = 0;
};

// Operations of the two exit confirmations, beyond LeaveOps.
class ExitOps : public LeaveOps {
 public:
  virtual bool PropsActive() = 0;        // the props plug-in's state is above 0
  virtual void PropsBeforeLeave() = 0;   // UpdataMyProp(false), then a 0.25 s Delay
  virtual void ClearTableCleared() = 0;  // the main loop's table-cleared flag 0
  virtual void ResetRoundState2() = 0;
  virtual void ResetTableAndBuildWall() = 0;
  virtual void CloseDialog() = 0;
  virtual void MinimiseMainWindow() = 0;
  virtual void StopCountdownAnimation() = 0;  // when it runs
};

// Leaving the table on the lobby's 771 or 1024: the session is closed only
// while connected; the table is reset in every case.
void LeaveTable(LeaveOps &ops);

// What the lobby-message handler reads.
struct LobbyMessageState {
  bool loginWait = false;
  bool roundRunning = false;
};

// The lobby's questions: 1125, and 771 while the login answer is awaited
// (answered 1126). They are answered at once whatever is under way, a
// leave or the client's end included: an answer acts on nothing.
bool IsLobbyQuestion(std::int32_t message, bool loginWait);

// The lobby's messages that leave the table: 1024, and 771 while neither
// the login answer is awaited nor a round runs.
bool LobbyMessageLeaves(std::int32_t message, const LobbyMessageState &st);

// Answers what the lobby asks without acting on anything: its 1125 (a round
// runs: 1125, else 1024) and a 771 while the login answer is awaited (1126)
// or a round runs (1125); nothing is posted when the lobby is gone. Returns
// false, answering nothing, for what asks for more than an answer: 22,
// 1024, a 771 that leaves the table, any other message.
bool AnswerLobbyQuestion(std::int32_t message, const LobbyMessageState &st, LobbyPort &lobby);

// Handles a message from the lobby (22, 771, 1024, 1125). Returns false for
// any other message, which is left to the caller.
bool HandleLobbyMessage(std::int32_t message, const LobbyMessageState &st, LobbyPort &lobby, LeaveOps &ops);

// The exit dialog's confirmation: closes the session, resets the table and
// hands the screen back to the lobby; without a lobby (empty caption, or no
// lobby answers) the program ends. LeaveRequested is the tournament
// module's flag.
void ConfirmExit(QStringView caption, std::int16_t &LeaveRequested, LobbyPort &lobby, ExitOps &ops);

// The system asks the program to end (a desktop logging out, a terminal
// closed, an interrupt): the table is left as the confirmed exit leaves it
// (the session closed with its leave frame, the table reset, the score
// history removed), then the program ends, lobby or not: the screen is not
// handed back.
void EndOnRequest(std::int16_t &LeaveRequested, ExitOps &ops);

// The other-exit dialog: OK resets and hands back to the lobby like the exit
// confirmation, without a leave frame; cancel keeps the emptied table.
void OtherExitOk(QStringView caption, LobbyPort &lobby, ExitOps &ops);
struct OtherExitCancelFlags {
  std::int16_t &TableClosed;
  std::int16_t &RoundRunning;
  bool &WatchdogOn;
};
void OtherExitCancel(OtherExitCancelFlags flags, ExitOps &ops);

// Closing the session with the server.
class CloseSessionOps {
 public:
  virtual ~CloseSessionOps() = default;
  virtual bool VideoOn() = 0;
  virtual void DropVideoSeat(int seat) = 0;  // remote seats 1..3
  virtual void ClearVideoFrames() = 0;
  virtual bool SocketConnected() = 0;
  // The connection has carried its login or reconnect frame: a connection
  // that has not seats nobody, so no leave frame goes on it.
  virtual bool LoginFrameCarried() = 0;
  virtual void SendRaw(const Frame &frame) = 0;  // straight to the socket
  virtual void ResetLoopFlags() = 0;             // as start-up sets them
  virtual void StopTimersAndEmoticons() = 0;     // TimerBong, TimerKeepAlive, emoticon counters
  virtual void Delay(int msecs) = 0;             // processes events, not the tick
  virtual void MarkTableLeft() = 0;              // TableJoined 0, seat-change display stopped, pane 2 hidden
};

// The wait after the leave frame: longer for a session resumed after a
// reconnection.
constexpr int CloseSessionDelayMs(bool reconnected) { return reconnected ? 800 : 400; }

// Sends the leave frame (own seat bit from custom[0]) when connected on a
// connection that has carried its login or reconnect frame, and closes down
// the session's activity. 'reconnected' is the Reconnected flag.
void CloseGameSession(const ClientData &d, bool reconnected, CloseSessionOps &ops);

// The data steps of resetting the table on leaving: the round flags and the
// seat records' names and seat bits, and the chat log.
void LeaveTableResetData(ClientData &d);
// One seat's profile emptied (member mark included); 'keepCoins' keeps its
// coins.
void EmptyUserDetail(UserDetail &u, bool keepCoins);

// The shutdown sequence of the main window's unload, in order.
class ShutdownOps {
 public:
  virtual ~ShutdownOps() = default;
  virtual void DetachLobbyMessages() = 0;
  virtual void StopVideoTransport() = 0;
  virtual bool MusicOn() = 0;
  virtual void StopMusic() = 0;
  virtual bool SoundOn() = 0;
  virtual void StopWave() = 0;
  virtual bool CaptureStarted() = 0;
  virtual void ReleaseCamera() = 0;
  virtual void CloseVideoAndSpeechWindows() = 0;
  virtual bool PropsActive() = 0;
  virtual void ExitProps(int code) = 0;
  virtual void ReleaseProps() = 0;
  virtual void CloseAllWindows() = 0;
  virtual void Quit() = 0;
};
void Shutdown(ShutdownOps &ops);

// The video transport's part of the end (StopVideoTransport): logged out
// of the relay, then every slot released; harmless when it never logged in.
void EndVideoTransport(VideoTransport &peers);

}  // namespace mj
