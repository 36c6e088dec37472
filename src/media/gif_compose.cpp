/*
 * Builds full 32-bit pictures from the indexed frames of a GIF. ChooseComposite picks how frames
 * build on each other, Create sizes the canvas for that kind, and Render then draws one frame at a
 * time. Except for kind None, composite_ carries the picture from frame to frame, so frames must
 * be rendered in order, starting with firstFrame set. ComputeScale separately fits the picture to
 * a display area.
 */
#include "media/gif_compose.h"

#include <algorithm>
#include <cmath>

namespace mj {
namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;

}  // namespace

// With the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

GifComposite ChooseComposite(std::span<const GifFrame> frames, int logicalWidth, int logicalHeight) {
  if (frames.size() < 2) return GifComposite::None;
  const bool allDispose2 = std::all_of(frames.begin(), frames.end(), [](const GifFrame &f) { return f.disposal == 2; });
  // When every frame clears its own area afterwards, nothing carries over, so each can be drawn
  // alone on an empty picture.
  if (allDispose2) return GifComposite::None;
  const bool anyRestore = std::any_of(frames.begin(), frames.end(), [](const GifFrame &f) { return f.disposal >= 2; });
  if (anyRestore) return GifComposite::Masked;
  const GifFrame &first = frames.front();
  const bool anyTransparent = std::any_of(frames.begin(), frames.end(), [](const GifFrame &f) { return f.transparency == 1; });
  const bool firstCovers = first.width == logicalWidth && first.height == logicalHeight;
  // Pixels can stay unpainted when the first frame has transparency, or when a later one has and
  // the first is smaller than the picture. Such a picture needs a transparent background.
  if (first.transparency == 1 || (anyTransparent && !firstCovers)) return GifComposite::Masked;
  return GifComposite::Opaque;
}

// On entry w and h are the space available, on return the size to draw. An empty picture uses
// ratios of 1, which avoids dividing by zero.
void ComputeScale(int stretch, int logicalWidth, int logicalHeight, int &w, int &h, float &scaleX, float &scaleY) {
  const float W = static_cast<float>(logicalWidth);
  const float H = static_cast<float>(logicalHeight);
  const bool empty = logicalWidth <= 0 || logicalHeight <= 0;
  const float rx = empty ? 1.0f : static_cast<float>(w) / W;
  const float ry = empty ? 1.0f : static_cast<float>(h) / H;
  switch (stretch) {
    case 0:
      scaleX = scaleY = 1.0f;
      w = std::min(w, logicalWidth);
      h = std::min(h, logicalHeight);
      return;
    case 2:
      scaleX = rx;
      scaleY = ry;
      return;
    case 4:
      scaleX = scaleY = 1.0f;
      w = logicalWidth;
      h = logicalHeight;
      return;
    default: {
      float s = std::min(rx, ry);
      // Mode 3 shrinks but never enlarges: a 50x50 picture in 200x100 has ratios 4 and 2 and stays
      // at 1. A 200x100 picture in 100x100 gets 0.5 and becomes 100x50.
      if (stretch == 3 && rx > 1.0f && ry > 1.0f) s = 1.0f;
      scaleX = scaleY = s;
      w = RoundEven(s * W);
      h = RoundEven(s * H);
      return;
    }
  }
}

bool GifCanvas::Create(GifComposite kind, int w, int h) {
  Clear();
  // The product is taken in 64 bits so large sizes can't overflow before the check. On failure the
  // canvas stays cleared.
  if (w < 0 || h < 0 || std::int64_t{w} * h > kMaxGifPixels) return false;
  kind_ = kind;
  w_ = w;
  h_ = h;
  background_ = kind == GifComposite::Opaque ? kOpaque : 0;
  if (kind != GifComposite::None) composite_.assign(static_cast<std::size_t>(w) * h, background_);
  return true;
}

void GifCanvas::Clear() { *this = GifCanvas{}; }

