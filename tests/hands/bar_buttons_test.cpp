// The bar's round buttons: which step a click runs.
#include "hands/bar_buttons.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

// The same button can run different steps: unlocked, button 5 gives ShowCurrentResult while no
// score is shown and HideScore once one is, whereas button 6 toggles the history either way.
TEST(BarButtons, EachClickRunsItsStep) {
  struct Case {
    int button;
    bool locked;
    bool scoreShown;
    BarAction expected;
  };
  const Case cases[] = {
      {2, false, false, BarAction::Continue},
      {2, true, true, BarAction::Continue},  // the continue step checks its own lock
      {5, false, false, BarAction::ShowCurrentResult},
      {5, false, true, BarAction::HideScore},
      {5, true, false, BarAction::None},
      {6, false, false, BarAction::ToggleHistory},
      {6, false, true, BarAction::ToggleHistory},
      {6, true, false, BarAction::None},
      {0, false, false, BarAction::None},
      {8, false, false, BarAction::None},
      {9, false, false, BarAction::None},
      {-1, false, false, BarAction::None},
  };
  for (const Case &c : cases) {
    std::array<bool, 9> locked{};
    // Buttons 9 and -1 have no slot among the nine flags, and writing there would leave the array.
    // PlanBarButton gets them with no lock set and must answer None from the number alone.
    if (c.button >= 0 && c.button < 9) locked[static_cast<std::size_t>(c.button)] = c.locked;
    EXPECT_EQ(PlanBarButton(c.button, locked, c.scoreShown), c.expected)
        << c.button << " " << c.locked << " " << c.scoreShown;
  }
}

}  // namespace
}  // namespace mj
