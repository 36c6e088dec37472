// Building the match list once both the configuration file and the player's
// match states are in: the announced matches are linked to their
// definitions, split into display rows, the first page drawn and the strips
// shown.
#pragma once

#include "match/match_env.h"

namespace mj {

// Sets MatchListOk when the list was built.
bool BuildMatchList(MatchEnv &env);

}  // namespace mj
