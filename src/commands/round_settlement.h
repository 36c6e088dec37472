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

// The result windows and the table's controls of the round's end.
class ResultView {
 public:
  virtual ~ResultView() = default;
  // The Score window shows the lists with the seats' names and avatars
  // (avatar indexes 0-19, -1 none); 'show' makes it visible (centred on the
  // table).
  virtual void ShowScore(const ResultLists &lists, const std::array<QString, 4> &names, const std::array<int, 4> &faces,
                         bool show) = 0;
  // The Hero window's rows and totals changed.
  virtual void ShowHistory(const HistoryRows &rows) = 0;
  virtual void ShowLevel(int p, const QString &text) = 0;
  virtual void ShowCash(int p, const QString &text) = 0;
  // The restart countdown's clock, at its first second in green, in front.
  virtual void ShowRestartClock(int secs) = 0;
  // The countdown clock placed under the wealth badge; the seat-change
  // picture and its pane placed.
  virtual void PlaceSeatChange() = 0;
  // The seat-change picture, caption and advertisement pane shown with
  // the caption's timer running (300 ms).
  virtual void ShowSeatChange(const QString &caption, const QString &adUrl) = 0;
  virtual void SetSeatChangeCaption(const QString &caption) = 0;
  virtual void HideSeatChange() = 0;
  virtual void StopSeatChangeTimer() = 0;
  virtual void ShowBankerWind(const QString &wind) = 0;
  // The exit dialog's labels back to their first state.
  virtual void ResetExitLabels() = 0;
  // The continue button's picture: BtnPicId entry 4 (continue) or 6 (pressed).
  virtual void ContinueButtonPicture(int entry) = 0;
  // The stake button enabled with its first picture.
  virtual void StakeButtonReady() = 0;
  virtual void ShowOwnReadyMark() = 0;
  virtual void HideRestartClock() = 0;
  virtual void HideResultWindows() = 0;
  // The table window brought back from the taskbar; the lobby minimised.
  virtual void BringTableBack() = 0;
};

// The result windows of a settlement that drives none (its port left unset):
// every step does nothing.
class NullResultView : public ResultView {
 public:
  void ShowScore(const ResultLists &, const std::array<QString, 4> &, const std::array<int, 4> &, bool) override {}
  void ShowHistory(const HistoryRows &) override {}
  void ShowLevel(int, const QString &) override {}
  void ShowCash(int, const QString &) override {}
  void ShowRestartClock(int) override {}
  void PlaceSeatChange() override {}
  void ShowSeatChange(const QString &, const QString &) override {}
  void SetSeatChangeCaption(const QString &) override {}
  void HideSeatChange() override {}
  void StopSeatChangeTimer() override {}
  void ShowBankerWind(const QString &) override {}
  void ResetExitLabels() override {}
  void ContinueButtonPicture(int) override {}
  void StakeButtonReady() override {}
  void ShowOwnReadyMark() override {}
  void HideRestartClock() override {}
  void HideResultWindows() override {}
  void BringTableBack() override {}
};

// The seat-change captions, cycled by the caption's timer.
const std::array<QString, 4> &ShuffleText();

// The seat-change picture's design size (the named picture ImgShuffle). A
// band no higher than 80 leaves room under it, at its place 520 pixels down
// the 768-high table, for the advertisement pane twice as high.
inline constexpr int kSeatChangePictureWidth = 400;
inline constexpr int kSeatChangePictureHeight = 80;

// Where the seat-change display goes: the restart clock below the wealth
// badge, the seat-change picture, its caption, and the second advertisement
// pane under the picture: as wide as the picture and twice as high.
struct SeatChangePlace {
  QPoint clock;
  QPoint number;
  QRect picture;
  QRect caption;
  QRect adPane;
};
SeatChangePlace PlanSeatChange(const Scale &sc, QPoint wealthBadge);

struct RoundSettlementPorts {
  TableView *table = nullptr;
  ResultView *result = nullptr;
  RewardsHooks *rewards = nullptr;
  PropsPort *props = nullptr;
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

  // The restart countdown ran out: the result windows closed, table reset
  // once and the stake; the session then sends the continue, after which
  // the seat change starts.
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
  // Leaving the table: the round's result and the history emptied, the
  // result windows emptied and hidden, so the next table starts without them.
  void LeaveTable();
  // One tick of the seat-change caption's timer.
  void ShuffleTick();
  // The seat-change display withdrawn (a player left or arrived, players
  // short of coins, the session closed): picture, caption, advertisement
  // pane and caption timer stopped, nothing pending.
  void StopSeatChange();

  // Shows the Score window with the current lists.
  void ShowScoreWindow(bool show);

  // The round's result shown: a round with a winner, a drawn round. Both end
  // the props plug-in's hold on the result.
  void ShowRoundResult();
  void ShowDrawnResult();

 private:
  // A stop that waited for the result runs now; otherwise the result counts
  // as shown.
  void EndOfHeldResult();
  // 'chests': the plug-in held the result; its chest coins are added.
  void ShowDrawnPlain(bool chests = false);
  void StartRestartCountdown(int secs);
  void RoundClosedLines();
  void StartSeatChange();
  void SaveHistory();

  Session &s_;
  RoundSettlementPorts p_;
  NullTableView ownTable_;
  NullResultView ownResult_;
  NoRewards ownRewards_;
  NullPropsPlugin ownProps_;
};

}  // namespace mj
