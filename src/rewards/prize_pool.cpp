/*
 * Decodes the lottery notices and animates the two amounts they carry. DecodePrizeNotice turns the
 * amount texts into checked integers, so the rollers need no parsing. MyPrizeRoller rolls a
 * changed amount in place by place from the units, while PoolRoller takes its sprites through
 * timed phases. Neither reads a clock: the caller passes nowMs to Refresh again and again, and a
 * call makes one step at most. PoolRoller stops when AwardPending is cleared and clears it itself
 * once the digits have stood long enough.
 */
#include "rewards/prize_pool.h"

#include "session/number_text.h"
#include "session/text.h"

#include <QLoggingCategory>
#include <algorithm>

Q_LOGGING_CATEGORY(lcPrizePool, "mj.rewards.prizepool")

namespace mj {
namespace {

constexpr int kKindAt = 16;
constexpr int kTextEnd = 256;  // a lead byte at 255 takes byte 256
constexpr int kBarLast = kBarDigits - 1;
constexpr int kPoolLast = kPoolDigits - 1;
constexpr std::int64_t kPoolFloor = 1000;

// An amount's text read for a display of `places` digits. Empty, and
// logged under `what`, when it is not a whole number in decimal digits
// with at most blanks and tabs around it, or when its digits without the
// leading zeros need more places.
std::optional<std::int64_t> AmountOf(QStringView text, int places, const char *what) {
  const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
  qsizetype first = 0, end = text.size();
  while (first < end && blank(text[first])) ++first;
  while (end > first && blank(text[end - 1])) --end;
  const QStringView digits = text.sliced(first, end - first);
  // Compares with ASCII digits because QChar's own digit test also accepts those of other scripts,
  // for which the subtraction below gives wrong values.
  if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
    qCWarning(lcPrizePool) << what << "is not a whole number in decimal digits; dropped";
    return std::nullopt;
  }
  // The last digit is kept even when it is 0, so "000" reads as 0, and "0012" fits two places.
  qsizetype lead = 0;
  while (lead < digits.size() - 1 && digits[lead] == u'0') ++lead;
  if (digits.size() - lead > places) {
    qCWarning(lcPrizePool) << what << "longer than its" << places << "places; dropped";
    return std::nullopt;
  }
  std::int64_t v = 0;
  for (qsizetype i = lead; i < digits.size(); ++i) v = v * 10 + (digits[i].unicode() - u'0');
  return v;
}

}  // namespace

QString PrizeAmountText(std::int64_t v) { return NumberText(v); }

int DigitCell(QChar c) { return c >= u'0' && c <= u'9' ? c.unicode() - u'0' : 0; }

QString TickerText(const QString &text) {
  const QString marker = QStringLiteral("XX");
  const qsizetype p1 = text.indexOf(marker);
  if (p1 < 0) return text;
  // Searching from p1 + 2 keeps the markers from overlapping: "XXX" comes back whole, "aXXbXXc"
  // gives "c".
  const qsizetype p2 = text.indexOf(marker, p1 + 2);
  if (p2 < 0) return text;
  return text.mid(p2 + 2);
}

std::optional<PrizeNotice> DecodePrizeNotice(const Frame &msg) {
  PrizeNotice n;
  n.kind = msg[kKindAt] + 256 * msg[kKindAt + 1];
  const int first = (n.kind == 7 || n.kind == 8) ? 19 : 18;
  n.text = DoubleByteText(msg, first, kTextEnd, LeadAtFieldEnd::TakesNextByte);
  n.colour = msg[9] | (std::uint32_t{msg[10]} << 8) | (std::uint32_t{msg[11]} << 16);
  if (n.kind == 1) {
    const std::optional<std::int64_t> amount = AmountOf(n.text, kBarDigits, "prize amount");
    if (!amount) return std::nullopt;
    n.amount = *amount;
  } else if (n.kind == 7) {
    // split keeps empty fields, so ";2500;;12" passes with pool 2500 and jade 12.
    const QStringList fields = n.text.split(u';');
    if (fields.size() < 4) {
      qCWarning(lcPrizePool) << "award text without its four fields; dropped";
      return std::nullopt;
    }
    const std::optional<std::int64_t> amount = AmountOf(fields[1], kPoolDigits, "award amount");
    if (!amount) return std::nullopt;
    n.amount = *amount < kPoolFloor ? 0 : *amount;
    n.jade = AmountOf(fields[3], kJadeDigits, "jade amount").value_or(0);
  }
  return n;
}

void MyPrizeRoller::NewAmount(std::int64_t v, std::int64_t nowMs) {
  // A roll needs an earlier amount to change from; a first amount, or the same one again, is shown
  // at once and ends a roll in progress. Clearing the time and both counters makes a change during
  // a roll start over from the units.
  if (NewMyPrize > 0 && NewMyPrize != v) {
    NewMyPrize = v;
    RefreshMyPrizeTime.reset();
    ReMyPrizeWeiState = 0;
    MyPrizeStep = 0;
    MyPrizeRolling = true;
    return;
  }
  MyPrizeRolling = false;
  NewMyPrize = v;
  Refresh(nowMs);
}

