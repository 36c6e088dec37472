#include "session/session.h"

#include "platform/game_socket.h"
#include "session/frame_reader.h"
#include "session/leave.h"
#include "session/log_text.h"
#include "session/socket_close.h"
#include "session/socks5.h"

#include <QLoggingCategory>
#include <QScopedValueRollback>
#include <algorithm>

Q_LOGGING_CATEGORY(lcSession, "mj.session")

namespace mj {

namespace {
// The socket buffers at most this much beyond the receive ring, so a server
// that runs ahead of the client is held back by TCP instead of being lost.
constexpr qint64 kSocketReadBuffer = 64 * 1024;
}  // namespace

// The receive step's hooks are built once here, not on every tick.
Session::Session(ClientData &data, SessionPorts &ports) : d_(data), p_(ports) {
  RecvHooks &rh = recvHooks_;
  rh.readFrame = [this] { ReadFrameAndHandleChat(d_.net.RecvRing, d_.Msg, d_.Rinfo, d_.RosterNames, chat_); };
  rh.lastCmd = [this] { return int(d_.Rinfo.cmd); };
  rh.lastSeat = [this] { return int(d_.Rinfo.seat); };
  rh.dispatch = [this] {
    if (d_.Rinfo.cmd == 18 || d_.Rinfo.cmd == 29) {
      answerAwaited_ = false;  // the login or reconnect frame has its answer
    }
    if (dispatch_) {
      dispatch_();
    }
  };
  rh.playerLeftHeld = [this](int seat) {
    if (seat != d_.custom[0].seat && !p_.timers->IsRunning(SessionTimer::KeepAlive)) {
      p_.timers->SetRunning(SessionTimer::KeepAlive, true);
    }
  };
}

bool Session::Connected() const { return p_.socket != nullptr && p_.socket->State() == kSockConnected; }

bool Session::OpensConnection() const { return d_.ProxyType == 0 || d_.ProxyType == 5; }

bool Session::ServerConnected() const { return Connected() && d_.session.ProxyReady; }

bool Session::HandshakeUnderWay() const {
  return d_.ProxyType == 5 && !d_.session.ProxyReady && !ConnectionFailed();
}

bool Session::ConnectionFailed() const {
  const int state = p_.socket->State();
  return state == kSockClosed || state == kSockError;
}

void Session::DropLostBytes() {
  if (const std::int32_t dropped = d_.net.RecvRing.DropPartialFrame(); dropped > 0) {
    qCInfo(lcSession) << "dropped" << dropped << "bytes of an unfinished frame from the lost connection";
  }
}

void Session::PostToLobby(int message) { mj::PostToLobby(*p_.lobby, message); }

bool Session::AnnounceEnd(int code) {
  if (endCode_ >= 0) {
    if (code != endCode_) {
      qCInfo(lcSession) << "an end with code" << code << "joins the end with code" << endCode_;
    }
    return false;
  }
  endCode_ = code;
  qCInfo(lcSession) << "the client is ending with code" << code;
  // Nothing more is handled, sent, tried or looked for: no tick, no
  // heartbeat, no reconnection, no proxy handshake, no beat between tables.
  StopConnecting();
  p_.timers->SetRunning(SessionTimer::Bong, false);
  p_.timers->SetRunning(SessionTimer::KeepAlive, false);
  p_.timers->SetRunning(SessionTimer::LobbyLook, false);
  p_.hooks->StopVideoRetries();
  return true;
}

bool Session::EndAfterBox(const BoxMessage &message, int code, std::function<void()> steps) {
  if (!AnnounceEnd(code)) {
    qCInfo(lcSession).noquote() << "no box for" << LogSafe(message.text) << "while the client ends";
    return false;
  }
  endSteps_ = std::move(steps);
  p_.view->MessageBox(message, [this] { RunAnnouncedEnd(); });
  return true;
}

void Session::RunAnnouncedEnd() {
  if (!endSteps_) {
    return;  // ran already, or the end runs steps of its own
  }
  std::function<void()> steps = std::move(endSteps_);
  endSteps_ = nullptr;
  QueueEndStep(EndStep::BoxSteps, std::move(steps));
}

void Session::QueueEndStep(EndStep kind, std::function<void()> step) {
  for (const auto &queued : endQueue_) {
    if (queued.first == kind) {
      return;  // asked for already: it runs once
    }
  }
  endQueue_.emplace_back(kind, std::move(step));
  auto run = [this] { RunEndSteps(); };
  if (p_.endAfterWaits) {
    p_.endAfterWaits(std::move(run));
  } else {
    RunAfterWaits(std::move(run));
  }
}

void Session::RunEndSteps() {
  while (!endQueue_.empty()) {
    std::function<void()> step = std::move(endQueue_.front().second);
    endQueue_.erase(endQueue_.begin());
    step();
  }
}

void Session::RunAfterWaits(std::function<void()> step) {
  if (p_.afterWaits) {
    p_.afterWaits(std::move(step));
  } else {
    step();
  }
}

void Session::EndProgram(int code) {
  AnnounceEnd(code);
  if (finishing_) {
    return;
  }
  finishing_ = true;
  QueueEndStep(EndStep::Finish, [this] { FinishEnd(); });
}

void Session::FinishEnd() {
  ended_ = true;
  qCInfo(lcSession) << "the program ends with code" << endCode_;
  for (const SessionTimer t : kSessionTimers) {
    p_.timers->SetRunning(t, false);
  }
  if (p_.endProgram) {
    p_.endProgram(endCode_);
  }
}

void Session::RestoreLobbyOrEnd() {
  if (mj::RestoreLobbyOrEnd(d_.LobbyCaption, *p_.lobby)) {
    EndProgram(0);
  }
}

void Session::MinimizeLobbyOrEnd() {
  if (mj::MinimizeLobbyOrEnd(d_.LobbyCaption, *p_.lobby)) {
    EndProgram(0);
  }
}

void Session::TableWindowRestored() {
  SessionState &s = d_.session;
  // A round's start may have cleared BossKey while the window stayed down;
  // the countdowns it zeroed are put back all the same.
  if (s.BossKey != 0 || s.CountdownZeroed) {
    s.BossKey = 0;
    s.CountdownStart = s.TrusteeFlag != 0 ? 1 : 8;
    s.CountdownZeroed = false;
  }
  MinimizeLobbyOrEnd();
  s.TimeoutCount = 0;
}

bool Session::LobbyPresent() { return d_.LobbyCaption.isEmpty() || p_.lobby->Exists(); }

void Session::ShowMessage(const QString &text, const QString &title, std::function<void()> then) {
  ShowMessage(BoxMessage{text, title, BoxKind::Notice}, std::move(then));
}

void Session::ShowMessage(const BoxMessage &message, std::function<void()> then) {
  if (then) {
    then = [this, step = std::move(then)] {
      if (!Ending()) step();
    };
  }
  p_.view->MessageBox(message, std::move(then));
}

void Session::StartConnection() {
  if (Ending()) {
    return;
  }
  SessionState &s = d_.session;
  p_.view->ClearSysMsg();
  p_.view->AddSysMsgLine(0, session_text::kConnecting);
  p_.timers->SetRunning(SessionTimer::Bong, false);
  s.ProxyReady = true;
  p_.socket->SetReadBufferSize(kSocketReadBuffer);
  // A failed first connection is tried again, directly or through the proxy.
  s.FirstConnectPending = OpensConnection();
  s.ReconnectTries = 0;
  OpenConnection(true);
}

void Session::OpenConnection(bool startTick) {
  if (Ending()) {
    return;  // no connection once the client is ending
  }
  SessionState &s = d_.session;
  // A new connection: nothing has gone on it yet. The watchdog watches a
  // connection once its login or reconnect frame has gone; until then a
  // failed attempt is the attempt timer's, and the main loop only looks
  // for the lobby (on both roads alike). Its count goes on as it is, so a
  // row of attempts 3 s apart still has the lobby looked for every 2 s.
  loginFrameOnConnection_ = false;
  answerAwaited_ = false;
  s.WatchdogOn = false;
  s.ReconnectSentMs = -1;
  if (d_.ProxyType == 0) {
    // The main loop sends ReconnectBuf once the socket is connected.
    p_.socket->Connect(d_.ServerIP, d_.ServerPort);
    s.LoginPending = true;
    s.LoginTick = 0;
  } else if (d_.ProxyType == 5) {
    // The proxy code sends ReconnectBuf once the proxy has connected; until
    // then received bytes belong to the handshake.
    s.LoginPending = false;
    d_.net.ResetNetBuffers();
    s.ProxyReady = false;
    s.LoginWait = true;
    if (p_.connectViaProxy) {
      p_.connectViaProxy();
    }
  } else {
    qCWarning(lcSession) << "proxy type" << d_.ProxyType << "opens no connection";
    return;
  }
  // A connection is sought: the main loop looks for the lobby from here.
  p_.timers->SetRunning(SessionTimer::LobbyLook, false);
  if (startTick) {
    p_.timers->SetRunning(SessionTimer::Bong, true);
  }
}

void Session::OnDataArrival() {
  if (Ending()) {
    return;
  }
  if (!d_.session.ProxyReady) {
    return;
  }
  const qint64 room = d_.net.RecvRing.Room();
  if (room <= 0 || p_.socket->BytesAvailable() <= 0) {
    return;  // left in the socket until the ring has room
  }
  const QByteArray bytes = p_.socket->GetData(room);
  mj::OnDataArrival(d_.net, std::span(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                                  static_cast<std::size_t>(bytes.size())));
}

void Session::OnProxyConnected(const QByteArray &leftover) {
  if (Ending()) {
    return;
  }
  SessionState &s = d_.session;
  s.ProxyReady = true;
  // The handshake sent ReconnectBuf as its last step: from here the
  // watchdog watches this connection, as after a direct login step.
  loginFrameOnConnection_ = true;
  NoteLoginFrameSent();
  s.WatchdogOn = true;
  s.WatchdogTick = 0;
  // What the earlier attempts said of the proxy is no longer so.
  p_.view->TakeDownMessages(BoxKind::ProxyFailure);
  PostToLobby(lobby_msg::kLoggedIn);
  p_.view->ClearSysMsg();
  p_.view->AddSysMsgLine(0, ProxyConnectedText());
  if (s.FirstConnectPending) {
    // The login frame is out: what follows is the login's answer or its loss.
    s.FirstConnectPending = false;
    p_.timers->SetRunning(SessionTimer::ReconnectAttempt, false);
  }
  mj::OnDataArrival(d_.net, std::span(reinterpret_cast<const std::uint8_t *>(leftover.constData()),
                                      static_cast<std::size_t>(leftover.size())));
  p_.timers->SetRunning(SessionTimer::Bong, true);
  OnDataArrival();
}

void Session::OnProxyFailed(const QString &text) {
  if (Ending()) {
    return;
  }
  const SessionState &s = d_.session;
  if (s.FirstConnectPending) {
    // The first connection's handshakes are tried again every 3 seconds, as
    // the direct road's connections are. The first failure of the row is
    // said once; the attempts run on while its box is open.
    if (!p_.timers->IsRunning(SessionTimer::ReconnectAttempt)) {
      p_.timers->SetRunning(SessionTimer::ReconnectAttempt, true);
    }
    if (s.ReconnectTries == 0) {
      qCWarning(lcSession) << "the connection through the proxy failed; it is tried again every 3 seconds";
      ShowMessage(BoxMessage{text, QString(), BoxKind::ProxyFailure});
      return;
    }
  }
  if (s.FirstConnectPending || s.TableJoined != 0) {
    // One of a row of attempts: the next one follows on its timer, and the
    // player hears of it only when they have all failed.
    qCInfo(lcSession).noquote() << "the attempt through the proxy failed:" << LogSafe(text);
    return;
  }
  ShowMessage(BoxMessage{text, QString(), BoxKind::ProxyFailure});
}

void Session::OnSocketClosed() {
  if (Ending()) {
    return;
  }
  if (ConnectingOrConnected(p_.socket->State())) {
    // Reported after the socket went on to a new connection: the closed one
    // was dropped with what it left when the new one began, and nothing of
    // the new one is touched.
    qCDebug(lcSession) << "the close of an earlier connection is passed over";
    return;
  }
  // What arrived before the close is still taken; a frame the connection
  // never finished cannot be completed by the next one.
  if (d_.session.ProxyReady) {
    OnDataArrival();
  }
  p_.socket->Close();
  DropLostBytes();
}

void Session::WriteStraight(const Frame &f) {
  p_.socket->SendData(QByteArray(reinterpret_cast<const char *>(f.data()), kFrameSize));
}

void Session::HeartbeatTimer() {
  if (Ending()) {
    return;
  }
  SendMsg(d_, HeartbeatMsg(d_.custom[0].seat));
}

void Session::Tick() {
  if (Ending()) {
    return;
  }
  SessionState &s = d_.session;
  TickHooks &hooks = *p_.hooks;
  // 1. The tick never re-enters itself.
  p_.timers->SetRunning(SessionTimer::Bong, false);

  // 2. Counters.
  ++d_.net.SendTick;
  ++d_.net.RecvTick;
  ++s.LoginTick;
  ++s.BlinkTick;
  ++s.WatchdogTick;
  ++s.WordTick;

  // 3. Periodic work of other parts.
  hooks.PeriodicWork();
  ++s.DBQS_Num;

  // 4. Send step: frames go to the game server only, never into a proxy
  // handshake under way.
  if (auto f = SendStep(d_.net, ServerConnected(), d_.RoundRunning)) {
    WriteStraight(*f);
  }

  // 5. Receive step.
  ReceiveStep(d_.net, d_.ResultShown, p_.clock->MonotonicMs(), recvHooks_);
  if (Ending()) {
    return;
  }
  // Bytes held back in the socket while the ring was full.
  if (s.ProxyReady && p_.socket->BytesAvailable() > 0) {
    OnDataArrival();
  }

  // 6. Login step, and the bound on a reconnection's answer.
  LoginStep();
  ReconnectAnswerStep();

  // 7. Blink step.
  if (s.BlinkOn && s.BlinkTick >= 8) {
    hooks.BlinkStep();
    s.BlinkTick = 0;
  }
  if (s.BlinkTick >= 8) {
    s.BlinkTick = 0;
  }

  // 8, 9. Countdowns.
  ClaimCountdownStep();
  RestartCountdownStep();

  // 10. Watchdog. While it is off and the client seeks a connection to
  // the server (an attempt under way or failed, a proxy handshake, the
  // reconnect window's countdown, the time between attempts), the lobby is
  // looked for on the same rhythm.
  if (s.WatchdogTick >= 40) {
    if (s.WatchdogOn) {
      WatchdogStep();
    } else {
      LobbyWatchStep();
    }
  }
  if (Ending()) {
    return;
  }

  // 11. Claim-word bubble.
  if (s.WordOn && s.WordTick >= 40) {
    hooks.WordStep();
    s.WordTick = 0;
  } else {
    hooks.RaiseWordAnchor();
  }
  if (s.WordTick >= 40) {
    s.WordTick = 0;
  }

  // 12-14. Props, emoticons, member badges.
  hooks.PropsStep();
  if (s.DBQS_flag != 0 && s.DBQS_Num >= 60) {
    hooks.EmoticonStep();
    s.DBQS_flag = 0;
    s.DBQS_Num = 0;
  }
  if (s.DBQS_Num >= 60) {
    s.DBQS_Num = 0;
  }
  hooks.BadgeStep();

  // 15.
  if (!Ending()) {
    p_.timers->SetRunning(SessionTimer::Bong, true);
  }
}

void Session::LoginStep() {
  SessionState &s = d_.session;
  if (s.FirstConnectPending && s.LoginPending && ConnectionFailed() &&
      !p_.timers->IsRunning(SessionTimer::ReconnectAttempt)) {
    qCInfo(lcSession) << "the connection to the server failed; it is tried again every 3 seconds";
    p_.timers->SetRunning(SessionTimer::ReconnectAttempt, true);
  }
  if (s.LoginPending && s.LoginTick >= 4 && d_.net.RecvRing.Waiting() == 0) {
    // Said again every 4 ticks while the login waits: only the newest counts.
    mj::PostToLobby(*p_.lobby, lobby_msg::kConnect, LobbyRecordKind::kAnswer);
    if (Connected()) {
      s.LoginWait = true;
      StampTag(d_.ReconnectBuf, d_.SessionTag);
      WriteStraight(d_.ReconnectBuf);
      loginFrameOnConnection_ = true;
      NoteLoginFrameSent();
      if (p_.loginFrameSent) p_.loginFrameSent();
      s.WatchdogOn = true;
      s.WatchdogTick = 0;
      s.LoginPending = false;
      s.LoginTick = 0;
      if (s.FirstConnectPending) {
        s.FirstConnectPending = false;
        p_.timers->SetRunning(SessionTimer::ReconnectAttempt, false);
      }
      p_.hooks->PluginRecState(true);
    }
  }
  if (s.LoginTick >= 4) {
    s.LoginTick = 0;
  }
}

bool Session::CountdownDue(bool on, double &lastStep) {
  if (d_.session.LoggedIn == 0 || !on) {
    return false;
  }
  // One step per second of the clock; a clock that went back (midnight)
  // steps at once.
  const double now = p_.clock->SecondsSinceMidnight();
  if (now - lastStep < 1.0 && now - lastStep >= 0) {
    return false;
  }
  lastStep = now;
  return true;
}

void Session::StopClaimCountdown() {
  SessionState &s = d_.session;
  p_.view->HideCountdown();
  s.CountdownSecs = s.CountdownStart;
  s.CountdownOn = false;
}

void Session::ClaimCountdownStep() {
  SessionState &s = d_.session;
  if (!CountdownDue(s.CountdownOn, s.CountdownClock)) {
    return;
  }
  if (s.CountdownSecs > 0) {
    --s.CountdownSecs;
    const bool red = s.CountdownSecs <= 5;
    if (red) {
      p_.hooks->PlayPromptSound();
    }
    p_.view->ShowCountdown(s.CountdownSecs, red);
    return;
  }
  if (s.PromptCountdown != 0) {
    if (s.PromptPhase >= 2) {
      return;
    }
    s.PromptPhase = 3;
    if (s.BossKey == 0) {
      ++s.TimeoutCount;
      if (s.TimeoutLimit > 0 && s.TimeoutCount >= s.TimeoutLimit) {
        p_.hooks->BossKey();
      }
    }
    FalseWinNoticeDown(s, *p_.view);
    StopClaimCountdown();
    if (s.TrusteeFlag != 0) {
      p_.hooks->AutoPlayStep();
    } else {
      p_.hooks->TimeoutAction();
    }
    return;
  }
  StopClaimCountdown();
}

void Session::RestartCountdownStep() {
  SessionState &s = d_.session;
  if (!CountdownDue(s.RestartOn, s.RestartClock)) {
    return;
  }
  if (s.CountdownSecs > 0) {
    --s.CountdownSecs;
    p_.view->ShowCountdown(s.CountdownSecs, s.CountdownSecs <= 5);
    return;
  }
  p_.view->HideCountdown();
  // Table reset (once per round), the stake and the seat change belong to
  // the table and stake parts; the continue message is the session's, sent
  // before the seat change clears the seats.
  p_.hooks->RestartCountdownEnded();
  SendMsg(d_, ContinueMsg(d_.custom[0].seat));
  p_.hooks->RestartContinueSent();
  s.RestartOn = false;
}

bool Session::EndWhenLobbyGone(LobbyGoneAt why) {
  if (LobbyPresent()) {
    return false;
  }
  switch (why) {
    case LobbyGoneAt::ConnectionLost:
      qCWarning(lcSession) << "connection lost and the lobby is gone";
      break;
    case LobbyGoneAt::Unanswered:
      qCWarning(lcSession) << "the server has not answered and the lobby is gone";
      break;
    case LobbyGoneAt::BetweenTables:
      qCWarning(lcSession) << "between tables the lobby is gone";
      break;
  }
  EndProgram(0);
  return true;
}

void Session::LookForLobbyBetweenTables() {
  if (Ending() || p_.timers->IsRunning(SessionTimer::LobbyLook)) {
    return;
  }
  p_.timers->SetRunning(SessionTimer::LobbyLook, true);
}

void Session::LobbyLookTimer() {
  if (Ending()) {
    return;
  }
  EndWhenLobbyGone(LobbyGoneAt::BetweenTables);
}

bool Session::SeekingServer() const {
  const SessionState &s = d_.session;
  return (s.FirstConnectPending || s.ReconnectWindowLoaded || s.LoginPending) && !ServerConnected();
}

void Session::LobbyWatchStep() {
  d_.session.WatchdogTick = 0;
  if (SeekingServer()) {
    EndWhenLobbyGone();
  }
}

void Session::WatchdogStep() {
  SessionState &s = d_.session;
  if (AnswerAwaited()) {
    // The server holds the connection and has not answered its login or
    // reconnect frame: the lobby going ends the client here too, or such a
    // server would keep it (a first login for as long as it holds the
    // connection, a reconnection through all its attempts).
    if (EndWhenLobbyGone(LobbyGoneAt::Unanswered)) {
      return;
    }
  } else if (!Connected()) {
    p_.hooks->PluginRecState(false);
    if (EndWhenLobbyGone()) {
      return;
    }
    if (s.TableJoined != 0) {
      s.LoggedIn = 0;
      s.WatchdogOn = false;
      s.WatchdogTick = 0;
      if (s.ReconnectSentMs >= 0) {
        // Closed before the reconnection was answered: that attempt failed
        // and the count goes on, so such a server cannot keep it at zero.
        qCWarning(lcSession) << "the connection closed before the reconnection was answered";
        s.ReconnectSentMs = -1;
        ContinueReconnecting();
      } else {
        qCInfo(lcSession) << "connection lost: the reconnect window counts down";
        LoadReconnectWindow();
      }
    } else if (s.LoginWait && !s.FirstConnectPending && s.ProxyReady && OpensConnection()) {
      // The login frame left (directly, or through the proxy once its
      // handshake was done) but the connection was lost before its answer:
      // a failed first connection, tried again on the same schedule.
      qCWarning(lcSession) << "the connection was lost before the login was answered; tried again every 3 seconds";
      s.FirstConnectPending = true;
      s.LoginPending = d_.ProxyType == 0;
      s.LoginTick = 0;
      p_.timers->SetRunning(SessionTimer::ReconnectAttempt, true);
    }
  }
  s.WatchdogTick = 0;
}

void Session::NoteLoginFrameSent() {
  answerAwaited_ = true;
  const bool reconnect = d_.ReconnectBuf[frame_pos::kCmd] == 28;
  d_.session.ReconnectSentMs = reconnect ? p_.clock->MonotonicMs() : -1;
}

void Session::ReconnectAnswerStep() {
  SessionState &s = d_.session;
  if (s.ReconnectSentMs < 0) {
    return;
  }
  if (s.LoggedIn != 0) {
    s.ReconnectSentMs = -1;  // command 29 came
    return;
  }
  // A lost connection is the watchdog's to find.
  if (!Connected() || p_.clock->MonotonicMs() - s.ReconnectSentMs < kReconnectAnswerMs) {
    return;
  }
  qCWarning(lcSession) << "the server did not answer the reconnection within" << kReconnectAnswerMs
                       << "ms; attempt" << s.ReconnectTries << "failed";
  // The lobby is looked for before the next attempt, as for a lost one.
  if (EndWhenLobbyGone(LobbyGoneAt::Unanswered)) {
    return;
  }
  s.ReconnectSentMs = -1;
  s.WatchdogOn = false;
  s.WatchdogTick = 0;
  if (s.ReconnectTries < kMaxReconnectTries) {
    NextReconnectAttempt();
    ContinueReconnecting();
    return;
  }
  p_.socket->Close();
  GiveUpReconnecting();
}

void Session::ContinueReconnecting() {
  d_.session.ReconnectWindowLoaded = true;
  p_.timers->SetRunning(SessionTimer::ReconnectCountdown, false);
  // A running timer keeps its beat: the attempts stay 3 seconds apart.
  if (!p_.timers->IsRunning(SessionTimer::ReconnectAttempt)) {
    p_.timers->SetRunning(SessionTimer::ReconnectAttempt, true);
  }
}

void Session::SendReconnect() {
  SessionState &s = d_.session;
  p_.view->ClearSysMsg();
  p_.view->AddSysMsgLine(0, session_text::kReconnecting);
  MakeReconnectFrame(d_.ReconnectBuf, d_.SessionTag, d_.MyUid);
  s.ProxyReady = true;
  p_.socket->Close();
  DropLostBytes();
  OpenConnection(false);
}

void Session::LoadReconnectWindow() {
  SessionState &s = d_.session;
  s.ReconnectWindowLoaded = true;
  s.ReconnectGaveUp = false;
  s.ReconnectTries = 0;
  s.ReconnectCountdown = 1;
  p_.view->ReconnectText(QString::number(1) + session_text::kSecondsToReconnect);
  p_.timers->SetRunning(SessionTimer::ReconnectCountdown, true);
  p_.timers->SetRunning(SessionTimer::ReconnectAttempt, false);
}

void Session::ReconnectCountdownTimer() {
  if (Ending()) {
    return;
  }
  SessionState &s = d_.session;
  --s.ReconnectCountdown;
  p_.view->ReconnectText(QString::number(s.ReconnectCountdown) + session_text::kSecondsToReconnect);
  if (s.ReconnectCountdown < 1) {
    p_.timers->SetRunning(SessionTimer::ReconnectCountdown, false);
    s.ReconnectCountdown = 1;
    p_.view->ReconnectText(QString::number(1) + session_text::kSecondsToReconnect);
    p_.timers->SetRunning(SessionTimer::ReconnectAttempt, true);
  }
}

void Session::RetryFirstConnection() {
  SessionState &s = d_.session;
  if (HandshakeUnderWay()) {
    // It ends by itself (it has a time limit); the attempt is counted once
    // it has failed.
    return;
  }
  if (d_.ProxyType != 5 && (Connected() || !s.LoginPending)) {
    // Connected: the login step sends the login frame. No login pending: the
    // table was left meanwhile.
    p_.timers->SetRunning(SessionTimer::ReconnectAttempt, false);
    s.FirstConnectPending = s.FirstConnectPending && s.LoginPending;
    return;
  }
  if (s.ReconnectTries < kMaxReconnectTries) {
    ++s.ReconnectTries;
    qCInfo(lcSession) << "the connection to the server is tried again: attempt" << s.ReconnectTries << "of"
                      << kMaxReconnectTries;
    p_.view->ClearSysMsg();
    p_.view->AddSysMsgLine(0, session_text::kConnecting);
    p_.socket->Close();
    DropLostBytes();
    OpenConnection(false);
    return;
  }
  p_.timers->SetRunning(SessionTimer::ReconnectAttempt, false);
  s.FirstConnectPending = false;
  s.LoginPending = false;
  s.LoginWait = false;  // no answer is awaited any more
  qCWarning(lcSession) << "the server could not be reached in" << kMaxReconnectTries << "attempts";
  LookForLobbyBetweenTables();
  ShowMessage(session_text::kReconnectFailed, QString(), [this] { RestoreLobbyOrEnd(); });
}

void Session::ReconnectAttemptTimer() {
  if (Ending()) {
    return;
  }
  SessionState &s = d_.session;
  if (s.FirstConnectPending) {
    RetryFirstConnection();
    return;
  }
  if (HandshakeUnderWay()) {
    // It ends by itself (it has a time limit); the next beat finds it done.
    return;
  }
  if (ServerConnected()) {
    if (!loginFrameOnConnection_) {
      // The login step sends the reconnect frame on it within a few ticks;
      // a connection lost before that is tried again at the next beat.
      return;
    }
    p_.timers->SetRunning(SessionTimer::ReconnectAttempt, false);
    s.ReconnectWindowLoaded = false;
    return;
  }
  if (s.ReconnectTries < kMaxReconnectTries) {
    NextReconnectAttempt();
    return;
  }
  GiveUpReconnecting();
}

void Session::NextReconnectAttempt() {
  SessionState &s = d_.session;
  ++s.ReconnectTries;
  qCInfo(lcSession) << "reconnection attempt" << s.ReconnectTries << "of" << kMaxReconnectTries;
  SendReconnect();
}

void Session::GiveUpReconnecting() {
  SessionState &s = d_.session;
  // Stop trying and say so once. No login is awaited any more: the lobby
  // is told nothing of one, and nothing connects until its next 22 (the
  // last attempt's connection or proxy handshake goes too).
  StopConnecting();
  p_.socket->Close();
  s.LoginPending = false;
  s.LoginWait = false;
  LookForLobbyBetweenTables();
  if (!s.ReconnectGaveUp) {
    s.ReconnectGaveUp = true;
    ShowMessage(session_text::kReconnectFailed, QString(), [this] { RestoreLobbyOrEnd(); });
  }
}

void Session::ResetLoopFlags() {
  SessionState &s = d_.session;
  d_.net.SendPending = false;
  d_.net.RecvPending = false;
  s.LoginPending = false;
  s.BlinkOn = false;
  s.WatchdogOn = false;
  s.CountdownOn = false;
  s.RestartOn = false;
  s.WordOn = false;
  s.WatchdogTick = 0;
  s.ReconnectSentMs = -1;
  answerAwaited_ = false;
}

// The operations the leave paths run, on this session.
class Session::LeaveAdapter : public ExitOps, public CloseSessionOps {
 public:
  explicit LeaveAdapter(Session &s) : s_(s) {}

