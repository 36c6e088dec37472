// Builds small GIF files byte by byte for the GIF tests, so every field
// (disposal, transparency, tables, extensions, interlacing, cuts) is exactly
// what a test asks for. Image data is stored as literal LZW codes.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <string>
#include <vector>

namespace mj::gif_fixture {

struct Frame {
  int left = 0;
  int top = 0;
  int width = 1;
  int height = 1;
  std::vector<std::uint8_t> pixels;  // row-major indices; empty = all 0
  bool control = true;               // with a graphic control extension
  int delayCs = 0;
  int disposal = 0;                  // the 3-bit field as written
  int transparent = -1;              // transparent index, -1 for none
  std::vector<std::uint32_t> local;  // 0xRRGGBB entries; empty = no local table
  bool interlaced = false;
};

struct Gif {
  std::string signature = "GIF89a";
  int screenWidth = 0;  // 0: the frames' bounding box
  int screenHeight = 0;
  std::vector<std::uint32_t> global = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
  int loops = -1;  // an application block when >= 0
  std::string application = "NETSCAPE2.0";
  std::vector<Frame> frames;
};

inline void PutWord(QByteArray &out, int v) {
  out.append(static_cast<char>(v & 0xFF));
  out.append(static_cast<char>((v >> 8) & 0xFF));
}

// Table size field k for n entries (2^(k+1) >= n), and the padded table.
inline int TableBits(std::size_t n) {
  int k = 0;
  while ((std::size_t{2} << k) < n) ++k;
  return k;
}

inline void PutTable(QByteArray &out, const std::vector<std::uint32_t> &table) {
  const std::size_t count = std::size_t{2} << TableBits(table.size());
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t c = i < table.size() ? table[i] : 0;
    out.append(static_cast<char>((c >> 16) & 0xFF));
    out.append(static_cast<char>((c >> 8) & 0xFF));
    out.append(static_cast<char>(c & 0xFF));
  }
}

// Minimum code size 8; a clear code every 200 literals keeps codes 9 bits.
inline QByteArray LzwData(const std::vector<std::uint8_t> &pixels) {
  QByteArray codes;
  std::uint32_t acc = 0;
  int bits = 0;
  auto put = [&](int code) {
    acc |= static_cast<std::uint32_t>(code) << bits;
    bits += 9;
    while (bits >= 8) {
      codes.append(static_cast<char>(acc & 0xFF));
      acc >>= 8;
      bits -= 8;
    }
  };
  put(256);
  int run = 0;
  for (std::uint8_t p : pixels) {
    if (run == 200) {
      put(256);
      run = 0;
    }
    put(p);
    ++run;
  }
  put(257);
  if (bits > 0) codes.append(static_cast<char>(acc & 0xFF));
  QByteArray out;
  out.append(static_cast<char>(8));
  for (qsizetype i = 0; i < codes.size(); i += 255) {
    const QByteArray block = codes.mid(i, 255);
    out.append(static_cast<char>(block.size()));
    out.append(block);
  }
  out.append('\0');
  return out;
}

inline std::vector<std::uint8_t> InterlacedRows(const std::vector<std::uint8_t> &pixels, int w, int h) {
  std::vector<std::uint8_t> out;
  static constexpr int kStart[] = {0, 4, 2, 1};
  static constexpr int kStep[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    for (int y = kStart[pass]; y < h; y += kStep[pass]) {
      out.insert(out.end(), pixels.begin() + y * w, pixels.begin() + (y + 1) * w);
    }
  }
  return out;
}

inline QByteArray Build(const Gif &gif) {
  int sw = gif.screenWidth, sh = gif.screenHeight;
  for (const Frame &f : gif.frames) {
    if (gif.screenWidth == 0) sw = std::max(sw, f.left + f.width);
    if (gif.screenHeight == 0) sh = std::max(sh, f.top + f.height);
  }
  QByteArray out(gif.signature.data(), static_cast<qsizetype>(gif.signature.size()));
  PutWord(out, sw);
  PutWord(out, sh);
  out.append(static_cast<char>(gif.global.empty() ? 0x70 : 0xF0 | TableBits(gif.global.size())));
  out.append('\0');
  out.append('\0');
  if (!gif.global.empty()) PutTable(out, gif.global);
  if (gif.loops >= 0) {
    out.append("\x21\xFF", 2);
    out.append(static_cast<char>(gif.application.size()));
    out.append(gif.application.data(), static_cast<qsizetype>(gif.application.size()));
    out.append("\x03\x01", 2);
    PutWord(out, gif.loops);
    out.append('\0');
  }
  for (const Frame &f : gif.frames) {
    if (f.control) {
      out.append("\x21\xF9\x04", 3);
      out.append(static_cast<char>(((f.disposal & 7) << 2) | (f.transparent >= 0 ? 1 : 0)));
      PutWord(out, f.delayCs);
      out.append(static_cast<char>(f.transparent >= 0 ? f.transparent : 0));
      out.append('\0');
    }
    out.append('\x2C');
    PutWord(out, f.left);
    PutWord(out, f.top);
    PutWord(out, f.width);
    PutWord(out, f.height);
    int packed = f.interlaced ? 0x40 : 0;
    if (!f.local.empty()) packed |= 0x80 | TableBits(f.local.size());
    out.append(static_cast<char>(packed));
    if (!f.local.empty()) PutTable(out, f.local);
    std::vector<std::uint8_t> pixels = f.pixels;
    pixels.resize(static_cast<std::size_t>(f.width) * f.height, 0);
    out.append(LzwData(f.interlaced ? InterlacedRows(pixels, f.width, f.height) : pixels));
  }
  out.append('\x3B');
  return out;
}

// A frame of w by h whose pixel (x, y) has index pattern(x, y).
template <typename Fn>
Frame Patterned(int left, int top, int w, int h, Fn pattern) {
  Frame f;
  f.left = left;
  f.top = top;
  f.width = w;
  f.height = h;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) f.pixels.push_back(static_cast<std::uint8_t>(pattern(x, y)));
  }
  return f;
}

}  // namespace mj::gif_fixture
