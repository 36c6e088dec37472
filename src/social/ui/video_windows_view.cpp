/*
 * Opens, draws and closes the enlarged video windows, one slot for each number. VideoWindows
 * creates a window on Open, feeds it frames through Draw and lets go of it on Close, while the
 * window handles its own buttons, resizing and dragging. Its layout comes from the scale and the
 * chosen size and is put in place by Apply. The current size is not stored but worked out from the
 * width, so that width must come from a layout. The close button and a size step report back
 * through onClose and zoomed.
 */
#include "social/ui/video_windows_view.h"

#include "social/ui/side_parts.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace mj {

namespace {

const char *const kWindowNames[kVideoWindowCount] = {"frm_Local", "frm_Remote1", "frm_Remote2", "frm_Remote3"};
// The order is the index ImgCmd_Click receives: 0 closes, 1 steps to a larger size, 2 to a smaller
// one.
const char *const kButtonTexts[kVideoWindowButtons] = {"×", "+", "−"};

bool ValidWindow(int w) { return w >= 0 && w < kVideoWindowCount; }

}  // namespace

VideoWindow::VideoWindow(int number, QWidget &main, PictureSource &pictures, const PictureIds &ids, Scale scale)
    : SideWindow(ChromeFrom(pictures), QString(), false, &main),
      number_(number),
      main_(main),
      pictures_(pictures),
      ids_(ids),
      scale_(scale) {
  // A number outside the range takes the first name instead of reading past the table.
  setObjectName(QString::fromLatin1(kWindowNames[ValidWindow(number) ? number : 0]));
  pane_ = new VideoPane(this);
  pane_->PaneSwitch1 = true;
  pane_->PaneSwitch2 = true;
  for (int i = 0; i < kVideoWindowButtons; ++i) {
    auto *b = new PictureButton(this, QString::fromUtf8(kButtonTexts[i]));
    b->SetPicture(pictures.Named(QStringLiteral("VideoWinBtn%1").arg(i)));
    b->onClick = [this, i] { ImgCmd_Click(i); };
    buttons_[static_cast<std::size_t>(i)] = b;
  }
  Apply(VideoWindowLoadLayout(scale_));
}

PictureButton *VideoWindow::ImgCmd(int i) const {
  return i >= 0 && i < kVideoWindowButtons ? buttons_[static_cast<std::size_t>(i)] : nullptr;
}

std::optional<VideoSize> VideoWindow::videoSize() const { return VideoSizeOfWidth(width(), scale_); }

void VideoWindow::Apply(const VideoWindowLayout &layout) {
  const std::size_t entry = static_cast<std::size_t>(layout.backgroundEntry);
  // A negative entry becomes a huge unsigned value, so this one test covers both ends. Outside the
  // table the background stays as it was.
  if (entry < ids_.VideoPicId.size()) {
    backgroundId_ = ids_.VideoPicId[entry];
    // A missing picture keeps the one shown.
    if (const QPixmap pm = pictures_.Picture(backgroundId_); !pm.isNull()) background_ = pm;
  }
  setFixedSize(layout.window);
  pane_->setGeometry(layout.pane);
  for (int i = 0; i < kVideoWindowButtons; ++i) {
    buttons_[static_cast<std::size_t>(i)]->setGeometry(layout.buttons[static_cast<std::size_t>(i)]);
    // The buttons overlap nothing they could vanish under once they are raised above the pane.
    buttons_[static_cast<std::size_t>(i)]->raise();
  }
  update();
}

void VideoWindow::ImgCmd_Click(int index) {
  switch (index) {
    case 0:
      // With an owner set, the owner must do the closing, because it also has to clear its slot. A
      // window without one removes itself.
      if (onClose) {
        onClose();
      } else {
        hide();
        deleteLater();
      }
      break;
    case 1:
    case 2:
      Step(index == 1);
      break;
    default:
      break;
  }
}

