// The living session: connection, login, the 50 ms tick, the heartbeat, the
// watchdog and reconnection, and closing the session.
#pragma once

#include "session/client_data.h"
#include "session/log_text.h"
#include "session/session_ports.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace mj {

class Session {
 public:
  Session(ClientData &data, SessionPorts &ports);
  ~Session();

  // What handles each received frame after the frame reader (the
  // dispatcher), and what handles received chat frames inside the reader.
  void SetDispatcher(std::function<void()> dispatch) { dispatch_ = std::move(dispatch); }
  void SetChatHandler(std::function<void(const Frame &, MsgInfo &)> chat) { chat_ = std::move(chat); }

  // Opens the connection, directly or through the proxy, with the login (or
  // reconnect) frame in ReconnectBuf waiting to be sent.
  void StartConnection();

  // The main-loop timer's tick.
  void Tick();
  // The heartbeat timer.
  void HeartbeatTimer();
  // The socket's data-arrival event: moves what fits into the receive ring.
  // While the proxy handshake runs the bytes are left to the proxy's
  // connector.
  void OnDataArrival();
  // The proxy's handshake is over: it has connected to the game server and
  // sent ReconnectBuf ('leftover': the bytes that followed its reply), or it
  // failed with this text and the socket is closed.
  void OnProxyConnected(const QByteArray &leftover);
  void OnProxyFailed(const QString &text);
  // The socket's close event.
  void OnSocketClosed();

  // Reconnection.
  void SendReconnect();
  void LoadReconnectWindow();
  void ReconnectCountdownTimer();
  void ReconnectAttemptTimer();
  // The start-up's connection failed before the login frame left: a new
  // attempt with the same login frame, or, once the attempts run out, the
  // failure text and the lobby restored (or the end).
  void RetryFirstConnection();

  // Leaving.
  void CloseGameSession();
  void LeaveTableReset();
  // The lobby's messages 22, 771, 1024 and 1125. While the client ends,
  // only the lobby's questions are answered. From the moment a leave is
  // asked for (the exit's confirm waiting for a handler's wait included)
  // until it is done, the lobby's questions (AnswersLobbyAtOnce) are
  // answered at once and the others wait, in order, until the leave is
  // done. A repeat of a held request folds into it: the earlier copy goes
  // and the request takes its place as the latest. At most
  // kHeldLobbyMessages wait; beyond them the oldest goes, so the lobby's
  // latest request is never the one dropped. What was folded or dropped is
  // logged once, with its count, when the leave is done.
  void OnLobbyMessage(int message);
  static constexpr std::size_t kHeldLobbyMessages = 8;
  // The lobby's message is a question, answered at once whatever is under
  // way: the link hands it on even inside the wait of an earlier message's
  // handler.
  bool AnswersLobbyAtOnce(int message) const;
  // A leave is asked for or under way: the lobby's messages wait for it.
  bool LeaveAsked() const { return leaving_ > 0 || confirmPending_; }
  // The lobby's message 22: connect to the game server again. Whatever the
  // socket holds (a connection under way included) is closed first, then
  // the frame held in ReconnectBuf goes on the new connection.
  void ConnectAgain();
  // The exit dialog's confirmation and the other-exit dialog's buttons.
  void ConfirmExit();
  // The system asks the program to end: the table the client joined is left
  // as the exit leaves it, then the program ends. When an end is announced
  // already, the request joins it (a box's end runs now, as its OK would).
  void EndOnRequest();
  // Shows the other-exit dialog with 'text': the game at this table has
  // ended for the client (TableClosed) until a round start or a player's
  // profile.
  void ShowOtherExit(const QString &text);
  void OtherExitOk();
  void OtherExitCancel();

  // The table window came back from minimised: the boss key is undone, the
  // lobby window is minimised (or the program ends when it is gone) and the
  // timeout count starts again.
  void TableWindowRestored();

  // Restores (or minimises) the lobby window; ends the program when the lobby
  // is gone. Does nothing without a lobby.
  void RestoreLobbyOrEnd();
  void MinimizeLobbyOrEnd();
  void PostToLobby(int message);
  // The lobby is there, or the client runs without one.
  bool LobbyPresent();

