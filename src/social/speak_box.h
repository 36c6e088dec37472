// Speech bubbles: one shaped, fading window per table position shows a
// quick reply beside its speaker. This is the bubble's arithmetic: the fade
// of one line, the places by position and the outline taken from the
// bubble picture.
#pragma once

#include "table/table_state.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <vector>

namespace mj {

// The bubble pictures' sizes by table position (0 bottom, 1 left, 2 top,
// 3 right).
QSize SpeakBoxSize(int position);

// The received quick reply's fade: full alpha 210, 8 up a tick, 4 down a
// tick, held for 2000 counted units.
struct SpeakFadeArgs {
  int maxAlpha = 210;
  int inStep = 8;
  int outStep = 4;
  int hold = 2000;
};

// One bubble's fade.
struct SpeakFade {
  int FadeCount = 0;
  int FadeMax = 0;
  int FadeInStep = 0;
  int FadeOutStep = 0;
  int FadeHold = 0;
  bool running = false;  // the fade timer runs
};

// A new line: the fade starts again from nothing.
void StartFade(SpeakFade &f, const SpeakFadeArgs &a);

// What one fade tick does: the alpha to apply (only 0-255 is applied;
// -1 applies nothing) and whether the cycle has ended (the timer stops, the
// label empties, the bubble moves off the screen).
struct FadeStep {
  int alpha = -1;
  bool ended = false;
};
FadeStep FadeTick(SpeakFade &f);
// The window's alpha as the tick sets it: values outside 0-255 change
// nothing.
inline bool AlphaApplies(int alpha) { return alpha >= 0 && alpha <= 255; }

// Places, in pixels relative to the main window's top-left corner: the
// bubble while it shows a line, the bubble when it is made (off the screen
// to the left for positions 0 and 1, above it for 2 and 3), and the label
// inside the bubble. Any other position gives (0, 0) and keeps the bubble
// where it is.
QPoint SpeakBoxShownAt(int position, Scale scale);
QPoint SpeakBoxCreatedAt(int position, Scale scale);
QPoint SpeakLabelAt(int position, Scale scale);
// After the cycle the bubble lies two widths to the left of the screen.
inline int SpeakBoxParkedLeft(int width) { return -2 * width; }

// The colour that counts as transparent: a colour below 1 means the
// picture's top-left pixel.
std::uint32_t SpeakBoxKeyColour(std::int64_t passed, const std::vector<std::uint32_t> &pixels);

// The bubble's outline as horizontal runs, row by row: a run opens at the
// first pixel that differs from the key colour and closes at the next key
// pixel or at the row's last column, which is never part of a run. Rows
// and columns past the picture's pixels are not read.
std::vector<QRect> SpeakBoxRuns(const std::vector<std::uint32_t> &pixels, int width, int height,
                                std::uint32_t key);

inline const QString kSpeakBoxCaption = QStringLiteral("speakbox");
inline QString SpeakBoxTag(int position) { return QStringLiteral("speak") + QString::number(position); }

}  // namespace mj
