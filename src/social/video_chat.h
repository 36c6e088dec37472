// The table's video chat: the own camera's frames go to the peers (every
// frame to a peer at full rate, fewer to a slower one), the other seats'
// frames are matched to a seat by the player's name and drawn in its pane
// and enlarged window; the video icons, the tool buttons under each video
// (album, enlarge, snapshot, switch off), their hover pictures and
// tooltips, and the props plug-in's preview of a seat's video.
//
// The rules act on the shared records and reach the table's widgets, the
// transport, the camera, the plug-in, the enlarged windows, the timers, the
// clock and the files through VideoChatPorts.
#pragma once

#include "platform/props_plugin.h"
#include "platform/video.h"
#include "session/client_data.h"
#include "social/video_windows.h"

#include <QByteArray>
#include <QDateTime>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QUrl>
#include <array>
#include <functional>

namespace mj {

// The table's video elements. k is the table position (0 own, 1-3 the
// other seats); vshow, ImgKuang exist for 1-3, vcap1 and Tiplbl once.
enum class VideoEl { vcap1, vshow, PicLocal, ImgKuang, ImgShow, Tou, Tiplbl };

// The table's video controls as the rules see them.
class VideoChatView {
 public:
  virtual ~VideoChatView() = default;
  virtual bool Visible(VideoEl e, int k) = 0;
  virtual void SetVisible(VideoEl e, int k, bool on) = 0;
  // Brought to the front of the table.
  virtual void Raise(VideoEl e, int k) = 0;
  virtual void SetEnabled(VideoEl e, int k, bool on) = 0;
  // vshow(k) (1-3), or vcap1 for k 0, draws the frame; false when it is no
  // picture the pane can draw (the pane keeps its picture).
  virtual bool DrawPane(int k, const QByteArray &frame) = 0;
  // vshow(k)'s and the own name label's sizes in pixels.
  virtual QSize PaneSize(int k) = 0;
  virtual QSize OwnNameSize() = 0;
  // Tool button i (0-15) shows VideoBtnPicId(entry).
  virtual void SetButtonPicture(int i, int entry) = 0;
  // Tool button i's place inside its seat's video area, and area k's
  // (PicLocal(k)) place on the table, in pixels.
  virtual QRectF ButtonRect(int i) = 0;
  virtual QRectF AreaRect(int k) = 0;
  // Tiplbl's text, bottom-left corner and width: the box lies on the line
  // through bottomLeft, as high as its font needs.
  virtual void SetTip(const QString &text, QPointF bottomLeft, double width) = 0;
  // The player card (the avatars' tooltip window) is visible.
  virtual bool InformationVisible() = 0;
  // A line into the two-line message box.
  virtual void PushSysMsg(const QString &text) = 0;
};

// A one-shot timer: fires once, msecs after Start; Start again restarts it.
class VideoTimer {
 public:
  virtual ~VideoTimer() = default;
  virtual void Start(int msecs) = 0;
  virtual void Stop() = 0;
};

// The first-frame timers draw a seat's first frame once its pane shows;
// the zoom timer redraws an enlarged window after a size change.
constexpr int kVideoFirstFrameMs = 30;
constexpr int kVideoZoomMs = 100;

inline const QString kVideoSnapshotNotice = QStringLiteral("照相成功,照片保存在本机相册中。");

// Writes one snapshot into folder under baseName + ".bmp", or, when that
// name is taken, baseName + "-2.bmp", "-3.bmp", ...; returns the path
// written, empty on failure.
using SnapshotWriter = std::function<QString(const QString &folder, const QString &baseName, const QByteArray &frame)>;

struct VideoChatPorts {
  VideoTransport *peers = nullptr;    // required
  VideoCamera *camera = nullptr;      // may be null: no camera
  PropsPort *props = nullptr;       // may be null: no plug-in
  VideoChatView *view = nullptr;      // required
  VideoWindowsPort *windows = nullptr;  // may be null: no enlarged windows
  // Timer_Vshow1-3 and Timer_Zoom; each may be null (nothing then fires).
  std::array<VideoTimer *, 3> vshowTimers{};
  VideoTimer *zoomTimer = nullptr;
  // The wall clock, for the snapshots' names.
  std::function<QDateTime()> now;
  // The panes can draw the frame (a BMP within 640 x 480).
  std::function<bool(const QByteArray &)> drawable;
  // The snapshot folder (the writable folder's "photo").
  QString photoFolder;
  // Unset: WriteSnapshotFile.
  SnapshotWriter writeSnapshot;
  // Opens a folder in the desktop's file manager.
  std::function<void(const QUrl &)> openFolder;
};

// The snapshot's name for a moment: year, month, day, hour, minute and
// second as plain numbers without leading zeros, run together.
QString SnapshotBaseName(const QDateTime &t);
// The snapshot writer over the files: the frame's bytes unchanged, written
// whole or not at all; a taken name gets a suffix, so nothing is replaced.
QString WriteSnapshotFile(const QString &folder, const QString &baseName, const QByteArray &frame);

// Tool button i's picture (a VideoBtnPicId entry), normal or hovered; -1
// outside 0-15.
int VideoButtonPictureEntry(int i, bool hover);
// The own buttons' tooltips (empty for the others).
QString VideoButtonTooltip(int i);

// The pointer over the table background ends the plug-in's preview.
void EndVideoPreview(TableState &t, PropsPort &props);

// A spectator has no seat of their own: while watching, table position 0 is
// the watched player's. The own camera never opens there, and the transport
// knows the spectator by the spectator's own name from the lobby's line,
// never by the watched player's.
bool OwnCameraAtTable(const ClientData &d);
const QString &VideoLoginName(const ClientData &d);

class VideoChat : public VideoTransportEvents, public VideoCameraEvents {
 public:
  VideoChat(ClientData &data, VideoChatPorts ports);