  // The client's end. The first end announced is the one that runs, with
  // its own code and steps; from its announcement on the client is ending:
  // it handles no further frame, starts no connection, reconnection or
  // round and sends nothing but what that end sends, while the table stays
  // drawn. Returns false when an end was announced already (this one joins
  // it).
  bool AnnounceEnd(int code);
  bool Ending() const { return endCode_ >= 0; }
  int EndCode() const { return endCode_; }
  // An end a box announces: the box shows 'message' and its OK runs
  // 'steps'; a later request to end runs them at once. Shows nothing and
  // returns false when an end was announced already.
  bool EndAfterBox(const BoxMessage &message, int code, std::function<void()> steps);
  // Ends the program with the announced end's code ('code' announces one
  // when none was). Inside a wait, the end runs once the handler that
  // waited has returned. Once.
  void EndProgram(int code);
  bool Ended() const { return ended_; }

  // A message box; 'then' runs after its OK unless the client is ending by
  // then.
  void ShowMessage(const QString &text, const QString &title, std::function<void()> then = {});
  void ShowMessage(const BoxMessage &message, std::function<void()> then = {});

  // The steps of the tick, callable on their own in tests.
  void LoginStep();
  void ClaimCountdownStep();
  void RestartCountdownStep();
  // Every 2 seconds while the watchdog is on: a lost connection ends the
  // program when the lobby is gone, or starts the reconnection; while the
  // server holds the connection without answering its login or reconnect
  // frame, the lobby going ends the program too (once answered, a table
  // plays on without its lobby).
  void WatchdogStep();
  // With the watchdog off, while a connection to the server is sought (an
  // attempt under way or between two, a proxy handshake, the reconnect
  // window's countdown): the program ends when the lobby is gone.
  void LobbyWatchStep();
  // A connected reconnection without an answer for kReconnectAnswerMs is a
  // failed attempt: the next one follows at once, on the same count.
  void ReconnectAnswerStep();
  // The 2-second beat between tables: once the table is left (by the
  // lobby, an exit dialog or the server's end of the session) or the
  // connection is given up, nothing else looks for the lobby, the main loop
  // may be stopped, and only the lobby's 22 would start anything again. The
  // program ends with 0 when the lobby is gone, restoring nothing. The
  // beat stops when a connection is sought again and at the end.
  void LobbyLookTimer();

  ClientData &data() { return d_; }
  SessionPorts &ports() { return p_; }
  bool Connected() const;

