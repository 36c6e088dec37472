// The checked records of the server commands this client handles itself.
// Each decoder reads one 272-byte frame; it returns nothing when the frame
// fails a check, and the dispatcher then drops it.
#pragma once

#include "session/frame.h"
#include "session/user_detail.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace mj {

// Command 3: one seat of the roster (the name was taken by the frame reader).
struct RosterRecord {
  std::uint8_t seat = 0;
};
std::optional<RosterRecord> DecodeRoster(const Frame &f);

// Command 13.
struct CountdownAniRecord {
  bool start = false;  // Value(0) = 2
};
CountdownAniRecord DecodeCountdownAni(const Frame &f);

// Command 18.
struct LoginResultRecord {
  int result = 0;  // 1 accepted, 2 start refused, other: verification failed
  std::uint8_t timeoutLimit = 0;
  std::uint8_t countdownStart = 0;
  QString adUrl;
};
LoginResultRecord DecodeLoginResult(const Frame &f);

// Command 22.
struct SessionClosedRecord {
  QString text;
};
SessionClosedRecord DecodeSessionClosed(const Frame &f);

// Command 23.
struct ReadyMarkRecord {
  bool ready = false;
  QString name;
};
ReadyMarkRecord DecodeReadyMark(const Frame &f);

// Command 41: the banker's seat bit, two display values and the two special
// tiles (0 for none, else a suit tile or the red dragon &H15). The command
// always clears the table: a seat that is not one bit leaves the wind unnamed
// (seatIsBit false) and a special tile that is no tile becomes 0; `odd` says
// that something was left out, for the log.
struct BankerWindRecord {
  std::uint8_t seat = 0;
  bool seatIsBit = false;
  std::array<std::int16_t, 2> info{};
  std::int16_t special = 0;
  std::int16_t special2 = 0;
  bool odd = false;
};
BankerWindRecord DecodeBankerWind(const Frame &f);
// The wind character of a banker's seat bit: 1 "北", 2 "西", 4 "南", 8 "东".
QString WindOfSeat(std::uint8_t seat);

// Command 20: one player's profile. The seat value is 15 (the local
// player), a seat bit, or 0 (a player taking a free place).
struct ProfileRecord {
  std::uint8_t seat = 0;
  QString uid;  // the user-id text, bytes 168-183
  bool ready = false;
  std::uint32_t wealth = 0;  // unsigned
  bool rule0 = false;
  bool rule2 = false;
  bool propsMayStart = false;  // byte 255 is 0
  UserDetail detail;
};
std::optional<ProfileRecord> DecodeProfile(const Frame &f);

// Where a profile goes: the table position, or the own-seat path (the
// local player's seat bit: only the plug-in's user info and the wealth
// badge), or nowhere (no free place for a joining player).
struct ProfileTarget {
  int position = 0;
  bool ownSeatBit = false;
};
std::optional<ProfileTarget> TargetOfProfile(std::uint8_t seat, std::uint8_t ownSeat, int othersPresent,
                                             const std::array<bool, 4> &nameLineEmpty);

// Command 21: the name of the player who left (byte text from byte 16, its
// first byte always taken, one lower when byte 8 is 1) and the restart
// countdown's length. A frame that marks the first byte as raised but
// carries 0 there is refused.
struct PlayerLeftRecord {
  QString name;
  int restartSecs = 15;  // 10 when byte 11 is 1
};
std::optional<PlayerLeftRecord> DecodePlayerLeft(const Frame &f);
// Command 7: a seat's claim as the server confirms it. The meld's tiles
// are checked for the operations that lay them out; an opening-hand win
// (kind 3) carries its laid-down tiles instead.
struct OperationDoneRecord {
  std::uint8_t seat = 0;
  std::int16_t op = 0;
  std::array<std::int16_t, 3> tiles{};
  std::uint8_t kind = 0;
  // Kind 3: the tiles up to the first zero byte or the 14th, and their
  // number.
  std::array<std::int16_t, 14> shown{};
  int shownCount = 0;
};
std::optional<OperationDoneRecord> DecodeOperationDone(const Frame &f);

// Command 16's new-banker notice carries the local user's id.
std::optional<std::uint32_t> NewBankerUid(const Frame &f);

}  // namespace mj
