#include "match/match_list.h"

namespace mj {

bool BuildMatchList(MatchEnv &) { return false; }

}  // namespace mj
