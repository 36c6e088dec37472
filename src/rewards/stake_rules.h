// The rules of the stake box and of the purchase count box. Each box's
// validation runs again on every text it writes (a rewrite to the same text
// raises nothing), so a rule that changes the text validates the new text
// before the next rule goes on. Here those rules are functions from a text
// and what they read to the text they end with and the effects they had.
#pragma once

#include <QString>
#include <QStringView>
#include <algorithm>
#include <cstdint>

namespace mj {

// The text as a whole reads as a number (sign, digits, a decimal point, an
// exponent), blanks around it allowed. The empty text is none.
bool IsNumberText(QStringView text);

// The whole part of a value, truncated toward zero, as a number text; a
// value beyond the 64-bit range is held at its end.
QString WholeText(double v);

// The cigarette goods id, the stake's goods.
constexpr std::int32_t kCigaretteId = 3;

// What the purchase count reads. The affordable count and the labels come
// from it.
struct BuyContext {
  double ucoin = 0;         // the player's coins
  double roombase = 0;      // the room's reserved amount
  std::int32_t price = 0;   // a cigarette's price in coins
  bool canBuyNow = false;   // a hand is being played: orders are collected
  std::int32_t collected = 0;  // cigarettes ordered during this hand so far
  double unpaid = 0;        // coins of orders sent and not yet paid

  // The coins not promised to an order sent before.
  double Spendable() const { return std::max(0.0, ucoin - unpaid); }
  double FreeAmount() const { return Spendable() - roombase; }
  // The free amount, or the spendable coins themselves when below the
  // reserve.
  double ShownFreeAmount() const { return Spendable() >= roombase ? FreeAmount() : Spendable(); }
  // How many whole items the free amount pays: free amount / price rounded
  // down when the free amount is above the price, else 1 (the box's least
  // count; submit refuses an order the free amount cannot pay); then
  // 1 .. 1000. A price of 0 (or below) allows one item and divides by
  // nothing.
  std::int32_t AffordableCount() const;
};

// The purchase panel's contents.
struct BuyPanel {
  bool visible = false;
  QString count;   // Txt_buy_num
  QString total;   // Lb_buy_all
  QString free;    // Lb_buy_my
};

// "合计：" with count x price, "可用金额：" with the shown free amount and "金".
void RefreshBuyLabels(BuyPanel &panel, const BuyContext &c);

// Sets the count box's text and runs its validation to its end (the labels
// refreshed). Returns the number of validation runs (0 when the text did not
// change).
int SetBuyCount(BuyPanel &panel, const QString &text, const BuyContext &c);
// Runs the count box's validation on the text it holds, after what it reads
// changed (the labels refreshed).
int ValidateBuyCount(BuyPanel &panel, const BuyContext &c);

// What the stake box reads.
struct StakeContext {
  std::int32_t owned = 0;   // cigarettes owned
  std::int32_t maxChip = 0; // the room's largest stake (computed before use)
  BuyContext buy;
};

// Effects of a stake validation beyond the text.
struct StakeEffects {
  // The stake reached the cigarettes owned: the purchase panel was set to
  // a count of 1 (and shown when the price is above 0).
  bool buyPanelOffered = false;
  int runs = 0;
};

// Sets the stake box's text and runs its validation to its end; the
// purchase panel is offered in `panel` when the stake reaches the owned
// count.
StakeEffects SetStakeText(QString &box, const QString &text, const StakeContext &c, BuyPanel &panel);

}  // namespace mj
