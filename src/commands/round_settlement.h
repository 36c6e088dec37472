// The end of a round: the results and settlement details (commands 9 and
// 17), the continue query and the new banker (command 16 kinds 0 and 2),
// the restart countdown's end, the continue button and the seat-change
// captions. The result windows are reached through ResultView.
#pragma once

#include "commands/settlement.h"
#include "session/user_detail.h"
#include "commands/views.h"
#include "platform/props_plugin.h"
#include "rewards/rewards_hooks.h"
#include "table/table_state.h"

#include <QPoint>
#include <QRect>

#include <QString>
#include <array>
#include <functional>

namespace mj {

class Session;

// The result windows and the table's controls of the round's end. Each
// default does nothing.
class ResultView {
 public:
  virtual ~ResultView() = default;
  // The Score window shows the lists with the seats' names and avatars
  // (avatar indexes 0-19); 'show' makes it visible (centred on the table).
  virtual void ShowScore(const ResultLists &lists, const std::array<QString, 4> &names, const std::array<int, 4> &faces,
                         bool show) {
    (void)lists, (void)names, (void)faces, (void)show;
  }
  // The Hero window's rows and totals changed.
  virtual void ShowHistory(const HistoryRows &rows) { (void)rows; }
  virtual void ShowLevel(int p, const QString &text) { (void)p, (void)text; }
  virtual void ShowCash(int p, const QString &text) { (void)p, (void)text; }
  virtual void SysMsg(int line, const QString &text) { (void)line, (void)text; }
  // The restart countdown's clock, at 15 in green, in front.
  virtual void ShowRestartClock() {}
  // The countdown clock placed under the wealth badge; the seat-change
  // picture and its pane placed.
  virtual void PlaceSeatChange() {}
  // The seat-change picture, caption and advertisement pane shown with
  // the caption's timer running (300 ms).
  virtual void ShowSeatChange(const QString &caption, const QString &adUrl) { (void)caption, (void)adUrl; }
  virtual void SetSeatChangeCaption(const QString &caption) { (void)caption; }
  virtual void HideSeatChange() {}
  virtual void StopSeatChangeTimer() {}
  virtual void ShowBankerWind(const QString &wind) { (void)wind; }
  // The exit dialog's labels back to their first state.
  virtual void ResetExitLabels() {}
  // The continue button's picture: BtnPicId entry 4 (continue) or 6 (pressed).
  virtual void ContinueButtonPicture(int entry) { (void)entry; }
  // The stake button enabled with its first picture.
  virtual void StakeButtonReady() {}
  virtual void ShowOwnReadyMark() {}
  virtual void HideRestartClock() {}
  virtual void HideResultWindows() {}
  // The table window brought back from the taskbar; the lobby minimised.
  virtual void BringTableBack() {}
};

// The seat-change captions, cycled by the caption's timer.
const std::array<QString, 4> &ShuffleText();

// Where the seat-change display goes: the restart clock below the wealth
// badge, the seat-change picture, its caption, and the second advertisement
// pane under the picture.
struct SeatChangePlace {
  QPoint clock;
  QPoint number;
  QRect picture;
  QRect caption;
  QPoint adPane;
};
SeatChangePlace PlanSeatChange(const Scale &sc, QPoint wealthBadge);

struct RoundSettlementPorts {
  TableView *table = nullptr;
  ResultView *result = nullptr;
  RewardsHooks *rewards = nullptr;
  PropsPlugin *props = nullptr;
  // The score history file (in the writable folder).
  std::function<QString()> historyPath;
};

class RoundSettlement {
 public:
  RoundSettlement(Session &session, RoundSettlementPorts ports);

  // Command 9 and command 17, the frame in Msg.
  void PlayerResult();
  void SettleDetail();
  // Command 16's kinds 0 and 2 (after the common steps).
  void ContinueQuery();
  void NewBanker();
  // The common first steps of every command 16.
  void RoundEndCommon();

  // The restart countdown ran out: table reset once and the stake; the
  // session then sends the continue, after which the seat change starts.
  void RestartCountdownEnded();
  void RestartContinueSent() { StartSeatChange(); }
  // The continue button of the bar.
  void ContinueButton();
  // The current-result button (bar button 5) and a double-click on history
  // row 'row' (from 0).
  void ShowCurrentResult();
  void ShowHistoryRound(int row);
  // Connect-again: the continue button accepts clicks again.
  void NewRoundButtonReset();
  // Leaving the table locks the continue button.
  void LockContinue();
  // One tick of the seat-change caption's timer.
  void ShuffleTick();

  // Shows the Score window with the current lists.
  void ShowScoreWindow(bool show);

 private:
  void ShowRoundResult();
  void StartRestartCountdown();
  void RoundClosedLines();
  void StartSeatChange();
  void SaveHistory();

  Session &s_;
  RoundSettlementPorts p_;
  TableView ownTable_;
  ResultView ownResult_;
  NoRewards ownRewards_;
  NullPropsPlugin ownProps_;
};

}  // namespace mj