void VideoWindow::Step(bool larger) {
  const std::optional<VideoSize> to = VideoSizeStep(videoSize(), larger);
  // Without a size to step to, the window stays as it is and zoomed is not called.
  if (!to) return;
  const VideoWindowLayout layout = VideoWindowSteppedLayout(*to, scale_);
  Apply(layout);
  move(VideoWindowPlaceAfterStep(number_, *to, main_.geometry(), layout.window));
  // Called last, so the receiver finds the new size and place already set.
  if (zoomed) zoomed(number_);
}

void VideoWindow::paintEvent(QPaintEvent *event) {
  // Until a background picture has been found, the base class paints the window.
  if (background_.isNull()) {
    SideWindow::paintEvent(event);
    return;
  }
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawPixmap(rect(), background_);
}

void VideoWindow::mousePressEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton) return;
  QWindow *handle = windowHandle();
  // When the system takes over the move, dragOffset_ stays empty and mouseMoveEvent does nothing.
  if (handle != nullptr && handle->startSystemMove()) return;
  // The platform does not move windows itself (offscreen, some X servers):
  // follow the pointer until the button is released.
  dragOffset_ = event->globalPosition().toPoint() - pos();
}

void VideoWindow::mouseMoveEvent(QMouseEvent *event) {
  // Grabbed at (500, 300) with the window at (460, 280), the offset is (40, 20); a pointer at
  // (520, 310) then puts the window at (480, 290).
  if (dragOffset_ && (event->buttons() & Qt::LeftButton)) move(event->globalPosition().toPoint() - *dragOffset_);
}

void VideoWindow::mouseReleaseEvent(QMouseEvent *event) {
  if (event->button() == Qt::LeftButton) dragOffset_.reset();
}

VideoWindows::VideoWindows(QWidget &main, PictureSource &pictures, const PictureIds &ids, Scale scale,
                           std::function<void(int w)> zoomed)
    : main_(main), pictures_(pictures), ids_(ids), scale_(scale), zoomed_(std::move(zoomed)) {}

VideoWindows::~VideoWindows() {
  // The windows call back into this object, so they must not outlive it. One already deleted with
  // the main window reads as null, and deleting null does nothing.
  for (int w = 0; w < kVideoWindowCount; ++w) delete windows_[static_cast<std::size_t>(w)].data();
}

VideoWindow *VideoWindows::window(int w) const { return ValidWindow(w) ? windows_[static_cast<std::size_t>(w)].data() : nullptr; }

bool VideoWindows::Visible(int w) const {
  const VideoWindow *win = window(w);
  return win != nullptr && win->isVisible();
}

void VideoWindows::Open(int w) {
  if (!ValidWindow(w)) return;
  QPointer<VideoWindow> &slot = windows_[static_cast<std::size_t>(w)];
  // A window that is already open is used again: it keeps its size but goes back to its opening
  // place and to the front.
  if (slot.isNull()) {
    slot = new VideoWindow(w, main_, pictures_, ids_, scale_);
    slot->onClose = [this, w] { Close(w); };
    slot->zoomed = [this](int n) {
      if (zoomed_) zoomed_(n);
    };
  }
  slot->move(VideoWindowPlaceAtOpen(w, main_.geometry(), slot->size()));
  slot->show();
  slot->raise();
}

void VideoWindows::Close(int w) {
  VideoWindow *win = window(w);
  if (win == nullptr) return;
  // Cleared before the delayed deletion, so Visible and Draw treat the window as gone at once and
  // an Open right after this makes a new one.
  windows_[static_cast<std::size_t>(w)] = nullptr;
  win->hide();
  // The close button's own click may be running: delete once it returns.
  win->deleteLater();
}

void VideoWindows::Draw(int w, const QByteArray &frame, bool raise) {
  VideoWindow *win = window(w);
  if (win == nullptr) return;
  // A frame that cannot be decoded leaves the last picture, and the raising below still happens.
  win->pane()->ShowFrame(frame);
  if (raise) {
    win->pane()->show();
    win->pane()->raise();
    // The buttons stay above the pane.
    for (int i = 0; i < kVideoWindowButtons; ++i) win->ImgCmd(i)->raise();
  }
}

}  // namespace mj
