// Puts the rewards side's sprite records (prize_pool.h) on their sheet
// controls.
#pragma once

#include "rewards/prize_pool.h"

#include <utility>
#include <vector>

class QWidget;

namespace mj {

class APNG;

// Shows or hides w when that changes anything.
void SetShown(QWidget *w, bool on);
// The sprite's pace, cell (-1 keeps the control's own) and visibility.
void ApplySprite(APNG *w, const Sprite &s);
// Raises the controls of a positive stacking rank, lowest rank first, so
// that a sprite raised later by the model stands higher.
void RaiseByRank(std::vector<std::pair<int, QWidget *>> ranked);

}  // namespace mj
