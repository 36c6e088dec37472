// The jade award's display: the congratulation animation (sheet 803), the
// banner 获得 … 个翡翠 (sheet 805) and, in the banner's gap, one gold digit
// (sheet 804) per character of the awarded amount. Plain data: the widgets
// apply it.
#pragma once

#include "rewards/prize_pool.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <vector>

namespace mj {

// Places on the table at its scale.
struct JadeAwardLayout {
  QRect Pic_Jadetask;
  QRect APNG_Jadefinish;
  QRect APNG_JadeKuang;
};
JadeAwardLayout PlanJadeAward(double scaleX, double scaleY);

// Sheets and the digit's size (plain pixels).
constexpr int kJadeFinishSheet = 803;
constexpr int kJadeDigitSheet = 804;
constexpr int kJadeBannerSheet = 805;
constexpr QSize kJadeDigitSize{22, 29};

// The design x, from the banner's left, of digit i of an amount of n.
int JadeDigitX(int n, int i);

class JadeDisplay {
 public:
  // The congratulation animation and the banner. A cell of -1 keeps the
  // cell the sheet is on (the animation runs on from it).
  Sprite finish{false, -1, 0, 0};
  Sprite banner{false, -1, 0, 0};
  // One element per character of the amount shown, element 0 always.
  std::vector<Sprite> digits = std::vector<Sprite>(1);
  std::vector<QPoint> digitAt = std::vector<QPoint>(1);

  // Laid out and hidden; the hidden animation runs on at 100 ms a cell.
  // Every digit hidden (their count is kept).
  void Init();
  // The animation at 200 ms a cell, the banner and the digits of text on
  // top, placed from the banner's top left at the table's horizontal scale.
  void Show(const QString &text, QPoint bannerAt, double scaleX);
  // Every digit hidden, then those of text shown at their cells, the left
  // one on top where they overlap.
  void ShowDigits(const QString &text);
  // Everything paused and hidden.
  void Hide();

 private:
  void Raise(Sprite &s) { s.z = ++zTop_; }
  int zTop_ = 0;
};

}  // namespace mj
