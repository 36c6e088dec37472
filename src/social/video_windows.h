// The four enlarged video windows as the table's video rules reach them:
// window 0 shows the own camera, windows 1-3 the table positions 1-3.
#pragma once

#include <QByteArray>

namespace mj {

class VideoWindowsPort {
 public:
  virtual ~VideoWindowsPort() = default;
  virtual bool Visible(int w) const = 0;
  // Loads the window at its medium size and shows it top-most, placed
  // relative to the table window as the enlarge buttons place it.
  virtual void Open(int w) = 0;
  // Unloads the window; the next opening loads it again.
  virtual void Close(int w) = 0;
  // The window's pane draws the frame; with raise the pane is also made
  // visible and brought to the front.
  virtual void Draw(int w, const QByteArray &frame, bool raise) = 0;
};

}  // namespace mj
