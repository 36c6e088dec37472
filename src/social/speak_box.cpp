/*
 * Works out a bubble's fade, places and outline without touching a window, so the caller applies
 * the results. StartFade loads a SpeakFade and each FadeTick call advances it one step, returning
 * the alpha to set and an end mark. Places start as twips in kPlaces, are scaled and then turned
 * into pixels, while kSizes is used as pixels and is not scaled.
 */
#include "social/speak_box.h"

#include "session/twips.h"

namespace mj {

namespace {

struct SpeakPlace {
  int left, top;            // twips, while shown
  int labelLeft, labelTop;  // twips inside the bubble
};
constexpr SpeakPlace kPlaces[4] = {
    {1500, 8550, 260, 180},
    {1050, 3000, 570, 350},
    {6150, 1050, 450, 620},
    {11400, 3000, 270, 470},
};
constexpr QSize kSizes[4] = {{174, 92}, {198, 92}, {208, 104}, {208, 104}};

bool Valid(int p) { return p >= 0 && p < 4; }

QPoint Scaled(int leftTw, int topTw, Scale s) {
  return TwipsToPixels(QPointF(leftTw * s.x, topTw * s.y));
}

}  // namespace

QSize SpeakBoxSize(int position) { return Valid(position) ? kSizes[position] : QSize(); }

void StartFade(SpeakFade &f, const SpeakFadeArgs &a) {
  f.FadeMax = a.maxAlpha;
  f.FadeInStep = a.inStep;
  f.FadeOutStep = a.outStep;
  f.FadeHold = a.hold;
  f.FadeCount = 0;
  f.running = true;
}

FadeStep FadeTick(SpeakFade &f) {
  FadeStep step;
  if (!f.running) return step;
  f.FadeCount += f.FadeInStep;
  if (f.FadeCount < f.FadeMax) step.alpha = f.FadeCount;
  // FadeMax doubles as the falling alpha, so with positive steps this test goes on holding once it
  // holds. With 210, 8, 4 and 2000 the count climbs to 208, then the alpha stays -1; tick 277
  // reaches 2216, above 2210, and gives 206. The steps go down to 2, and the next gives -2, which
  // ends the fade.
  if (f.FadeCount > f.FadeMax + f.FadeHold) {
    f.FadeMax -= f.FadeOutStep;
    step.alpha = f.FadeMax;
    if (f.FadeMax <= 1) {
      f.running = false;
      step.ended = true;
    }
  }
  return step;
}

QPoint SpeakBoxShownAt(int position, Scale scale) {
  if (!Valid(position)) return {};
  return Scaled(kPlaces[position].left, kPlaces[position].top, scale);
}

QPoint SpeakBoxCreatedAt(int position, Scale scale) {
  if (!Valid(position)) return {};
  const QPoint shown = SpeakBoxShownAt(position, scale);
  const QSize size = kSizes[position];
  return position < 2 ? QPoint(-size.width(), shown.y()) : QPoint(shown.x(), -size.height());
}

QPoint SpeakLabelAt(int position, Scale scale) {
  if (!Valid(position)) return {};
  return Scaled(kPlaces[position].labelLeft, kPlaces[position].labelTop, scale);
}

std::uint32_t SpeakBoxKeyColour(std::int64_t passed, const std::vector<std::uint32_t> &pixels) {
  if (passed >= 1) return static_cast<std::uint32_t>(passed);
  return pixels.empty() ? 0u : pixels.front();
}

std::vector<QRect> SpeakBoxRuns(const std::vector<std::uint32_t> &pixels, int width, int height,
                                std::uint32_t key) {
  std::vector<QRect> runs;
  if (width < 1 || height < 1) return runs;
  if (pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) return runs;
  const int lastX = width - 1;
  for (int y = 0; y < height; ++y) {
    const std::uint32_t *row = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    int start = -1;
    for (int x = 0; x <= lastX; ++x) {
      const bool keyed = row[x] == key;
      if (start < 0 && !keyed) start = x;
      // In a six-pixel row whose first two pixels are key, start is 2 and the run closes at x = 5
      // with width 3. A run that opens at x = 5 closes there at once and is dropped as empty.
      if (start >= 0 && (keyed || x >= lastX)) {
        if (x > start) runs.emplace_back(start, y, x - start, 1);
        start = -1;
      }
    }
  }
  return runs;
}

}  // namespace mj
