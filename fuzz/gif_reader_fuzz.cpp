// Loads arbitrary bytes as an animated GIF, finishes the build, then plays
// and renders every frame (and a second loop mirrored): nothing may read or
// write out of range, every rendered picture covers the logical screen and
// no frame is armed for less than the minimum delay.
#include "media/gif_player.h"

#include <QByteArray>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// Pictures larger than this are rendered for their first frame only, which
// keeps the fuzzer fast; their loading is exercised in full.
constexpr std::int64_t kRenderEveryFrameBelow = std::int64_t{1} << 18;

void RenderAll(mj::GifPlayer &player, std::vector<std::uint32_t> &picture) {
  const std::int64_t area = std::int64_t{player.LogicalWidth()} * player.LogicalHeight();
  const int frames = area < kRenderEveryFrameBelow ? player.FrameCount() : std::min(player.FrameCount(), 1);
  for (int i = 0; i < frames; ++i) {
    if (!player.Render(picture)) std::abort();
    if (picture.size() != static_cast<std::size_t>(player.LogicalWidth()) * player.LogicalHeight()) std::abort();
    player.AdvanceFrame();
    if (player.ArmedDelay() >= 0 && player.ArmedDelay() < 10) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 1) return 0;
  const std::uint8_t options = data[0];
  mj::OffscreenGifHost host;
  mj::GifPlayer player(host);
  player.SetDelayAnimation(options & 3);
  player.SetMirrored((options >> 2) & 3);
  player.SetStretch((options >> 4) % 5);
  const QByteArray bytes(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1));
  const int frames = player.LoadGIF(bytes);
  if (frames == 0) {
    if (player.CurrentFrame() != 0 || player.HoldsBytes()) std::abort();
    return 0;
  }
  player.DelayedBuild();
  if (player.BuildPending() || player.HoldsBytes()) std::abort();
  player.SetAction(4);
  std::vector<std::uint32_t> picture;
  RenderAll(player, picture);
  player.SetMirrored(((options >> 2) & 3) ^ 3);
  player.SetAction(4);
  RenderAll(player, picture);
  player.SetAction(3);
  player.Fit();
  player.SetAction(0);
  if (player.Render(picture)) std::abort();
  return 0;
}