void GifCanvas::Draw(const GifFrame &f, const IndexStrip &strip, const GifColourTable &table,
                     std::vector<std::uint32_t> &target) const {
  const int x0 = std::max(f.left, 0);
  const int y0 = std::max(f.top, 0);
  // The right edge is the nearest of the frame's, the canvas's and the strip's. The frame begins
  // at column start of the strip, so a strip 30 wide with start 10 supplies at most 20 columns.
  const int x1 = std::min({f.left + f.width, w_, f.left + strip.width - f.start});
  const int y1 = std::min({f.top + f.height, h_, f.top + strip.height});
  for (int y = y0; y < y1; ++y) {
    // Columns cut off on the left are skipped in the source too: with left = -3, reading begins 3
    // pixels into the frame.
    const std::uint8_t *src = strip.Row(y - f.top) + f.start + (x0 - f.left);
    std::uint32_t *dst = target.data() + static_cast<std::size_t>(y) * w_;
    for (int x = x0; x < x1; ++x, ++src) {
      if (f.transparency && *src == f.transparentIndex) continue;
      dst[x] = kOpaque | table.colours[*src];
    }
  }
}

void GifCanvas::FillRect(const GifFrame &f, std::uint32_t value) {
  const int x0 = std::max(f.left, 0), x1 = std::min(f.left + f.width, w_);
  const int y0 = std::max(f.top, 0), y1 = std::min(f.top + f.height, h_);
  // The x0 < x1 test keeps a frame lying wholly beside the canvas from giving a negative count.
  for (int y = y0; y < y1 && x0 < x1; ++y) {
    std::fill_n(composite_.begin() + static_cast<std::ptrdiff_t>(y) * w_ + x0, x1 - x0, value);
  }
}

void GifCanvas::Render(const GifFrame &f, bool firstFrame, const IndexStrip &strip, const GifColourTable &table,
                       std::vector<std::uint32_t> &out) {
  out.resize(static_cast<std::size_t>(w_) * h_);
  if (kind_ == GifComposite::None) {
    std::fill(out.begin(), out.end(), 0u);
    Draw(f, strip, table, out);
    return;
  }
  // Starting the animation over wipes what the previous round left behind.
  if (firstFrame) std::fill(composite_.begin(), composite_.end(), background_);
  const int x0 = std::clamp(f.left, 0, w_), x1 = std::clamp(f.left + f.width, x0, w_);
  const int y0 = std::clamp(f.top, 0, h_), y1 = std::clamp(f.top + f.height, y0, h_);
  // Disposal 3 puts back what was under the frame, so that area is saved, row after row, before
  // drawing.
  if (f.disposal == 3) {
    saved_.clear();
    for (int y = y0; y < y1; ++y) {
      const auto row = composite_.begin() + static_cast<std::ptrdiff_t>(y) * w_;
      saved_.insert(saved_.end(), row + x0, row + x1);
    }
  }
  Draw(f, strip, table, composite_);
  // Copied before the disposal below: the caller sees the frame, while composite_ is already
  // prepared for the next one.
  out = composite_;
  if (f.disposal == 2) {
    FillRect(f, background_);
  } else if (f.disposal == 3) {
    auto from = saved_.begin();
    for (int y = y0; y < y1; ++y, from += x1 - x0) {
      std::copy(from, from + (x1 - x0), composite_.begin() + static_cast<std::ptrdiff_t>(y) * w_ + x0);
    }
  }
}

void GifCanvas::Mirror(bool horizontal, bool vertical) {
  // Kind None keeps no composite, so there is nothing to flip.
  if (composite_.empty()) return;
  if (horizontal) {
    for (int y = 0; y < h_; ++y) {
      std::reverse(composite_.begin() + static_cast<std::ptrdiff_t>(y) * w_,
                   composite_.begin() + static_cast<std::ptrdiff_t>(y + 1) * w_);
    }
  }
  if (vertical) {
    // Rows are swapped from both ends inwards; with 5 rows, 0 and 4 then 1 and 3 change places and
    // row 2 stays.
    for (int a = 0, b = h_ - 1; a < b; ++a, --b) {
      std::swap_ranges(composite_.begin() + static_cast<std::ptrdiff_t>(a) * w_,
                       composite_.begin() + static_cast<std::ptrdiff_t>(a + 1) * w_,
                       composite_.begin() + static_cast<std::ptrdiff_t>(b) * w_);
    }
  }
}

}  // namespace mj
