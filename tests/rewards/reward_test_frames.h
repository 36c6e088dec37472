// Frames for the rewards tests: a server command 95 and the frames the
// client queued.
#pragma once

#include "session/client_data.h"
#include "session/text.h"

#include <array>
#include <vector>

namespace mj::testing {

// Command 95 of the kind with its GBK text (from byte 19 for kinds 7 and 8)
// and the ticker colour in bytes 9-11.
inline Frame PrizeNoticeFrame(int kind, const QString &text, std::array<std::uint8_t, 3> rgb = {0, 0, 0}) {
  Frame f{};
  f[3] = 95;
  f[9] = rgb[0];
  f[10] = rgb[1];
  f[11] = rgb[2];
  f[16] = static_cast<std::uint8_t>(kind & 0xFF);
  f[17] = static_cast<std::uint8_t>(kind >> 8);
  const int first = (kind == 7 || kind == 8) ? 19 : 18;
  const QByteArray bytes = ToGbk(text);
  for (int i = 0; i < bytes.size() && first + i < 256; ++i)
    f[static_cast<std::size_t>(first + i)] = static_cast<std::uint8_t>(bytes[i]);
  return f;
}

// The frames queued on the send ring, taken off it.
inline std::vector<Frame> TakeSent(ClientData &d) {
  std::vector<Frame> out;
  while (d.net.SendRing.HasFrame()) out.push_back(d.net.SendRing.Take());
  return out;
}

}  // namespace mj::testing
