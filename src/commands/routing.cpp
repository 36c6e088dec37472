/*
 * Turns a command number into the dispatcher case that handles it, and a case into its printable
 * name. Both functions are plain switch lookups without shared state, so they can be called in any
 * order. A number that has no case of its own is not an error: it still gets a route, by range or
 * as the fallback.
 */
#include "commands/routing.h"

namespace mj {

// Accepts any int. For example, 44 and 45 share Prop, while 10, 0 or a negative number leaves the
// switch through default, misses the range below and becomes Other.
Route RouteOf(int cmd) {
  switch (cmd) {
    case 1: return Route::Deal;
    case 2: return Route::Discarded;
    case 3: return Route::Roster;
    case 4: return Route::RoundStart;
    case 5: return Route::Draw;
    case 6: return Route::ActionPrompt;
    case 7: return Route::OperationDone;
    case 8: return Route::Birds;
    case 9: return Route::PlayerResult;
    case 13: return Route::CountdownAni;
    case 14: return Route::Nothing;
    case 15: return Route::HandShown;
    case 16: return Route::RoundEnd;
    case 17: return Route::SettleDetail;
    case 18: return Route::LoginResult;
    case 19: return Route::ChatRelay;
    case 20: return Route::PlayerInfo;
    case 21: return Route::PlayerLeft;
    case 22: return Route::SessionClosed;
    case 23: return Route::ReadyMark;
    case 29: return Route::ReconnectResult;
    case 40: return Route::SeatLayout;
    case 41: return Route::BankerWind;
    case 44:
    case 45: return Route::Prop;
    case 46: return Route::PropChest;
    case 47: return Route::MatchInfo;
    default: break;
  }
  // Both ends belong to the range: 72 and 99 give Match, 71 and 100 give Other. Since the switch
  // runs first, a case label added for a number in this range would win over it.
  if (cmd >= 72 && cmd <= 99) return Route::Match;
  return Route::Other;
}

// Returns string literals, so the pointer stays valid and must not be freed. With no default
// label, a compiler's switch warnings can point out an enumerator that lacks a name.
const char *RouteName(Route r) {
  switch (r) {
    case Route::Deal: return "DealMsg";
    case Route::Discarded: return "DiscardedMsg";
    case Route::Roster: return "RosterMsg";
    case Route::RoundStart: return "RoundStartMsg";
    case Route::Draw: return "DrawMsg";
    case Route::ActionPrompt: return "ActionPromptMsg";
    case Route::OperationDone: return "OperationDoneMsg";
    case Route::Birds: return "BirdsMsg";
    case Route::PlayerResult: return "PlayerResultMsg";
    case Route::CountdownAni: return "CountdownAniMsg";
    case Route::Nothing: return "none";
    case Route::HandShown: return "HandShownMsg";
    case Route::RoundEnd: return "RoundEndMsg";
    case Route::SettleDetail: return "SettleDetailMsg";
    case Route::LoginResult: return "LoginResultMsg";
    case Route::ChatRelay: return "ChatRelayMsg";
    case Route::PlayerInfo: return "PlayerInfoMsg";
    case Route::PlayerLeft: return "PlayerLeftMsg";
    case Route::SessionClosed: return "SessionClosedMsg";
    case Route::ReadyMark: return "ReadyMarkMsg";
    case Route::ReconnectResult: return "ReconnectResultMsg";
    case Route::SeatLayout: return "SeatLayoutMsg";
    case Route::BankerWind: return "BankerWindMsg";
    case Route::Prop: return "PropMsg";
    case Route::PropChest: return "PropChestMsg";
    case Route::MatchInfo: return "MatchInfoMsg";
    case Route::Match: return "MatchMsg";
    case Route::Other: return "plug-in";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "?";
}

}  // namespace mj