  // LeaveOps and CloseSessionOps.
  bool SocketConnected() override { return s_.Connected(); }
  bool LoginFrameCarried() override { return s_.loginFrameOnConnection_; }
  void StopWatchdog() override {
    s_.d_.session.WatchdogOn = false;
    s_.d_.session.WatchdogTick = 0;
  }
  void CloseGameSession() override { s_.CloseGameSession(); }
  void LeaveTableReset() override { s_.LeaveTableReset(); }
  void ConnectAgain() override { s_.ConnectAgain(); }
  void EndProgram() override { s_.EndProgram(0); }

  // ExitOps.
  bool PropsActive() override { return s_.p_.hooks->PropsActive(); }
  void PropsBeforeLeave() override {
    s_.p_.hooks->PropsBeforeLeave();
    s_.p_.waits->Delay(0.25);
  }
  void ClearTableCleared() override { s_.d_.session.TableCleared = 0; }
  void ResetRoundState2() override { s_.p_.hooks->ResetRoundState(); }
  void ResetTableAndBuildWall() override { s_.p_.hooks->ResetTableAndBuildWall(); }
  void CloseDialog() override { s_.p_.view->CloseExitDialogs(); }
  void MinimiseMainWindow() override { s_.p_.view->MinimizeTable(); }
  void StopCountdownAnimation() override { s_.p_.hooks->StopCountdownAnimation(); }

