/*
 * Button 2 answers before the lock is looked at; 5 and 6 are range-checked first, so the array
 * index stays valid.
 */
#include "hands/bar_buttons.h"

namespace mj {

BarAction PlanBarButton(int button, const std::array<bool, 9> &locked, bool scoreShown) {
  if (button == 2) return BarAction::Continue;
  if (button != 5 && button != 6) return BarAction::None;
  if (locked[static_cast<std::size_t>(button)]) return BarAction::None;
  if (button == 6) return BarAction::ToggleHistory;
  return scoreShown ? BarAction::HideScore : BarAction::ShowCurrentResult;
}

}  // namespace mj
