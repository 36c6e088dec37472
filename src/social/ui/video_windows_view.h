// The four enlarged video windows: frm_Local (0, the own camera) and
// frm_Remote1-3 (table positions 1-3). Each shows its seat's video larger,
// steps between three sizes with its own buttons, and is dragged by a press
// anywhere on it.
#pragma once

#include "media/picture_ids.h"
#include "session/ui/picture_button.h"
#include "session/ui/side_window.h"
#include "social/ui/video_pane.h"
#include "social/video_windows.h"
#include "social/video_windows_layout.h"
#include "table/ui/picture_source.h"

#include <QPointer>
#include <array>
#include <functional>
#include <optional>

namespace mj {

class VideoWindow : public SideWindow {
  Q_OBJECT
 public:
  // Loads at the medium size. 'main' is the table window the steps place
  // the window by.
  VideoWindow(int number, QWidget &main, PictureSource &pictures, const PictureIds &ids, Scale scale);

  int number() const { return number_; }
  VideoPane *pane() const { return pane_; }
  PictureButton *ImgCmd(int i) const;
  // The size the window's width shows (none when it matches no size).
  std::optional<VideoSize> videoSize() const;
  // The resource id of the background shown.
  int backgroundId() const { return backgroundId_; }

  // The buttons: 0 close, 1 larger, 2 smaller.
  void ImgCmd_Click(int index);

  // The close button; unset, the window hides and deletes itself.
  std::function<void()> onClose;
  // A size step happened: the pane is to draw the seat's last frame soon.
  std::function<void(int number)> zoomed;

 protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

 private:
  void Apply(const VideoWindowLayout &layout);
  void Step(bool larger);

  int number_;
  QWidget &main_;
  PictureSource &pictures_;
  const PictureIds &ids_;
  Scale scale_;
  VideoPane *pane_ = nullptr;
  std::array<PictureButton *, kVideoWindowButtons> buttons_{};
  QPixmap background_;
  int backgroundId_ = 0;
  // A drag the platform leaves to the window: where the press grabbed it.
  std::optional<QPoint> dragOffset_;
};

// The windows as the table's video rules reach them. A window exists only
// while it is loaded: closing deletes it, so the next opening loads it
// again at the medium size.
class VideoWindows : public VideoWindowsPort {
 public:
  VideoWindows(QWidget &main, PictureSource &pictures, const PictureIds &ids, Scale scale,
               std::function<void(int w)> zoomed);
  ~VideoWindows() override;

  bool Visible(int w) const override;
  void Open(int w) override;
  void Close(int w) override;
  void Draw(int w, const QByteArray &frame, bool raise) override;

  // The window while it is loaded, otherwise null.
  VideoWindow *window(int w) const;

 private:
  QWidget &main_;
  PictureSource &pictures_;
  const PictureIds &ids_;
  Scale scale_;
  std::function<void(int w)> zoomed_;
  std::array<QPointer<VideoWindow>, kVideoWindowCount> windows_;
};

}  // namespace mj