  // CloseSessionOps.
  bool VideoOn() override { return s_.p_.hooks->VideoOn(); }
  void DropVideoSeat(int seat) override { s_.p_.hooks->DropVideoSeat(seat); }
  void ClearVideoFrames() override { s_.p_.hooks->ClearVideoFrames(); }
  void SendRaw(const Frame &frame) override { s_.WriteStraight(frame); }
  void ResetLoopFlags() override { s_.ResetLoopFlags(); }
  void StopTimersAndEmoticons() override {
    s_.p_.timers->SetRunning(SessionTimer::Bong, false);
    s_.p_.timers->SetRunning(SessionTimer::KeepAlive, false);
    s_.StopConnecting();
    s_.d_.session.DBQS_flag = 0;
    s_.d_.session.DBQS_Num = 0;
    s_.d_.session.DBQ_click_time = 0;
  }
  void Delay(int msecs) override { s_.p_.waits->Delay(msecs / 1000.0); }
  void MarkTableLeft() override {
    s_.d_.session.TableJoined = 0;
    s_.p_.hooks->StopSeatChange();
    s_.LookForLobbyBetweenTables();
  }

 private:
  Session &s_;
};

// A leave under way: the lobby's messages that come meanwhile wait for it.
class Session::LeaveUnderWay {
 public:
  explicit LeaveUnderWay(Session &s) : s_(s) { ++s_.leaving_; }
  ~LeaveUnderWay() {
    --s_.leaving_;
    s_.HandleHeldLobbyMessages();
  }
  LeaveUnderWay(const LeaveUnderWay &) = delete;
  LeaveUnderWay &operator=(const LeaveUnderWay &) = delete;

