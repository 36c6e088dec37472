// Players leaving: command 21 and command 16's leaving and short-of-coins
// notices.
#include "commands/dispatcher.h"

#include "platform/game_socket.h"
#include "session/hand_helpers.h"
#include "session/leave.h"

#include <QLoggingCategory>
#include <cmath>

Q_DECLARE_LOGGING_CATEGORY(lcDispatch)

namespace mj {

// The parts are not padded, so five minutes and three seconds past nine reads 9:5:3. The remainder
// brings a clock value of 86400 back to 0:0:0.
QString Dispatcher::TimeText() const {
  const auto secs = static_cast<int>(std::floor(s_.ports().clock->SecondsSinceMidnight())) % 86400;
  return QStringLiteral("%1:%2:%3").arg(secs / 3600).arg(secs / 60 % 60).arg(secs % 60);
}

// Does nothing for a player. A watching client (IsWatching -1) gets a box, and the program ends
// with code 0 after it.
void Dispatcher::EndWatching() {
  if (s_.data().IsWatching != -1) return;
  s_.EndAfterBox(BoxMessage{command_text::kWatchingEnds, QString()}, 0, [this] { s_.EndProgram(0); });
}

// Takes the seat out of the wealth values and shows the smallest that remains. With a rate of 0
// the display is hidden and the stored values stay as they are.
void Dispatcher::WealthAfterDeparture(int i) {
  TableState &t = s_.data().table;
  if (t.WealthRate == 0) {
    p_.table->HideWealth();
    return;
  }
  t.SeatWealth[static_cast<std::size_t>(i)] = 0;
  const std::int64_t smallest = MinPositiveSeatValue(t.SeatWealth);
  p_.table->ShowWealth(smallest, smallest >= 100 ? 13 : 18);
}

// The video arrays hold the other seats at position - 1, so i must be 1 to 3.
void Dispatcher::SeatVideoOff(int i) {
  CommandState &c = s_.data().commands;
  const auto v = static_cast<std::size_t>(i - 1);
  p_.table->HideSeatVideo(i);
  c.VideoSeatState[v] = 0;
  c.VideoSeatNo[v] = 0;
  c.VideoSeatOn[v] = 0;
}

void Dispatcher::StopShuffle() {
  settle_.StopSeatChange();
}

// Empties one of the other seats. With coins true it also drops the previous name, the plug-in's
// user, the wealth value and the video; with false the caller decides about those. The first
// system line is blanked on the way, so PlayerLeft and LeavingNotice write their text afterwards.
void Dispatcher::ClearSeat(int i, bool coins) {
  ClientData &d = s_.data();
  const auto pi = static_cast<std::size_t>(i);
  p_.table->ClearSeatPanel(i);
  s_.ports().view->AddSysMsgLine(0, QString());
  d.table.VipBlinkCount[pi] = 0;
  d.table.VipBlinkFrame[pi] = 0;
  d.custom[pi].name.clear();
  EmptyUserDetail(d.Detail[pi], !coins);
  if (!coins) return;
  d.settle.PrevNames[pi - 1].clear();
  if (p_.props->State() > 0) p_.props->ClearUser(i);
  WealthAfterDeparture(i);
  SeatVideoOff(i);
  d.commands.VideoFrame[pi - 1].clear();
}

// ----------------------------------------------------------- command 21

void Dispatcher::PlayerLeft() {
  ClientData &d = s_.data();
  SessionState &st = d.session;
  CommandState &c = d.commands;
  const auto rec = DecodePlayerLeft(d.Msg);
  if (!rec) {
    qCWarning(lcDispatch) << "player-left frame dropped: a raised first name byte of 0";
    return;
  }
  // The seat change is stopped before the name is compared, so this happens even when the frame
  // names nobody at the table.
  StopShuffle();
  if (rec->name == d.custom[0].name) {
    qCInfo(lcDispatch) << "the local player was removed from the table";
    s_.EndProgram(0);
    return;
  }
  for (int i = 1; i <= 3; ++i) {
    const auto pi = static_cast<std::size_t>(i);
    // Emptied seats have an empty name, so an empty name in the frame must not match them.
    if (rec->name.isEmpty() || rec->name != d.custom[pi].name) continue;
    st.TableCleared = 0;
    if (c.OthersPresent > 0) --c.OthersPresent;  // a seat never counted is not taken off
    // Copied first, because ClearSeat empties the detail record the notice takes the name from.
    const QString username = d.Detail[pi].username;
    ClearSeat(i, false);
    s_.ports().view->ClearSysMsg();
    s_.ports().view->AddSysMsgLine(0, username + command_text::kLeftGame + TimeText());
    // From here on come steps that ClearSeat leaves out when coins is false.
    d.settle.PrevNames[pi - 1].clear();
    d.Detail[pi].ucoin = 0;
    SeatVideoOff(i);
    if (p_.props->State() > 0) p_.props->ClearUser(i);
    WealthAfterDeparture(i);
    qCInfo(lcDispatch) << "seat" << i << "emptied";
  }
  if (p_.props->State() > 0 && st.RoundStartSeen != 0 && st.RoundPlayed != 0) {
    // Clearing RoundPlayed makes this happen once for a played round; a second departure does not
    // repeat it.
    st.RoundPlayed = 0;
    for (int i = 1; i <= 3; ++i) {
      p_.props->rec_state(i, false, 2);
      p_.table->ShowAvatar(i);
    }
    p_.props->Ainit(QStringLiteral("doziza") + QStringLiteral(".xml"));
  }
  // The own seat goes to 0 as well. The next complete roster gives the seats again, and until then
  // ProfileToSeat falls back on the table position.
  for (Player &pl : d.custom) pl.seat = 0;
  for (int j = 1; j <= 3; ++j) {
    if (!rec->name.isEmpty() && p_.peers->PeerName(j) == rec->name) p_.peers->DropPeer(j);
  }
  // Runs when SeatChangeDone was set before this departure. The flag is 0 only within this block
  // and is -1 again below.
  if (st.SeatChangeDone != 0) {
    st.SeatChangeDone = 0;
    d.table.ButtonFlags[2] = false;
    d.RoundRunning = 0;
    st.TableCleared = 0;
    if (d.IsWatching != -1) {
      st.RestartOn = true;
      // With BossKey set the countdown lasts one second, whatever the frame asks for.
      st.CountdownSecs = static_cast<std::int16_t>(st.BossKey != 0 ? 1 : rec->restartSecs);
      s_.ports().view->ShowCountdown(st.CountdownSecs, false);
      p_.table->BringRestartClockToFront();
      qCInfo(lcDispatch) << "restart countdown of" << st.CountdownSecs << "seconds";
    }
  }
  st.SeatChangeDone = -1;
  // Roster switches this timer off for a player while MatchType is 1 or less; a departure makes
  // sure it runs again.
  if (!s_.ports().timers->IsRunning(SessionTimer::KeepAlive)) s_.ports().timers->SetRunning(SessionTimer::KeepAlive, true);
  StopCountdownAni(*p_.table, c.CountdownAniOn);
  EndWatching();
}

// ------------------------------------------------ command 16, kind 1

void Dispatcher::LeavingNotice() {
  ClientData &d = s_.data();
  SessionState &st = d.session;
  CommandState &c = d.commands;
  const int m = SeatNibble(d.Msg);
  if (m >= 15) return;
  st.RestartOn = false;
  s_.ports().socket->Close();
  d.RoundRunning = 0;
  c.CanBuyNow = 0;
  const int leaving = 15 - m;
  // When the local player is among those leaving, the program ends here and the others' seats are
  // not touched.
  if ((leaving & d.custom[0].seat) != 0) {
    qCInfo(lcDispatch) << "the local player leaves the table";
    if (!s_.AnnounceEnd(0)) return;  // an end under way keeps its code and steps
    // The plug-in goes, the socket is closed again and the program ends;
    // the lobby's window is left as it is.
    if (p_.props->State() > 0) p_.props->ExitGameDll(0);
    s_.ports().socket->Close();
    s_.EndProgram(0);
    return;
  }
  st.TableCleared = 0;
  QString names;
  for (int b : {1, 2, 4, 8}) {
    if ((leaving & b) == 0) continue;
    const int p = TablePosition(d.custom[0].seat, static_cast<std::uint8_t>(b));
    // Position 0 is the local player, who is not listed among the others.
    if (p == 0) continue;
    names += d.Detail[static_cast<std::size_t>(p)].username + QLatin1Char(',');
    if (c.OthersPresent > 0) --c.OthersPresent;  // a seat never counted is not taken off
  }
  // The three other seats are emptied even if one player left, because the game at this table
  // ends. The names were gathered before this, while the details still held them.
  for (int i = 1; i <= 3; ++i) ClearSeat(i, false);
  SessionView &view = *s_.ports().view;
  view.ClearSysMsg();
  view.AddSysMsgLine(0, names + command_text::kLeftGameBang + TimeText());
  view.AddSysMsgLine(1, command_text::kStartAgain);
  // The two lines stand for two seconds before the dialog comes.
  s_.ports().waits->WaitSeconds(2);
  s_.ShowOtherExit(command_text::kPlayer + names + command_text::kGameOver);
  qCInfo(lcDispatch) << "other players left: the game at this table ends";
  s_.CloseGameSession();
  EndWatching();
}

// ---------------------------------------------- command 16, short of coins

void Dispatcher::ShortOfCoins() {
  ClientData &d = s_.data();
  SessionState &st = d.session;
  CommandState &c = d.commands;
  const int q = 15 - SeatNibble(d.Msg);
  const std::uint8_t own = d.custom[0].seat;
  st.RestartOn = false;
  d.RoundRunning = 0;
  StopShuffle();
  QString names;
  for (int b : {1, 2, 4, 8}) {
    // The own seat is kept apart, since its name is taken from custom[0] and also decides whether
    // the table is left.
    if ((q & b) == 0 || b == own) continue;
    const int p = TablePosition(own, static_cast<std::uint8_t>(b));
    names += d.Detail[static_cast<std::size_t>(p)].username + command_text::kNameComma;
  }
  // Takes off the separator after the last name, which has to be one character long for this.
  if (!names.isEmpty()) names = command_text::kPlayer + names.chopped(1);
  const QString ownName = (q & own) != 0 ? d.custom[0].name : QString();
  SessionView &view = *s_.ports().view;
  view.ClearSysMsg();
  view.AddSysMsgLine(0, names + ownName + command_text::kNoCoins);
  // The score window is not brought up over a minimised table.
  if (!p_.table->TableMinimised()) settle_.ShowScoreWindow(true);
  if (!ownName.isEmpty()) {
    // The own seat's bit in byte 11 chooses between the two texts.
    s_.ShowOtherExit((d.Msg[11] & own) != 0 ? command_text::kChangeRoom : command_text::kAllowance);
    // With PropRoundOn at 1 the plug-in is not ended here; PropLeaving records that the player is
    // going.
    if (d.table.PropRoundOn == 1) {
      d.table.PropLeaving = -1;
    } else if (p_.props->State() > 0) {
      p_.props->ExitGameDll(0);
    }
    st.LoginPending = false;
    st.TableJoined = 0;
    st.WatchdogOn = false;
    s_.ports().socket->Close();
    for (int i = 1; i <= 3; ++i) {
      st.TableCleared = 0;
      if (c.OthersPresent > 0) --c.OthersPresent;  // a seat never counted is not taken off
      ClearSeat(i, true);
    }
    if (p_.match->MatchType() <= 1 && s_.ports().timers->IsRunning(SessionTimer::KeepAlive)) {
      s_.ports().timers->SetRunning(SessionTimer::KeepAlive, false);
    }
    qCInfo(lcDispatch) << "the local player is short of coins: the table is left";
    s_.CloseGameSession();
  }
  st.RestartOn = false;
  d.RoundRunning = 0;
  // A value of 0 makes the next login result, or the profile that fills the table, reset it.
  st.TableCleared = 0;
  EndWatching();
}

}  // namespace mj
