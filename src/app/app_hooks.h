// The steps of the table and the other parts that the session runs, over
// the real widgets.
#pragma once

#include "app/main_form.h"
#include "commands/round_settlement.h"
#include "commands/ui/surface_table_view.h"
#include "rewards/table_rewards.h"
#include "rewards/award_sequence.h"
#include "rewards/props_link.h"
#include "rewards/props_step.h"
#include "rewards/rewards_hooks.h"
#include "rewards/ui/jade_award_widgets.h"
#include "rewards/ui/reward_windows.h"
#include "rewards/ui/stake_area_widgets.h"
#include "session/client_data.h"
#include "session/session_ports.h"
#include "social/ui/chat_bar_windows.h"
#include "social/video_chat.h"
#include "table/round_state.h"

#include <functional>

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
  void ResetRoundState() override {
    mj::ResetRoundState(d_, rewards != nullptr ? static_cast<RewardsHooks &>(*rewards) : noRewards_);
  }
  void ResetTableAndBuildWall() override { form_.surface().ResetTableAndBuildWall(); }
  void LeaveTable() override {
    form_.surface().LeaveTableResetWidgets();
    if (settlement != nullptr) settlement->LeaveTable();
    DeleteScoreHistory();
    if (form_.rulesWindow() != nullptr) form_.rulesWindow()->hide();
    form_.card().Hide();
    if (chatBar != nullptr) chatBar->TableLeft();
    if (rewards != nullptr) rewards->LeaveTable();
    if (hideMatchPanels) hideMatchPanels();
    if (stakeArea != nullptr) stakeArea->InitPrizeChipUI();
    if (jadeAward != nullptr) jadeAward->Sync();
    if (rewardWindows != nullptr) rewardWindows->InitPayButtons();
  }
  void RestartCountdownEnded() override {
    if (settlement != nullptr) {
      settlement->RestartCountdownEnded();
      return;
    }
    if (d_.session.TableCleared == 0) {
      ResetTable();
      d_.session.TableCleared = -1;
    }
  }
  void BlinkStep() override;
  // The tournament clock first, then the prize, jade and award steps.
  void PeriodicWork() override {
    if (matchClock) matchClock();
    if (rewards != nullptr) rewards->PeriodicWork();
    if (stakeArea != nullptr) stakeArea->Sync();
    if (jadeAward != nullptr) jadeAward->Sync();
  }
  // The timeout rule: the plug-in and the table are told F1.
  void BossKey() override {
    if (form_.input() != nullptr) form_.input()->TimeoutBossKey();
  }
  void AutoPlayStep() override;
  void WordStep() override { form_.surface().HideClaimWord(d_.session.WordSeat); }
  void RaiseWordAnchor() override { form_.surface().RaiseClaimWord(d_.session.WordSeat); }
  void TimeoutAction() override;
  // The claim countdown's last seconds.
  void PlayPromptSound() override {
    if (playSound) playSound(kPromptSound);
  }
  void EmoticonStep() override { form_.surface().ClearEmoticons(); }
  void BadgeStep() override {
    if (commandsView != nullptr) commandsView->BadgeStep();
  }
  void StopCountdownAnimation() override {
    if (commandsView != nullptr) commandsView->StopCountdownAnimation();
    d_.commands.CountdownAniOn = 0;
  }
  void RestartContinueSent() override {
    if (settlement != nullptr) settlement->RestartContinueSent();
  }
  void NewRoundButtonReset() override {
    if (settlement != nullptr) settlement->NewRoundButtonReset();
  }
  void StopSeatChange() override {
    if (settlement != nullptr) settlement->StopSeatChange();
  }
  // The props plug-in: its step while the link is ready or the plug-in
  // still holds a round's result.
  void PropsStep() override {
    if (props == nullptr || propsPorts == nullptr) return;
    if (props->Ready() || d_.settle.ResultPending != 0) RunPropsStep(d_, *props, *propsPorts);
  }
  void PluginRecState(bool connected) override {
    if (PropsActive()) props->rec_state(3, connected, 0);
  }
  bool PropsActive() override { return props != nullptr && props->State() > 0; }
  void PropsBeforeLeave() override {
    if (PropsActive()) props->UpdataMyProp(false);
  }
  void StopProps() override {
    if (props != nullptr) props->ExitGameDll(0);
  }
  // Closing the session: the remote seats' video goes.
  bool VideoOn() override { return d_.session.VideoOn != 0; }
  void DropVideoSeat(int seat) override {
    if (video != nullptr) video->DropVideoSeat(seat);
  }
  void ClearVideoFrames() override {
    if (video != nullptr) video->ClearVideoFrames();
  }
  void StopVideoRetries() override {
    if (peers != nullptr) peers->StopRetrying();
  }
  // The chat bar's windows and bubbles.
  ChatBarWindows *chatBar = nullptr;
  // The props link and the props step's effects.
  PropsLink *props = nullptr;
  PropsStepPorts *propsPorts = nullptr;
  // The table's video chat.
  VideoChat *video = nullptr;
  // The video relay's transport.
  VideoTransport *peers = nullptr;
  // The round's end (the dispatcher's).
  RoundSettlement *settlement = nullptr;
  TableRewards *rewards = nullptr;
  // The stake area's widgets on the table.
  StakeAreaWidgets *stakeArea = nullptr;
  JadeAwardWidgets *jadeAward = nullptr;
  RewardWindows *rewardWindows = nullptr;
  // The dispatcher's table view (it owns the countdown animation).
  SurfaceTableView *commandsView = nullptr;
  // Plays SoundFile(i) once at the wave volume 3000 while the game sounds
  // are on.
  std::function<void(int)> playSound;
  // The tournament strips and panels go off screen.
  std::function<void()> hideMatchPanels;
  // The tournament clock's step.
  std::function<void()> matchClock;
  static constexpr int kPromptSound = 6;
  // The per-table score history's file, which goes when the table is left.
  static QString ScoreHistoryPath();
  static void DeleteScoreHistory();

 private:
  ClientData &d_;
  MainForm &form_;
  PictureSource &pictures_;
  const PictureIds &ids_;
  // Rewards for a client built without its rewards object.
  NoRewards noRewards_;
};

}  // namespace mj
