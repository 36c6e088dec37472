// The steps of the table and the other parts that the session runs, over
// the real widgets.
#pragma once

#include "app/command_views.h"
#include "app/main_form.h"
#include "rewards/rewards_hooks.h"
#include "session/client_data.h"
#include "session/session_ports.h"
#include "table/round_state.h"

namespace mj {

class AppHooks : public TickHooks {
 public:
  AppHooks(ClientData &data, MainForm &form, PictureSource &pictures, const PictureIds &ids)
      : d_(data), form_(form), pictures_(pictures), ids_(ids) {}

  void ResetTable() override {
    form_.surface().ClearTableTiles();
    form_.surface().ResetTableAndBuildWall();
    ResetRoundState();
  }
  void ResetRoundState() override { mj::ResetRoundState(d_, rewards_); }
  void ResetTableAndBuildWall() override { form_.surface().ResetTableAndBuildWall(); }
  void LeaveTable() override {
    form_.surface().LeaveTableResetWidgets();
    DeleteScoreHistory();
    if (form_.rulesWindow() != nullptr) form_.rulesWindow()->hide();
    form_.card().Hide();
  }
  void RestartCountdownEnded() override {
    if (d_.session.TableCleared == 0) {
      ResetTable();
      d_.session.TableCleared = -1;
    }
  }
  void BlinkStep() override;
  void AutoPlayStep() override;
  void BadgeStep() override {
    if (commandsView != nullptr) commandsView->BadgeStep();
  }
  void StopCountdownAnimation() override {
    if (commandsView != nullptr) commandsView->StopCountdownAnimation();
    d_.commands.CountdownAniOn = 0;
  }
  // The dispatcher's table view (it owns the countdown animation).
  SurfaceTableView *commandsView = nullptr;
  // The per-table score history goes when the table is left.
  static void DeleteScoreHistory();

 private:
  ClientData &d_;
  MainForm &form_;
  PictureSource &pictures_;
  const PictureIds &ids_;
  NoRewards rewards_;
};

}  // namespace mj
