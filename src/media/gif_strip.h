// The index strip: every frame of a GIF side by side, each pixel holding the
// frame's colour index. Colours are applied only when a frame is drawn.
#pragma once

#include "media/gif_reader.h"

#include <QByteArray>
#include <cstdint>
#include <span>
#include <vector>

namespace mj {

// The largest strip (and logical screen) the control creates, in pixels.
inline constexpr std::int64_t kMaxGifPixels = std::int64_t{1} << 24;

struct IndexStrip {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // row-major, top row first

  // Allocates a zeroed strip; false when it would exceed kMaxGifPixels.
  bool Create(int w, int h);
  void Clear() { *this = IndexStrip{}; }
  std::uint8_t *Row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
  const std::uint8_t *Row(int y) const { return pixels.data() + static_cast<std::size_t>(y) * width; }
  // Mirrors the rectangle in place: left to right and/or top to bottom.
  void Mirror(int x, int y, int w, int h, bool horizontal, bool vertical);
};

// Rewraps frames of one GIF as one-frame GIFs whose colour tables are the
// ramp (entry i is blue i), so decoding them yields colour indices.
class OneFrameGif {
 public:
  // bytes: the whole GIF; longestSpan: the longest image span of its frames.
  OneFrameGif(std::span<const std::uint8_t> bytes, int longestSpan);

  // The one-frame GIF of frame with span. A span cut at the end of the
  // bytes copies only the bytes held; the rest stays zero.
  std::span<const std::uint8_t> Build(const GifFrame &frame, const ImageSpan &span);

 private:
  std::span<const std::uint8_t> bytes_;
  std::vector<std::uint8_t> buf_;
};

// Decodes a one-frame GIF into the strip at (x, 0), at most w by h pixels;
// interlaced images land in their rows. Rows the data does not reach keep
// what the strip held. False when the decoder gave up early.
bool DecodeFrameIndices(std::span<const std::uint8_t> oneFrame, IndexStrip &strip, int x, int w, int h);

// Encodes w by h colour indices (row-major) with table as a one-frame GIF;
// transparentIndex -1 for none. Empty on failure or for an empty picture.
QByteArray EncodeOneFrameGif(std::span<const std::uint8_t> indices, int w, int h, const GifColourTable &table,
                             int transparentIndex);

}  // namespace mj
