// The tournament command decoder: commands 72 to 99 as the dispatcher hands
// them over, one block per command. Every block decodes its frame into a
// checked record before it changes anything; a frame whose counts run past
// the frame or whose numbers lie outside what the client handles is dropped
// and logged. A text that fills its window is taken whole.
#pragma once

#include "match/match_env.h"

namespace mj {

// Runs the block of the frame's command (byte 3); codes without a block do
// nothing.
void MsgDecode_Match(MatchEnv &env, const Frame &msg);

// The tournament display goes off: the configuration and list flags
// cleared, both strips and the open button hidden and disabled.
void MatchUiOff(MatchEnv &env);

void SignUpResultMsg(MatchEnv &env, const Frame &msg);   // 72
void SignUpCancelMsg(MatchEnv &env, const Frame &msg);   // 73
void MyMatchStatesMsg(MatchEnv &env, const Frame &msg);  // 74
void MatchStartEndMsg(MatchEnv &env, const Frame &msg);  // 75
void MyPlaceMsg(MatchEnv &env, const Frame &msg);        // 77
void FinalPlaceMsg(MatchEnv &env, const Frame &msg);     // 78
void RankListMsg(MatchEnv &env, const Frame &msg);       // 79
void ServerTimeMsg(MatchEnv &env, const Frame &msg);     // 81
void MatchListMsg(MatchEnv &env, const Frame &msg);      // 82
void NextRoundMsg(MatchEnv &env, const Frame &msg);      // 83

}  // namespace mj
