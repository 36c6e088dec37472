// Building the match list once both the configuration file and the player's
// match states are in: the announced matches are linked to their
// definitions, split into display rows, the first page drawn and the strips
// shown.
#pragma once

#include "match/match_env.h"

namespace mj {

// Links every announced match to its definition when the list was announced
// anew (the first match not linked yet): its index, kind, the finished
// round's empty prize table and the coming round's prize table; the name of
// the last linked match becomes CurMatchName; then the display rows are
// rebuilt. False when no match is announced or one has no definition (the
// matches before it stay linked). A list already linked is left as it is.
bool LinkCurMatches(MatchRecords &m);

// Splits the rows, links, draws page 1 and shows the strips, then sets
// MatchListOk. When no page can be drawn the configuration and list flags
// (MatchCfgOk, MatchListOk, MatchCfgLoading) are cleared and nothing is
// shown.
bool BuildMatchList(MatchEnv &env);

}  // namespace mj
