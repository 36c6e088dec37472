/*
 * Turns a list of frames into the bytes of one GIF, held in memory. EncodeGif gets the frames in
 * straight alpha, has MakePalette build one palette from all of them, then writes each row through
 * giflib as palette indexes. Pixels with alpha below 128 count as clear and the rest as fully
 * opaque. MakePalette, Palette::IndexOf and the transparency scan must keep the same threshold, or
 * visible pixels would miss their colour.
 */
#include "gif_writer.h"

#include "art_paint.h"

#include <gif_lib.h>

#include <QHash>
#include <algorithm>
#include <climits>
#include <map>

namespace picgen {
namespace {

constexpr int kTransparentIndex = 255;

// giflib treats a count other than the one it asked for as a failed write, so this returns the
// full length after appending.
int WriteToBuffer(GifFileType *gif, const GifByteType *data, int length) {
  static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(data), length);
  return length;
}

// The palette: every colour of the frames when there are at most 255 of
// them, else 255 colours by median cut over the frames' histogram. Every
// step works on ordered containers, so the output never depends on hash
// order. Index 255 stays for transparency.
struct Palette {
  std::vector<QRgb> colours;
  QHash<QRgb, int> index;  // every opaque colour of the frames -> entry

  // MakePalette stores its keys with alpha 255, so the lookup forces it too: 0x90102030 is found
  // as 0xFF102030.
  int IndexOf(QRgb c) const {
    if (qAlpha(c) < 128) return kTransparentIndex;
    return index.value(c | 0xFF000000u, 0);
  }
};

using Histogram = std::vector<std::pair<QRgb, qint64>>;  // sorted by colour

int Channel(QRgb c, int ch) { return ch == 0 ? qRed(c) : ch == 1 ? qGreen(c) : qBlue(c); }

// A half-open run of histogram entries. Boxes do not overlap, so sorting one in place leaves the
// others intact.
struct Box {
  Histogram::iterator begin, end;
  int widestChannel = 0;
  int range = 0;

