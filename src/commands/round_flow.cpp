/*
 * Handles the frames that start a round, deal, draw, discard and prompt for an action, turning
 * each into changes of the shared ClientData and calls to the views. A handler decodes Msg into a
 * record first, then takes down what the step before left on screen, then updates the state and
 * draws. Discard and Draw leave everything untouched when the seat is invalid. The wall pointers
 * set at the round start are the ones a later kong draw measures its die against. Spectators
 * (IsWatching of -1) take their own drawing calls and skip the bookkeeping of a seated player.
 */
#include "commands/round_flow.h"

#include "commands/dispatcher.h"
#include "commands/records.h"
#include "commands/settlement.h"
#include "commands/round_records.h"
#include "commands/round_rules.h"
#include "hands/claim_choosers.h"
#include "hands/claim_state.h"
#include "session/hand_helpers.h"
#include "table/dice.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcRound, "mj.commands.round")

namespace mj {

namespace {
constexpr int kSoundDiscard = 2;
constexpr int kSoundDeal = 3;
}  // namespace

void RoundFlow::Sound(int index) {
  if (view_.SoundOn()) view_.PlaySound(index);
}

// A discard or a draw means the table has moved past the last prompt, so its state, its countdown
// and its buttons go together. ActionPrompt does not call this, because ApplyPrompt resets the
// same state itself.
void RoundFlow::CloseClaimBar() {
  ResetClaimBar(s_.data());
  s_.ports().view->HideCountdown();
  view_.CloseClaimButtons();
}

// ------------------------------------------------------------ command 4

void RoundFlow::SendHeldFrames() {
  ClientData &d = s_.data();
  NetRings &n = d.net;
  const auto send = [&d](Frame &frame, std::int16_t hold) {
    // A command byte of 0 marks an empty slot, and a nonzero hold keeps the frame stored for a
    // later call.
    if (frame[frame_pos::kCmd] == 0 || hold != 0) return;
    // The seat is stamped at sending, so the frame carries the seat held now and not one from the
    // time it was stored.
    frame[frame_pos::kSeat] = d.custom[0].seat;
    SendFrame(d, frame);
    // Empties the slot, or the same frame would go out again at the next round start.
    frame[frame_pos::kCmd] = 0;
  };
  send(n.HeldFrame1, n.HoldFlag1);
  send(n.HeldFrame2, n.HoldFlag2);
}

// The notices that asked for the continue click and announced the start
// have done their work once the round starts: left standing, they would
// still ask for the click all through the round. Other lines stay.
void RoundFlow::ClearRestartNotices() {
  SessionView *view = s_.ports().view;
  if (view == nullptr) return;
  for (int line : {0, 1}) {
    const QString text = view->SysMsgText(line);
    if (text == settle_text::kContinueHint || text == command_text::kStartsSoon) view->AddSysMsgLine(line, QString());
  }
}

void RoundFlow::RoundStart() {
  ClientData &d = s_.data();
  SessionState &st = d.session;
  CommandState &c = d.commands;
  const RoundStartRecord rec = DecodeRoundStart(d.Msg);
  // Runs while HoldFlag1 still has its old value; the flag is dropped only below.
  SendHeldFrames();
  d.claim.isMyClickMJ = 0;
  st.BossKey = 0;
  st.TimeoutCount = 0;
  d.net.HoldFlag1 = 0;
  d.ResultShown = 0;
  st.RoundStartSeen = 1;
  c.ContinueQuery = 0;
  st.RoundPlayed = -1;
  view_.CloseExitDialog();
  st.SessionClosed = 0;
  st.TableClosed = 0;
  if (d.IsWatching == -1) {
    // A spectator presses no continue button, which is where a seated
    // player's result and history windows go: they go here, or they would
    // cover the new round's table.
    view_.HideResultWindows();
    s_.ports().hooks->ResetTable();
    st.TableCleared = -1;
  }
  st.BlinkOn = true;
  st.BlinkTick = 0;
  // Until a result frame arrives, this makes ShowCurrentResult load round RoundNo - 1, as the
  // running round has no saved score yet.
  d.settle.RoundUnsaved = -1;
  d.RoundRunning = -1;
  c.CanBuyNow = -1;
  table_.HideReadyMarks();
  ClearRestartNotices();
  ++st.RoundNo;
  view_.ResetTableAndBuildWall();
  view_.AnimateWallBuild();

  bool banker = false;
  // The index found here is the banker's table position, with 0 for the own place, and
  // WallPointersFromDice needs it beside the seat bit.
  for (int i = 0; i < 4 && !banker; ++i) {
    Player &pl = d.custom[static_cast<std::size_t>(i)];
    if (pl.seat != rec.seat) continue;
    banker = true;
    pl.isBanker = -1;
    view_.RollStartDice(i, rec.dice);
    const WallPointers w = WallPointersFromDice(d.custom[0].seat, i, rec.dice);
    d.table.WallFront = w.front;
    d.table.WallBack = w.back;
    d.table.RoundWallFront = w.front;
    d.table.RoundWallBack = w.back;
  }
  if (!banker) qCWarning(lcRound) << "round start: no seat has the banker's bit" << rec.seat << "- wall pointers kept";

  Doubling &dbl = d.settle.doubling;
  dbl.DiceMultiple = rec.diceMultiple;
  // The badge uses only the third and fourth dice: dice 2, 5, 3, 6 give a caption of 9.
  if (rec.diceMultiple != 0) {
    const int sum = rec.dice[2] + rec.dice[3];
    dbl.DiceCaption = QString::number(sum);
    view_.ShowDiceBadge(sum, DieFaceIndex(rec.dice[2]), DieFaceIndex(rec.dice[3]));
  } else {
    view_.HideDiceBadge();
  }
  dbl.WealthText = QStringLiteral("0");
  if (d.table.WealthRate != 0) dbl.WealthText = view_.WealthCaption();
  view_.ShowWealthBadge(d.table.WealthRate != 0);
  // The label names the banker of this round: before the first new-banker
  // notice it would be empty, and the compass beside it names every seat.
  view_.ShowBankerMarks(banker ? WindOfSeat(rec.seat) : QString());
  // SeenTiles only ever counts up during a round, so without this the last round's discards would
  // be added to the new ones.
  for (auto &suit : c.SeenTiles) suit.fill(0);
  d.claim.OpCount = 0;
  view_.CloseClaimButtons();
  qCInfo(lcRound) << "round" << st.RoundNo << "started; banker seat" << rec.seat << "wall front" << d.table.WallFront;
}

// ------------------------------------------------------------ command 1

void RoundFlow::Deal() {
  ClientData &d = s_.data();
  const DealRecord rec = DecodeDeal(d.Msg);
  d.claim.isMyClickMJ = 0;
  // An empty own hand means that no packet of this round has arrived yet.
  if (d.custom[0].count == 0 && props_.State() > 0) view_.HidePropButtons();
  view_.HideBirdMarkers();
  d.table.AfterGang = 0;
  const std::array<std::uint8_t, 4> order = DealSeatOrder(d.custom[0].seat);
  // One packet goes round all four seats before the next begins. Packet p takes codes 4p to 4p +
  // 3, so packet 1 takes codes 4 to 7.
  for (int p = 0; p < rec.packets; ++p) {
    std::array<std::int16_t, 4> values{};
    for (int k = 0; k < 4; ++k) values[static_cast<std::size_t>(k)] = rec.codes[static_cast<std::size_t>(4 * p + k)];
    d.Rinfo.Value = values;
    for (const std::uint8_t seat : order) {
      d.Rinfo.seat = seat;
      Sound(kSoundDeal);
      if (d.IsWatching == -1) {
        view_.DealTilesWatch(seat, 4, values);
      } else {
        view_.DealTiles(seat, 4, values);
      }
    }
  }
  view_.HideMatchTime();
}

// ------------------------------------------------------------ command 2

void RoundFlow::Discard() {
  ClientData &d = s_.data();
  const auto rec = DecodeDiscard(d.Msg);
  // Checked before anything changes, so a dropped frame leaves the open prompt and its countdown
  // running.
  if (!rec) {
    qCWarning(lcRound) << "discard frame dropped: seat" << SeatNibble(d.Msg) << "is no seat bit";
    return;
  }
  CloseClaimBar();
  Sound(kSoundDiscard);
  FalseWinNoticeDown(d.session, *s_.ports().view);
  d.Rinfo.seat = rec->seat;
  // A spectator leaves here, before the tile is counted as seen.
  if (d.IsWatching == -1) {
    view_.DaPaiWatch(rec->seat, rec->tile);
    return;
  }
  view_.DaPai(rec->seat, rec->tile);
  CountSeenTile(d.commands.SeenTiles, rec->tile);
}

// ------------------------------------------------------------ command 5

void RoundFlow::Draw() {
  ClientData &d = s_.data();
  const auto rec = DecodeDraw(d.Msg);
  if (!rec) {
    qCWarning(lcRound) << "draw frame dropped: seat" << SeatNibble(d.Msg) << "is no seat bit";
    return;
  }
  CloseClaimBar();
  d.claim.isMyClickMJ = 0;
  if (d.IsWatching == -1) {
    view_.DealTilesWatch(rec->seat, 1, rec->values);
    return;
  }
  if (StandUpMarkedSeats(d)) {
    view_.HideScoreWindow();
    view_.ShowTiles();
  }
  // A kong chosen through the gang button locked the own tiles until the
  // replacement draw; without this they would stay unclickable (and drawn
  // greyed) for the rest of the round.
  if (TablePosition(d.custom[0].seat, rec->seat) == 0) EnableOwnHand(d);
  // A plain draw ends here and leaves DiceVal as it was.
  if (!rec->kong) {
    view_.DealTiles(rec->seat, 1, rec->values);
    return;
  }
  view_.RollDiceAnimation(rec->die);
  // The animation shows the die as received, while DiceVal may differ: with the front at 10 and
  // the back at 14 the bound is 3, so a die of 5 is stored as 1.
  d.table.DiceVal = KongDie(rec->die, d.table.WallFront, d.table.WallBack);
  view_.DealTiles(rec->seat, 2, rec->values);
}

// ------------------------------------------------------------ command 6

void RoundFlow::ActionPrompt() {
  ClientData &d = s_.data();
  const PromptRecord rec = DecodePrompt(d.Msg);
  // Byte 16 can also be 4 to choose the picture of the hu button, so the count alone does not
  // justify the warning; a gang bit must be set too.
  if (d.Msg[16] > 3 && (rec.ops & (OpExposedGang | OpConcealedGang | OpAddedGang)) != 0) {
    qCWarning(lcRound) << "prompt lists" << d.Msg[16] << "gang tiles; the first three are offered";
  }
  s_.ports().view->HideCountdown();
  view_.CloseClaimButtons();
  const PromptShow show = ApplyPrompt(d, rec);
  if (show.own) view_.ShowClaimButtons(show.lights);
  // The current anchors are passed because a position without a place of its own keeps the clock
  // where it stands.
  view_.PlaceClock(PlaceClock(show.own, show.position, view_.Anchors(), d.table.scale));
  s_.ports().view->ShowCountdown(show.secs, false);
}

}  // namespace mj