 private:
  Session &s_;
};

Session::~Session() = default;

Session::LeaveAdapter &Session::leave() {
  if (!leave_) {
    leave_ = std::make_unique<LeaveAdapter>(*this);
  }
  return *leave_;
}

void Session::CloseGameSession() {
  const LeaveUnderWay underWay(*this);
  // Once per table: a leave asked for while the close waits for its frame
  // to go sends no second one.
  if (closing_) {
    qCInfo(lcSession) << "the session is closing already";
    return;
  }
  closing_ = true;
  if (Connected() && !loginFrameOnConnection_) {
    qCInfo(lcSession) << "no leave frame: this connection has carried no login yet";
  }
  mj::CloseGameSession(d_, d_.session.Reconnected != 0, leave());
  closing_ = false;
}

void Session::LeaveTableReset() {
  const LeaveUnderWay underWay(*this);
  SessionState &s = d_.session;
  // Nothing is tried again once the table is left, and no table is held
  // (with the socket down no close marked it left).
  StopConnecting();
  s.TableJoined = 0;
  LeaveTableResetData(d_);
  ResetLoopFlags();
  p_.timers->SetRunning(SessionTimer::Bong, false);
  p_.timers->SetRunning(SessionTimer::KeepAlive, false);
  s.DBQS_flag = 0;
  s.DBQS_Num = 0;
  s.DBQ_click_time = 0;
  p_.view->ClearSysMsg();
  // The close waits a short while for the peer, then drops the connection.
  CloseSocketWithin(*p_.socket);
  s.LoginWait = false;
  p_.hooks->LeaveTable();
  s.RoundNo = 0;
  s.StartHint = -1;
  s.TimeoutCount = 0;
  s.TableCleared = 0;
  p_.view->MinimizeTable();
  if (p_.hooks->PropsActive()) {
    p_.hooks->StopProps();
  }
  LookForLobbyBetweenTables();
}

void Session::StopConnecting() {
  SessionState &s = d_.session;
  p_.timers->SetRunning(SessionTimer::ReconnectCountdown, false);
  p_.timers->SetRunning(SessionTimer::ReconnectAttempt, false);
  s.ReconnectWindowLoaded = false;
  s.FirstConnectPending = false;
  s.ReconnectSentMs = -1;
  if (p_.cancelProxy) {
    p_.cancelProxy();
  }
}

void Session::ConnectAgain() {
  if (Ending()) {
    return;
  }
  SessionState &s = d_.session;
  // On either road what the socket holds is closed first: the table's
  // connection, a connection being made, a proxy handshake under way; a
  // reconnection under way ends with it.
  StopConnecting();
  // The table held before is left: only the answer to the frame this
  // connection carries joins one, so a failed attempt is never taken for
  // the loss of a joined table (no reconnect window for it).
  s.TableJoined = 0;
  s.ProxyReady = true;
  s.LoginWait = true;
  // A failed connection to the next table is tried again as at start-up.
  s.FirstConnectPending = OpensConnection();
  s.ReconnectTries = 0;
  if (d_.ProxyType == 0) {
    d_.net.ResetNetBuffers();
  }
  if (p_.socket->State() != kSockClosed) {
    p_.socket->Close();
  }
  OpenConnection(true);
  p_.hooks->NewRoundButtonReset();
  p_.view->HideCountdown();
}

void Session::OnLobbyMessage(int message) {
  if (Ending()) {
    LobbyMessageWhileEnding(message);
    return;
  }
  const LobbyMessageState st{d_.session.LoginWait, d_.RoundRunning != 0};
  if (LeaveAsked()) {
    // A leave is asked for or under way (inside its wait): what the lobby
    // asks is answered now, what it wants done waits until the leave is done.
    if (IsLobbyQuestion(message, st.loginWait)) {
      AnswerLobbyQuestion(message, st, *p_.lobby);
      return;
    }
    HoldLobbyMessage(message);
    return;
  }
  if (LobbyMessageLeaves(message, st)) {
    qCInfo(lcSession) << "the lobby's message" << message << "leaves the table";
  }
  if (message == lobby_msg::kLoggedIn || message == lobby_msg::kLeft) {
    // The leave these may start holds what comes inside it until the lobby
    // has been told the table is left.
    const LeaveUnderWay underWay(*this);
    HandleLobbyMessage(message, st, *p_.lobby, leave());
    return;
  }
  HandleLobbyMessage(message, st, *p_.lobby, leave());
}

bool Session::AnswersLobbyAtOnce(int message) const { return IsLobbyQuestion(message, d_.session.LoginWait); }

void Session::HoldLobbyMessage(int message) {
  const auto repeat = std::find(heldLobby_.begin(), heldLobby_.end(), message);
  if (repeat != heldLobby_.end()) {
    // The same request again: one copy, now the latest.
    heldLobby_.erase(repeat);
    ++heldFolded_;
  } else {
    if (heldLobby_.size() >= kHeldLobbyMessages) {
      // The oldest goes: the lobby's latest request is kept.
      heldLobby_.pop_front();
      ++heldDropped_;
    }
    qCInfo(lcSession) << "the lobby's message" << message << "waits for the leave";
  }
  heldLobby_.push_back(message);
}

void Session::HandleHeldLobbyMessages() {
  if (handlingHeld_ || LeaveAsked()) {
    return;  // the loop below takes them, or the leave is not done yet
  }
  if (heldFolded_ > 0 || heldDropped_ > 0) {
    qCInfo(lcSession) << "while the leave was under way, the lobby's repeats folded:" << heldFolded_
                      << "older messages dropped:" << heldDropped_;
    heldFolded_ = 0;
    heldDropped_ = 0;
  }
  const QScopedValueRollback handling(handlingHeld_, true);
  while (!LeaveAsked() && !heldLobby_.empty()) {
    const int message = heldLobby_.front();
    heldLobby_.pop_front();
    qCInfo(lcSession) << "the lobby's message" << message << "is handled now that the leave is done";
    OnLobbyMessage(message);
  }
}

void Session::LobbyMessageWhileEnding(int message) {
  // A question is answered; the answer changes nothing.
  if (AnswerLobbyQuestion(message, {d_.session.LoginWait, d_.RoundRunning != 0}, *p_.lobby)) {
    return;
  }
  if (lobbyIgnoreLogged_) {
    return;
  }
  lobbyIgnoreLogged_ = true;
  qCInfo(lcSession) << "the lobby's message" << message
                    << "is not acted on: the client is ending (questions are still answered; logged once)";
}

void Session::ConfirmExit() {
  if (Ending()) {
    RunAnnouncedEnd();
    return;
  }
  // Confirmed inside a wait (a leave's, an animation's): the exit follows
  // once that handler has returned, so its steps never run inside another's.
  // Confirmed again before that exit is over: it joins the one under way.
  if (confirmPending_) {
    qCInfo(lcSession) << "the exit is under way already";
    return;
  }
  // From here until the exit is done the lobby's messages wait for it.
  confirmPending_ = true;
  RunAfterWaits([this] {
    if (Ending()) {
      confirmPending_ = false;
      RunAnnouncedEnd();
    } else {
      {
        const LeaveUnderWay underWay(*this);
        mj::ConfirmExit(d_.LobbyCaption, d_.session.LeaveRequested, *p_.lobby, leave());
      }
      confirmPending_ = false;
    }
    HandleHeldLobbyMessages();
  });
}

void Session::EndOnRequest() {
  if (Ending()) {
    qCInfo(lcSession) << "asked to end: the end with code" << endCode_ << "is under way";
    RunAnnouncedEnd();
    return;
  }
  AnnounceEnd(0);
  QueueEndStep(EndStep::Leave, [this] {
    if (d_.session.TableJoined == 0) {
      // No table was joined (or it was left): there is nothing to leave.
      qCInfo(lcSession) << "asked to end: no table to leave";
      EndProgram(0);
      return;
    }
    qCInfo(lcSession) << "asked to end: the table is left first";
    mj::EndOnRequest(d_.session.LeaveRequested, leave());
  });
}

void Session::ShowOtherExit(const QString &text) {
  d_.session.TableClosed = -1;
  p_.view->ShowOtherExit(text);
}

void Session::OtherExitOk() {
  if (Ending()) {
    return;
  }
  const LeaveUnderWay underWay(*this);
  mj::OtherExitOk(d_.LobbyCaption, *p_.lobby, leave());
}

void Session::OtherExitCancel() {
  if (Ending()) {
    return;
  }
  mj::OtherExitCancel({d_.session.TableClosed, d_.RoundRunning, d_.session.WatchdogOn}, leave());
}

void FalseWinNoticeDown(SessionState &s, SessionView &view) {
  if (s.ZhahuShown == 0) return;
  view.HideFalseWinNotice();
  s.ZhahuShown = 0;
}

}  // namespace mj
