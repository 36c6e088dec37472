#include "match/match_goods.h"

namespace mj {

// Not decoded yet: these commands change nothing.
void MyGoodsMsg(MatchEnv &, const Frame &) {}
void GoodsChangeMsg(MatchEnv &, const Frame &) {}
void MatchCountersMsg(MatchEnv &, const Frame &) {}
void ChampionMsg(MatchEnv &, const Frame &) {}
void SignUpLeadMsg(MatchEnv &, const Frame &) {}
void CoinTextMsg(MatchEnv &, const Frame &) {}
void CoinChangeMsg(MatchEnv &, const Frame &) {}
void TickerMsg(MatchEnv &, const Frame &) {}

}  // namespace mj
