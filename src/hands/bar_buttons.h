// What a click on the bar's round buttons does: 2 continue, 5 the round's
// result, 6 every result so far.
#pragma once

#include <array>

namespace mj {

enum class BarAction {
  None,               // a locked button, or one this plan does not know
  Continue,           // the settlement's continue step (it checks the lock itself)
  ToggleHistory,      // the history window shown or hidden
  HideScore,          // the result window, shown, goes
  ShowCurrentResult,  // the result window of the round shown
};

// locked: the table's ButtonFlags; scoreShown: the result window is shown.
BarAction PlanBarButton(int button, const std::array<bool, 9> &locked, bool scoreShown);

}  // namespace mj
