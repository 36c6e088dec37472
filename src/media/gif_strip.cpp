/*
 * Decodes single frames into a shared strip of palette indices and writes such indices back out as
 * a one-frame GIF, with giflib doing the LZW work. OneFrameGif::Build repackages one image block
 * as a complete small GIF in a reused buffer; DecodeFrameIndices unpacks that and copies the rows
 * to the frame's place in the strip. Real colours play no part in decoding; the encoder takes them
 * from the table passed to it.
 */
#include "media/gif_strip.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

namespace mj {
namespace {

constexpr std::size_t kHeaderBytes = 13;   // signature and screen descriptor
constexpr std::size_t kRampEnd = 781;      // header plus a 256-entry table
constexpr std::size_t kExtensionBytes = 8; // a graphic control extension

// Gives entry i a colour equal to its own index: entry 5 is written as 0, 0, 5.
void WriteRamp(std::uint8_t *at, std::size_t entries) {
  for (std::size_t i = 0; i < entries; ++i) {
    at[3 * i] = 0;
    at[3 * i + 1] = 0;
    at[3 * i + 2] = static_cast<std::uint8_t>(i);
  }
}

struct MemoryInput {
  std::span<const std::uint8_t> bytes;
  std::size_t pos = 0;
};

int ReadMemory(GifFileType *gif, GifByteType *buf, int n) {
  auto *in = static_cast<MemoryInput *>(gif->UserData);
  const std::size_t k = std::min<std::size_t>(static_cast<std::size_t>(std::max(n, 0)), in->bytes.size() - in->pos);
  if (k > 0) std::memcpy(buf, in->bytes.data() + in->pos, k);
  in->pos += k;
  return static_cast<int>(k);
}

int WriteBytes(GifFileType *gif, const GifByteType *buf, int n) {
  static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(buf), n);
  return n;
}

}  // namespace

QByteArray EncodeOneFrameGif(std::span<const std::uint8_t> indices, int w, int h, const GifColourTable &table,
                             int transparentIndex) {
  if (w <= 0 || h <= 0 || indices.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) return {};
  QByteArray out;
  int error = 0;
  GifFileType *gif = EGifOpen(&out, WriteBytes, &error);
  if (gif == nullptr) return {};
  GifColorType colours[256];
  for (int i = 0; i < 256; ++i) {
    const std::uint32_t c = table.colours[static_cast<std::size_t>(i)];
    colours[i] = {static_cast<GifByteType>(c >> 16), static_cast<GifByteType>(c >> 8), static_cast<GifByteType>(c)};
  }
  ColorMapObject *map = GifMakeMapObject(256, colours);
  // Graphic control extensions belong to version 89a, and the version is written out with the
  // screen descriptor, so it is set first.
  EGifSetGifVersion(gif, true);
  bool ok = map != nullptr && EGifPutScreenDesc(gif, w, h, 8, 0, map) == GIF_OK;
  if (ok && transparentIndex >= 0) {
    GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, transparentIndex};
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK;
  }
  ok = ok && EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
  std::vector<GifPixelType> row(static_cast<std::size_t>(w));
  for (int y = 0; ok && y < h; ++y) {
    std::copy_n(indices.begin() + static_cast<std::ptrdiff_t>(y) * w, w, row.begin());
    ok = EGifPutLine(gif, row.data(), w) == GIF_OK;
  }
  // Closing writes the trailer and frees the handle, so it runs after a failure too, and out is
  // complete only afterwards.
  if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
  GifFreeMapObject(map);
  return ok ? out : QByteArray();
}

bool IndexStrip::Create(int w, int h) {
  Clear();
  // Multiplied in 64 bits, since 50000 by 50000 would overflow an int. A refused size leaves the
  // strip empty.
  if (w < 0 || h < 0 || std::int64_t{w} * h > kMaxGifPixels) return false;
  width = w;
  height = h;
  pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  return true;
}

void IndexStrip::Mirror(int x, int y, int w, int h, bool horizontal, bool vertical) {
  x = std::clamp(x, 0, width);
  y = std::clamp(y, 0, height);
  w = std::clamp(w, 0, width - x);
  h = std::clamp(h, 0, height - y);
  if (horizontal) {
    for (int r = y; r < y + h; ++r) std::reverse(Row(r) + x, Row(r) + x + w);
  }
  if (vertical) {
    // Swaps rows from the outside in: of 5 rows, 0 trades with 4 and 1 with 3, while 2 stays.
    for (int a = y, b = y + h - 1; a < b; ++a, --b) std::swap_ranges(Row(a) + x, Row(a) + x + w, Row(b) + x);
  }
}

