/*
 * Runs the stake box and the cigarette purchase panel over the shared client data. Edits pass
 * through the stake or purchase rules with a context built at that moment, so their limits follow
 * the current goods, coins and unpaid orders. Orders leave through SendCmd93, which raises the
 * unpaid amount; OwnCoinsChanged, Tick and Reset bring it down again.
 */
#include "rewards/stake_area.h"

#include "rewards/reward_frames.h"
#include "session/number_text.h"

#include <QLoggingCategory>
#include <cmath>

Q_LOGGING_CATEGORY(lcStakeArea, "mj.rewards.stakearea")

namespace mj {

BuyContext StakeArea::buyContext() const {
  BuyContext c;
  c.ucoin = d_.Detail[0].ucoin;
  c.roombase = d_.table.roombase;
  c.price = goods_.GetGoodsPrice(kCigaretteId);
  c.canBuyNow = d_.commands.CanBuyNow != 0;
  c.collected = d_.settle.g_buy_smoke_num;
  c.unpaid = unpaid_;
  return c;
}

StakeContext StakeArea::stakeContext() {
  EnsureMaxChip();
  StakeContext c;
  c.owned = goods_.GetMyGoodsNum(kCigaretteId);
  c.maxChip = maxChip_;
  c.buy = buyContext();
  return c;
}

// Asks the goods view until it gives at least 1, then keeps that value until Reset.
void StakeArea::EnsureMaxChip() {
  if (maxChip_ < 1) maxChip_ = goods_.GetRoomMaxChip();
}

void StakeArea::SetChipText(const QString &text) { SetStakeText(chip_, text, stakeContext(), buy_); }

void StakeArea::AddChip() {
  EnsureMaxChip();
  const double v = NumericValue(chip_);
  if (v <= maxChip_) SetChipText(WholeText(v + 1));
}

void StakeArea::ReduceChip() {
  const double v = NumericValue(chip_);
  if (v > 1) SetChipText(WholeText(v - 1));
}

void StakeArea::ApplyChip() {
  EnsureMaxChip();
  const std::int32_t owned = goods_.GetMyGoodsNum(kCigaretteId);
  const double v = NumericValue(chip_);
  // Negating the whole condition also turns away a NaN, for which each comparison is false.
  if (!(v > 0 && v <= maxChip_ && v <= owned)) return;
  const std::int32_t stake = RoundHalfEven32(v);
  SendCmd93(kStakeOrder, kCigaretteId, stake);
  applied_ = true;
  // The file takes 16 bits, so the saved stake stops at 32767 while the sent one does not.
  file_.SaveUserChip(d_.custom[0].name, static_cast<std::int16_t>(std::min(stake, 32767)));
}

// The old value must be read before SetChipText overwrites the box. With 5 saved and 3 owned the
// box is given 1, not 3.
void StakeArea::SendRoundStake(bool force) {
  const std::int16_t saved = file_.GetUserChip(d_.custom[0].name);
  const std::int32_t owned = goods_.GetMyGoodsNum(kCigaretteId);
  const std::int32_t before = RoundHalfEven32(NumericValue(chip_));
  if (owned < 1) {
    SetChipText(QStringLiteral("0"));
  } else {
    SetChipText(saved <= owned ? NumberText(saved) : QStringLiteral("1"));
  }
  const double now = NumericValue(chip_);
  if (now > 0 && (force || now != before)) SendCmd93(kStakeOrder, kCigaretteId, RoundHalfEven32(now));
}

void StakeArea::SendCmd93(int kind, std::int32_t goodsId, std::int32_t count) {
  if (kind < 0 || kind > 255 || goodsId < 0 || count < 0) {
    qCWarning(lcStakeArea) << "goods order with a negative or oversized field not sent:" << kind << goodsId << count;
    return;
  }
  Frame f = BuyGoodsFrame(static_cast<std::uint8_t>(kind), goodsId, count);
  if (!SendFrame(d_, f)) {
    qCWarning(lcStakeArea) << "goods order not sent: the send ring is full";
    return;
  }
  if (kind != kBuyOrder || goodsId != kCigaretteId) return;
  // Reached only once the frame is queued, so a refused order holds back no coins. 10 cigarettes
  // at 200 add 2000.
  unpaid_ += static_cast<double>(count) * goods_.GetGoodsPrice(kCigaretteId);
  // Each further order restarts the wait for the whole unpaid sum.
  unpaidSinceMs_ = nowMs_ ? nowMs_() : 0;
  qCInfo(lcStakeArea) << "cigarette order of" << count << "sent;" << unpaid_ << "coins not yet paid";
}

// Any fall counts as payment, whatever caused it: with 2000 unpaid, -500 leaves 1500 and -3000
// leaves 0.
void StakeArea::OwnCoinsChanged(double amount) {
  if (amount >= 0 || unpaid_ <= 0) return;
  unpaid_ = std::max(0.0, unpaid_ + amount);
  if (buy_.visible) RefreshBuyLabels(buy_, buyContext());
}

void StakeArea::Tick() {
  if (unpaid_ <= 0 || !nowMs_ || nowMs_() - unpaidSinceMs_ < kUnpaidOrderMs) return;
  qCWarning(lcStakeArea) << "the server took no coins for" << unpaid_ << "coins of cigarette orders within"
                         << kUnpaidOrderMs << "ms: they no longer count against the free amount";
  unpaid_ = 0;
  if (buy_.visible) RefreshBuyLabels(buy_, buyContext());
}

void StakeArea::ToggleBuy() {
  if (buy_.visible) {
    buy_.visible = false;
    return;
  }
  const BuyContext c = buyContext();
  if (c.price == 0) return;
  buy_.visible = true;
  buy_.total.clear();
  // The prefix is needed: the member of the same name hides the free function.
  mj::SetBuyCount(buy_, QStringLiteral("1"), c);
  RefreshBuyLabels(buy_, c);
}

void StakeArea::SetBuyCount(const QString &text) { mj::SetBuyCount(buy_, text, buyContext()); }

void StakeArea::BuyAdd() {
  // Steps to the next multiple of 100: 1 gives 101, less 1 is 100; 250 gives 350, less 50 is 300.
  const double whole = std::trunc(NumericValue(buy_.count)) + 100;
  const double target = whole - std::fmod(whole, 100.0);
  SetBuyCount(WholeText(target));
  RefreshBuyLabels(buy_, buyContext());
}

void StakeArea::BuyReduce() {
  const double v = NumericValue(buy_.count);
  // From 100 the count falls to 1 rather than 0; below 100 it stays.
  if (v >= 100) SetBuyCount(v - 100 <= 0 ? QStringLiteral("1") : WholeText(v - 100));
  RefreshBuyLabels(buy_, buyContext());
}

void StakeArea::BuySubmit() {
  BuyContext c = buyContext();
  if (c.FreeAmount() < c.price) {
    sysMsg_(QStringLiteral("您的可用金额不足！"));
    return;
  }
  const std::int32_t affordable = c.AffordableCount();
  // Reads the box anew on each call, because SetBuyCount may have changed it between the checks.
  const auto whole = [&] { return std::trunc(NumericValue(buy_.count)); };
  // With CanBuyNow zero the order is sent at once; otherwise it is only added to the collected
  // count.
  if (!c.canBuyNow) {
    if (whole() <= 0) SetBuyCount(QStringLiteral("1"));
    if (whole() > affordable) SetBuyCount(NumberText(affordable));
    if (whole() > 0 && whole() <= affordable) {
      SendCmd93(kBuyOrder, kCigaretteId, RoundHalfEven32(NumericValue(buy_.count)));
      // The panel shows what is left, and the count is held within it.
      ValidateBuyCount(buy_, buyContext());
    }
    return;
  }
  std::int32_t &collected = d_.settle.g_buy_smoke_num;
  if (whole() + collected <= 0) SetBuyCount(QStringLiteral("1"));
  // With 50 affordable, 20 collected and 40 in the box, the box is set to 30, the remaining room.
  if (whole() + collected >= affordable) {
    const std::int64_t rest = std::int64_t{affordable} - collected;
    SetBuyCount(rest < 1 ? QStringLiteral("0") : NumberText(rest));
  }
  // Clamped while still a double, since converting an out-of-range value to an integer is
  // undefined.
  collected = static_cast<std::int32_t>(std::clamp<double>(whole() + collected, -2147483648.0, 2147483647.0));
  if (NumericValue(buy_.count) > 0 && collected >= 1 && collected <= affordable && collected <= 1000) {
    d_.settle.g_can_buy_flg = 1;
    sysMsg_(QStringLiteral("您提交购买") + NumberText(collected) + QStringLiteral("根香烟的订单，游戏结束时交易生效！"));
  }
}

// unpaidSinceMs_ can stay: Tick ignores it while nothing is unpaid, and the next cigarette order
// sets it.
void StakeArea::Reset() {
  chip_.clear();
  applied_ = false;
  buy_ = BuyPanel{};
  maxChip_ = 0;
  unpaid_ = 0;
  d_.session.StakeDone = 0;
  d_.settle.g_buy_smoke_num = 0;
  d_.settle.g_can_buy_flg = 0;
}

}  // namespace mj
