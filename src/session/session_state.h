// The session's counters and flags (part of the client's shared records).
#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace mj {

struct SessionState {
  // Tick counters.
  std::int16_t LoginTick = 0;
  std::int16_t BlinkTick = 0;
  std::int16_t WatchdogTick = 0;
  std::int16_t WordTick = 0;

  // Connection and login.
  bool LoginPending = false;
  bool LoginWait = false;
  bool WatchdogOn = false;
  bool ProxyReady = true;
  // The start-up's connection has not yet carried the login frame: a failed
  // attempt is tried again on the reconnection's schedule.
  bool FirstConnectPending = false;
  std::int16_t LoggedIn = 0;
  std::int16_t TableJoined = 0;
  std::int16_t Reconnected = 0;
  std::int16_t SessionClosed = 0;
  // The game at this table has ended for the client: set when the
  // other-exit dialog shows (players left, the player is short of coins,
  // the server closed the session) and by its cancel; cleared by a round start, a player's profile and the
  // start-up. While it is set the new-round button clears the table first.
  std::int16_t TableClosed = 0;

  // Blinking.
  bool BlinkOn = false;
  std::int16_t BlinkCount = 0;
  std::int16_t CurTileImg = -1;
  std::int16_t BlinkImg = -1;
  std::int16_t ChatBlinkCount = 0;

  // Countdowns.
  bool CountdownOn = false;
  bool RestartOn = false;
  std::int16_t CountdownSecs = 0;
  std::int16_t CountdownStart = 8;
  std::int16_t PromptCountdown = 0;
  std::int16_t PromptPhase = 0;
  std::int16_t TimeoutCount = 0;
  std::int16_t TimeoutLimit = 0;
  std::int16_t BossKey = 0;
  // A boss key set CountdownStart to 0 and nothing has put it back yet.
  bool CountdownZeroed = false;
  std::int16_t ZhahuShown = 0;
  std::int16_t TableCleared = 0;
  std::int16_t StakeDone = 0;
  std::int16_t TrusteeFlag = 0;
  double CountdownClock = 0;
  double RestartClock = 0;

  // Claim-word bubble, emoticons, member badges.
  bool WordOn = false;
  std::int16_t WordSeat = -1;
  std::int16_t DBQS_flag = 0;
  std::int32_t DBQS_Num = 0;
  // The monotonic time (ms) of the last emoticon click that passed the
  // cooldown; 0 = none yet.
  std::int64_t DBQ_click_time = 0;

  // Login result.
  std::int16_t RoundNo = 0;
  std::int16_t StartHint = -1;
  std::int16_t RoundStartSeen = 0;
  std::int16_t RoundPlayed = 0;
  std::int16_t SeatChangeDone = 0;
  // Set by the confirmed exit: a finished tournament download is dropped and
  // the panel animation stops; the login answer clears it.
  std::int16_t LeaveRequested = 0;
  QString AdPageUrl;
  QString ShuffleAdUrl;
  // The operator's web address in the welcome line (a setting).
  QString OperatorSite;

  // Video setting read at start-up.
  std::int16_t VideoOn = 0;
  std::int16_t VideoIniState = 0;

  // Reconnect window.
  std::int16_t ReconnectTries = 0;
  std::int16_t ReconnectCountdown = 0;
  bool ReconnectWindowLoaded = false;
  bool ReconnectGaveUp = false;
  // When the reconnect frame went out (monotonic ms; through the proxy,
  // when its handshake began); -1 while no reconnection awaits its answer.
  std::int64_t ReconnectSentMs = -1;
};

constexpr int kMaxReconnectTries = 2001;
// A reconnection the server has not answered (command 29) within one
// reconnect period counts as a failed attempt.
constexpr int kReconnectAnswerMs = 3000;

}  // namespace mj
