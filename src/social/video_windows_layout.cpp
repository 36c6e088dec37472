#include "social/video_windows_layout.h"

#include "session/twips.h"

#include <QtMath>

namespace mj {

namespace {

// One size in twips at the full scale.
struct SizeDesign {
  double width, height;
  double paneLeft, paneTop, paneWidth, paneHeight;
  double buttonWidth, buttonHeight, buttonTop;
  // From the right edge to the first button; the gap between buttons.
  double buttonRightGap, buttonGap;
};

constexpr double kMediumButtonWidth = 225, kMediumButtonHeight = 240;

constexpr SizeDesign kSizes[3] = {
    {2625, 2070, 110, 230, 2400, 1800, kMediumButtonWidth * 2 / 3, kMediumButtonHeight * 2 / 3, 30, 80, 60},
    {4140, 3225, 150, 240, 3840, 2880, kMediumButtonWidth, kMediumButtonHeight, 0, 0, 0},
    {6510, 5115, 240, 480, 6000, 4500, kMediumButtonWidth * 3 / 2, kMediumButtonHeight * 3 / 2, 80, 150, 60},
};

// The button lefts a step to the medium size sets.
constexpr double kMediumStepLefts[kVideoWindowButtons] = {3750, 3380, 3000};

const SizeDesign &Design(VideoSize size) { return kSizes[static_cast<int>(size)]; }

QRect ToPixels(double left, double top, double width, double height, Scale s) {
  return TwipsToPixels(QRectF(left * s.x, top * s.y, width * s.x, height * s.y));
}

VideoWindowLayout Common(VideoSize size, Scale s) {
  const SizeDesign &d = Design(size);
  VideoWindowLayout l;
  l.size = size;
  l.window = TwipsToPixels(QRectF(0, 0, d.width * s.x, d.height * s.y)).size();
  l.pane = ToPixels(d.paneLeft, d.paneTop, d.paneWidth, d.paneHeight, s);
  l.backgroundEntry = static_cast<int>(size) + VideoSizeOffset(s);
  return l;
}

}  // namespace

int VideoSizeOffset(Scale scale) { return scale.Small() ? 3 : 0; }

VideoWindowLayout VideoWindowLoadLayout(Scale scale) {
  VideoWindowLayout l = Common(VideoSize::Medium, scale);
  const SizeDesign &d = Design(VideoSize::Medium);
  for (int i = 0; i < kVideoWindowButtons; ++i) {
    // Right-aligned, half a button apart, button 0 rightmost.
    const double left = d.width - d.paneLeft - (i + 1) * d.buttonWidth - 0.5 * i * d.buttonWidth;
    l.buttons[static_cast<std::size_t>(i)] = ToPixels(left, 0, d.buttonWidth, d.buttonHeight, scale);
  }
  return l;
}

VideoWindowLayout VideoWindowSteppedLayout(VideoSize size, Scale scale) {
  VideoWindowLayout l = Common(size, scale);
  const SizeDesign &d = Design(size);
  double left = d.width - d.buttonWidth - d.buttonRightGap;
  for (int i = 0; i < kVideoWindowButtons; ++i) {
    if (size == VideoSize::Medium) {
      left = kMediumStepLefts[i];
    } else if (i > 0) {
      left -= d.buttonWidth + d.buttonGap;
    }
    l.buttons[static_cast<std::size_t>(i)] = ToPixels(left, d.buttonTop, d.buttonWidth, d.buttonHeight, scale);
  }
  return l;
}

std::optional<VideoSize> VideoSizeOfWidth(int widthPx, Scale scale) {
  for (VideoSize s : {VideoSize::Small, VideoSize::Medium, VideoSize::Large}) {
    if (Common(s, scale).window.width() == widthPx) return s;
  }
  return std::nullopt;
}

std::optional<VideoSize> VideoSizeStep(std::optional<VideoSize> current, bool larger) {
  if (!current) return std::nullopt;
  const int next = static_cast<int>(*current) + (larger ? 1 : -1);
  if (next < 0 || next > 2) return std::nullopt;
  return static_cast<VideoSize>(next);
}

namespace {

// Centred on the table window, moved by f of its height and g of its width.
QPoint Centred(const QRect &m, QSize w, double f, double g) {
  return {qRound(m.x() + (m.width() - w.width()) / 2.0 + g * m.width()),
          qRound(m.y() + (m.height() - w.height()) / 2.0 + f * m.height())};
}

}  // namespace

QPoint VideoWindowPlaceAfterStep(int w, VideoSize size, const QRect &m, QSize window) {
  if (size == VideoSize::Large) {
    // Near a corner of the table window: the own camera bottom left, the
    // others along the top (position 2 on the right).
    const double left = w == 2 ? m.x() + m.width() - window.width() - 0.05 * m.width() : m.x() + 0.05 * m.width();
    const double top = w == 0 ? m.y() + m.height() - window.height() - 0.07 * m.height() : m.y() + 0.07 * m.height();
    return {qRound(left), qRound(top)};
  }
  if (w == 0) return Centred(m, window, 0.2, -0.2);
  return Centred(m, window, -0.2, w == 2 ? 0.2 : -0.2);
}

QPoint VideoWindowPlaceAtOpen(int w, const QRect &m, QSize window) {
  if (w == 0) return Centred(m, window, 0.2, -0.2);
  return Centred(m, window, -0.2, 0.25 * (w - 2));
}

}  // namespace mj
