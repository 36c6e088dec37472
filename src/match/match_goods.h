// The goods, coin, counter, champion, sign-up lead and ticker commands.
#pragma once

#include "match/match_env.h"

namespace mj {

void MyGoodsMsg(MatchEnv &env, const Frame &msg);        // 85
void GoodsChangeMsg(MatchEnv &env, const Frame &msg);    // 86
void MatchCountersMsg(MatchEnv &env, const Frame &msg);  // 87, 88
void ChampionMsg(MatchEnv &env, const Frame &msg);       // 89
void SignUpLeadMsg(MatchEnv &env, const Frame &msg);     // 90
void CoinTextMsg(MatchEnv &env, const Frame &msg);       // 91
void CoinChangeMsg(MatchEnv &env, const Frame &msg);     // 92
void TickerMsg(MatchEnv &env, const Frame &msg);         // 93

}  // namespace mj
