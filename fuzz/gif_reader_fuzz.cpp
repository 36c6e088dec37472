// Loads arbitrary bytes as an animated GIF, finishes the build, then plays
// and renders every frame (and a second loop mirrored): nothing may read or
// write out of range, every rendered picture covers the logical screen and
// no frame is armed for less than the minimum delay.
#include "media/gif_player.h"
#include "media/gif_reader.h"
#include "media/gif_strip.h"

#include "fuzzer_defaults.h"

#include <QByteArray>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

namespace {

// Inputs beyond these bounds are left out: every frame costs a decoder of
// its own, and a few bytes can ask for millions of pixels, whose zeroing and
// drawing would take most of the fuzzer's time without reaching other code.
// The player sets its pictures up for the frames side by side (the sum of
// their widths by the tallest) and for the screen they cover; pictures over
// the player's own limit still go in, to be refused without being set up.
constexpr std::size_t kMaxInputBytes = 4096;
constexpr std::int64_t kFastPixels = std::int64_t{1} << 12;

bool Costly(std::int64_t pixels) { return pixels > kFastPixels && pixels <= mj::kMaxGifPixels; }

bool SlowToBuild(std::span<const std::uint8_t> bytes) {
  mj::GifParse parse;
  if (mj::ReadGifFile(bytes, parse) == 0) return false;
  std::int64_t stripWidth = 0;
  std::int64_t stripHeight = 0;
  for (const mj::GifFrame &f : parse.frames) {
    stripWidth += f.width;
    stripHeight = std::max<std::int64_t>(stripHeight, f.height);
  }
  const std::int64_t strip = stripWidth * stripHeight;
  if (strip > mj::kMaxGifPixels) return false;  // refused before anything is set up
  return Costly(strip) || Costly(std::int64_t{parse.logicalWidth} * parse.logicalHeight);
}

// Rendering stops after this many pixels a loop (at least one frame is
// rendered), which keeps pictures of many frames fast.
constexpr std::int64_t kRenderPixelsPerLoop = std::int64_t{1} << 13;

void RenderAll(mj::GifPlayer &player, std::vector<std::uint32_t> &picture) {
  const std::int64_t area = std::max<std::int64_t>(1, std::int64_t{player.LogicalWidth()} * player.LogicalHeight());
  const int frames = static_cast<int>(std::clamp<std::int64_t>(kRenderPixelsPerLoop / area, 1, player.FrameCount()));
  for (int i = 0; i < frames; ++i) {
    if (!player.Render(picture)) std::abort();
    if (picture.size() != static_cast<std::size_t>(player.LogicalWidth()) * player.LogicalHeight()) std::abort();
    player.AdvanceFrame();
    if (player.ArmedDelay() >= 0 && player.ArmedDelay() < 10) std::abort();
  }
}

}  // namespace

// Longer inputs are left out (above), so the fuzzer makes none.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
  return mj::fuzzing::AddDefaultFlags(argc, argv, {mj::fuzzing::kRareFeatureThreshold, "-max_len=4096"});
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 1 || size > kMaxInputBytes || SlowToBuild(std::span(data + 1, size - 1))) return 0;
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
