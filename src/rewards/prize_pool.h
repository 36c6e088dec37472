// Command 95, the server's lottery notices, and the two number displays they
// feed: the prize bar's twelve digit labels and the award frame's eleven
// digit sprites, both rolled by the main loop's tick.
#pragma once

#include "rewards/award_state.h"
#include "session/frame.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace mj {

// Kinds of command 95.
enum class PrizeNoticeKind { OwnPrize = 1, SysLine = 5, Ticker = 6, Award = 7, Wealth = 8 };

// A checked command 95.
struct PrizeNotice {
  int kind = 0;
  QString text;
  // Kind 6: the ticker colour from bytes 9-11 (red low).
  std::uint32_t colour = 0;
  // Kind 1: the amount. Kind 7: the pool (0 below 1000) and the jade
  // amount (0: none, or dropped).
  std::int64_t amount = 0;
  std::int64_t jade = 0;
};

// The bar's, the award frame's and the jade banner's digit places.
constexpr int kBarDigits = 12;
constexpr int kPoolDigits = 11;
constexpr int kJadeDigits = 8;

// Decodes command 95. Empty (and logged) when an amount is not a whole
// number in decimal digits (blanks around them allowed) or needs more places
// than its display has, or when an award text has fewer than four fields.
// A jade amount that is not such a number is dropped alone (and logged): the
// award's pool still counts. Amounts are read from their digits, never
// through a floating-point value.
std::optional<PrizeNotice> DecodePrizeNotice(const Frame &msg);

// The ticker text of kind 6: the part after a second "XX" marker, or the
// whole text when there are not two.
QString TickerText(const QString &text);

// An amount in decimal digits.
QString PrizeAmountText(std::int64_t v);

// The prize bar's amount, shown at once or rolled digit by digit.
struct BarLabel {
  QString caption;
  bool visible = false;
};

class MyPrizeRoller {
 public:
  std::int64_t NewMyPrize = 0;
  bool MyPrizeRolling = false;
  // Time of the last drawn step; none makes the next step due at once.
  std::optional<std::int64_t> RefreshMyPrizeTime;
  int ReMyPrizeWeiState = 0;
  int MyPrizeStep = 0;
  std::array<BarLabel, kBarDigits> labels;

  // Command 95 of kind 1.
  void NewAmount(std::int64_t v, std::int64_t nowMs);
  // One step (the tick's call while rolling, or the direct call).
  void Refresh(std::int64_t nowMs);
  void Reset();
};

// One sprite of sheet 801 or 802.
struct Sprite {
  bool visible = false;
  int cell = 0;          // the cell shown
  int intervalMs = 0;    // 0: paused; else the cells run on at this pace
  int z = 0;             // raised later is higher
};

// The award frame and its digits.
class PoolRoller {
 public:
  // Phases of the frame's animation.
  enum Phase { kStart = 0, kRolling = 1, kFast = 5, kStopping = 10, kStanding = 11 };

  std::int64_t NewPrizePool = 0;
  bool PoolRolling = false;
  std::int64_t PoolStepTime = 0;
  int PoolPhase = kStart;
  int RePoolWei = 0;
  Sprite frame;
  std::array<Sprite, kPoolDigits> digits;  // element 10 the units

  // random: a uniform number in [0, 1).
  explicit PoolRoller(std::function<double()> random) : random_(std::move(random)) {}

  // The award sequence starts the roll (the frame shown and running).
  void Start();
  // One tick while PoolRolling.
  void Refresh(std::int64_t nowMs, AwardState &award);
  // The frame shown and running when hidden.
  void ShowAnimation();
  // Every digit paused; the amount's digits shown at their cells.
  void ShowFinalDigits();
  // Digits and frame paused and hidden.
  void HideDisplay();
  void Reset();

 private:
  void Raise(Sprite &s) { s.z = ++zTop_; }
  std::function<double()> random_;
  int zTop_ = 0;
};

// The cell of an amount's character: its digit, 0 for anything else.
int DigitCell(QChar c);

}  // namespace mj
