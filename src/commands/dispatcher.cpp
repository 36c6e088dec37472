/*
 * Routes each server frame in the session's Msg to its handler and carries out the session-level
 * commands itself: roster, login, profiles, claims and closing. Round play goes to round_ and
 * settlement to settle_, and frames for the props plug-in pass through ToPlugin. Handlers decode
 * first, drop a malformed frame with a warning, then change the client data and have the table
 * view show it. Seats come in two forms, as a bit sent by the server and as a table position with
 * the local player at 0. A complete roster of four frames starts the counting of profiles that
 * ProfileBatchEnd finishes.
 */
#include "commands/dispatcher.h"

#include "commands/seat_layout.h"
#include "commands/voices.h"
#include "hands/lay_down.h"
#include "platform/game_socket.h"
#include "session/hand_helpers.h"
#include "session/text.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDispatch, "mj.commands")

namespace mj {

namespace {

DispatcherPorts WithDefaults(DispatcherPorts p, TableView &table, MatchPort &match, PropsPort &props,
                             RoundView &round, OperationView &operations, VideoTransport &peers) {
  if (p.table == nullptr) p.table = &table;
  if (p.match == nullptr) p.match = &match;
  if (p.props == nullptr) p.props = &props;
  if (p.round == nullptr) p.round = &round;
  if (p.operations == nullptr) p.operations = &operations;
  if (p.peers == nullptr) p.peers = &peers;
  return p;
}

}  // namespace

// round_ and settle_ take pointers out of p_, so p_ has to be initialised before them. C++ follows
// the order in which the class declares its members, not the order of this list.
Dispatcher::Dispatcher(Session &session, DispatcherPorts ports)
    : s_(session),
      p_(WithDefaults(std::move(ports), ownTable_, ownMatch_, ownProps_, ownRound_, ownOperations_, ownPeers_)),
      round_(std::make_unique<RoundFlow>(s_, *p_.table, *p_.round, *p_.props)),
      settle_(session, RoundSettlementPorts{p_.table, p_.result, p_.rewards, p_.props, p_.historyPath}) {}

void Dispatcher::ProcessServerMsg() {
  ClientData &d = s_.data();
  const int cmd = d.Msg[frame_pos::kCmd];
  // The tag is taken before routing, so it is kept even when the handler then drops the frame.
  if (TakesSessionTag(cmd)) {
    d.SessionTag = {d.Msg[frame_pos::kTag0], d.Msg[frame_pos::kTag1]};
  }
  const Route r = RouteOf(cmd);
  switch (r) {
    case Route::Deal: round_->Deal(); break;
    case Route::Discarded: round_->Discard(); break;
    case Route::Draw: round_->Draw(); break;
    case Route::RoundStart: round_->RoundStart(); break;
    case Route::ActionPrompt: round_->ActionPrompt(); break;
    case Route::Birds: Birds(); break;
    case Route::HandShown: HandShown(); break;
    case Route::OperationDone: OperationDone(); break;
    case Route::Roster: Roster(); break;
    case Route::CountdownAni: CountdownAni(); break;
    case Route::Nothing:
    case Route::ChatRelay: break;
    case Route::RoundEnd: RoundEnd(); break;
    case Route::PlayerLeft: PlayerLeft(); break;
    case Route::SeatLayout: SeatLayout(); break;
    case Route::PlayerResult: settle_.PlayerResult(); break;
    case Route::SettleDetail: settle_.SettleDetail(); break;
    case Route::LoginResult: LoginResult(); break;
    case Route::PlayerInfo: PlayerInfo(); break;
    case Route::SessionClosed: SessionClosed(); break;
    case Route::ReadyMark: ReadyMark(); break;
    case Route::ReconnectResult: ReconnectResult(); break;
    case Route::BankerWind: BankerWind(); break;
    case Route::Prop: ToPlugin(false); break;
    case Route::PropChest: ToPlugin(true); break;
    case Route::MatchInfo:
      // A match frame starts the roster and profile count afresh.
      d.ProfileCount = 0;
      p_.match->MsgDecode_47(d.Msg);
      break;
    case Route::Match: p_.match->MsgDecode_Match(d.Msg); break;
    case Route::Other: ToPlugin(false); break;
  }
}

// While the plug-in is not running the frame is discarded, and a chest is not recorded as
// announced.
void Dispatcher::ToPlugin(bool chest) {
  if (p_.props->State() <= 0) return;
  if (chest) s_.data().commands.ChestAnnounced = -1;
  p_.props->Rec_MSG(s_.data().Msg);
}

std::array<bool, 4> Dispatcher::NameLinesEmpty() const {
  std::array<bool, 4> empty{};
  for (int i = 0; i < 4; ++i) empty[static_cast<std::size_t>(i)] = p_.table->NameLineEmpty(i);
  return empty;
}

// Acts when the three other seats show their ready marks and a round start has been seen. The
// continue button is then offered and the table cleared, with TableCleared at -1 so that later
// handlers do not clear it again.
void Dispatcher::ReadyResetCheck() {
  ClientData &d = s_.data();
  if (!(p_.table->ReadyMarkShown(1) && p_.table->ReadyMarkShown(2) && p_.table->ReadyMarkShown(3))) return;
  if (d.session.RoundStartSeen <= 0) return;
  p_.table->ContinueButtonShowsContinue();
  d.table.ButtonFlags[2] = true;
  s_.ports().hooks->ResetTable();
  d.session.TableCleared = -1;
}

// ------------------------------------------------------------ command 3

void Dispatcher::Roster() {
  ClientData &d = s_.data();
  const auto rec = DecodeRoster(d.Msg);
  if (!rec) {
    qCWarning(lcDispatch) << "roster frame dropped: seat" << SeatNibble(d.Msg) << "is no seat bit";
    return;
  }
  d.commands.ContinueQuery = 0;
  if (d.IsWatching != -1 && p_.match->MatchType() <= 1) s_.ports().timers->SetRunning(SessionTimer::KeepAlive, false);
  p_.table->HideReadyMarks();
  // The first three frames end at the test below; the fourth assigns the seats and puts the count
  // back to 0. CountProfiles at -1 makes the profiles that follow count on the same counter.
  ++d.ProfileCount;
  d.table.CountProfiles = -1;
  d.commands.CanBuyNow = -1;
  if (d.ProfileCount != 4) return;
  d.ProfileCount = 0;
  p_.table->ContinueButtonShowsContinue();
  d.table.ButtonFlags[2] = true;
  bool found = false;
  // Positions run backwards through the roster from the local player. If he is at place 1,
  // positions 0 to 3 take places 1, 0, 3 and 2. Searching from the end means the higher place wins
  // if the name occurs twice, and without a match the old seats stay.
  for (int i = 3; i >= 0 && !found; --i) {
    if (d.RosterNames[static_cast<std::size_t>(i)] != d.custom[0].name) continue;
    found = true;
    for (int k = 0; k < 4; ++k) {
      Player &pl = d.custom[static_cast<std::size_t>(k)];
      pl.seat = BitMask((i + 4 - k) % 4);
      pl.name = d.RosterNames[BitIndex(pl.seat)];
    }
  }
  qCInfo(lcDispatch) << "roster complete;" << (found ? "seats assigned" : "local player not in it, seats kept");
  // The plug-in forgets the three other users here; the profiles that follow register them through
  // PluginUserInfo.
  if (p_.props->State() > 0) {
    for (int j = 1; j <= 3; ++j) p_.props->ClearUser(j);
  }
}

// ----------------------------------------------------------- command 13

void Dispatcher::CountdownAni() {
  if (!DecodeCountdownAni(s_.data().Msg).start) return;
  p_.table->StartCountdownAnimation();
  // Marks the animation as running, so that StopCountdownAni knows there is something to stop.
  s_.data().commands.CountdownAniOn = -1;
}

// ----------------------------------------------------------- command 16

void Dispatcher::RoundEnd() {
  ClientData &d = s_.data();
  if (const auto uid = NewBankerUid(d.Msg)) d.MyUid = *uid;
  // The common part runs for all kinds before byte 15 selects the rest. Values other than 0, 1 and
  // 2 count as short of coins.
  settle_.RoundEndCommon();
  d.Rinfo.seat &= 0x0F;
  const int kind = d.Msg[15];
  if (kind == 0) {
    settle_.ContinueQuery();
  } else if (kind == 2) {
    settle_.NewBanker();
    VideoAfterNewBanker();
  } else if (kind == 1) {
    LeavingNotice();
  } else {
    ShortOfCoins();
  }
}

// ----------------------------------------------------------- command 40

void Dispatcher::SeatLayout() {
  ClientData &d = s_.data();
  const auto rec = DecodeSeatLayout(d.Msg);
  if (!rec) {
    qCWarning(lcDispatch) << "seat layout frame dropped: seat" << SeatNibble(d.Msg)
                          << "is no seat bit";
    return;
  }
  const SeatLayoutResult res = LayOutSeat(d, *rec);
  // Tiles are brought up to date after each accepted frame, while the upright tile waits for the
  // one that completes the layout.
  p_.table->SyncTiles();
  if (res.completed) {
    p_.table->ShowSpecialTileUpright(res.uprightFace);
    qCInfo(lcDispatch) << "seat layout complete";
  }
}

// ----------------------------------------------------------- command 18

void Dispatcher::LoginResult() {
  ClientData &d = s_.data();
  SessionState &st = d.session;
  SessionPorts &p = s_.ports();
  const LoginResultRecord rec = DecodeLoginResult(d.Msg);
  // Every login result ends a leave that was under way.
  st.LeaveRequested = 0;
  // Held frames go together with their flags, so nothing kept back from before the login is
  // handled after it.
  d.net.HoldFlag1 = 0;
  d.net.HoldFlag2 = 0;
  st.RoundPlayed = 0;
  d.net.HeldFrame1.fill(0);
  d.net.HeldFrame2.fill(0);
  d.ResultShown = 0;
  st.RoundStartSeen = 0;
  d.commands.RoundBase.fill(0);
  st.SeatChangeDone = -1;
  p.timers->SetRunning(SessionTimer::KeepAlive, true);
  p_.table->CloseOtherExit();
  st.LoginWait = false;
  st.RoundNo = 0;
  st.StartHint = -1;
  // The table is reset only if something was left on it since the last reset.
  if (st.TableCleared == 0) {
    p.hooks->ResetTable();
    st.TableCleared = -1;
  }
  if (rec.result == 1) {
    p.view->ClearSysMsg();
    p.view->AddSysMsgLine(0, command_text::kLoginOk);
    p.view->AddSysMsgLine(1, command_text::kWelcome + st.OperatorSite);
    d.whisper.WhisperSeat = 0;
    d.whisper.WhisperPrefix.clear();
    p_.table->ClearChat();
    qCDebug(lcDispatch) << "tournament records reset";
    p_.match->initMatchData();
    p_.table->HideMatchPanels();
    s_.PostToLobby(lobby_msg::kLoggedIn);
    st.LoggedIn = -1;
    // With TrusteeFlag at -1 the countdown starts from 1 instead of the server's value.
    st.CountdownStart = st.TrusteeFlag == -1 ? 1 : static_cast<std::int16_t>(rec.countdownStart);
    st.CountdownZeroed = false;
    st.TimeoutLimit = rec.timeoutLimit;
    st.TableJoined = -1;
    st.AdPageUrl = rec.adUrl;
    // Without an address no page is shown and ShuffleAdUrl keeps its former value.
    if (!st.AdPageUrl.isEmpty()) {
      st.ShuffleAdUrl = st.AdPageUrl + QStringLiteral(".gamead");
      p.view->ShowAdPage(st.AdPageUrl);
    }
    qCInfo(lcDispatch) << "login accepted";
    return;
  }
  // Result 2 ends the program with code 3, any other refusal with code 4. The lobby is told and
  // brought back before the end.
  const int code = rec.result == 2 ? 3 : 4;
  qCWarning(lcDispatch) << "login refused with result" << rec.result;
  if (!s_.AnnounceEnd(code)) return;  // an end under way keeps its code and steps
  s_.PostToLobby(lobby_msg::kConnect);
  p.view->ClearSysMsg();
  p.view->AddSysMsgLine(0, rec.result == 2 ? command_text::kStartRefused : command_text::kVerifyFailed);
  s_.RestoreLobbyOrEnd();
  s_.EndProgram(code);
}

// ----------------------------------------------------------- command 29

void Dispatcher::ReconnectResult() {
  ClientData &d = s_.data();
  SessionPorts &p = s_.ports();
  // Byte 15 at 1 means accepted; any other value is treated as a refusal.
  if (d.Msg[15] == 1) {
    p.view->ClearSysMsg();
    p.view->AddSysMsgLine(0, command_text::kReconnectOk);
    d.session.LoggedIn = -1;
    d.session.Reconnected = -1;
    // The table is held again. After the lobby's connect-again (which
    // leaves the table held before) the reconnect frame a reconnection left
    // in ReconnectBuf is what joins the next one.
    d.session.TableJoined = -1;
    d.net.SendPending = true;
    // Frames of a seat layout group (or a roster) cut short by the drop
    // will never come: what the server sends now starts afresh.
    d.ProfileCount = 0;
    StopCountdownAni(*p_.table, d.commands.CountdownAniOn);
    p.hooks->PluginRecState(true);
    qCInfo(lcDispatch) << "reconnection accepted";
    return;
  }
  qCWarning(lcDispatch) << "reconnection refused";
  // An end already under way goes on undisturbed, without a second box.
  if (s_.Ending()) return;
  if (p_.props->State() > 0) p_.props->ExitGameDll(0);
  // No attempt is under way any more: the status line says none.
  p.view->ClearSysMsg();
  // The client ends with 5 at the box's OK; until then it acts on nothing.
  s_.EndAfterBox(BoxMessage{command_text::kReconnectRefused, QString()}, 5, [this] {
    s_.RestoreLobbyOrEnd();
    s_.EndProgram(5);
  });
}

// ----------------------------------------------------------- command 22

void Dispatcher::SessionClosed() {
  ClientData &d = s_.data();
  SessionState &st = d.session;
  SessionPorts &p = s_.ports();
  const SessionClosedRecord rec = DecodeSessionClosed(d.Msg);
  // The watchdog and the restart are switched off before the wait and the socket's closing, and
  // once more after CloseGameSession.
  st.WatchdogOn = false;
  st.RestartOn = false;
  d.RoundRunning = 0;
  p.waits->WaitSeconds(2);
  p.socket->Close();
  p_.table->ClearAvatars();
  s_.ShowOtherExit(rec.text);
  s_.CloseGameSession();
  p.timers->SetRunning(SessionTimer::Bong, false);
  st.RestartOn = false;
  st.WatchdogOn = false;
  st.WatchdogTick = 0;
  d.RoundRunning = 0;
  // Both flags stay at -1 until PlayerInfo accepts a profile again.
  st.SessionClosed = -1;
  st.TableClosed = -1;
  st.TableCleared = 0;
}

// ----------------------------------------------------------- command 23

void Dispatcher::ReadyMark() {
  ClientData &d = s_.data();
  const ReadyMarkRecord rec = DecodeReadyMark(d.Msg);
  if (rec.ready) {
    for (int i = 0; i < 4; ++i) {
      // The frame names the player, not the seat, so the name is looked up among the positions
      // whose name line is filled.
      if (!p_.table->NameLineEmpty(i) && d.custom[static_cast<std::size_t>(i)].name == rec.name) {
        p_.table->ShowReadyMark(i);
      }
    }
  }
  // Runs for a frame without the ready flag too, as the marks may already be complete.
  ReadyResetCheck();
}

// ----------------------------------------------------------- command 41

void Dispatcher::BankerWind() {
  ClientData &d = s_.data();
  const BankerWindRecord rec = DecodeBankerWind(d.Msg);
  if (rec.odd) {
    qCWarning(lcDispatch) << "banker frame with odd values: seat" << rec.seat << "tiles" << d.Msg[13] << d.Msg[15]
                          << "(an odd seat names no wind, an odd tile counts as none)";
  }
  for (int i = 0; i < 3; ++i) d.table.ButtonFlags[static_cast<std::size_t>(i)] = true;
  // The reset comes before the new banker and tiles are stored, so they belong to the fresh table.
  s_.ports().hooks->ResetTable();
  d.session.TableCleared = -1;
  d.Rinfo.seat = rec.seat;
  // A seat value that is no single bit shows an empty wind and is stored below as banker 0.
  p_.table->ShowBankerWind(rec.seatIsBit ? WindOfSeat(rec.seat) : QString());
  d.SpecialTile = rec.special;
  d.commands.SpecialTile2 = rec.special2;
  d.commands.BankerInfo = rec.info;
  d.commands.BankerSeat = rec.seatIsBit ? rec.seat : 0;
}

// ------------------------------------------------------------ command 7

void Dispatcher::OperationDone() {
  ClientData &d = s_.data();
  const auto rec = DecodeOperationDone(d.Msg);
  if (!rec) {
    qCWarning(lcDispatch) << "claim frame dropped: seat" << SeatNibble(d.Msg) << "operation"
                          << d.Msg[9] << "tiles" << d.Msg[11] << d.Msg[13] << d.Msg[15];
    return;
  }
  // The claim data and the claim bar on screen are reset before the kinds part, so an opening hand
  // and a watched operation also take the local choice away.
  ResetClaimBar(d);
  s_.ports().view->HideCountdown();
  p_.table->ResetClaimBar(false);
  d.claim.isMyClickMJ = 0;
  if (rec->kind == 3) {
    OpeningHand(*rec);
    return;
  }
  // A watching client sees the operation but counts no tiles and lays none down here.
  if (d.IsWatching == -1) {
    p_.round->ShowPlayerOperationWatch(rec->op, rec->seat, rec->tiles);
    return;
  }
  // Counts claimed tiles for the automatic play: two for a chi or peng, three of the same for an
  // exposed gang, one for an added gang. Other operations add nothing.
  SeenTable &seen = d.commands.SeenTiles;
  switch (rec->op) {
    case OpChi:
    case OpPeng:
      CountSeenTile(seen, rec->tiles[0]);
      CountSeenTile(seen, rec->tiles[1]);
      break;
    case OpExposedGang:
      for (int i = 0; i < 3; ++i) CountSeenTile(seen, rec->tiles[2]);
      break;
    case OpAddedGang: CountSeenTile(seen, rec->tiles[2]); break;
    default: break;
  }
  ShowPlayerOperation(d, rec->op, rec->seat, rec->tiles, rec->kind, *p_.operations);
  p_.table->SyncTiles();
}

void Dispatcher::OpeningHand(const OperationDoneRecord &rec) {
  ClientData &d = s_.data();
  const int pos = TablePosition(d.custom[0].seat, rec.seat);
  // The local player's own opening hand is not laid down from this frame.
  if (pos == 0) return;
  // Sorting works in place and the record is const, so a copy is sorted. The count tells how many
  // of the 14 places are filled.
  std::array<std::int16_t, 14> tiles = rec.shown;
  SortTileCodes(tiles, rec.shownCount);
  LayDownOpeningHand(d, pos, rec.shownCount, tiles);
  d.table.DrawMark[static_cast<std::size_t>(pos)] = 1;
  p_.table->SyncTiles();
}

// ------------------------------------------------------------ command 8

void Dispatcher::Birds() {
  ClientData &d = s_.data();
  // Byte 15 holds the first bird and byte 13 the second, the reverse of their order in the frame.
  p_.table->ShowBirds(PlanBirds(d, d.Msg[15], d.Msg[13]));
}

// ----------------------------------------------------------- command 15

void Dispatcher::HandShown() {
  ClientData &d = s_.data();
  const std::uint8_t seat = SeatNibble(d.Msg);
  if (!IsSeatBit(seat)) {
    qCWarning(lcDispatch) << "shown-hand frame dropped: seat" << seat << "is no seat bit";
    return;
  }
  std::array<std::int16_t, 4> tiles{};
  // The four codes stand in every other byte: 9, 11, 13 and 15.
  for (std::size_t k = 0; k < 4; ++k) tiles[k] = d.Msg[9 + 2 * k];
  LayDownSeatTiles(d, seat, tiles);
  p_.table->SyncTiles();
}

// ----------------------------------------------------------- command 20

void Dispatcher::PluginUserInfo(int p, std::uint8_t seat) {
  ClientData &d = s_.data();
  const UserDetail &u = d.Detail[static_cast<std::size_t>(p)];
  if (!p_.props->Exists() || u.ucoin <= 0) return;
  const PropsUserInfo info{u.username, d.custom[static_cast<std::size_t>(p)].name, seat, p, u.memberLevel != 0,
                           u.sex, u.nick, u.face};
  // A refused user ends the plug-in, and state -1 keeps ToPlugin from forwarding later frames to
  // it.
  if (!p_.props->SetUserinfo(info)) {
    p_.props->ExitGameDll(0);
    p_.props->SetState(-1);
  }
  p_.table->HideAvatar(p);
  VideoBlock(5, p);
}

// Places one profile. Seat value 15 and a seat bit belong to players the roster knows; any other
// accepted value is a player joining, who takes the place TargetOfProfile finds. A player's frame
// is given its target before any state changes, so one without a place leaves everything as it
// was.
void Dispatcher::PlayerInfo() {
  ClientData &d = s_.data();
  CommandState &c = d.commands;
  auto rec = DecodeProfile(d.Msg);
  if (!rec) {
    qCWarning(lcDispatch) << "profile frame dropped: seat value" << SeatNibble(d.Msg);
    return;
  }
  std::optional<ProfileTarget> target;
  if (d.IsWatching != -1) {
    target = TargetOfProfile(rec->seat, d.custom[0].seat, c.OthersPresent, NameLinesEmpty());
    if (!target) {
      qCWarning(lcDispatch) << "profile frame dropped: no free place for a joining player";
      return;
    }
  }
  // The props plug-in may start with this room's profiles.
  if (rec->propsMayStart && d.Prop_swicth == 1) {
    if (p_.props->State() == 0) p_.props->InitGameDll();
  } else {
    p_.props->SetState(-1);
  }
  d.Rinfo.seat = rec->seat;
  d.session.SessionClosed = 0;
  d.session.TableClosed = 0;
  if (d.IsWatching == -1) {
    // A watching client collects four frames, each in the first slot whose command byte is 0. The
    // first three are merely stored. The fourth shows the watched seats together and then goes on
    // alone through the steps below.
    std::size_t v = 0;
    while (v < 4 && c.SeatFrame[v][frame_pos::kCmd] != 0) ++v;
    if (v == 4) {
      qCWarning(lcDispatch) << "profile frame dropped: the four watched seats are stored already";
      return;
    }
    c.SeatFrame[v] = d.Msg;
    if (v < 3) return;
    std::array<UserDetail, 4> parsed;
    std::array<std::uint8_t, 4> seatBytes{};
    for (std::size_t i = 0; i < 4; ++i) {
      // Parsed into copies, so Detail itself is not changed for the watched seats here.
      parsed[i] = d.Detail[i];
      ParseUserDetail(parsed[i], c.SeatFrame[i]);
      seatBytes[i] = c.SeatFrame[i][frame_pos::kSeat];
    }
    p_.table->ShowWatchedSeats(parsed, seatBytes);
    target = TargetOfProfile(rec->seat, d.custom[0].seat, c.OthersPresent, NameLinesEmpty());
    if (!target) {
      qCWarning(lcDispatch) << "profile frame dropped: no free place for a joining player";
      return;
    }
  }
  StopShuffle();
  // Profiles are counted only after a roster has set CountProfiles to -1.
  if (d.table.CountProfiles == -1) ++d.ProfileCount;
  const int p = target->position;
  if (rec->seat == 15) {
    d.table.ButtonFlags[2] = false;
  } else if (IsSeatBit(rec->seat)) {
    VideoBlock(1, p);
    // The own profile with its seat bit tells the plug-in and the wealth display, and counts for
    // the batch; name and panel are left alone.
    if (target->ownSeatBit) {
      PluginUserInfo(0, d.custom[0].seat);
      ProfileWealth(*rec, 0, false);
      ProfileBatchEnd();
      return;
    }
  } else {
    d.custom[static_cast<std::size_t>(p)].name = rec->uid;
    VideoBlock(2, p);
    VideoBlock(3, p);
    // The third other player fills the table, which brings the table window up and the lobby down.
    // The comparison is exact, so this happens at the step from 2 to 3.
    if (++c.OthersPresent == 3) {
      p_.table->RestoreTableWindow();
      s_.MinimizeLobbyOrEnd();
    }
  }
  ProfileToSeat(*rec, p);
}

void Dispatcher::ProfileToSeat(const ProfileRecord &rec, int p) {
  ClientData &d = s_.data();
  CommandState &c = d.commands;
  const auto pi = static_cast<std::size_t>(p);
  d.custom[pi].name = rec.uid;
  if (p == 0) VideoBlock(4, 0);
  if (rec.ready) p_.table->ShowReadyMark(p);
  UserDetail &u = d.Detail[pi];
  // The voice number and watch flag belong to the client, so they are carried over the profile
  // that replaces the record.
  const std::uint8_t voiceNo = u.voiceNo;
  const std::int16_t watchFlag = u.watchFlag;
  u = rec.detail;
  u.voiceNo = voiceNo;
  u.watchFlag = watchFlag;
  if (const auto score = p_.match->ScoreOf(d.custom[pi].name)) p_.table->ShowMatchScore(p, *score);
  // Before a roster has assigned seats the seat is 0, and the bit of the table position serves
  // instead.
  const std::uint8_t seat = d.custom[pi].seat != 0 ? d.custom[pi].seat : BitMask(p);
  PluginUserInfo(p, seat);
  // A ready mark set by this profile may complete the three. If that resets the table,
  // TableCleared is -1 and the test further down does not reset it again.
  ReadyResetCheck();
  p_.table->ShowSeatPanel(p, ProfileOf(u));
  c.ScoreSeat[pi].name = u.username;
  c.ScoreSeat[pi].faceIndex = QString::number(AvatarIndex(u.face));
  if (c.OthersPresent == 3 && d.session.TableCleared == 0) {
    s_.ports().hooks->ResetTable();
    d.session.TableCleared = -1;
    p_.table->SysMsgLine0(command_text::kStartsSoon);
  }
  if (rec.rule0) p_.table->ShowRuleLabel(0);
  if (rec.rule2) p_.table->ShowRuleLabel(2);
  ProfileWealth(rec, p, true);
  ProfileBatchEnd();
}

// The rate is taken from the latest profile, and the smallest of the seats' values is shown. With
// 200, 100 and 50 that is 50, passed with 18; from 100 upwards it would be 13. The short form for
// the own seat passes 0 and leaves the rule label alone.
void Dispatcher::ProfileWealth(const ProfileRecord &rec, int p, bool full) {
  TableState &t = s_.data().table;
  t.WealthRate = rec.wealth;
  if (t.WealthRate == 0) {
    p_.table->HideWealth();
    return;
  }
  if (full) p_.table->ShowRuleLabel(1);
  t.SeatWealth[static_cast<std::size_t>(p)] = t.WealthRate;
  const std::int64_t smallest = MinPositiveSeatValue(t.SeatWealth);
  p_.table->ShowWealth(smallest, full ? (smallest >= 100 ? 13 : 18) : 0);
}

// Runs after each placed profile and acts on the fourth since the roster. CountProfiles at 0 stops
// the counting, and a count of 5 matches neither this test nor an unfinished batch.
void Dispatcher::ProfileBatchEnd() {
  ClientData &d = s_.data();
  if (d.table.CountProfiles != -1 || d.ProfileCount != 4) return;
  d.table.CountProfiles = 0;
  d.ProfileCount = 5;
  if (const auto score = p_.match->ScoreOf(d.custom[0].name)) p_.table->ShowMatchScore(0, *score);
  p_.table->FlipWindTile(BitIndex(d.custom[0].seat));
  p_.table->ShowCompass();
  d.table.ButtonFlags[5] = false;
  d.table.ButtonFlags[6] = false;
  // Voices are assigned last, when the details of the whole batch are in.
  AssignVoices(d.Detail, d.commands, p_.random);
  qCInfo(lcDispatch) << "profile batch complete";
}

}  // namespace mj
