#include "rewards/table_rewards.h"

#include "rewards/reward_frames.h"

namespace mj {
namespace {

// Before the tournament side answers: nothing priced or owned, the
// smallest room's maximum, the list colours of the configuration's
// defaults.
class NoGoods final : public GoodsView {
 public:
  std::int32_t GetGoodsPrice(std::int32_t) const override { return 0; }
  std::int32_t GetMyGoodsNum(std::int32_t) const override { return 0; }
  std::int32_t GetRoomMaxChip() const override { return 99; }
  QString GoodsName(std::int32_t) const override { return {}; }
  QString GoodsUnit(std::int32_t) const override { return {}; }
  std::uint32_t ListColor(int i) const override {
    static constexpr std::uint32_t kColors[4] = {0xE5FF, 0xFF03, 0xFFFE00, 0xFFFFFF};
    return kColors[i < 0 || i > 3 ? 3 : i];
  }
  int MatchType() const override { return 1; }
};

constexpr std::int64_t kJadeShownMs = 5000;

}  // namespace

TableRewards::TableRewards(ClientData &data, Clock &clock, RewardsPorts ports)
    : d_(data),
      clock_(clock),
      noGoods_(ports.goods == nullptr ? std::make_unique<NoGoods>() : nullptr),
      goods_(ports.goods != nullptr ? ports.goods : noGoods_.get()),
      notices_(ports.notices),
      file_(ports.userInfoPath),
      stake_(data, *goods_, file_, [this](const QString &t) { SysMsg(t); }),
      pool_(std::move(ports.random)) {
  rules_.text = StakeRulesText(goods_->GetGoodsPrice(kCigaretteId));
}

TableRewards::~TableRewards() = default;

void TableRewards::SysMsg(const QString &text) {
  if (notices_ != nullptr) notices_->SysMsg(text);
}

bool TableRewards::FinishAwardAnimations() {
  const std::int64_t now = clock_.MonotonicMs();
  if (award_.JadeDigitsRolling) {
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
  award_.JadeAwardTime = clock_.MonotonicMs();
  award_.JadeAwardVisible = true;
  award_.JadeDigitsRolling = true;
}

void TableRewards::JadeAwardTick(std::int64_t nowMs) {
  if (nowMs - award_.JadeAwardTime < kJadeShownMs) return;
  award_.JadeAwardVisible = false;
  if (award_.AwardPending) pool_.Start();
  award_.JadeDigitsRolling = false;
}

void TableRewards::PeriodicWork() {
  const std::int64_t now = clock_.MonotonicMs();
  if (pool_.PoolRolling) pool_.Refresh(now, award_);
  if (award_.JadeAwardVisible) JadeAwardTick(now);
  if (seq_.AwardSequenceOn) {
    switch (seq_.Tick(now, award_)) {
      case AwardSequence::Step::None:
        break;
      case AwardSequence::Step::ShowFinalPool:
        award_.JadeAwardVisible = false;
        pool_.ShowAnimation();
        pool_.ShowFinalDigits();
        break;
      case AwardSequence::Step::SendContinue:
        award_.JadeAwardVisible = false;
        pool_.HideDisplay();
        pool_.PoolRolling = false;
        SendMsg(d_, ContinueMsg(seat_));
        break;
    }
  }
  if (myPrize_.MyPrizeRolling) myPrize_.Refresh(now);
}

void TableRewards::PrizePoolMsg(const Frame &msg) {
  const std::optional<PrizeNotice> n = DecodePrizeNotice(msg);
  if (!n) return;
  switch (n->kind) {
    case 1:
      myPrize_.NewAmount(n->amount, clock_.MonotonicMs());
      break;
    case 5: {
      QString text = n->text;
      SysMsg(text.replace(QStringLiteral("XX游戏XX"), QStringLiteral("云雀")));
      break;
    }
    case 6: {
      const QString text = TickerText(n->text);
      if (notices_ != nullptr) notices_->TickerLine(text, n->colour);
      SysMsg(text);
      break;
    }
    case 7:
      pool_.NewPrizePool = n->amount;
      if (n->jade > 0) {
        award_.JadeAwardText = n->jadeText;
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
  rules_.text = StakeRulesText(goods_->GetGoodsPrice(kCigaretteId));
}

void TableRewards::LeaveTable() {
  InitPrizeChip();
  award_.Reset();
}

}  // namespace mj
