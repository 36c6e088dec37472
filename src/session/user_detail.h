// A player's profile from the server (command 20), one record per table
// position.
#pragma once

#include "session/frame.h"

#include <QString>
#include <cstdint>

namespace mj {

struct UserDetail {
  QString username;
  QString face;  // avatar code: "m" or "w" and a digit
  std::uint8_t sex = 0;  // 0 female, other male
  QString title;         // location
  double cardAmount = 0;  // the numbers are whole, unsigned 64-bit on the wire
  double memberLevel = 0;
  double ucoin = 0;
  double detailNum1 = 0;
  QString levelText;
  double detailNum2 = 0;
  double detailNum3 = 0;
  double room = 0;
  // Counters (logins, disconnections, wins, losses), read unsigned.
  std::uint32_t cardValue1 = 0;
  std::uint32_t cardValue2 = 0;
  std::uint32_t cardValue3 = 0;
  std::uint32_t cardValue4 = 0;
  QString uid;
  QString nick;
  QString voiceLang;
  QString voiceKind;
  std::uint8_t voiceNo = 0;    // chosen on receipt, not in the frame
  std::int16_t watchFlag = 0;  // spectator view flag, not in the frame
  double watchNo = 0;          // the player's number
  std::uint8_t vip = 0;
};

// The avatar code of an empty face field.
inline const QString kDefaultFace = QStringLiteral("m1");

// Decodes command 20 into rec: every field the frame carries (all but
// voiceNo and watchFlag, which keep their values).
void ParseUserDetail(UserDetail &rec, const Frame &frame);

}  // namespace mj