void MyPrizeRoller::Refresh(std::int64_t nowMs) {
  const QString s = PrizeAmountText(NewMyPrize);
  const int n = static_cast<int>(s.size());
  const auto place = [&](int j) -> BarLabel * { return kBarLast - j >= 0 ? &labels[kBarLast - j] : nullptr; };
  const auto show = [&](int j, const QString &caption) {
    if (BarLabel *l = place(j)) *l = BarLabel{caption, true};
  };
  if (!MyPrizeRolling) {
    labels.fill(BarLabel{});
    for (int j = 0; j < n; ++j) show(j, s.at(n - 1 - j));
    return;
  }
  if (ReMyPrizeWeiState == 0) std::fill(labels.begin(), labels.begin() + 10, BarLabel{});
  if (n <= ReMyPrizeWeiState) {
    MyPrizeRolling = false;
    return;
  }
  // The unsettled places have run through 0 to 9 together; now the lowest takes its real digit.
  // For 50 the units settle on 0 after the first pass, the tens on 5 after the second.
  if (MyPrizeStep >= 10) {
    show(ReMyPrizeWeiState, s.at(n - 1 - ReMyPrizeWeiState));
    ++ReMyPrizeWeiState;
    MyPrizeStep = 0;
    return;
  }
  const std::int64_t pace = MyPrizeStep < 5 ? 200 : 100;
  if (RefreshMyPrizeTime && nowMs - *RefreshMyPrizeTime <= pace) return;
  for (int j = ReMyPrizeWeiState; j < n; ++j) show(j, QString::number(MyPrizeStep));
  ++MyPrizeStep;
  RefreshMyPrizeTime = nowMs;
}

void MyPrizeRoller::Reset() {
  labels.fill(BarLabel{});
  // With the amount back at 0, the next NewAmount shows its value without a roll.
  NewMyPrize = 0;
  MyPrizeRolling = false;
  RefreshMyPrizeTime.reset();
  ReMyPrizeWeiState = 0;
  MyPrizeStep = 0;
}

void PoolRoller::Start() {
  PoolStepTime = 0;
  RePoolWei = 0;
  PoolPhase = kStart;
  PoolRolling = true;
  frame.visible = true;
  frame.intervalMs = 200;
  Raise(frame);
}

void PoolRoller::Refresh(std::int64_t nowMs, AwardState &award) {
  // An award ended elsewhere stops the roll but leaves the sprites as they are; hiding them takes
  // HideDisplay.
  if (!award.AwardPending) {
    PoolRolling = false;
    return;
  }
  const QString s = PrizeAmountText(NewPrizePool);
  const int n = std::min(static_cast<int>(s.size()), kPoolDigits);
  const auto place = [&](int j) -> Sprite & { return digits[static_cast<std::size_t>(kPoolLast - j)]; };
  const std::int64_t elapsed = nowMs - PoolStepTime;
  const auto next = [&](int phase) {
    PoolPhase = phase;
    PoolStepTime = nowMs;
  };
  // PoolStepTime holds the start of the current phase. The digits roll for over 1 second, run
  // faster for over 2, stop on the amount at the next tick and stand for over 5 before they are
  // hidden.
  switch (PoolPhase) {
    case kStart:
      ShowAnimation();
      for (int j = RePoolWei; j < n; ++j) {
        Sprite &e = place(j);
        if (RePoolWei == 0 && !e.visible) {
          // The product is cut to a cell from 0 to 8: 0.5 gives 4.
          const double r = std::clamp(random_ ? random_() : 0.0, 0.0, 0.999999);
          e.cell = static_cast<int>(r * 9);
          e.visible = true;
          Raise(e);
        }
        e.intervalMs = 100;
      }
      next(kRolling);
      break;
    case kRolling:
      if (elapsed <= 1000) break;
      for (int j = 0; j < n; ++j) place(j).intervalMs = 50;
      next(kFast);
      break;
    case kFast:
      if (elapsed > 2000) next(kStopping);
      break;
    case kStopping:
      for (int j = 0; j < n; ++j) {
        place(j).intervalMs = 0;
        place(j).cell = DigitCell(s.at(s.size() - 1 - j));
      }
      next(kStanding);
      break;
    case kStanding:
      if (elapsed <= 5000) break;
      HideDisplay();
      PoolRolling = false;
      award.AwardPending = false;
      break;
    default:
      break;
  }
}

void PoolRoller::ShowAnimation() {
  // A frame already shown is not raised again, so this call after Start cannot lift it over the
  // digits.
  if (frame.visible) return;
  frame.visible = true;
  Raise(frame);
  frame.intervalMs = 200;
}

void PoolRoller::ShowFinalDigits() {
  for (Sprite &e : digits) {
    e.intervalMs = 0;
    e.visible = false;
  }
  const QString s = PrizeAmountText(NewPrizePool);
  const int n = std::min(static_cast<int>(s.size()), kPoolDigits);
  // Fills from the right: 2500 puts 2, 5, 0, 0 into elements 7 to 10, and those before them stay
  // hidden.
  for (int i = 0; i < n; ++i) {
    Sprite &e = digits[static_cast<std::size_t>(kPoolLast - i)];
    e.cell = DigitCell(s.at(s.size() - 1 - i));
    if (!e.visible) {
      e.visible = true;
      Raise(e);
    }
  }
}

void PoolRoller::HideDisplay() {
  for (Sprite &e : digits) {
    e.intervalMs = 0;
    e.visible = false;
  }
  frame.intervalMs = 0;
  frame.visible = false;
}

// zTop_ runs on, so sprites raised after a reset still stand above earlier ones.
void PoolRoller::Reset() {
  HideDisplay();
  NewPrizePool = 0;
  PoolRolling = false;
  PoolStepTime = 0;
  PoolPhase = kStart;
  RePoolWei = 0;
}

}  // namespace mj
