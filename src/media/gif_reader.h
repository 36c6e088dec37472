// Reads the structure of a GIF without decompressing it: where each frame's
// image block lies, its place, size, delay, colour table, transparency and
// disposal. Damaged or truncated data yields the frames completed before the
// damage.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace mj {

struct GifFrame {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t delay = 0;        // milliseconds (hundredths read unsigned, times 10)
  std::int32_t colourTable = 0;  // 0 = global table, k = the k-th local table
  // While parsing: index of the frame's graphic control extension, or of its
  // image separator when it has none. Once decoded: its x offset in the strip.
  std::int32_t start = 0;
  std::uint8_t transparentIndex = 0;
  std::uint8_t transparency = 0;  // 1 when transparentIndex applies
  std::uint8_t disposal = 0;      // 0..3
};

struct ImageSpan {
  std::int32_t length = 0;  // separator up to and including the data terminator
  std::int32_t offset = 0;  // index of the image separator
};

// 256 colours as 0xRRGGBB; entries past a table's own count are black.
struct GifColourTable {
  std::array<std::uint32_t, 256> colours{};
  int count = 0;
};

struct GifParse {
  std::vector<GifFrame> frames;
  std::vector<ImageSpan> spans;           // one per frame
  std::vector<GifColourTable> tables;     // [0] global (empty without one), then the local ones
  bool hasGlobalTable = false;
  int logicalWidth = 0;   // bounding box of the frames, not the stated screen
  int logicalHeight = 0;
  int loops = 0;          // NETSCAPE2.0 loop count, 0 without one
};

// Parses bytes into out (cleared first) and returns the frame count; 0 for
// a wrong signature, a frame without any colour table, or no frame at all.
int ReadGifFile(std::span<const std::uint8_t> bytes, GifParse &out);

}  // namespace mj
