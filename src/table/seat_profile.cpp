/*
 * Turns profile values into what a seat panel displays: picture numbers, colours and texts, plus
 * the table positions for a watching client. The functions work from their arguments alone;
 * VipBadgeTick also advances the counters its caller keeps for each badge.
 */
#include "table/seat_profile.h"

#include "session/hand_helpers.h"
#include "table/table_math.h"

#include <cmath>

namespace mj {

// "w3" gives 2 and then 12; "m12" gives 11, which is out of range and falls back to 0.
int AvatarIndex(const QString &face) {
  const bool female = face.startsWith(QLatin1Char('w'));
  int k = 0;
  const bool lettered = female || face.startsWith(QLatin1Char('m'));
  if (lettered && (face.size() == 2 || face.size() == 3)) {
    bool ok = true;
    int number = 0;
    for (qsizetype i = 1; i < face.size(); ++i) {
      const QChar c = face.at(i);
      if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
        ok = false;
        break;
      }
      number = number * 10 + (c.unicode() - '0');
    }
    k = ok ? number - 1 : 0;
    if (k < 0 || k >= 10) k = 0;
  }
  return female ? k + 10 : k;
}

std::optional<Rgb> NameColour(int vip) {
  static constexpr Rgb kColours[7] = {{128, 255, 255}, {112, 245, 137}, {2, 101, 237}, {255, 255, 0},
                                      {235, 36, 36},   {181, 46, 238},  {255, 132, 0}};
  if (vip < 0 || vip > 6) return std::nullopt;
  return kColours[vip];
}

// Each level owns four consecutive ids, so level 1 covers 900 to 903 and a frame of 0 to 3 stays
// within its level.
int VipBadgeResId(int vip) { return (vip >= 1 && vip <= 6) ? tablemath::kVipBadgeBase + 4 * vip : 0; }

int VipBadgeTick(std::int16_t &count, std::int16_t &frame, int vip) {
  // The count runs before the level is looked at, so a seat without a badge gets its 0 on every
  // tenth tick, not at once.
  if (++count < 10) return -1;
  count = 0;
  frame = static_cast<std::int16_t>((frame + 1) % 4);
  const int base = VipBadgeResId(vip);
  return base == 0 ? 0 : base + frame;
}

QString NameLine(const SeatProfile &p) {
  return QStringLiteral("[") + p.nick + QStringLiteral("] ") + p.username;
}

// 1234 becomes "1234金币", while 1.5e15 passes through "1.50000000000000E+15" to "1.5E+15金币".
QString CoinsText(double ucoin) {
  QString text;
  if (std::abs(ucoin) < 1e15) {
    text = QString::number(ucoin, 'f', 0);
  } else {
    // Fifteen significant digits with an exponent, trailing zeros dropped.
    text = QString::number(ucoin, 'E', 14);
    const qsizetype e = text.indexOf(QLatin1Char('E'));
    QString mant = text.left(e);
    while (mant.endsWith(QLatin1Char('0'))) mant.chop(1);
    if (mant.endsWith(QLatin1Char('.'))) mant.chop(1);
    QString exp = text.mid(e + 2);
    while (exp.size() > 1 && exp.startsWith(QLatin1Char('0'))) exp.remove(0, 1);
    text = mant + QStringLiteral("E") + text.at(e + 1) + exp;
  }
  return text + QStringLiteral("金币");
}

WatchPlacement PlaceWatchedSeats(const std::array<std::uint8_t, 4> &seatBytes, const std::array<double, 4> &watchNos,
                                 double watched) {
  WatchPlacement w;
  for (int i = 0; i < 4; ++i) {
    if (watchNos[static_cast<std::size_t>(i)] == watched) {
      w.found = true;
      w.watchedFrame = i;
      break;
    }
  }
  if (!w.found) return w;
  w.ownSeat = seatBytes[static_cast<std::size_t>(w.watchedFrame)] & 0x0F;
  const std::uint8_t o = w.ownSeat;
  for (std::size_t j = 0; j < 4; ++j) {
    const std::uint8_t s = seatBytes[j] & 0x0F;
    // The watched frame and frames without a seat bit keep position -1.
    if (!IsSeatBit(o) || !IsSeatBit(s) || s == o) continue;
    // Adding 4 keeps the remainder from going negative: own index 0 and other index 1 give
    // position 3.
    w.positionOfFrame[j] = (BitIndex(o) + 4 - BitIndex(s)) % 4;
  }
  return w;
}

}  // namespace mj
