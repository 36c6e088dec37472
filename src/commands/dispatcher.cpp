#include "commands/dispatcher.h"

#include "platform/game_socket.h"
#include "session/text.h"

#include <QLoggingCategory>
#include <QStringDecoder>

Q_LOGGING_CATEGORY(lcDispatch, "mj.commands")

namespace mj {

namespace {

// Text of double-byte characters: a byte of 128 or more starts a two-byte
// character; a zero where a character would start ends the text. A character
// starting on the field's last byte takes the next frame byte.
QString DoubleByteText(const Frame &f, int from, int to) {
  QString out;
  int p = from;
  while (p <= to && f[p] != 0) {
    if (f[p] < 0x80) {
      out += QChar(static_cast<char16_t>(f[p]));
      ++p;
      continue;
    }
    const int second = p + 1 < kFrameSize ? f[p + 1] : 0;
    const char pair[2] = {static_cast<char>(f[p]), static_cast<char>(second)};
    QStringDecoder dec("GBK", QStringConverter::Flag::Stateless);
    QString ch = dec.decode(QByteArrayView(pair, 2));
    out += ch.isEmpty() ? QString(QChar::ReplacementCharacter) : ch;
    p += 2;
  }
  return out;
}

}  // namespace

void Dispatcher::ProcessServerMsg() {
  ClientData &d = s_.data();
  const int cmd = d.Msg[frame_pos::kCmd];
  if (TakesSessionTag(cmd)) {
    d.SessionTag = {d.Msg[frame_pos::kTag0], d.Msg[frame_pos::kTag1]};
  }
  switch (cmd) {
    case 16:
      RoundEnd();
      break;
    case 18:
      LoginResult();
      break;
    case 22:
      SessionClosed();
      break;
    case 29:
      ReconnectResult();
      break;
    default:
      break;
  }
}

void Dispatcher::LoginResult() {
  ClientData &d = s_.data();
  SessionState &st = d.session;
  SessionPorts &p = s_.ports();
  d.net.HoldFlag1 = 0;
  d.net.HoldFlag2 = 0;
  st.RoundPlayed = 0;
  st.ExitConfirmed = 0;
  d.net.HeldFrame1.fill(0);
  d.net.HeldFrame2.fill(0);
  d.ResultShown = 0;
  st.RoundStartSeen = 0;
  st.SeatChangeDone = -1;
  p.timers->SetRunning(SessionTimer::KeepAlive, true);
  st.LoginWait = false;
  st.RoundNo = 0;
  st.StartHint = -1;
  if (st.TableCleared == 0) {
    p.hooks->ResetTable();
    st.TableCleared = -1;
  }
  const int result = d.Msg[15];
  if (result == 1) {
    p.view->ClearSysMsg();
    p.view->AddSysMsgLine(0, command_text::kLoginOk);
    p.view->AddSysMsgLine(1, command_text::kWelcome + st.OperatorSite);
    st.LeaveRequested = 0;
    s_.PostToLobby(lobby_msg::kLoggedIn);
    st.LoggedIn = -1;
    st.CountdownStart = st.TrusteeFlag == -1 ? 1 : static_cast<std::int16_t>(d.Msg[11] & 0x0F);
    st.TimeoutLimit = d.Msg[9];
    st.TableJoined = -1;
    st.AdPageUrl = ByteCharText(d.Msg.data() + 16, 100);
    if (!st.AdPageUrl.isEmpty()) {
      st.ShuffleAdUrl = st.AdPageUrl + QStringLiteral(".gamead");
      p.view->ShowAdPage(st.AdPageUrl);
    }
    qCInfo(lcDispatch) << "login accepted";
    return;
  }
  s_.PostToLobby(lobby_msg::kConnect);
  p.view->ClearSysMsg();
  p.view->AddSysMsgLine(0, result == 2 ? command_text::kStartRefused : command_text::kVerifyFailed);
  qCWarning(lcDispatch) << "login refused with result" << result;
  s_.RestoreLobbyOrEnd();
  s_.EndProgram(result == 2 ? 3 : 4);
}

void Dispatcher::ReconnectResult() {
  ClientData &d = s_.data();
  SessionPorts &p = s_.ports();
  if (d.Msg[15] == 1) {
    p.view->ClearSysMsg();
    p.view->AddSysMsgLine(0, command_text::kReconnectOk);
    d.session.LoggedIn = -1;
    d.session.Reconnected = -1;
    d.net.SendPending = true;
    p.hooks->PluginRecState(true);
    qCInfo(lcDispatch) << "reconnection accepted";
    return;
  }
  s_.ShowMessage(command_text::kReconnectRefused, QString());
  s_.RestoreLobbyOrEnd();
  s_.EndProgram(5);
}

void Dispatcher::SessionClosed() {
  ClientData &d = s_.data();
  SessionState &st = d.session;
  SessionPorts &p = s_.ports();
  st.WatchdogOn = false;
  st.RestartOn = false;
  d.RoundRunning = 0;
  p.waits->WaitSeconds(2);
  p.socket->Close();
  const QString text = DoubleByteText(d.Msg, 16, 215);
  p.view->ShowOtherExit(text);
  s_.CloseGameSession();
  p.timers->SetRunning(SessionTimer::Bong, false);
  st.RestartOn = false;
  st.WatchdogOn = false;
  st.WatchdogTick = 0;
  d.RoundRunning = 0;
  st.SessionClosed = -1;
  st.TableCleared = 0;
}

void Dispatcher::RoundEnd() {
  ClientData &d = s_.data();
  // A new banker: the frame carries the local user's id, low byte first.
  if (d.Rinfo.Value[3] == 2) {
    d.MyUid = static_cast<std::uint32_t>(d.Msg[268]) | (static_cast<std::uint32_t>(d.Msg[269]) << 8) |
              (static_cast<std::uint32_t>(d.Msg[270]) << 16) | (static_cast<std::uint32_t>(d.Msg[271]) << 24);
  }
}

}  // namespace mj
