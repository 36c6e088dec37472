#include "gif_writer.h"

#include <gif_lib.h>

#include <QHash>
#include <algorithm>
#include <cstring>

namespace picgen {
namespace {

constexpr int kTransparentIndex = 255;

int WriteToBuffer(GifFileType *gif, const GifByteType *data, int length) {
  static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(data), length);
  return length;
}

// The palette: every colour of the frames when there are at most 255 of
// them (sorted, so the output never depends on hash order), else a fixed
// 6 x 7 x 6 colour cube. Index 255 stays for transparency.
struct Palette {
  std::vector<QRgb> colours;
  QHash<QRgb, int> exact;
  bool cube = false;

  int IndexOf(QRgb c) const {
    if (qAlpha(c) < 128) return kTransparentIndex;
    const QRgb key = c | 0xFF000000u;
    if (!cube) return exact.value(key, 0);
    const int r = (qRed(c) * 5 + 127) / 255;
    const int g = (qGreen(c) * 6 + 127) / 255;
    const int b = (qBlue(c) * 5 + 127) / 255;
    return (r * 7 + g) * 6 + b;
  }
};

Palette MakePalette(const std::vector<QImage> &frames) {
  Palette p;
  std::vector<QRgb> seen;
  QHash<QRgb, bool> set;
  for (const QImage &f : frames) {
    for (int y = 0; y < f.height() && seen.size() <= 255; ++y) {
      const auto *line = reinterpret_cast<const QRgb *>(f.constScanLine(y));
      for (int x = 0; x < f.width(); ++x) {
        if (qAlpha(line[x]) < 128) continue;
        const QRgb key = line[x] | 0xFF000000u;
        if (!set.contains(key)) {
          set.insert(key, true);
          seen.push_back(key);
          if (seen.size() > 255) break;
        }
      }
    }
  }
  if (seen.size() <= 255) {
    std::sort(seen.begin(), seen.end());
    p.colours = seen;
    for (int i = 0; i < static_cast<int>(seen.size()); ++i) p.exact.insert(seen[i], i);
  } else {
    p.cube = true;
    for (int r = 0; r < 6; ++r)
      for (int g = 0; g < 7; ++g)
        for (int b = 0; b < 6; ++b) p.colours.push_back(qRgb(r * 51, g * 255 / 6, b * 51));
  }
  p.colours.resize(256, qRgb(0, 0, 0));
  return p;
}

}  // namespace

QByteArray EncodeGif(const std::vector<QImage> &input, int delayCs, bool loop) {
  if (input.empty()) return {};
  std::vector<QImage> frames;
  for (const QImage &f : input) frames.push_back(f.convertToFormat(QImage::Format_ARGB32));
  const int w = frames.front().width();
  const int h = frames.front().height();
  const Palette palette = MakePalette(frames);
  bool transparent = false;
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
  if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
  return ok ? out : QByteArray();
}

}  // namespace picgen