 private:
  class LeaveAdapter;
  LeaveAdapter &leave();
  void ResetLoopFlags();
  // Every reconnection ends: its timers stop, a proxy handshake under way is
  // dropped and no attempt follows.
  void StopConnecting();
  // Connects directly (the login step then sends ReconnectBuf; startTick
  // also starts the main loop) or through the proxy, by ProxyType.
  void OpenConnection(bool startTick);
  void WriteStraight(const Frame &f);
  // The socket is closed or failed: no connection and none under way.
  bool ConnectionFailed() const;
  // Connected to the game server itself (not to the proxy in a handshake).
  bool ServerConnected() const;
  // A proxy handshake is under way: neither done nor failed yet.
  bool HandshakeUnderWay() const;
  // A connection to the server is sought and none holds.
  bool SeekingServer() const;
  // The server holds the connection and has not yet answered the login or
  // reconnect frame it carries.
  bool AnswerAwaited() const { return answerAwaited_ && ServerConnected(); }
  // The lobby is gone: the program ends (true). 'why' is logged.
  enum class LobbyGoneAt { ConnectionLost, Unanswered, BetweenTables };
  bool EndWhenLobbyGone(LobbyGoneAt why = LobbyGoneAt::ConnectionLost);
  // From here until a connection is sought again, the beat between tables
  // looks for the lobby (a beat already running keeps its rhythm).
  void LookForLobbyBetweenTables();
  // ProxyType names a road: direct (0) or through the SOCKS5 proxy (5).
  bool OpensConnection() const;
  // What a lost connection left of an unfinished frame goes; whole frames
  // stay to be handled.
  void DropLostBytes();
  bool CountdownDue(bool on, double &lastStep);
  void StopClaimCountdown();
  // The reconnect frame leaves now (or the proxy handshake that sends it
  // begins): a reconnection then awaits its answer.
  void NoteLoginFrameSent();
  // The reconnection's attempt timer runs on from the present count.
  void ContinueReconnecting();
  // The next reconnection attempt, counted and logged.
  void NextReconnectAttempt();
  // The attempts ran out: the failure text once, then the lobby.
  void GiveUpReconnecting();
  // The step runs now, or once the handler a wait interrupted has returned.
  void RunAfterWaits(std::function<void()> step);
  // The announced end's steps, each kind once, held apart from every other
  // step that waits for a wait, and run in the order asked for once the
  // waits have returned.
  enum class EndStep { Leave, BoxSteps, Finish };
  void QueueEndStep(EndStep kind, std::function<void()> step);
  void RunEndSteps();
  // The announced end's own steps, once.
  void RunAnnouncedEnd();
  // The process's end with the announced code.
  void FinishEnd();
  // While ending: the lobby's questions are answered, anything else is
  // not acted on (logged once).
  void LobbyMessageWhileEnding(int message);
  // Marks a leave under way for as long as it lives; when the last one
  // goes and no confirmed exit is pending, the lobby's messages held
  // meanwhile are handed on (with an exit pending, its deferred step hands
  // them on once it is done).
  class LeaveUnderWay;
  void HoldLobbyMessage(int message);
  void HandleHeldLobbyMessages();

  ClientData &d_;
  SessionPorts &p_;
  std::function<void()> dispatch_;
  std::function<void(const Frame &, MsgInfo &)> chat_;
  RecvHooks recvHooks_;  // on this session's records and handlers
  bool ended_ = false;
  // The announced end's code (-1: none), its steps until they run, and
  // whether the program's end is on its way.
  int endCode_ = -1;
  std::function<void()> endSteps_;
  bool finishing_ = false;
  std::vector<std::pair<EndStep, std::function<void()>>> endQueue_;
  // The exit dialog's confirm waits for a wait to return (repeats fold).
  bool confirmPending_ = false;
  // The session's close (its leave frame and wait) is under way.
  bool closing_ = false;
  // The present connection has carried its login or reconnect frame: the
  // server may have seated the player on it, so a leave frame may follow.
  bool loginFrameOnConnection_ = false;
  // The login or reconnect frame on the present connection has had no
  // answer (command 18 or 29) yet.
  bool answerAwaited_ = false;
  bool lobbyIgnoreLogged_ = false;
  // Leaves under way, and the lobby's messages held until they are done,
  // with the counts of repeats folded and of messages dropped meanwhile.
  int leaving_ = 0;
  bool handlingHeld_ = false;
  std::deque<int> heldLobby_;
  std::int64_t heldFolded_ = 0;
  std::int64_t heldDropped_ = 0;
  std::unique_ptr<LeaveAdapter> leave_;
};

// Texts the session shows.
namespace session_text {
inline const QString kConnecting = QStringLiteral("正在连接服务器...");
inline const QString kReconnecting = QStringLiteral("正在重新连接服务器...");
inline const QString kReconnectFailed = QStringLiteral("重连失败，请检查您的网络！");
inline const QString kSecondsToReconnect = QStringLiteral(" 秒后自动重连");
inline const QString kAlreadyRunning = QStringLiteral("云雀麻将游戏已经运行！");
inline const QString kWarning = QStringLiteral("警告");
inline const QString kStartFromLobby = QStringLiteral("本游戏需从游戏大厅中启动！");
}  // namespace session_text

// The false-win notice taken down where the table clears its prompts (a
// prompt's countdown run out, a discard from the server): when it is meant
// to be up, its window hides and its flag clears.
void FalseWinNoticeDown(SessionState &s, SessionView &view);

}  // namespace mj
