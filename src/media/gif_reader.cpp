/*
 * Walks the block structure of a GIF from front to back and records where each image block lies,
 * without unpacking pixels. A graphic control extension fills a pending frame, and the next image
 * block completes and stores it. Single reads past the end throw EndOfData, which ends the walk
 * with the frames already stored.
 */
#include "media/gif_reader.h"

#include <algorithm>
#include <cctype>

namespace mj {
namespace {

struct EndOfData {};

class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : b_(bytes) {}

  std::size_t pos = 0;

  std::uint8_t Byte() {
    // A jump or SkipBlocks may have moved pos past the end; the next read then throws.
    if (pos >= b_.size()) throw EndOfData{};
    return b_[pos++];
  }
  int Word() {
    if (pos + 1 >= b_.size()) throw EndOfData{};
    // Low byte first: 0x2C, 0x01 gives 300.
    const int v = b_[pos] | (b_[pos + 1] << 8);
    pos += 2;
    return v;
  }
  // n bytes, or n zero bytes (position unchanged) when fewer are left.
  std::vector<std::uint8_t> Bytes(std::size_t n) {
    std::vector<std::uint8_t> buf(n, 0);
    if (pos + n <= b_.size()) {
      std::copy_n(b_.begin() + static_cast<std::ptrdiff_t>(pos), n, buf.begin());
      pos += n;
    }
    return buf;
  }
  // Skips data sub-blocks and their terminator; may step past the end.
  void SkipBlocks() {
    while (pos < b_.size() && b_[pos] != 0) pos += b_[pos] + 1u;
    pos += 1;
  }
  // A table of 2^k colours; at least one byte must follow it.
  void ColourTable(GifColourTable &t, int k) {
    // k comes as (packed & 7) + 1, so count is 2 to 256 and fits the array.
    const std::size_t count = std::size_t{1} << k;
    if (pos + 3 * count + 1 > b_.size()) throw EndOfData{};
    t = GifColourTable{};
    for (std::size_t i = 0; i < count; ++i, pos += 3) {
      t.colours[i] = (std::uint32_t{b_[pos]} << 16) | (std::uint32_t{b_[pos + 1]} << 8) | b_[pos + 2];
    }
    t.count = static_cast<int>(count);
  }

 private:
  std::span<const std::uint8_t> b_;
};

bool SameText(const std::vector<std::uint8_t> &bytes, const char *text) {
  std::size_t i = 0;
  for (; text[i] != 0; ++i) {
    if (i >= bytes.size() || std::tolower(bytes[i]) != std::tolower(static_cast<unsigned char>(text[i]))) {
      return false;
    }
  }
  return i == bytes.size();
}

}  // namespace

int ReadGifFile(std::span<const std::uint8_t> bytes, GifParse &out) {
  out = GifParse{};
  out.tables.resize(1);
  Reader r(bytes);
  GifFrame current;
  try {
    const auto signature = r.Bytes(6);
    if (!SameText(signature, "gif89a") && !SameText(signature, "gif87a")) return 0;
    r.pos = 10;  // the stated screen size is not used
    const std::uint8_t packed = r.Byte();
    r.pos = 13;  // background colour and aspect ratio are not used
    if (packed & 0x80) {
      r.ColourTable(out.tables[0], (packed & 7) + 1);
      out.hasGlobalTable = true;
    }
    for (;;) {
      const std::uint8_t kind = r.Byte();
      if (kind == 0) continue;
      if (kind == 33) {
        const std::uint8_t label = r.Byte();
        if (label == 255) {
          const std::uint8_t size = r.Byte();
          if (SameText(r.Bytes(size), "NETSCAPE2.0")) {
            if (r.Byte() == 3) {
              r.pos += 1;
              // The sub-block 03 01 05 00 gives 5 loops.
              out.loops = r.Word();
            } else {
              // Steps back onto the size byte so that SkipBlocks can start from it.
              r.pos -= 1;
            }
          }
          r.SkipBlocks();
        } else if (label == 249) {
          current = GifFrame{};
          current.start = static_cast<std::int32_t>(r.pos - 2);
          r.Byte();  // block size
          const std::uint8_t p = r.Byte();
          current.disposal = (p >> 2) & 3;
          // The first frame has no earlier picture to restore.
          if (current.disposal == 3 && out.frames.empty()) current.disposal = 0;
          current.delay = r.Word() * 10;
          current.transparency = p & 1;
          if (current.transparency) {
            current.transparentIndex = r.Byte();
          } else {
            // Byte 7 of the extension is its terminator, where the other branch also ends up after
            // reading the index.
            r.pos = static_cast<std::size_t>(current.start) + 7;
          }
          r.SkipBlocks();
        } else {
          r.SkipBlocks();
        }
        continue;
      }
      if (kind != 44) break;  // the trailer or anything unknown ends the data
      ImageSpan span;
      span.offset = static_cast<std::int32_t>(r.pos - 1);
      // 0 can stand for no extension because the signature occupies that index.
      if (current.start == 0) current.start = span.offset;
      current.left = r.Word();
      current.top = r.Word();
      current.width = r.Word();
      current.height = r.Word();
      const std::uint8_t p = r.Byte();
      if (p & 0x80) {
        GifColourTable local;
        r.ColourTable(local, (p & 7) + 1);
        out.tables.push_back(local);
        current.colourTable = static_cast<std::int32_t>(out.tables.size() - 1);
      } else if (!out.hasGlobalTable) {
        // An image without any colours refuses the whole file, including frames stored before it.
        out.frames.clear();
        return 0;
      }
      r.Byte();  // LZW minimum code size
      r.SkipBlocks();
      // In truncated data pos may lie beyond the end, and so may the span; OneFrameGif::Build
      // fills the gap with zeros.
      span.length = static_cast<std::int32_t>(r.pos - static_cast<std::size_t>(span.offset));
      out.frames.push_back(current);
      out.spans.push_back(span);
      // Frames at left 0, width 50 and left 40, width 30 make a logical width of 70.
      out.logicalWidth = std::max(out.logicalWidth, current.left + current.width);
      out.logicalHeight = std::max(out.logicalHeight, current.top + current.height);
      // Keeps delay, transparency and disposal from carrying over to a following image without its
      // own extension.
      current = GifFrame{};
    }
  } catch (const EndOfData &) {
    // the frames completed so far are kept
  }
  return static_cast<int>(out.frames.size());
}

}  // namespace mj
