/*
 * Gathers the four seats' result and settlement frames, shows and saves the round's result, and
 * leads on to the next round. PlayerResult and SettleDetail share the counter ResultCount, and
 * each acts on its fourth frame and sets it back to 0. A round in which every seat's coins are 0
 * ends as drawn from PlayerResult; otherwise the settlement frames that follow lead to
 * ShowRoundResult. While the props plug-in is active the result is only marked as pending. The
 * continue button or the end of the countdown then clears the table, and a seat change may follow.
 */
#include "commands/round_settlement.h"

#include <cmath>

#include "commands/records.h"
#include "commands/score_history.h"
#include "commands/views.h"
#include "session/client_data.h"
#include "session/hand_helpers.h"
#include "session/session.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSettle, "mj.settle")

namespace mj {

namespace {

constexpr int kRestartSeconds = 15;
// The result screen's restart countdown while the automatic play is on.
constexpr int kAutoPlayRestartSeconds = 3;

// Counts places from the own seat, which is always 0. The added 4 keeps the value from going
// negative: own index 2 and seat index 3 give 5 - 2 = 3.
int PositionOf(const ClientData &d, std::uint8_t seat) {
  return (BitIndex(d.custom[0].seat) + 4 - BitIndex(seat)) % 4;
}

}  // namespace

SeatChangePlace PlanSeatChange(const Scale &sc, QPoint wealthBadge) {
  auto round = [](double v) { return static_cast<int>(std::nearbyint(v)); };
  SeatChangePlace p;
  // The same place PlaceClock gives the own prompt, 200 scaled pixels below the top of the wealth
  // badge.
  p.clock = QPoint(wealthBadge.x(), wealthBadge.y() + round(200 * sc.y));
  p.number = QPoint(p.clock.x() + round(48 * sc.x), p.clock.y() + round(5 * sc.y));
  p.picture = QRect(round(136 * sc.x), round(520 * sc.y), round(kSeatChangePictureWidth * sc.x),
                    round(kSeatChangePictureHeight * sc.y));
  // The caption keeps a height of 24 at every scale; only its offset follows the window.
  p.caption = QRect(p.picture.x(), p.picture.y() + round(6 * sc.y), p.picture.width(), 24);
  p.adPane = QRect(p.picture.x(), p.picture.y() + p.picture.height(), p.picture.width(), 2 * p.picture.height());
  return p;
}

const std::array<QString, 4> &ShuffleText() {
  static const std::array<QString, 4> texts = {
      QStringLiteral("正在随机换座中.."), QStringLiteral("正在随机换座中..."), QStringLiteral("正在随机换座中...."),
      QStringLiteral("正在随机换座中.....")};
  return texts;
}

RoundSettlement::RoundSettlement(Session &session, RoundSettlementPorts ports) : s_(session), p_(std::move(ports)) {
  if (p_.table == nullptr) p_.table = &ownTable_;
  if (p_.result == nullptr) p_.result = &ownResult_;
  if (p_.rewards == nullptr) p_.rewards = &ownRewards_;
  if (p_.props == nullptr) p_.props = &ownProps_;
}

void RoundSettlement::ShowScoreWindow(bool show) {
  const ClientData &d = s_.data();
  std::array<QString, 4> names;
  std::array<int, 4> faces{};
  for (std::size_t i = 0; i < 4; ++i) {
    names[i] = d.commands.ScoreSeat[i].name;
    faces[i] = FaceIndexOf(d.commands.ScoreSeat[i].faceIndex);
  }
  p_.result->ShowScore(d.settle.score, names, faces, show);
}

// The file entry goes under RoundNo, which RoundStart raises, so this must run before the next
// round starts.
void RoundSettlement::SaveHistory() {
  if (!p_.historyPath) return;
  SaveScoreHistory(p_.historyPath(), s_.data().settle.score, s_.data().session.RoundNo);
}

void RoundSettlement::StartRestartCountdown(int secs) {
  SessionState &st = s_.data().session;
  // The clock of its last step is left as it is: the main loop steps the
  // countdown once a second of the clock since then, so its first step may
  // come at once and the continue goes its seconds after this start.
  st.RestartOn = true;
  st.CountdownSecs = static_cast<std::int16_t>(secs);
  p_.result->ShowRestartClock(secs);
}

// The lines and flags that close a shown round.
void RoundSettlement::RoundClosedLines() {
  // Unlocks the continue button and marks the table as not yet cleared; ContinueButton and
  // RestartCountdownEnded rely on both.
  ClientData &d = s_.data();
  s_.ports().view->AddSysMsgLine(0, settle_text::kContinueHint);
  d.table.ButtonFlags[2] = false;
  d.session.TableCleared = 0;
  s_.ports().view->AddSysMsgLine(1, QStringLiteral("游戏将在15秒内开始"));
}

// ----------------------------------------------------------- command 9

void RoundSettlement::PlayerResult() {
  ClientData &d = s_.data();
  SettleState &st = d.settle;
  const auto rec = DecodePlayerResult(d.Msg);
  if (!rec) {
    qCWarning(lcSettle) << "result frame dropped: seat" << SeatNibble(d.Msg) << "is no seat bit";
    return;
  }
  // Both held frames are wiped and their flags raised, so nothing stored during the ended round is
  // sent when the next one starts.
  d.net.HoldFlag1 = -1;
  d.net.HoldFlag2 = -1;
  d.net.HeldFrame1.fill(0);
  d.net.HeldFrame2.fill(0);
  d.ResultShown = -1;
  const auto pos = static_cast<std::size_t>(PositionOf(d, rec->seat));
  st.RoundUnsaved = 0;
  d.commands.CanBuyNow = 0;
  // Each position owns two lists, at pos and pos + 4.
  st.score.State[pos].clear();
  st.score.State[pos + 4].clear();
  d.custom[pos].coins = rec->coins;
  // The first three frames only store their coins; what follows runs once per round.
  if (++d.ResultCount != 4) return;

  // The request is sent with the amount collected so far, and both fields are cleared so that it
  // is not repeated.
  if (st.g_can_buy_flg != 0) {
    p_.rewards->SendCmd93(2, 3, st.g_buy_smoke_num);
    st.g_can_buy_flg = 0;
    st.g_buy_smoke_num = 0;
  }
  p_.result->StakeButtonReady();
  // A nonzero StakeDone suppresses one sending and is then used up.
  if (d.session.StakeDone == 0) p_.rewards->SendRoundStake(false);
  d.session.StakeDone = 0;
  // Without this the settlement frames would count on from 4 and never meet their own test.
  d.ResultCount = 0;
  // SettleDetail reads a 1 here as the sign that the four results are in, and then builds the full
  // result and not the lite one.
  d.table.HasOpeningWin = 1;

  // One seat with nonzero coins is enough to leave the display to the settlement frames.
  bool drawn = true;
  for (const Player &p : d.custom) drawn = drawn && p.coins == 0;
  if (drawn) {
    ShowScoreWindow(false);
    if (p_.props->State() > 0) {
      // The plug-in holds the result; the main loop's props step shows it.
      d.table.PropRoundOn = 1;
      st.ResultPending = 1;
      d.table.ChestPhase = -1;
      st.ScoreNames = {};
      st.ScoreAmounts = {};
      st.ScoreTexts = {};
      p_.props->InitShowEnd();
    } else if (d.table.OpeningWinFlag2 != 0) {
      d.ResultShown = 0;
    } else {
      ShowDrawnPlain();
    }
  }
  if (d.session.BossKey != 0) p_.table->RestoreTableWindow();
}

// ----------------------------------------------------------- command 17

void RoundSettlement::SettleDetail() {
  ClientData &d = s_.data();
  SettleState &st = d.settle;
  const auto rec = DecodeSettleDetail(d.Msg);
  if (!rec) {
    qCWarning(lcSettle) << "settlement frame dropped: seat" << SeatNibble(d.Msg) << "is no seat bit";
    return;
  }
  const auto pos = static_cast<std::size_t>(PositionOf(d, rec->seat));
  HuRow &row = d.HuInfo[pos];
  // The first two cells of the row hold the single values, and the list follows from index 2.
  row[0] = rec->value1;
  row[1] = rec->value3;
  for (std::size_t k = 0; k < rec->cells.size(); ++k) row[k + 2] = rec->cells[k];
  if (d.table.HasOpeningWin == 1) {
    // Each frame overwrites the text, so the one of the fourth frame is what remains.
    st.ResultText = rec->text;
    if (++d.ResultCount != 4) return;
    d.ResultCount = 0;
    // With the plug-in active nothing is shown here; the scores are emptied and the result waits
    // as pending.
    if (p_.props->State() > 0) {
      d.table.PropRoundOn = 1;
      st.ResultPending = 1;
      st.ScoreNames = {};
      st.ScoreAmounts = {};
      st.ScoreTexts = {};
      p_.props->InitShowEnd();
      return;
    }
    ShowRoundResult();
    return;
  }
  // Reached when settlement frames come before the four results. The flag later keeps PlayerResult
  // from showing a drawn round.
  d.table.OpeningWinFlag2 = 1;
  if (++d.ResultCount != 4) return;
  d.ResultCount = 0;
  for (QStringList &l : st.score.State) l.clear();
  BuildLiteResult(d, st);
  for (int i = 0; i < 4; ++i) p_.result->ShowLevel(i, d.Detail[static_cast<std::size_t>(i)].levelText);
  ShowScoreWindow(true);
}

// With chests set, the chest coins are added and each seat's cash is shown as well. PlayerResult
// takes the plain form when no plug-in is active, ShowDrawnResult the other.
void RoundSettlement::ShowDrawnPlain(bool chests) {
  ClientData &d = s_.data();
  SettleState &st = d.settle;
  qCInfo(lcSettle) << "round" << d.session.RoundNo << "drawn";
  d.RoundRunning = 0;
  BuildDrawnResult(st, d.session.RoundNo);
  if (chests) {
    AddDrawnChestCoins(d, st);
    for (std::size_t i = 0; i < 4; ++i) p_.result->ShowCash(static_cast<int>(i), AmountText(d.Detail[i].ucoin) + QStringLiteral("金币"));
  }
  p_.result->ShowHistory(st.hero);
  // BossKey keeps the window closed, but the history is still saved and the countdown still
  // starts.
  if (d.session.BossKey == 0) ShowScoreWindow(true);
  SaveHistory();
  RoundClosedLines();
  // A spectator has no continue to send, so no countdown runs for one.
  if (d.IsWatching != -1) StartRestartCountdown(kRestartSeconds);
  d.ResultShown = 0;
}

void RoundSettlement::ShowDrawnResult() {
  ShowDrawnPlain(true);
  EndOfHeldResult();
}

// Finishes the wait that PropRoundOn = 1 began: it becomes 2 when the round goes on, or 0 when the
// player is leaving, after the plug-in has been told to exit.
void RoundSettlement::EndOfHeldResult() {
  ClientData &d = s_.data();
  if (d.table.PropLeaving != 0) {
    if (p_.props->State() > 0) p_.props->ExitGameDll(0);
    d.table.PropRoundOn = 0;
  } else {
    d.table.PropRoundOn = 2;
  }
}

void RoundSettlement::ShowRoundResult() {
  ClientData &d = s_.data();
  SettleState &st = d.settle;
  BuildFullResult(d, st);
  for (std::size_t i = 0; i < 4; ++i) {
    p_.result->ShowLevel(static_cast<int>(i), d.Detail[i].levelText);
    p_.result->ShowCash(static_cast<int>(i), AmountText(d.Detail[i].ucoin) + UnitOf(d.HuInfo[i]));
  }
  p_.result->ShowHistory(st.hero);
  ShowScoreWindow(true);
  RoundClosedLines();
  d.RoundRunning = 0;
  st.ContinuePressed = 0;
  d.ResultShown = 0;
  if (d.IsWatching != -1) {
    // The automatic play waits 3 seconds, a player at the table 15.
    StartRestartCountdown(d.session.TrusteeFlag != 0 ? kAutoPlayRestartSeconds : kRestartSeconds);
  }
  // Saved after the result has been built, so that the entry holds this round's scores.
  SaveHistory();
  EndOfHeldResult();
  qCInfo(lcSettle) << "round" << d.session.RoundNo << "result shown";
}

// ----------------------------------------------------------- command 16

void RoundSettlement::RoundEndCommon() {
  p_.table->StopCountdownAnimation();
  s_.data().commands.CountdownAniOn = 0;
  p_.result->ResetExitLabels();
}

void RoundSettlement::ContinueQuery() {
  ClientData &d = s_.data();
  CommandState &c = d.commands;
  // NewBanker sets this flag, so the block runs once for each such notice and repeated queries
  // pass it by.
  if (d.session.SeatChangeDone != 0) {
    d.session.SeatChangeDone = 0;
    d.RoundRunning = 0;
    c.CanBuyNow = 0;
    if (d.IsWatching != -1) {
      // Byte 11 gives the consent StartSeatChange needs later, while byte 13 puts the seat change
      // picture up at once.
      if (d.Msg[11] == 1) c.ContinueQuery = -1;
      p_.result->PlaceSeatChange();
      c.ShuffleOn = -1;
      if (d.Msg[13] == 1) {
        p_.result->ShowSeatChange(ShuffleText()[0], d.session.ShuffleAdUrl);
        c.ShuffleShown = -1;
        d.settle.ShuffleIndex = 0;
      }
    }
  }
  TableState &t = d.table;
  // A factor of 0 means it is not in play: the badge is hidden and the bytes of the frame are not
  // read.
  if (t.WealthRate == 0) {
    p_.table->HideWealth();
    return;
  }
  // The factor reads unsigned: a top byte of 128 or more is a large factor.
  t.WealthRate = static_cast<std::int64_t>(static_cast<std::uint32_t>(d.Msg[16]) | (std::uint32_t{d.Msg[17]} << 8) |
                                           (std::uint32_t{d.Msg[18]} << 16) | (std::uint32_t{d.Msg[19]} << 24));
  // Byte 16 is the lowest, so bytes 44, 1, 0, 0 give 44 + 256 = 300.
  d.settle.doubling.WealthText = QString::number(t.WealthRate);
  p_.table->ShowWealth(t.WealthRate, t.WealthRate >= 100 ? 13 : 18);
}

void RoundSettlement::NewBanker() {
  ClientData &d = s_.data();
  const std::uint8_t seat = SeatNibble(d.Msg);
  p_.result->ShowBankerWind(WindOfSeat(seat));
  for (Player &p : d.custom) {
    if (p.seat == seat) {
      p.isBanker = -1;
      break;
    }
  }
  if (d.session.BossKey == 0) p_.result->BringTableBack();
  // Keeps the names of the three other places, shifted down by one because the own place is left
  // out.
  for (std::size_t i = 1; i < 4; ++i) d.settle.PrevNames[i - 1] = d.custom[i].name;
  p_.result->HideSeatChange();
  // Arms the first part of ContinueQuery again.
  d.session.SeatChangeDone = -1;
  d.commands.CanBuyNow = -1;
  qCInfo(lcSettle) << "new banker: seat" << seat;
}

// ------------------------------------------------- continue and restart

void RoundSettlement::StartSeatChange() {
  ClientData &d = s_.data();
  CommandState &c = d.commands;
  // Both the seat change and the consent to it must be on. Clearing ShuffleOn at the end makes a
  // second call return here.
  if (c.ShuffleOn == 0 || c.ContinueQuery == 0) return;
  for (Player &p : d.custom) p.seat = 0;
  p_.result->ShowSeatChange(ShuffleText()[0], d.session.ShuffleAdUrl);
  c.ShuffleShown = -1;
  d.settle.ShuffleIndex = 0;
  c.ShuffleOn = 0;
}

void RoundSettlement::RestartCountdownEnded() {
  ClientData &d = s_.data();
  // The continue goes out now as if the button had been pressed: the result
  // windows close as they do for the button, so they do not cover the next
  // round's table and claim buttons.
  p_.result->HideResultWindows();
  // The table is cleared once for each shown result. The button is locked along with it, so a
  // later press stops at that lock.
  if (d.session.TableCleared == 0) {
    p_.result->ContinueButtonPicture(6);
    d.table.ButtonFlags[2] = true;
    s_.ports().hooks->ResetTable();
    d.session.TableCleared = -1;
  }
  if (d.session.StakeDone == 0) {
    p_.rewards->SendRoundStake(true);
  } else {
    d.session.StakeDone = 0;
  }
}

void RoundSettlement::ContinueButton() {
  ClientData &d = s_.data();
  SessionState &st = d.session;
  p_.result->HideResultWindows();
  // The game at this table has ended (the other-exit dialog came): its
  // tiles go first, even with the button locked by the round the end cut
  // short.
  if (st.TableClosed != 0) {
    s_.ports().hooks->ResetTable();
    st.TableCleared = -1;
  }
  // A closed session goes to the exit and sends no continue.
  if (st.SessionClosed != 0) {
    st.TableCleared = 0;
    s_.OtherExitOk();
    return;
  }
  // A second press gets no further than closing the result windows, so stake and continue are not
  // sent twice.
  if (d.table.ButtonFlags[2]) return;
  st.StartHint = 0;
  p_.result->ContinueButtonPicture(6);
  p_.result->ShowOwnReadyMark();
  // Stops the countdown, which would otherwise run out and continue a second time.
  st.RestartOn = false;
  p_.result->HideRestartClock();
  d.table.ButtonFlags[2] = true;
  if (st.TableCleared == 0) {
    s_.ports().hooks->ResetTable();
    st.TableCleared = -1;
  }
  if (st.StakeDone == 0) {
    p_.rewards->SendRoundStake(true);
  } else {
    st.StakeDone = 0;
  }
  // The award sequence sends the continue when it ends; without one it goes
  // at once.
  if (!p_.rewards->FinishAwardAnimations()) SendMsg(d, ContinueMsg(d.custom[0].seat));
  d.settle.ContinuePressed = -1;
  // Comes last because it sets every seat to 0, and the continue message above is built from the
  // own seat.
  StartSeatChange();
}

void RoundSettlement::ShowCurrentResult() {
  ClientData &d = s_.data();
  if (p_.historyPath) {
    // While round 5 is still running this loads round 4; once a result frame has arrived it loads
    // round 5.
    const int n = d.settle.RoundUnsaved != 0 ? d.session.RoundNo - 1 : d.session.RoundNo;
    LoadScoreHistory(p_.historyPath(), d.settle.score, n);
  }
  ShowScoreWindow(true);
}

void RoundSettlement::ShowHistoryRound(int row) {
  // Rows count from 0 and rounds from 1, so row 0 opens round 1.
  if (p_.historyPath) LoadScoreHistory(p_.historyPath(), s_.data().settle.score, row + 1);
  ShowScoreWindow(true);
}

void RoundSettlement::NewRoundButtonReset() {
  s_.data().table.ButtonFlags[2] = false;
  p_.result->ContinueButtonPicture(4);
  p_.result->HideRestartClock();
}

void RoundSettlement::LeaveTable() {
  SettleState &st = s_.data().settle;
  // The score is emptied first and then passed to the view, so the window holds nothing of the old
  // table when it is next opened. A face of -1 stands for no face.
  st.score = {};
  st.hero = {};
  std::array<int, 4> noFaces;
  noFaces.fill(-1);
  p_.result->ShowScore(st.score, {}, noFaces, false);
  p_.result->ShowHistory(st.hero);
  p_.result->HideResultWindows();
}

void RoundSettlement::StopSeatChange() {
  p_.result->HideSeatChange();
  p_.result->StopSeatChangeTimer();
  // ShuffleIndex needs no reset here, as each place that shows the picture sets it to 0.
  s_.data().commands.ShuffleOn = 0;
  s_.data().commands.ShuffleShown = 0;
}

void RoundSettlement::ShuffleTick() {
  std::int16_t &k = s_.data().settle.ShuffleIndex;
  // Brings a stray index back before it is used on the four texts.
  if (k < 0 || k > 3) k = 0;
  p_.result->SetSeatChangeCaption(ShuffleText()[static_cast<std::size_t>(k)]);
  // Steps on after showing: index 3 shows the longest text and the next tick starts again at 0.
  k = k + 1 > 3 ? 0 : static_cast<std::int16_t>(k + 1);
}

}  // namespace mj
