// Fields of the tournament commands: 32-bit numbers and 16-bit counts low
// byte first, zero-terminated GBK texts in windows that end at byte 255, and
// times of day as the texts that key a match's rounds.
#pragma once

#include "session/frame.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace mj {

// The last byte of every text window.
constexpr int kMatchTextEnd = 255;

// Four bytes at b, low byte first. Empty when b..b+3 is not inside the
// frame's 272 bytes.
std::optional<std::int32_t> ReadFrameLong(const Frame &msg, int b);
// Two bytes at b, low byte first.
std::optional<std::int16_t> ReadFrameShort(const Frame &msg, int b);

// The GBK text of the window first..255: a byte below 0x80 is a character
// and a zero byte there ends the text; a lead byte takes the next byte as
// its second byte, even byte 256. A text with no zero byte in its window is
// the whole window.
QString ReadFrameText(const Frame &msg, int first);
// The same for the window first..last (last at most 255): a lead byte on
// the last byte takes the byte after the window.
QString ReadFrameText(const Frame &msg, int first, int last);

// Seconds since 1970-01-01 00:00:00 (no time-zone shift). asTime: the time
// of day "hh:mm:ss" when matchType is 1, else "MM-DD hh:mm:ss". Otherwise a
// duration: "0秒", "5分3秒", "1小时2分", "2天3小时" and so on.
QString TimeNumToStr(std::int32_t seconds, bool asTime, int matchType);

}  // namespace mj
