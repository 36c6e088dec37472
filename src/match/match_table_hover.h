// The pointer back on the table: the tournament panels' close, page and
// refresh buttons that show their hover picture go back to their normal one
// (the page and refresh buttons only while their panel is open, and only
// when enabled and visible, so a waiting button keeps its picture).
#pragma once

#include "match/match_panel_state.h"

namespace mj {

// True when a picture changed.
bool ResetPanelHoversFromTable(MatchPanelState &s);

}  // namespace mj
