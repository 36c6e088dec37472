/*
 * Computes where the award's pictures go and keeps the visibility, cell, timing and stacking of
 * its sprites. Show sizes and places the digits before ShowDigits fills them, because ShowDigits
 * takes the number of elements as its limit. Stacking follows the order of the Raise calls, which
 * draw on one rising counter.
 */
#include "rewards/jade_award.h"

#include <QtMath>
#include <algorithm>

namespace mj {

JadeAwardLayout PlanJadeAward(double sx, double sy) {
  JadeAwardLayout l;
  l.Pic_Jadetask = QRect(qRound(680 * sx), qRound(88 * sy), 200, 70);
  const int side = qRound(350 * sy);
  // One scale sets both sides, so the animation stays square when the table is stretched unevenly.
  l.APNG_Jadefinish = QRect(qRound(340 * sx), qRound(171 * sy), side, side);
  // The banner overlaps the lower part of the animation.
  l.APNG_JadeKuang = QRect(l.APNG_Jadefinish.left() - qRound(30 * sx),
                           l.APNG_Jadefinish.top() + l.APNG_Jadefinish.height() - qRound(50 * sx), 418, 86);
  return l;
}

int JadeDigitX(int n, int i) {
  // Up to four digits centred in the gap 20 apart; from five on 16 apart,
  // overlapping.
  switch (n) {
    case 1:
      return 190;
    case 2:
      return 180 + 20 * i;
    case 3:
      return 170 + 20 * i;
    case 4:
      return 160 + 20 * i;
    default:
      return 140 + 16 * i;
  }
}

void JadeDisplay::Init() {
  finish = Sprite{false, -1, 100, 0};
  banner = Sprite{false, -1, 0, 0};
  for (Sprite &d : digits) {
    d.visible = false;
    d.intervalMs = 0;
  }
}

void JadeDisplay::Show(const QString &text, QPoint bannerAt, double sx) {
  finish.intervalMs = 200;
  finish.visible = true;
  Raise(finish);
  banner.visible = true;
  Raise(banner);
  const int n = static_cast<int>(std::min<qsizetype>(text.size(), kJadeDigits));
  // An empty text still leaves one hidden element, so element 0 exists.
  const std::size_t count = static_cast<std::size_t>(std::max(n, 1));
  digits.assign(count, Sprite{});
  digitAt.assign(count, QPoint());
  for (int i = 0; i < n; ++i)
    digitAt[static_cast<std::size_t>(i)] = bannerAt + QPoint(qRound(JadeDigitX(n, i) * sx), qRound(30 * sx));
  ShowDigits(text);
}

void JadeDisplay::ShowDigits(const QString &text) {
  for (Sprite &d : digits) {
    d.visible = false;
    d.intervalMs = 0;
  }
  const int n = static_cast<int>(std::min<qsizetype>(text.size(), static_cast<qsizetype>(digits.size())));
  const int hi = static_cast<int>(digits.size()) - 1;
  for (int i = 0; i < n; ++i) {
    // Filled from the right: with three elements and the text "45", the 5 goes to element 2, the 4
    // to element 1, and element 0 stays hidden. Going leftwards also raises the left digit last,
    // which puts it on top of its neighbour.
    Sprite &d = digits[static_cast<std::size_t>(hi - i)];
    d.cell = DigitCell(text.at(n - 1 - i));
    d.visible = true;
    Raise(d);
  }
}

void JadeDisplay::Hide() {
  finish.intervalMs = 0;
  finish.visible = false;
  banner.intervalMs = 0;
  banner.visible = false;
  for (Sprite &d : digits) {
    d.intervalMs = 0;
    d.visible = false;
  }
}

}  // namespace mj
