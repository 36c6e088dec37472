// Seat layout frames (command 40) for the tests of a table laid out at once.
#pragma once

#include "session/frame.h"

#include <vector>

namespace mj::testing_support {

// A frame for seat bit 'seat' with meld tiles (tag &H20), then concealed
// tiles (tag &H10); 'front' and 'tail' are the wall's drawn counts.
inline Frame LayoutFrame(int seat, const std::vector<int> &melds, const std::vector<int> &concealed, int discards = 0,
                         int front = 0, int tail = 0) {
  Frame f{};
  f[3] = 40;
  f[6] = static_cast<std::uint8_t>(seat);
  f[7] = static_cast<std::uint8_t>(discards);
  f[11] = static_cast<std::uint8_t>(front);
  f[15] = static_cast<std::uint8_t>(tail);
  int i = 0;
  for (int t : melds) {
    f[static_cast<std::size_t>(16 + 2 * i)] = 0x2F;  // the low bits are ignored
    f[static_cast<std::size_t>(17 + 2 * i++)] = static_cast<std::uint8_t>(t);
  }
  for (int t : concealed) {
    f[static_cast<std::size_t>(16 + 2 * i)] = 0x10;
    f[static_cast<std::size_t>(17 + 2 * i++)] = static_cast<std::uint8_t>(t);
  }
  return f;
}

}  // namespace mj::testing_support
