#include "rewards/stake_rules.h"

#include "session/number_text.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>

Q_LOGGING_CATEGORY(lcStakeRules, "mj.rewards.stake")

namespace mj {
namespace {

// The rules converge within a few runs; a chain longer than this would be a
// fault of the rules, and is cut rather than followed for ever.
constexpr int kMaxRuns = 32;

// A value written into a box: its digits when whole, else its shortest
// decimal form.
QString ValueText(double v) {
  if (std::trunc(v) == v && std::fabs(v) < 9.0e18) return NumberText(static_cast<std::int64_t>(v));
  return QString::number(v, 'g', 15);
}

struct BuyRun {
  BuyPanel &panel;
  const BuyContext &c;
  int runs = 0;

  void Set(const QString &text) {
    if (text == panel.count) return;
    panel.count = text;
    Validate();
  }
  void Validate() {
    if (++runs > kMaxRuns) {
      qCWarning(lcStakeRules) << "purchase count rules did not settle";
      return;
    }
    if (!IsNumberText(panel.count)) Set(panel.count.isEmpty() ? QStringLiteral("0") : ValueText(NumericValue(panel.count)));
    Set(WholeText(NumericValue(panel.count)));
    const std::int32_t affordable = c.AffordableCount();
    if (!c.canBuyNow) {
      if (NumericValue(panel.count) <= 0) Set(QStringLiteral("1"));
      if (NumericValue(panel.count) > affordable) Set(NumberText(affordable));
    } else {
      if (std::trunc(NumericValue(panel.count)) + c.collected <= 0) Set(QStringLiteral("1"));
      if (std::trunc(NumericValue(panel.count)) + c.collected > affordable) {
        const std::int64_t rest = std::int64_t{affordable} - c.collected;
        Set(rest < 1 ? QStringLiteral("0") : NumberText(rest));
      }
    }
    RefreshBuyLabels(panel, c);
  }
};

struct StakeRun {
  QString &box;
  const StakeContext &c;
  BuyPanel &panel;
  StakeEffects fx;

  void Set(const QString &text) {
    if (text == box) return;
    box = text;
    Validate();
  }
  void Validate() {
    if (++fx.runs > kMaxRuns) {
      qCWarning(lcStakeRules) << "stake rules did not settle";
      return;
    }
    if (!box.isEmpty() && !IsNumberText(box)) Set(ValueText(NumericValue(box)));
    if (!box.isEmpty()) Set(WholeText(NumericValue(box)));
    if (NumericValue(box) < 0) Set(QStringLiteral("1"));
    // A negative maximum from the configuration holds the stake at 0: held at
    // the negative value, rule 3 and this one would rewrite each other.
    const std::int32_t maxChip = std::max(c.maxChip, 0);
    if (NumericValue(box) > maxChip) Set(NumberText(maxChip));
    if (NumericValue(box) >= c.owned) {
      if (c.buy.price > 0) panel.visible = true;
      panel.total.clear();
      SetBuyCount(panel, QStringLiteral("1"), c.buy);
      RefreshBuyLabels(panel, c.buy);
      fx.buyPanelOffered = true;
      Set(NumberText(c.owned));
    }
  }
};

}  // namespace

bool IsNumberText(QStringView text) {
  static const QRegularExpression number(
      QStringLiteral("^[ \\t]*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?[ \\t]*$"));
  return number.match(text.toString()).hasMatch();
}

QString WholeText(double v) {
  const double t = std::trunc(v);
  if (t >= 9.2e18) return NumberText(std::numeric_limits<std::int64_t>::max());
  if (t <= -9.2e18) return NumberText(std::numeric_limits<std::int64_t>::min());
  return NumberText(static_cast<std::int64_t>(t));
}

std::int32_t BuyContext::AffordableCount() const {
  if (price <= 0 || !(FreeAmount() > price)) return 1;
  // Rounded down: a count the free amount pays only in part would send an
  // order into the room's reserve.
  return static_cast<std::int32_t>(std::clamp(std::floor(FreeAmount() / price), 1.0, 1000.0));
}

void RefreshBuyLabels(BuyPanel &panel, const BuyContext &c) {
  panel.total = QStringLiteral("合计：") + ValueText(NumericValue(panel.count) * c.price);
  panel.free = QStringLiteral("可用金额：") + ValueText(c.ShownFreeAmount()) + QStringLiteral("金");
}

int SetBuyCount(BuyPanel &panel, const QString &text, const BuyContext &c) {
  BuyRun run{panel, c};
  run.Set(text);
  return run.runs;
}

int ValidateBuyCount(BuyPanel &panel, const BuyContext &c) {
  BuyRun run{panel, c};
  run.Validate();
  return run.runs;
}

StakeEffects SetStakeText(QString &box, const QString &text, const StakeContext &c, BuyPanel &panel) {
  StakeRun run{box, c, panel, {}};
  run.Set(text);
  return run.fx;
}

}  // namespace mj
