// The geometry of the four enlarged video windows (0 the own camera, 1-3
// the table positions 1-3): their three sizes, the pane, the background
// picture and the three buttons of each size, and where a window goes when
// it opens or changes size. Designed in twips at the full scale; every
// result is in pixels at the table's scale.
#pragma once

#include "table/table_state.h"

#include <QRect>
#include <array>
#include <optional>

namespace mj {

constexpr int kVideoWindowCount = 4;
constexpr int kVideoWindowButtons = 3;  // close, larger, smaller

enum class VideoSize { Small = 0, Medium = 1, Large = 2 };

// 3 on small screens: their backgrounds are the second three pictures.
int VideoSizeOffset(Scale scale);

struct VideoWindowLayout {
  VideoSize size = VideoSize::Medium;
  QSize window;
  QRect pane;
  // The background's entry in the video picture table.
  int backgroundEntry = 0;
  std::array<QRect, kVideoWindowButtons> buttons;
  bool operator==(const VideoWindowLayout &) const = default;
};

// The layout a window opens with (medium size, buttons by the opening rule).
VideoWindowLayout VideoWindowLoadLayout(Scale scale);
// The layout after a step to 'size'.
VideoWindowLayout VideoWindowSteppedLayout(VideoSize size, Scale scale);

// The size a window of this width shows; none when no size matches.
std::optional<VideoSize> VideoSizeOfWidth(int widthPx, Scale scale);
// The size a step leads to; none when the step does nothing (larger from
// large, smaller from small, or no size known).
std::optional<VideoSize> VideoSizeStep(std::optional<VideoSize> current, bool larger);

// Where window w goes after a step to 'size' (the new 'window' size), and
// where it goes when the table's enlarge button opens it; 'main' is the
// table window's rectangle.
QPoint VideoWindowPlaceAfterStep(int w, VideoSize size, const QRect &main, QSize window);
QPoint VideoWindowPlaceAtOpen(int w, const QRect &main, QSize window);

}  // namespace mj
