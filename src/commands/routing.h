// Which case of the dispatcher each command number reaches.
#pragma once

#include <cstdint>

namespace mj {

enum class Route : std::uint8_t {
  Deal,             // 1
  Discarded,        // 2
  Roster,           // 3
  RoundStart,       // 4
  Draw,             // 5
  ActionPrompt,     // 6
  OperationDone,    // 7
  Birds,            // 8
  PlayerResult,     // 9
  CountdownAni,     // 13
  Nothing,          // 14: a case of its own that does nothing
  HandShown,        // 15
  RoundEnd,         // 16
  SettleDetail,     // 17
  LoginResult,      // 18
  ChatRelay,        // 19: the frame reader showed it already
  PlayerInfo,       // 20
  PlayerLeft,       // 21
  SessionClosed,    // 22
  ReadyMark,        // 23
  ReconnectResult,  // 29
  SeatLayout,       // 40
  BankerWind,       // 41
  Prop,             // 44, 45
  PropChest,        // 46
  MatchInfo,        // 47
  Match,            // 72 to 99
  Other,            // every other number: the props plug-in
};

// The case of a command number (the frame's byte 3).
Route RouteOf(int cmd);
// The case's name, for logs and tests.
const char *RouteName(Route r);

}  // namespace mj
