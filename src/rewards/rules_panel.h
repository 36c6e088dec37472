// The stake rules panel: its text with the cigarette's price, and who opened
// it (the rules button, or the pointer over the prize bar's amount, which
// closes only what it opened).
#pragma once

#include <QString>
#include <cstdint>

namespace mj {

// The five rule lines joined by CR LF; a price of 0 reads 200.
QString StakeRulesText(std::int32_t price);

// A multiplier badge's tooltip: "骰子加倍 ×" or "财富加倍 ×" and the
// caption beside the badge.
QString DiceBadgeTip(const QString &caption);
QString WealthBadgeTip(const QString &caption);

struct RulesPanel {
  bool visible = false;
  bool openedByPointer = false;  // Tag "1"
  QString text;

  // The rules button: closes an open panel, else opens it with the
  // price of the moment.
  void ButtonClicked(std::int32_t price) {
    if (visible) {
      visible = false;
      return;
    }
    text = StakeRulesText(price);
    visible = true;
    openedByPointer = false;
  }
  // The pointer over the prize bar at (x, y) in the bar's twips; over the
  // amount's digits the panel opens, elsewhere a panel the pointer opened
  // closes.
  void PointerOverBar(int x, int y) {
    if (x >= 350 && x <= 2160 && y >= 100 && y <= 360) {
      PointerOverAmount();
    } else if (visible && openedByPointer) {
      visible = false;
    }
  }
  // The pointer over a digit of the amount.
  void PointerOverAmount() {
    if (visible) return;
    visible = true;
    openedByPointer = true;
  }
  // Esc, or a click on the table.
  void Hide() { visible = false; }
};

}  // namespace mj