  // The enlarged windows, once they exist.
  void SetWindows(VideoWindowsPort *windows) { p_.windows = windows; }

  // The transport's events: the login's result, a peer's state, a frame
  // from the peer in a slot.
  void LoginResult(int code) override;
  void PeerReady(int slot, int code) override;
  void DataArrival(int slot, const QByteArray &frame) override;
  // The camera's event: one own frame.
  void FrameCaptured(const QByteArray &frame) override;

  // A click on seat k's video icon.
  void ImgShow_Click(int k);
  // Seat k's first-frame timer (1-3) fired.
  void Timer_Vshow_Timer(int k);
  // The pointer over vshow(k) (pixels in the pane), over the own name
  // label (pixels in the label).
  void vshow_MouseMove(int k, QPointF at);
  void Proponeself_MouseMove(QPointF at);
  // The tool buttons: the pointer over button i, over a video area off
  // the buttons; a click on button i.
  void ImCmd_MouseMove(int i);
  void PicLocal_MouseMove();
  void ImCmd_Click(int i);
  void ShowPhotoSavedMessage();
  // An enlarged window changed its size (or was opened): its pane draws
  // the seat's last frame 100 ms later.
  void StartZoom(int w);
  void Timer_Zoom_Timer();

  // The open enlarged windows are closed; enlarged window w (0-3) is
  // closed.
  void CloseVideoWindows();
  void CloseVideoWindow(int w);
  // Closing the session: remote seat k's video state cleared, its video
  // hidden, its peer released, its name emptied, its enlarged window
  // closed; and every kept remote frame emptied.
  void DropVideoSeat(int k);
  void ClearVideoFrames();

 private:
  bool PropsOn() const { return p_.props != nullptr && p_.props->State() > 0; }
  void TellProps(bool off, int k);
  QByteArray &SeatFrame(int k);
  void StartTimer(VideoTimer *t, int msecs);
  void ToggleWindow(int w);
  void Snapshot(int k);
  void OpenAlbum();
  void OwnVideoOff();
  void SeatVideoOff(int k);

  ClientData &d_;
  VideoChatPorts p_;
};

}  // namespace mj