  void Measure() {
    range = -1;
    for (int ch = 0; ch < 3; ++ch) {
      int lo = 255, hi = 0;
      for (auto it = begin; it != end; ++it) {
        lo = std::min(lo, Channel(it->first, ch));
        hi = std::max(hi, Channel(it->first, ch));
      }
      if (hi - lo > range) {
        range = hi - lo;
        widestChannel = ch;
      }
    }
  }
  QRgb Average() const {
    qint64 r = 0, g = 0, b = 0, n = 0;
    for (auto it = begin; it != end; ++it) {
      r += qRed(it->first) * it->second;
      g += qGreen(it->first) * it->second;
      b += qBlue(it->first) * it->second;
      n += it->second;
    }
    // Adding n / 2 rounds to nearest: red 10 once and 11 twice sum to 32, and (32 + 1) / 3 gives
    // 11, not 10.
    return qRgb(static_cast<int>((r + n / 2) / n), static_cast<int>((g + n / 2) / n),
                static_cast<int>((b + n / 2) / n));
  }
};

// Keeps splitting the box with the widest channel range until there are count boxes or each holds
// a single colour. The histogram loses its colour order on the way.
std::vector<QRgb> MedianCut(Histogram &histogram, int count) {
  std::vector<Box> boxes{Box{histogram.begin(), histogram.end()}};
  boxes.front().Measure();
  while (static_cast<int>(boxes.size()) < count) {
    auto widest = std::max_element(boxes.begin(), boxes.end(),
                                   [](const Box &a, const Box &b) { return a.range < b.range; });
    if (widest->range <= 0) break;
    Box box = *widest;
    const int ch = box.widestChannel;
    std::stable_sort(box.begin, box.end, [ch](const auto &a, const auto &b) {
      return Channel(a.first, ch) < Channel(b.first, ch);
    });
    // The cut halves the pixels, not the colours: counts 1, 1, 5 total 7, half is 3, so two
    // colours go below and one above.
    qint64 total = 0;
    for (auto it = box.begin; it != box.end; ++it) total += it->second;
    qint64 seen = 0;
    auto cut = box.begin;
    while (cut != box.end && seen + cut->second <= total / 2) seen += (cut++)->second;
    // With counts 5, 1, 1 the first colour alone passes half; it still goes below, as an empty box
    // has no average.
    if (cut == box.begin) ++cut;
    if (cut == box.end) --cut;
    Box lower{box.begin, cut}, upper{cut, box.end};
    lower.Measure();
    upper.Measure();
    *widest = lower;
    // Appending can move the vector's storage and invalidate widest, so the lower half is stored
    // through it first.
    boxes.push_back(upper);
  }
  std::vector<QRgb> colours;
  for (const Box &b : boxes) colours.push_back(b.Average());
  return colours;
}

// On a tie the lowest index wins. The largest distance, 9 * 255 * 255 = 585225, fits an int.
int Nearest(const std::vector<QRgb> &colours, QRgb c) {
  int best = 0;
  int bestDistance = INT_MAX;
  for (int i = 0; i < static_cast<int>(colours.size()); ++i) {
    const int dr = qRed(c) - qRed(colours[i]);
    const int dg = qGreen(c) - qGreen(colours[i]);
    const int db = qBlue(c) - qBlue(colours[i]);
    const int d = 2 * dr * dr + 4 * dg * dg + 3 * db * db;
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

Palette MakePalette(const std::vector<QImage> &frames) {
  std::map<QRgb, qint64> counts;
  for (const QImage &f : frames) {
    for (int y = 0; y < f.height(); ++y) {
      const auto *line = reinterpret_cast<const QRgb *>(f.constScanLine(y));
      for (int x = 0; x < f.width(); ++x) {
        if (qAlpha(line[x]) >= 128) ++counts[line[x] | 0xFF000000u];
      }
    }
  }
  Histogram histogram(counts.begin(), counts.end());
  Palette p;
  if (histogram.size() <= 255) {
    for (const auto &entry : histogram) {
      p.index.insert(entry.first, static_cast<int>(p.colours.size()));
      p.colours.push_back(entry.first);
    }
  } else {
    p.colours = MedianCut(histogram, 255);
    // Walks counts because the histogram now holds the same colours in a different order.
    for (const auto &entry : counts) p.index.insert(entry.first, Nearest(p.colours, entry.first));
  }
  // giflib takes colour maps only in powers of two, and EncodeGif reads all 256 entries; the
  // unused ones are black.
  p.colours.resize(256, qRgb(0, 0, 0));
  return p;
}

}  // namespace

QByteArray EncodeGif(const std::vector<QImage> &input, int delayCs, bool loop) {
  if (input.empty()) return {};
  std::vector<QImage> frames;
  for (const QImage &f : input) frames.push_back(art::StraightAlpha(f));
  const int w = frames.front().width();
  const int h = frames.front().height();
  const Palette palette = MakePalette(frames);
  bool transparent = false;
  // One clear pixel in any frame makes the whole file transparent, since disposal and the
  // transparent index are set alike for each frame.
  for (const QImage &f : frames) {
    for (int y = 0; y < h && !transparent; ++y) {
      const auto *line = reinterpret_cast<const QRgb *>(f.constScanLine(y));
      for (int x = 0; x < w; ++x) transparent = transparent || qAlpha(line[x]) < 128;
    }
  }

  QByteArray out;
  int error = 0;
  GifFileType *gif = EGifOpen(&out, WriteToBuffer, &error);
  if (gif == nullptr) return {};
  EGifSetGifVersion(gif, true);
  GifColorType colours[256];
  for (int i = 0; i < 256; ++i) {
    colours[i].Red = static_cast<GifByteType>(qRed(palette.colours[i]));
    colours[i].Green = static_cast<GifByteType>(qGreen(palette.colours[i]));
    colours[i].Blue = static_cast<GifByteType>(qBlue(palette.colours[i]));
  }
  ColorMapObject *map = GifMakeMapObject(256, colours);
  bool ok = map != nullptr && EGifPutScreenDesc(gif, w, h, 8, 0, map) == GIF_OK;
  if (ok && loop && frames.size() > 1) {
    const unsigned char loops[3] = {1, 0, 0};  // loop forever
    ok = EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK &&
         EGifPutExtensionBlock(gif, 3, loops) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
  }
  std::vector<GifPixelType> row(static_cast<std::size_t>(w));
  for (std::size_t i = 0; ok && i < frames.size(); ++i) {
    if (frames.size() > 1 || transparent) {
      GraphicsControlBlock gcb{};
      // Clear pixels would let the previous frame show through, so it is erased first. Opaque
      // frames cover the whole canvas and need no erasing.
      gcb.DisposalMode = transparent ? DISPOSE_BACKGROUND : DISPOSE_DO_NOT;
      gcb.UserInputFlag = false;
      gcb.DelayTime = frames.size() > 1 ? delayCs : 0;
      gcb.TransparentColor = transparent ? kTransparentIndex : NO_TRANSPARENT_COLOR;
      GifByteType ext[4];
      EGifGCBToExtension(&gcb, ext);
      ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext) == GIF_OK;
    }
    ok = ok && EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < h; ++y) {
      const auto *line = reinterpret_cast<const QRgb *>(frames[i].constScanLine(y));
      for (int x = 0; x < w; ++x) row[static_cast<std::size_t>(x)] = static_cast<GifPixelType>(palette.IndexOf(line[x]));
      ok = EGifPutLine(gif, row.data(), w) == GIF_OK;
    }
  }
  GifFreeMapObject(map);
  // Closing also runs after a failure, to release the handle. It writes the GIF's end marker, so
  // its own failure discards the output too.
  if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
  return ok ? out : QByteArray();
}

}  // namespace picgen
