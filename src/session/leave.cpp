/*
 * Carries out the ways of leaving a table and ending the program, calling the operation interfaces
 * in a fixed order. A lobby message is first tried as a question that needs only an answer; what
 * is left over closes the session and resets the table. The confirmed exit and the end on request
 * share one leave sequence and differ in whether the screen then goes back to the lobby. The
 * session is closed before the table data is reset, because the leave frame is built from a seat
 * value that the reset clears.
 */
#include "session/leave.h"

namespace mj {

namespace {

// After a confirmed exit: hand the screen back to the lobby, or end when
// there is no lobby to hand it to. Returns false when the program ends.
bool HandBackToLobby(QStringView caption, LobbyPort &lobby, ExitOps &ops) {
  if (caption.isEmpty() || !lobby.Exists()) {
    ops.EndProgram();
    return false;
  }
  ops.MinimiseMainWindow();
  // The lobby can vanish between the Exists test and this send, so a failed send ends the program
  // too.
  if (RestoreLobbyOrEnd(caption, lobby)) {
    ops.EndProgram();
    return false;
  }
  return true;
}

// The reset both confirmations share.
void ResetForExit(ExitOps &ops) {
  // Runs before HandBackToLobby in both confirmations, so the table is reset even when the program
  // then ends.
  ops.ClearTableCleared();
  ops.LeaveTableReset();
  ops.ResetRoundState2();
  ops.ResetTableAndBuildWall();
  ops.CloseDialog();
}

}  // namespace

void LeaveTable(LeaveOps &ops) {
  if (ops.SocketConnected()) {
    ops.StopWatchdog();
    ops.CloseGameSession();
  }
  ops.LeaveTableReset();
}

bool IsLobbyQuestion(std::int32_t message, bool loginWait) {
  return message == lobby_msg::kRoundQuery || (message == lobby_msg::kLoggedIn && loginWait);
}

bool LobbyMessageLeaves(std::int32_t message, const LobbyMessageState &st) {
  return message == lobby_msg::kLeft || (message == lobby_msg::kLoggedIn && !st.loginWait && !st.roundRunning);
}

bool AnswerLobbyQuestion(std::int32_t message, const LobbyMessageState &st, LobbyPort &lobby) {
  using namespace lobby_msg;
  switch (message) {
    case kRoundQuery:
      if (lobby.Exists()) {
        PostToLobby(lobby, st.roundRunning ? kRoundQuery : kLeft, LobbyRecordKind::kAnswer);
      }
      return true;
    case kLoggedIn:
      // A 771 that leaves is handed back unanswered; HandleLobbyMessage then acts on it.
      if (LobbyMessageLeaves(message, st)) {
        return false;
      }
      if (lobby.Exists()) {
        // The login wait outranks a running round: with both flags set, 1126 is posted, not 1125.
        PostToLobby(lobby, st.loginWait ? kLoginAwaited : kRoundQuery, LobbyRecordKind::kAnswer);
      }
      return true;
    default:
      return false;
  }
}

bool HandleLobbyMessage(std::int32_t message, const LobbyMessageState &st, LobbyPort &lobby, LeaveOps &ops) {
  using namespace lobby_msg;
  if (AnswerLobbyQuestion(message, st, lobby)) {
    return true;
  }
  switch (message) {
    // Reached only with no login wait and no round running; AnswerLobbyQuestion has taken every
    // other 771. Without a lobby the table stays as it is, yet the message counts as handled.
    case kLoggedIn:
      if (lobby.Exists()) {
        LeaveTable(ops);
        PostToLobby(lobby, kLeft);
      }
      return true;
    case kLeft:
      LeaveTable(ops);
      // Posted after LeaveTable, so the lobby is told 1024 only when the reset has been done.
      PostToLobby(lobby, kLeft);
      return true;
    case kConnect:
      ops.ConnectAgain();
      return true;
    default:
      return false;
  }
}

namespace {

// The table left as the confirmed exit leaves it: the props told, the
// session closed with its leave frame, the table reset.
void LeaveForExit(std::int16_t &LeaveRequested, ExitOps &ops) {
  // Set before any operation runs, so code that runs during them already finds the flag set.
  LeaveRequested = -1;
  if (ops.PropsActive()) {
    ops.PropsBeforeLeave();
  }
  // Called whether or not the socket is connected, unlike in LeaveTable.
  ops.CloseGameSession();
  if (ops.SocketConnected()) {
    ops.StopWatchdog();
  }
  ResetForExit(ops);
}

}  // namespace

void ConfirmExit(QStringView caption, std::int16_t &LeaveRequested, LobbyPort &lobby, ExitOps &ops) {
  LeaveForExit(LeaveRequested, ops);
  if (HandBackToLobby(caption, lobby, ops)) {
    ops.StopCountdownAnimation();
  }
}

void EndOnRequest(std::int16_t &LeaveRequested, ExitOps &ops) {
  LeaveForExit(LeaveRequested, ops);
  ops.EndProgram();
}

void OtherExitOk(QStringView caption, LobbyPort &lobby, ExitOps &ops) {
  ResetForExit(ops);
  // The result can be dropped because nothing follows in either case.
  HandBackToLobby(caption, lobby, ops);
}

void OtherExitCancel(OtherExitCancelFlags flags, ExitOps &ops) {
  // The struct is passed by value but holds references, so these assignments change the caller's
  // variables.
  flags.TableClosed = -1;
  flags.RoundRunning = 0;
  flags.WatchdogOn = false;
  ops.CloseDialog();
}

void CloseGameSession(const ClientData &d, bool reconnected, CloseSessionOps &ops) {
  // Built while custom[0] still holds the seat; LeaveTableResetData sets it to 0.
  const Frame leave = LeaveFrame(d.custom[0].seat);
  if (ops.VideoOn()) {
    for (int seat = 1; seat <= 3; ++seat) {
      ops.DropVideoSeat(seat);
    }
  }
  ops.ClearVideoFrames();
  if (ops.SocketConnected() && ops.LoginFrameCarried()) {
    ops.SendRaw(leave);
  }
  ops.ResetLoopFlags();
  ops.StopTimersAndEmoticons();
  ops.Delay(CloseSessionDelayMs(reconnected));
  // Comes after the delay, so events processed during the wait still find the table joined.
  ops.MarkTableLeft();
}

void LeaveTableResetData(ClientData &d) {
  d.RoundRunning = 0;
  d.table.ButtonFlags[2] = true;  // the continue button locked
  d.ResultShown = 0;
  // The next table counts its players afresh and opens its purchases itself.
  d.commands.OthersPresent = 0;
  d.commands.CanBuyNow = 0;
  d.net.SendPending = false;
  d.net.RecvPending = false;
  for (Player &p : d.custom) {
    p.name.clear();
    p.seat = 0;
  }
  for (UserDetail &u : d.Detail) EmptyUserDetail(u, false);
  d.Talk.Clear();
}

void EmptyUserDetail(UserDetail &u, bool keepCoins) {
  // Emptied but for the user id, nickname, voice codes and watch number,
  // which the next profile replaces.
  u.username.clear();
  u.face.clear();
  u.title.clear();
  u.levelText.clear();
  u.sex = 0;
  // Saved first because the chained assignment below zeroes ucoin with the rest: with 250 coins,
  // keepCoins true ends at 250 and false at 0.
  const double coins = u.ucoin;
  u.cardAmount = u.memberLevel = u.ucoin = u.detailNum1 = u.detailNum2 = u.detailNum3 = u.room = 0;
  u.cardValue1 = u.cardValue2 = u.cardValue3 = u.cardValue4 = 0;
  u.vip = 0;
  if (keepCoins) u.ucoin = coins;
}

void Shutdown(ShutdownOps &ops) {
  ops.DetachLobbyMessages();
  ops.StopVideoTransport();
  if (ops.MusicOn()) {
    ops.StopMusic();
  }
  if (ops.SoundOn()) {
    ops.StopWave();
  }
  if (ops.CaptureStarted()) {
    ops.ReleaseCamera();
  }
  ops.CloseVideoAndSpeechWindows();
  if (ops.PropsActive()) {
    ops.ExitProps(1);
  }
  // Runs whether or not the props were active, and after ExitProps when they were.
  ops.ReleaseProps();
  ops.CloseAllWindows();
  ops.Quit();
}

void EndVideoTransport(VideoTransport &peers) {
  peers.Logout();
  peers.Stop();
}

}  // namespace mj