// The 790 extra bytes are the 781 of header and table, 8 for an extension and 1 for the trailer.
// The source bytes must outlive this object, which keeps only a view of them.
OneFrameGif::OneFrameGif(std::span<const std::uint8_t> bytes, int longestSpan)
    : bytes_(bytes), buf_(static_cast<std::size_t>(std::max(longestSpan, 0)) + 790, 0) {
  std::copy_n(bytes.begin(), std::min(bytes.size(), kHeaderBytes), buf_.begin());
  buf_[10] |= 135;  // a 256-entry global table follows
  WriteRamp(buf_.data() + kHeaderBytes, 256);
}

// The result points into buf_ and is overwritten by the next call; it is empty when the span
// cannot hold an image descriptor or does not fit.
std::span<const std::uint8_t> OneFrameGif::Build(const GifFrame &frame, const ImageSpan &span) {
  std::size_t w = kRampEnd;
  // A start that differs from the separator's index marks a frame with its own extension, so this
  // must run while start is still a byte index.
  if (frame.start != span.offset && frame.start >= 0 &&
      static_cast<std::size_t>(frame.start) + kExtensionBytes <= bytes_.size()) {
    std::copy_n(bytes_.begin() + frame.start, kExtensionBytes, buf_.begin() + static_cast<std::ptrdiff_t>(w));
    buf_[w + 3] &= 0xFE;  // transparency is applied when drawing
    w += kExtensionBytes;
  }
  const std::size_t length = static_cast<std::size_t>(std::max(span.length, 0));
  if (length < 10 || span.offset < 0 || w + length + 1 > buf_.size()) return {};
  const std::size_t offset = static_cast<std::size_t>(span.offset);
  const std::size_t held = offset < bytes_.size() ? std::min(length, bytes_.size() - offset) : 0;
  std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), held, buf_.begin() + static_cast<std::ptrdiff_t>(w));
  // Zeros replace data missing at the end of a truncated file; a zero length also ends a sub-block
  // chain.
  std::fill(buf_.begin() + static_cast<std::ptrdiff_t>(w + held), buf_.begin() + static_cast<std::ptrdiff_t>(w + length), 0);
  std::uint8_t *d = buf_.data() + w;  // the copied image descriptor
  std::fill(d + 1, d + 5, 0);         // left and top
  // The screen takes the frame's own size, so with left and top at 0 the image fills it exactly.
  std::copy(d + 5, d + 9, buf_.begin() + 6);
  if (d[9] & 0x80) {
    const std::size_t entries = std::size_t{1} << ((d[9] & 7) + 1);
    WriteRamp(d + 10, std::min(entries, (length - 10) / 3));
  }
  buf_[w + length] = 59;
  return std::span<const std::uint8_t>(buf_.data(), w + length + 1);
}

// Returns false when no image is found or a line fails to decode; lines copied before that stay in
// the strip.
bool DecodeFrameIndices(std::span<const std::uint8_t> oneFrame, IndexStrip &strip, int x, int w, int h) {
  MemoryInput in{oneFrame, 0};
  int error = 0;
  GifFileType *gif = DGifOpen(&in, ReadMemory, &error);
  if (gif == nullptr) return false;
  bool complete = false;
  for (bool more = true; more;) {
    GifRecordType type;
    if (DGifGetRecordType(gif, &type) == GIF_ERROR) break;
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType *ext = nullptr;
      if (DGifGetExtension(gif, &code, &ext) == GIF_ERROR) break;
      while (ext != nullptr) {
        if (DGifGetExtensionNext(gif, &ext) == GIF_ERROR) {
          more = false;
          break;
        }
      }
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(gif) == GIF_ERROR) break;
    const int iw = gif->Image.Width;
    const int ih = gif->Image.Height;
    const int cols = std::clamp(std::min(iw, w), 0, std::max(strip.width - x, 0));
    const int rows = std::min({ih, h, strip.height});
    // Sized by the image, not by the clipped cols, because giflib writes iw pixels into it.
    std::vector<GifPixelType> line(static_cast<std::size_t>(std::max(iw, 1)));
    // Interlaced rows arrive in four passes; for 10 rows these are 0 8, then 4, then 2 6, then 1 3
    // 5 7 9.
    static constexpr int kPassStart[] = {0, 4, 2, 1};
    static constexpr int kPassStep[] = {8, 8, 4, 2};
    const int passes = gif->Image.Interlace ? 4 : 1;
    complete = true;
    for (int pass = 0; pass < passes && complete; ++pass) {
      const int first = passes == 1 ? 0 : kPassStart[pass];
      const int step = passes == 1 ? 1 : kPassStep[pass];
      for (int y = first; y < ih; y += step) {
        if (iw == 0) break;
        if (DGifGetLine(gif, line.data(), iw) == GIF_ERROR) {
          complete = false;
          break;
        }
        // Rows outside the strip are still read, keeping the decoder in step, but not copied.
        if (y < rows && cols > 0) std::copy_n(line.begin(), cols, strip.Row(y) + x);
      }
    }
    break;  // one frame only
  }
  DGifCloseFile(gif, &error);
  return complete;
}

}  // namespace mj
