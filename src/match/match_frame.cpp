/*
 * Reads the numbers and texts of a command frame and turns second counts into text. The number
 * readers check their own bounds and return an empty optional past the frame's end, so callers
 * test the result before using it. The shorter text reader goes through the longer one, which
 * finds the end of the text before converting it.
 */
#include "match/match_frame.h"

#include "session/text.h"

#include <QDateTime>

#include <algorithm>

namespace mj {

std::optional<std::int32_t> ReadFrameLong(const Frame &msg, int b) {
  if (b < 0 || b + 4 > static_cast<int>(msg.size())) return std::nullopt;
  // Built from the top byte down in unsigned arithmetic: bytes 10 27 00 00 (hex) give 10000, and
  // FF FF FF FF becomes -1.
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | msg[static_cast<std::size_t>(b + i)];
  return static_cast<std::int32_t>(v);
}

std::optional<std::int16_t> ReadFrameShort(const Frame &msg, int b) {
  if (b < 0 || b + 2 > static_cast<int>(msg.size())) return std::nullopt;
  const auto v = static_cast<std::uint16_t>(msg[static_cast<std::size_t>(b)] |
                                            (msg[static_cast<std::size_t>(b + 1)] << 8));
  return static_cast<std::int16_t>(v);
}

QString ReadFrameText(const Frame &msg, int first) { return ReadFrameText(msg, first, kMatchTextEnd); }

QString ReadFrameText(const Frame &msg, int first, int last) {
  // The cap keeps every byte the loop reads at or below 255, whatever window the caller passes.
  last = std::min(last, kMatchTextEnd);
  if (first < 0 || first > last) return QString();
  int end = first;
  while (end <= last) {
    const std::uint8_t c = msg[static_cast<std::size_t>(end)];
    if (c == 0) break;
    end += c >= 0x80 ? 2 : 1;
  }
  // A lead byte on the window's last byte takes the next byte (at most byte
  // 256), still inside the frame.
  const int stop = std::min(end, static_cast<int>(msg.size()));
  return DoubleByteText(std::span<const std::uint8_t>(msg.data(), msg.size()), first, stop,
                        LeadAtFieldEnd::StandsAlone);
}

QString TimeNumToStr(std::int32_t seconds, bool asTime, int matchType) {
  if (asTime) {
    const QDateTime t = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);  // no time zone object to build
    return t.toString(matchType == 1 ? QStringLiteral("hh:mm:ss") : QStringLiteral("MM-dd hh:mm:ss"));
  }
  const std::int32_t d = seconds / 86400;
  const std::int32_t r = seconds % 86400;
  QString s;
  // A negative duration also lands here and reads "0秒"; exactly two days (172800) reads "2天0秒".
  if (r < 1) {
    s = QStringLiteral("0秒");
  } else if (r < 3600) {
    if (r >= 60) s += QString::number(r / 60) + QStringLiteral("分");
    if (r % 60 >= 1) s += QString::number(r % 60) + QStringLiteral("秒");
  } else {
    s += QString::number(r / 3600) + QStringLiteral("小时");
    // A zero part is left out: 3605 seconds read "1小时5秒".
    if (r % 3600 >= 60) s += QString::number((r % 3600) / 60) + QStringLiteral("分");
    if (r % 60 >= 1) s += QString::number(r % 60) + QStringLiteral("秒");
  }
  if (d > 0) s = QString::number(d) + QStringLiteral("天") + s;
  return s;
}

}  // namespace mj
