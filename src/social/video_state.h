// What the table's video chat keeps beside the dispatcher's per-seat video
// records (part of the client's shared records).
#pragma once

#include <QByteArray>
#include <array>
#include <cstdint>

namespace mj {

struct VideoChatState {
  // The last own frame (a BMP file's bytes).
  QByteArray VideoFrame0;
  // -1 after a successful transport login, 0 after a failed one.
  std::int16_t P2PLoggedIn = 0;
  // The enlarged window whose pane the zoom timer redraws: 0 own, 1-3 the
  // other seats.
  std::int16_t VideoZoomWin = 0;
  // -1 while video tool button i shows its hover picture.
  std::array<std::int16_t, 16> VideoBtnHover{};
};

}  // namespace mj
