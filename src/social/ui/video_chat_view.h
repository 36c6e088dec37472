// The table's video chat over the real table: its video elements for the
// rules and the settings window's video switch, the pointer and clicks on
// them, and the one-shot timers.
#pragma once

#include "media/picture_ids.h"
#include "platform/props_plugin.h"
#include "platform/video.h"
#include "social/settings.h"
#include "social/video_chat.h"
#include "table/ui/picture_source.h"
#include "table/ui/table_surface.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

namespace mj {

// The table's video elements: what the video rules and the settings
// window's video switch show, hide and draw.
class SurfaceVideoPanes : public VideoPanesView, public VideoChatView {
 public:
  SurfaceVideoPanes(TableSurface &surface, PictureSource *pictures);

  // The button pictures' table; unset: the design-scale one.
  const PictureIds *ids = nullptr;
  // The player card is visible; unset: never.
  std::function<bool()> informationVisible;
  // Closes the open enlarged video windows; unset: there are none.
  std::function<void()> hideVideoWindows;

  // VideoPanesView
  void OwnVideoOn() override;
  bool OwnVideoShown() override;
  void OwnVideoOff(bool avatarHidden) override;
  bool SeatIconShown(int k) override;
  bool SeatPaneShown(int k) override;
  void SeatVideoOn(int k) override;
  void SeatVideoOff(int k, bool avatarHidden) override;
  void HideVideoWindows() override {
    if (hideVideoWindows) hideVideoWindows();
  }

  // VideoChatView
  bool Visible(VideoEl e, int k) override;
  void SetVisible(VideoEl e, int k, bool on) override;
  void Raise(VideoEl e, int k) override;
  void SetEnabled(VideoEl e, int k, bool on) override;
  bool DrawPane(int k, const QByteArray &frame) override;
  QSize PaneSize(int k) override;
  QSize OwnNameSize() override;
  void SetButtonPicture(int i, int entry) override;
  QRectF ButtonRect(int i) override;
  QRectF AreaRect(int k) override;
  void SetTip(const QString &text, QPointF bottomLeft, double width) override;
  bool InformationVisible() override { return informationVisible && informationVisible(); }
  void PushSysMsg(const QString &text) override { t_.PushSysMsgLine(text); }

 private:
  QWidget *El(VideoEl e, int k) const;

  TableSurface &t_;
  PictureSource *pictures_;
  PictureIds designIds_;
};

// A one-shot QTimer that calls its handler.
class QtVideoTimer : public VideoTimer {
 public:
  explicit QtVideoTimer(std::function<void()> fired);
  void Start(int msecs) override { timer_.start(msecs); }
  void Stop() override { timer_.stop(); }
  bool running() const { return timer_.isActive(); }
  int interval() const { return timer_.interval(); }

 private:
  QTimer timer_;
};

struct TableVideoPorts {
  VideoTransport *peers = nullptr;  // required
  VideoCamera *camera = nullptr;    // may be null
  PropsPort *props = nullptr;     // may be null
  QString photoFolder;
  std::function<void(const QUrl &)> openFolder;
  // Unset: the system's clock.
  std::function<QDateTime()> now;
};

// The video rules wired to the table: its elements, the pointer and clicks
// on them, and real timers. The transport's and the camera's events go to
// rules().
class TableVideoChat : public QObject {
  Q_OBJECT
 public:
  TableVideoChat(ClientData &data, TableSurface &surface, SurfaceVideoPanes &view, TableVideoPorts ports);
  ~TableVideoChat() override;

  VideoChat &rules() { return *rules_; }
  // The enlarged windows, once they exist.
  void SetWindows(VideoWindowsPort *windows) { rules_->SetWindows(windows); }
  // The one-shot timers (tests look at them).
  QtVideoTimer &vshowTimer(int k) { return *vshow_[static_cast<std::size_t>(k - 1)]; }
  QtVideoTimer &zoomTimer() { return *zoom_; }

 protected:
  bool eventFilter(QObject *watched, QEvent *e) override;

 private:
  TableSurface &t_;
  SurfaceVideoPanes &view_;
  std::array<std::unique_ptr<QtVideoTimer>, 3> vshow_;
  std::unique_ptr<QtVideoTimer> zoom_;
  std::unique_ptr<VideoChat> rules_;
};

}  // namespace mj
