// Turns the index strip into pictures: applies a frame's colours and
// transparency, keeps the composite of the logical screen that the disposal
// methods need, fits the logical screen to a control and mirrors frames.
// Pictures are ARGB32 pixels of the logical screen; a transparent pixel is 0.
#pragma once

#include "media/gif_reader.h"
#include "media/gif_strip.h"

#include <cstdint>
#include <span>
#include <vector>

namespace mj {

enum class GifComposite { None, Opaque, Masked };

// Which composite the frames need (more than one frame only).
GifComposite ChooseComposite(std::span<const GifFrame> frames, int logicalWidth, int logicalHeight);

// The fitting rule. w and h come in as the control's inner size and go out
// as the size it takes; a logical size of 0 gives scale 1.
void ComputeScale(int stretch, int logicalWidth, int logicalHeight, int &w, int &h, float &scaleX, float &scaleY);

// Round to nearest, halves to even.
int RoundEven(double v);

class GifCanvas {
 public:
  // Sets up for a logical screen of w by h; false when over kMaxGifPixels.
  bool Create(GifComposite kind, int w, int h);
  void Clear();

  GifComposite Kind() const { return kind_; }
  // Renders frame (from the strip, coloured by table) as it is shown now,
  // into out (logical width by height), stepping the composite.
  void Render(const GifFrame &frame, bool firstFrame, const IndexStrip &strip,
              const GifColourTable &table, std::vector<std::uint32_t> &out);
  // Mirrors the composite over the whole logical screen.
  void Mirror(bool horizontal, bool vertical);

 private:
  void Draw(const GifFrame &frame, const IndexStrip &strip, const GifColourTable &table,
            std::vector<std::uint32_t> &target) const;
  void FillRect(const GifFrame &frame, std::uint32_t value);

  GifComposite kind_ = GifComposite::None;
  int w_ = 0;
  int h_ = 0;
  std::uint32_t background_ = 0;  // uncovered composite pixels
  std::vector<std::uint32_t> composite_;
  std::vector<std::uint32_t> saved_;  // a disposal-3 frame's rectangle
};

}  // namespace mj
