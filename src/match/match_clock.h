// The tournament clock's arithmetic: the clock text, the seconds between a
// round's start text and the server clock, a row's countdown and the tick
// differences. Pure functions; refreshLeftTime (match_panels.h) uses them.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace mj {

// "hh:mm:ss" with at least two digits an element; "00:00:00" below 1 s.
QString TimeNumToClock(std::int32_t seconds);

// The time of day of a start text ("hh:mm:ss", or "MM-DD hh:mm:ss": its last
// eight characters) in seconds; empty when the text holds no valid time.
std::optional<std::int32_t> SecondOfDay(const QString &text);

// Seconds from the server clock to a start of day second `start`, taken into
// -12 h ... +12 h: a start just after midnight seen before midnight lies a
// few seconds ahead, not almost a day behind.
std::int32_t SecondsToStart(std::int32_t start, std::int32_t serverTime);

// The countdown a coming-round row shows, from the seconds since its start
// (negative while it lies ahead), its phase and its length. A row whose phase
// disagrees with the clock shows 3 s.
std::int32_t LeftSecsOf(std::int32_t sinceStart, int cpState, std::int32_t roundSecs);

// Milliseconds from tick `then` to tick `now` on the 32-bit counter, right
// across its wrap.
inline std::int32_t TickDiff(std::int32_t now, std::int32_t then) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(then));
}

// Tick `then` moved on by `ms` milliseconds, right across the counter's wrap.
inline std::int32_t TickAdd(std::int32_t then, std::int32_t ms) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(then) + static_cast<std::uint32_t>(ms));
}

// Whole minutes shown on the strip: rest seconds rounded up, at least 1.
std::int32_t MinutesUp(std::int32_t rest);

// "yyyy-MM-dd HH:mm:ss" of the server clock (no time-zone shift).
QString ServerClockText(std::int32_t serverTime);

}  // namespace mj
