// The rewards of the table: the stake and purchase boxes, the prize bar and
// the award frame, the prize lists, the award state and its sequence, on
// the session's monotonic clock.
#pragma once

#include "rewards/award_sequence.h"
#include "rewards/award_state.h"
#include "rewards/goods_view.h"
#include "rewards/jade_award.h"
#include "rewards/jade_task.h"
#include "rewards/prize_list.h"
#include "rewards/prize_pool.h"
#include "rewards/rewards_hooks.h"
#include "rewards/rewards_ports.h"
#include "rewards/rules_panel.h"
#include "rewards/stake_area.h"
#include "rewards/user_chip.h"
#include "session/client_data.h"
#include "session/session_ports.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace mj {

struct RewardsPorts {
  // The goods and room the tournament side knows; null: none known yet
  // (no price, nothing owned, a room maximum of 99).
  const GoodsView *goods = nullptr;
  // Where notices go; null: nowhere.
  PrizeNotices *notices = nullptr;
  // "userinfo.ini" in the writable folder.
  QString userInfoPath;
  // A uniform number in [0, 1) (the award digits' start cells).
  std::function<double()> random;
  // The jade task file; empty: none.
  QString jadeTaskPath;
  // True while the chest choice after a hand stands on the table; null:
  // never. A jade award that comes meanwhile waits until it is over.
  std::function<bool()> chestChoiceOn;
};

class TableRewards : public RewardsHooks {
 public:
  TableRewards(ClientData &data, Clock &clock, RewardsPorts ports = {});
  ~TableRewards() override;

  // The round reset: the jade task panel hidden, its list of tasks done
  // emptied.
  void ResetJadeTask() override { jadePanel_.Reset(); }
  void SendCmd93(int kind, std::int32_t goodsId, std::int32_t count) override {
    stake_.SendCmd93(kind, goodsId, count);
  }
  void SendRoundStake(bool flag) override { stake_.SendRoundStake(flag); }
  // The continue button: a jade award's digits or a pending pool put at
  // their end, then the sequence started. Always true: the sequence sends
  // the continue.
  bool FinishAwardAnimations() override;
  void PrizePoolMsg(const Frame &msg) override;
  void PrizeListMsg(const Frame &msg) override;

  // The main loop's tick: the pool's roll, the jade award's end, the award
  // sequence (which sends the continue at its end), the bar's roll, the
  // purchase orders left unanswered.
  void PeriodicWork();
  // The hand's fourth result: the stake's apply button enabled again.
  void StakeButtonReady() { stake_.StakeButtonReady(); }
  // Asks for the prize information (after the goods list came), in an
  // ordinary room.
  void Send95() override;
  // The goods commands' view of the stake area: the saved stake and the
  // stake box's value (the bar's cigarette label reads the goods owned).
  std::int32_t GetUserChip() override;
  double StakeBoxValue() const override;
  void OwnCoinsChanged(double amount) override { stake_.OwnCoinsChanged(amount); }
  // Asks for the prize-list records above key.
  void Send94(std::int32_t key);
  // The prize-list button: the pop-up toggled, records asked for when due.
  void PrizeListButton();
  // Esc, the pop-up's close button or a click on the table.
  void PrizeListHide() { lists_.popupVisible = false; }
  // The stake area, the amounts and the lists back to their start (start-up
  // and leaving the table).
  void InitPrizeChip();
  // Leaving the table: the area's start, the award sequence stopped (its
  // continue would reach no table), then the jade state's start.
  void LeaveTable();
  // The jade state's start (start-up and leaving the table): the task file
  // read again, the award display laid out at the table's scale and
  // hidden, no award pending or shown. A running award sequence goes on.
  void InitJadeTask();

  // A jade award (command 95 of kind 7) put up for JadeAwardText; its tick
  // ends it 5000 ms later. During the chest choice it waits (JadeAwardWaits)
  // and the tick puts it up once the choice is over.
  void ShowJadeAward();

  StakeArea &stake() { return stake_; }
  const MyPrizeRoller &myPrize() const { return myPrize_; }
  const PoolRoller &pool() const { return pool_; }
  const PrizeLists &lists() const { return lists_; }
  RulesPanel &rules() { return rules_; }
  AwardState &award() { return award_; }
  const AwardSequence &sequence() const { return seq_; }
  const GoodsView &goods() const { return *goods_; }
  const JadeDisplay &jade() const { return jade_; }
  const JadeTables &jadeTables() const { return jadeTables_; }
  const JadeTaskPanel &jadePanel() const { return jadePanel_; }
  const JadeAwardLayout &jadeLayout() const { return jadeLayout_; }

 private:
  void JadeAwardTick(std::int64_t nowMs);
  // The jade display goes (JadeAwardVisible cleared).
  void HideJade();
  void SysMsg(const QString &text);

  ClientData &d_;
  Clock &clock_;
  std::unique_ptr<GoodsView> noGoods_;
  const GoodsView *goods_;
  PrizeNotices *notices_;
  UserChipFile file_;
  StakeArea stake_;
  MyPrizeRoller myPrize_;
  PoolRoller pool_;
  PrizeLists lists_;
  RulesPanel rules_;
  AwardState award_;
  AwardSequence seq_;
  QString jadeTaskPath_;
  std::function<bool()> chestChoiceOn_;
  JadeTables jadeTables_;
  JadeTaskPanel jadePanel_;
  JadeAwardLayout jadeLayout_;
  JadeDisplay jade_;
  // The own seat at the press: a seat change right after it clears the
  // seats before the continue leaves.
  std::uint8_t seat_ = 0;
};

}  // namespace mj
