// What a seat panel shows of a player's profile, and the rules that turn
// the profile into the panel's pictures and texts.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace mj {

// The profile fields the seat panels read.
struct SeatProfile {
  QString username;
  QString face;  // avatar code such as "m1" or "w3"
  QString nick;
  QString levelText;
  QString uid;
  double ucoin = 0;
  std::uint8_t vip = 0;
  double watchNo = 0;
};

// Copies the panel's fields from any profile record with these field names.
template <class Rec>
SeatProfile ProfileOf(const Rec &r) {
  SeatProfile p;
  p.username = r.username;
  p.face = r.face;
  p.nick = r.nick;
  p.levelText = r.levelText;
  p.uid = r.uid;
  p.ucoin = r.ucoin;
  p.vip = r.vip;
  p.watchNo = r.watchNo;
  return p;
}

// Avatar picture index 0-19: m1-m10 give 0-9, w1-w10 give 10-19; a number
// above 10, or a code that is no letter followed by a number 1 to 99, gives
// the first avatar of its letter (0 for anything but "w").
int AvatarIndex(const QString &face);

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb &) const = default;
};
// Colour of the name line for a member level 0-6; none for other values
// (the colour stays as it was).
std::optional<Rgb> NameColour(int vip);

// Resource id of the member badge for levels 1-6; 0 when none is shown.
int VipBadgeResId(int vip);

// One main-loop tick of a visible member badge: every tenth tick the badge
// steps on to the next of its four pictures. Returns the resource to show,
// 0 when the badge is to be hidden (no member level 1-6), -1 when nothing
// changes.
int VipBadgeTick(std::int16_t &count, std::int16_t &frame, int vip);

// "[" nick "] " user name.
QString NameLine(const SeatProfile &p);
// The coins in general number format, then "金币".
QString CoinsText(double ucoin);

// Where a watching client's four stored profiles go: the watched player's
// frame gives the own seat, every other frame with a seat bit goes to its
// table position.
struct WatchPlacement {
  bool found = false;
  int watchedFrame = -1;
  std::uint8_t ownSeat = 0;
  std::array<int, 4> positionOfFrame{-1, -1, -1, -1};
};
WatchPlacement PlaceWatchedSeats(const std::array<std::uint8_t, 4> &seatBytes, const std::array<double, 4> &watchNos,
                                 double watched);

}  // namespace mj
