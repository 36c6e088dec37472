// The stake box with its -1, +1 and apply buttons, and the cigarette
// purchase panel: their state as plain data, the buttons' rules, the stake
// sent at every hand boundary and the goods order (command 93).
#pragma once

#include "rewards/goods_view.h"
#include "rewards/stake_rules.h"
#include "rewards/user_chip.h"
#include "session/client_data.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace mj {

class StakeArea {
 public:
  // 'nowMs' is a monotonic clock in ms (unset: orders not yet paid are
  // held until paid or the area's reset).
  StakeArea(ClientData &data, const GoodsView &goods, const UserChipFile &file,
            std::function<void(const QString &)> sysMsg, std::function<std::int64_t()> nowMs = {})
      : d_(data), goods_(goods), file_(file), sysMsg_(std::move(sysMsg)), nowMs_(std::move(nowMs)) {}

  // A cigarette order that went to the server counts against the free
  // amount until its coins are taken (the own coins fall) or, with no
  // answer, until kUnpaidOrderMs after the last order went.
  static constexpr std::int64_t kUnpaidOrderMs = 15000;
  double unpaid() const { return unpaid_; }
  // The own coins changed by 'amount' (a server notice of the own coins).
  void OwnCoinsChanged(double amount);
  // The main loop's tick: an order left unanswered stops counting.
  void Tick();

  // The stake box's text (Txt_chip).
  const QString &chipText() const { return chip_; }
  // The apply button was used this hand (disabled until the hand's results).
  bool chipApplied() const { return applied_; }
  const BuyPanel &buy() const { return buy_; }
  std::int32_t MaxChip() const { return maxChip_; }

  // The stake box's text changed (typed, pasted or set).
  void SetChipText(const QString &text);
  void AddChip();     // +1
  void ReduceChip();  // -1
  void ApplyChip();
  // The hand's results: the apply button enabled again.
  void StakeButtonReady() { applied_ = false; }

  // The saved stake back into the box, capped by what is owned, and sent
  // when forced or changed.
  void SendRoundStake(bool force);
  // Command 93 through the send ring; a cigarette order (kind 2) counts as
  // not yet paid.
  void SendCmd93(int kind, std::int32_t goodsId, std::int32_t count);

  // The purchase panel's button: closes an open panel; opens it at a count
  // of 1 when cigarettes have a price.
  void ToggleBuy();
  void CloseBuy() { buy_.visible = false; }
  void SetBuyCount(const QString &text);
  void BuyAdd();     // +100
  void BuyReduce();  // -100
  void BuySubmit();
  // Only digits and Backspace reach the count box.
  static bool BuyKeyAccepted(QChar c) { return (c >= u'0' && c <= u'9') || c == QChar(8); }

  // Start-up and leaving the table: the boxes and labels emptied, the panel
  // hidden, the room's maximum and the stake flags forgotten, a collected
  // order discarded.
  void Reset();

 private:
  void EnsureMaxChip();
  BuyContext buyContext() const;
  StakeContext stakeContext();

  ClientData &d_;
  const GoodsView &goods_;
  const UserChipFile &file_;
  std::function<void(const QString &)> sysMsg_;
  std::function<std::int64_t()> nowMs_;
  QString chip_;
  bool applied_ = false;
  BuyPanel buy_;
  std::int32_t maxChip_ = 0;
  // Coins of the cigarette orders sent and not yet paid, and when the last
  // of them went.
  double unpaid_ = 0;
  std::int64_t unpaidSinceMs_ = 0;
};

}  // namespace mj
