/*
 * Turns decoded prize messages into roller, list and award state, and moves that state on from
 * PeriodicWork by one monotonic clock. A kind 7 message can start a jade award and mark a pool as
 * pending; the pool starts when the jade award's time is over. The continue button only starts the
 * award sequence through FinishAwardAnimations, and the continue itself leaves from a later tick,
 * so PeriodicWork has to keep running.
 */
#include "rewards/table_rewards.h"

#include "rewards/reward_frames.h"
#include "session/number_text.h"
#include "social/one_line.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcRewards, "mj.rewards")

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcJadeAward, "mj.rewards.jade")

namespace mj {
namespace {

constexpr std::int64_t kJadeShownMs = 5000;

}  // namespace

// The initialisers lean on member declaration order: goods_ may point into noGoods_, and stake_
// takes both goods_ and file_, so these must stay declared before their users.
TableRewards::TableRewards(ClientData &data, Clock &clock, RewardsPorts ports)
    : d_(data),
      clock_(clock),
      noGoods_(ports.goods == nullptr ? std::make_unique<GoodsViewRelay>() : nullptr),
      goods_(ports.goods != nullptr ? ports.goods : noGoods_.get()),
      notices_(ports.notices),
      file_(ports.userInfoPath),
      stake_(data, *goods_, file_, [this](const QString &t) { SysMsg(t); }, [this] { return clock_.MonotonicMs(); }),
      pool_(std::move(ports.random)),
      jadeTaskPath_(std::move(ports.jadeTaskPath)),
      chestChoiceOn_(std::move(ports.chestChoiceOn)) {
  rules_.text = StakeRulesText(goods_->GetGoodsPrice(kCigaretteId));
}

TableRewards::~TableRewards() = default;

void TableRewards::SysMsg(const QString &text) {
  if (notices_ != nullptr) notices_->SysMsg(text);
}

bool TableRewards::FinishAwardAnimations() {
  const std::int64_t now = clock_.MonotonicMs();
  // AwardPending is left set in this branch, so a pool that came with the jade award is still due
  // afterwards.
  if (award_.JadeDigitsRolling) {
    // The digits stand as they are; the pool waits for the next phase.
    jade_.ShowDigits(award_.JadeAwardText);
    award_.JadeDigitsRolling = false;
  } else if (award_.AwardPending) {
    // Nothing of a jade award on screen: the pool stands with its final
    // digits now, so the sequence has a single phase.
    pool_.ShowAnimation();
    pool_.ShowFinalDigits();
    award_.AwardPending = false;
  }
  seq_.Finish(now);
  seat_ = d_.custom[0].seat;
  return true;
}

void TableRewards::ShowJadeAward() {
  // The award would cover the chests and their prompt for its whole time.
  award_.JadeAwardWaits = chestChoiceOn_ && chestChoiceOn_();
  // The flag is worked out afresh on each call, so the call that finally shows the award also
  // clears it and PeriodicWork stops retrying.
  if (award_.JadeAwardWaits) {
    qCInfo(lcJadeAward) << "jade award waits for the chest choice to end";
    return;
  }
  jade_.Show(award_.JadeAwardText, jadeLayout_.APNG_JadeKuang.topLeft(), d_.table.scale.x);
  award_.JadeAwardTime = clock_.MonotonicMs();
  award_.JadeAwardVisible = true;
  award_.JadeDigitsRolling = true;
}

void TableRewards::JadeAwardTick(std::int64_t nowMs) {
  // Shown at 12000, the award stays at 16999 (4999 ms) and ends on the first tick at 17000 or
  // later.
  if (nowMs - award_.JadeAwardTime < kJadeShownMs) return;
  HideJade();
  if (award_.AwardPending) pool_.Start();
  // Once this is cleared, a later continue press can reach the pending pool branch in
  // FinishAwardAnimations.
  award_.JadeDigitsRolling = false;
}

void TableRewards::HideJade() {
  jade_.Hide();
  award_.JadeAwardVisible = false;
}

void TableRewards::PeriodicWork() {
  const std::int64_t now = clock_.MonotonicMs();
  if (pool_.PoolRolling) pool_.Refresh(now, award_);
  if (award_.JadeAwardWaits && !(chestChoiceOn_ && chestChoiceOn_())) ShowJadeAward();
  // An award put up by the line above is stamped with a clock reading no earlier than now, so the
  // elapsed time is zero or slightly negative and it cannot end in this same tick.
  if (award_.JadeAwardVisible) JadeAwardTick(now);
  if (seq_.AwardSequenceOn) {
    switch (seq_.Tick(now, award_)) {
      case AwardSequence::Step::None:
        break;
      case AwardSequence::Step::ShowFinalPool:
        HideJade();
        pool_.ShowAnimation();
        pool_.ShowFinalDigits();
        break;
      case AwardSequence::Step::SendContinue:
        HideJade();
        pool_.HideDisplay();
        // With the roll stopped, the next tick does not refresh a display that was just hidden.
        pool_.PoolRolling = false;
        SendMsg(d_, ContinueMsg(seat_));
        break;
    }
  }
  if (myPrize_.MyPrizeRolling) myPrize_.Refresh(now);
  stake_.Tick();
}

void TableRewards::PrizePoolMsg(const Frame &msg) {
  const std::optional<PrizeNotice> n = DecodePrizeNotice(msg);
  if (!n) return;
  switch (n->kind) {
    case 1:
      myPrize_.NewAmount(n->amount, clock_.MonotonicMs());
      break;
    case 5: {
      // The decoded notice is const and replace edits in place, so the substitution works on a
      // copy.
      QString text = n->text;
      SysMsg(text.replace(QStringLiteral("XX游戏XX"), QStringLiteral("云雀")));
      break;
    }
    case 6: {
      const QString text = TickerText(n->text);
      // The colour is logged as six hex digits padded with zeros, so 255 reads 0000ff.
      qCDebug(lcRewards).noquote() << "prize ticker line:" << OneLineText(text)
                                   << QStringLiteral("colour=%1").arg(n->colour, 6, 16, QLatin1Char('0'));
      if (notices_ != nullptr) notices_->TickerLine(text, n->colour);
      SysMsg(text);
      break;
    }
    case 7:
      pool_.NewPrizePool = n->amount;
      if (n->jade > 0) {
        // The text must be set before the call, which hands it to the display; if the award has to
        // wait, it is kept here for the retry.
        award_.JadeAwardText = PrizeAmountText(n->jade);
        ShowJadeAward();
      }
      if (pool_.NewPrizePool > 0) {
        award_.AwardPending = true;
      } else {
        myPrize_.MyPrizeRolling = false;
      }
      break;
    case 8:
      d_.settle.doubling.WealthText = n->text;
      if (notices_ != nullptr) notices_->ShowWealth(n->text);
      break;
    default:
      SysMsg(n->text);
      break;
  }
}

void TableRewards::PrizeListMsg(const Frame &msg) {
  if (const std::optional<PrizeListFrame> f = DecodePrizeList(msg)) lists_.Take(*f);
}

void TableRewards::Send95() {
  if (goods_->MatchType() >= 2) return;
  Frame f = PrizePoolReqFrame();
  SendFrame(d_, f);
}

void TableRewards::Send94(std::int32_t key) {
  Frame f = PrizeListReqFrame(key);
  SendFrame(d_, f);
}

void TableRewards::PrizeListButton() {
  const PrizeLists::Toggle t = lists_.ToggleClicked();
  if (t.request) Send94(*t.request);
}

void TableRewards::InitPrizeChip() {
  stake_.Reset();
  myPrize_.Reset();
  pool_.Reset();
  lists_.Reset();
  rules_ = RulesPanel{};
  // The fresh panel has lost its text, so it is rebuilt with the goods price as it is now.
  rules_.text = StakeRulesText(goods_->GetGoodsPrice(kCigaretteId));
}

void TableRewards::LeaveTable() {
  InitPrizeChip();
  seq_.AwardSequenceOn = false;
  InitJadeTask();
}

void TableRewards::InitJadeTask() {
  award_.Reset();
  jadeTables_ = jadeTaskPath_.isEmpty() ? JadeTables{} : GetJadeTask(jadeTaskPath_);
  // ShowJadeAward places the banner from this stored layout, so a table scale changed later counts
  // only after another call.
  jadeLayout_ = PlanJadeAward(d_.table.scale.x, d_.table.scale.y);
  jade_.Init();
  ResetJadeTask();
}

std::int32_t TableRewards::GetUserChip() { return file_.GetUserChip(d_.custom[0].name); }

double TableRewards::StakeBoxValue() const { return NumericValue(stake_.chipText()); }

}  // namespace mj
