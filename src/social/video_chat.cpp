/*
 * Turns events from the transport, camera, pointer and timers into changes of the shared client
 * records and calls on the ports. An own frame is stored, drawn and passed on at each peer's rate;
 * a remote frame is traced from slot to player name to seat before it is stored and drawn. The
 * stored frames also feed the snapshots and the two delayed redraws, so a frame has to be in the
 * records before its timer fires. Flags in the records use 0 for off and -1 for on, and they link
 * handlers that never call each other, such as switching a seat off and the next frame's arrival.
 */
#include "social/video_chat.h"

#include "session/log_text.h"
#include "session/regular_file.h"
#include "table/table_layout.h"

#include <QDir>
#include <algorithm>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcVideoChat, "mj.social.video")

namespace mj {

namespace {

// A peer at this state or above takes frames; at kFullRate every frame.
constexpr int kPeerConnected = 10;
constexpr int kFullRate = 15;
// Below full rate: the first three frames, then one in every 21.
constexpr std::int16_t kThrottleFirst = 3;
// A peer's counter goes 0, 1, 2 with a send each time, then climbs from 3 to 23 over 20 skipped
// frames. The next frame is sent and sets it back to 3, which makes the period 21.
constexpr std::int16_t kThrottleWrap = 23;
// The login's answer when it succeeded.
constexpr int kLoggedIn = 2;
// A taken snapshot name gets at most this many suffixed tries.
constexpr int kSnapshotNameTries = 1000;

// Turns table position 1-3 (or a transport slot counted from 1) into an array index. Position 0
// would wrap to a huge index, so callers rule it out first.
std::size_t Seat(int k) { return static_cast<std::size_t>(k - 1); }

}  // namespace

// 5 January 2024, 09:03:07 gives 202415937. Without padding two moments can share a name: 1
// November and 11 January both begin 2024111. The writer's suffixes keep such files apart.
QString SnapshotBaseName(const QDateTime &t) {
  const QDate d = t.date();
  const QTime tm = t.time();
  QString name;
  for (int v : {d.year(), d.month(), d.day(), tm.hour(), tm.minute(), tm.second()}) name += QString::number(v);
  return name;
}

QString WriteSnapshotFile(const QString &folder, const QString &baseName, const QByteArray &frame) {
  const QDir dir(folder);
  for (int n = 1; n <= kSnapshotNameTries; ++n) {
    const QString name = n == 1 ? baseName + QStringLiteral(".bmp") : QStringLiteral("%1-%2.bmp").arg(baseName).arg(n);
    const QString path = dir.filePath(name);
    // Never through a link: a name something already has is skipped.
    bool taken = false;
    QString error;
    // Only a taken name leads to another try. Any other failure ends the loop at once, since a
    // different suffix would not cure it.
    if (CreateOwnFile(path, frame, &taken, &error)) return path;
    if (taken) continue;
    qCWarning(lcVideoChat).noquote() << "the snapshot cannot be written:" << LogSafe(path) << error;
    return {};
  }
  qCWarning(lcVideoChat).noquote() << "every snapshot name is taken:" << LogSafe(baseName);
  return {};
}

// The row depends on the button's place in its strip, the column on hover. Button 0 gives 13 or
// 14, button 5 uses row 1 of the other strips and gives 1 or 5, and button 15 gives 8 or 9.
int VideoButtonPictureEntry(int i, bool hover) {
  // Per button of a strip: the own strip, then the other seats' strips.
  static constexpr int kOwn[4][2] = {{13, 14}, {1, 5}, {2, 6}, {3, 7}};
  static constexpr int kOther[4][2] = {{0, 4}, {1, 5}, {2, 6}, {8, 9}};
  if (i < 0 || i > 15) return -1;
  const auto &row = i < 4 ? kOwn[i] : kOther[i % 4];
  return row[hover ? 1 : 0];
}

QString VideoButtonTooltip(int i) {
  switch (i) {
    case 0: return QStringLiteral("像册");
    case 1: return QStringLiteral("放大");
    case 2: return QStringLiteral("拍照");
    case 3: return QStringLiteral("视频开关");
    default: return {};
  }
}

// PreviewSeat holds the table position plus one, so 0 can mean no preview; 3 hides position 2.
// PreviewSeat2 is cleared before the range check, because a hover sets it even when no preview
// opened, and the next hover must be able to ask again.
void EndVideoPreview(TableState &t, PropsPort &props) {
  t.PreviewSeat2 = 0;
  if (t.PreviewSeat < 1 || t.PreviewSeat > 4) return;
  if (props.State() > 0) props.ShowMhVideo(static_cast<std::int16_t>(t.PreviewSeat - 1), false, 0);
  t.PreviewSeat = 0;
}

bool OwnCameraAtTable(const ClientData &d) { return d.IsWatching == 0; }

const QString &VideoLoginName(const ClientData &d) { return d.IsWatching == 0 ? d.custom[0].name : d.Prop_UserName; }

VideoChat::VideoChat(ClientData &data, VideoChatPorts ports) : d_(data), p_(std::move(ports)) {
  if (!p_.writeSnapshot) p_.writeSnapshot = &WriteSnapshotFile;
}

void VideoChat::TellProps(bool off, int k) {
  if (PropsOn()) p_.props->rec_state(2, off, k);
}

// Returns the stored frame itself, not a copy. k must be 0-3; it is not checked here.
QByteArray &VideoChat::SeatFrame(int k) {
  return k == 0 ? d_.video.VideoFrame0 : d_.commands.VideoFrame[Seat(k)];
}

void VideoChat::StartTimer(VideoTimer *t, int msecs) {
  if (t != nullptr) t->Start(msecs);
}

// ------------------------------------------------------------- transport

void VideoChat::LoginResult(int code) {
  if (code == kLoggedIn) {
    d_.video.P2PLoggedIn = -1;
    d_.commands.VideoReady = -1;
    qCInfo(lcVideoChat) << "video transport logged in";
  } else {
    d_.video.P2PLoggedIn = 0;
    qCInfo(lcVideoChat) << "video transport login refused:" << code;
  }
}

// Only codes 14 and 15 start the exchange. The format and frame kind go out ahead of the first
// picture; without a camera they are empty and 0.
void VideoChat::PeerReady(int slot, int code) {
  if (code != 14 && code != kFullRate) return;
  VideoTransport &peers = *p_.peers;
  peers.SendFormat(slot, p_.camera != nullptr ? p_.camera->FormatInfo() : QByteArray());
  peers.SendFrameKind(slot, p_.camera != nullptr ? static_cast<std::int16_t>(p_.camera->FrameKind()) : 0);
  // Without an own frame yet the peer gets the next one captured.
  if (!d_.video.VideoFrame0.isEmpty()) peers.SendVideo(slot, d_.video.VideoFrame0);
}

void VideoChat::FrameCaptured(const QByteArray &frame) {
  d_.video.VideoFrame0 = frame;
  p_.view->DrawPane(0, frame);
  VideoTransport &peers = *p_.peers;
  // Capped by the counter array as well as the peer count, so that a longer peer list cannot index
  // past VideoSeatOn.
  const int slotCount = std::min(peers.PeerCount(), static_cast<int>(d_.commands.VideoSeatOn.size()));
  for (int s = 1; s <= slotCount; ++s) {
    const int st = peers.PeerState(s);
    if (st < kPeerConnected) continue;
    if (st == kFullRate) {
      peers.SendVideo(s, frame);
      continue;
    }
    // A reference, so the steps below update the shared counter. Peers at full rate never reach it
    // and leave their count as it was.
    std::int16_t &c = d_.commands.VideoSeatOn[Seat(s)];
    if (c < kThrottleFirst) {
      peers.SendVideo(s, frame);
      ++c;
    } else if (c >= kThrottleWrap) {
      c = kThrottleFirst;
      peers.SendVideo(s, frame);
    } else {
      ++c;
    }
  }
  if (p_.windows != nullptr && p_.windows->Visible(0)) p_.windows->Draw(0, frame, true);
}

// The slot number does not decide the seat; the player's name does, and the lowest matching
// position wins. Frames from peers below the connected state are dropped.
void VideoChat::DataArrival(int slot, const QByteArray &frame) {
  const QString name = p_.peers->PeerName(slot);
  // A slot without a name matches no seat (empty seats have no name).
  if (name.isEmpty()) return;
  int k = 0;
  for (int i = 1; i <= 3; ++i) {
    if (d_.custom[static_cast<std::size_t>(i)].name == name) {
      k = i;
      break;
    }
  }
  if (k == 0) return;
  // A nonzero VideoSeatNo means the user switched this seat off. Its frames are then not even
  // stored, so the last one from before stays.
  if (p_.peers->PeerState(slot) < kPeerConnected || d_.commands.VideoSeatNo[Seat(k)] != 0) return;
  // Stored before the pane is set up, because the first-frame timer draws from this record and not
  // from the argument.
  d_.commands.VideoFrame[Seat(k)] = frame;
  VideoChatView &v = *p_.view;
  std::int16_t &setUp = d_.commands.VideoSeatState[Seat(k)];
  if (!v.Visible(VideoEl::vshow, k) && setUp == 0) {
    // The pane shows first; its timer draws the frame.
    TellProps(false, k);
    v.SetVisible(VideoEl::ImgKuang, k, true);
    v.SetVisible(VideoEl::PicLocal, k, true);
    StartTimer(p_.vshowTimers[Seat(k)], kVideoFirstFrameMs);
    v.SetVisible(VideoEl::vshow, k, true);
    v.Raise(VideoEl::vshow, k);
    setUp = -1;
  } else {
    v.DrawPane(k, frame);
  }
  if (p_.windows != nullptr && p_.windows->Visible(k)) p_.windows->Draw(k, frame, true);
}

void VideoChat::Timer_Vshow_Timer(int k) {
  if (k < 1 || k > 3) return;
  if (VideoTimer *t = p_.vshowTimers[Seat(k)]) t->Stop();
  // The seat may have been switched off or dropped during the 30 ms wait; its hidden area then
  // gets no drawing.
  if (p_.view->Visible(VideoEl::PicLocal, k)) p_.view->DrawPane(k, SeatFrame(k));
}

// ------------------------------------------------------------ video icons

void VideoChat::ImgShow_Click(int k) {
  VideoChatView &v = *p_.view;
  if (k == 0) {
    if (!d_.table.VideoDevice || p_.camera == nullptr) return;
    const int opened = p_.camera->OpenCapture();
    if (opened != 0) qCInfo(lcVideoChat) << "the camera did not open again:" << opened;
    v.SetVisible(VideoEl::vcap1, 0, true);
    v.SetVisible(VideoEl::PicLocal, 0, true);
    v.Raise(VideoEl::vcap1, 0);
    v.Raise(VideoEl::PicLocal, 0);
    v.SetVisible(VideoEl::ImgShow, 0, false);
    v.SetVisible(VideoEl::Tou, 0, false);
    v.SetEnabled(VideoEl::Tou, 0, false);
    TellProps(false, 0);
    return;
  }
  if (k < 1 || k > 3) return;
  // Lets DataArrival accept the seat's frames again. Until one comes, the timer started below
  // draws the last stored frame.
  d_.commands.VideoSeatNo[Seat(k)] = 0;
  TellProps(false, k);
  v.SetVisible(VideoEl::ImgKuang, k, true);
  v.SetVisible(VideoEl::PicLocal, k, true);
  v.SetVisible(VideoEl::vshow, k, true);
  v.Raise(VideoEl::vshow, k);
  StartTimer(p_.vshowTimers[Seat(k)], kVideoFirstFrameMs);
}

// --------------------------------------------------------------- preview

void VideoChat::vshow_MouseMove(int k, QPointF at) {
  if (k < 1 || k > 3) return;
  TableState &t = d_.table;
  if (p_.view->InformationVisible() || d_.Detail[static_cast<std::size_t>(k)].username.isEmpty()) return;
  const QSize size = p_.view->PaneSize(k);
  const bool inside = at.x() > 0 && at.x() < size.width() && at.y() > 0 && at.y() < size.height();
  if (!inside || t.PreviewSeat2 != 0) return;
  // Set before the plug-in is asked, so a refusal is not followed by a new request on every
  // pointer move. EndVideoPreview clears it.
  t.PreviewSeat2 = -1;
  if (PropsOn() && p_.props->ShowMhVideo(static_cast<std::int16_t>(k), true, 0)) t.PreviewSeat = static_cast<std::int16_t>(k + 1);
}

void VideoChat::Proponeself_MouseMove(QPointF at) {
  TableState &t = d_.table;
  const QSize size = p_.view->OwnNameSize();
  // Rounded before the strict edge test: 0.4 becomes 0 and counts as outside, 0.6 becomes 1 and
  // counts as inside.
  const int x = qRound(at.x());
  const int y = qRound(at.y());
  const bool inside = x > 0 && x < size.width() && y > 0 && y < size.height();
  if (!inside || t.PreviewSeat2 != 0) return;
  t.PreviewSeat2 = -1;
  if (!PropsOn()) return;
  p_.props->ShowMhVideo(0, true, 0);
  t.PreviewSeat = 1;
}

// ---------------------------------------------------------- tool buttons

void VideoChat::ImCmd_MouseMove(int i) {
  if (i < 0 || i > 15) return;
  VideoChatView &v = *p_.view;
  std::int16_t &hover = d_.video.VideoBtnHover[static_cast<std::size_t>(i)];
  // Pointer moves come in streams; the flag limits the picture change to the first one on a
  // button.
  if (hover == 0) {
    hover = -1;
    v.SetButtonPicture(i, VideoButtonPictureEntry(i, true));
  }
  if (i > 3) return;
  const Scale &scale = d_.table.scale;
  const QRectF b = v.ButtonRect(i);
  const QRectF area = v.AreaRect(0);
  // The tip of button 3 has four characters and the others two, hence the wider box.
  const double width = (i == 3 ? 54 : 28) * scale.x;
  // Right of the button, standing on the own badge's top edge: the badge
  // covers the strip's right part and comes to the front with its blink,
  // so a tip beside the strip would pass under it.
  v.SetTip(VideoButtonTooltip(i), QPointF(b.left() + b.width() + area.left(), OwnBadgeAt(scale).y()), width);
  v.SetVisible(VideoEl::Tiplbl, 0, true);
  v.Raise(VideoEl::Tiplbl, 0);
}

// Resets the buttons of all four strips whichever area the pointer is over, touching only those
// still marked as hovered.
void VideoChat::PicLocal_MouseMove() {
  VideoChatView &v = *p_.view;
  if (v.Visible(VideoEl::Tiplbl, 0)) v.SetVisible(VideoEl::Tiplbl, 0, false);
  for (int i = 0; i < 16; ++i) {
    std::int16_t &hover = d_.video.VideoBtnHover[static_cast<std::size_t>(i)];
    if (hover == 0) continue;
    hover = 0;
    v.SetButtonPicture(i, VideoButtonPictureEntry(i, false));
  }
}

// i / 4 is the seat and i % 4 the action: button 6 takes a snapshot of seat 1, button 8 switches
// seat 2 off. Buttons 7, 11 and 15 do nothing here.
void VideoChat::ImCmd_Click(int i) {
  if (i < 0 || i > 15) return;
  const int k = i / 4;
  switch (i % 4) {
    case 0:
      if (k == 0) {
        OpenAlbum();
      } else {
        SeatVideoOff(k);
      }
      return;
    case 1: ToggleWindow(k); return;
    case 2: Snapshot(k); return;
    default:
      if (k == 0) OwnVideoOff();
      return;
  }
}

void VideoChat::OpenAlbum() {
  if (!MakeOwnFolder(p_.photoFolder)) {
    qCWarning(lcVideoChat).noquote() << "the snapshot folder cannot be made:" << LogSafe(p_.photoFolder);
    return;
  }
  if (p_.openFolder) p_.openFolder(QUrl::fromLocalFile(p_.photoFolder));
}

void VideoChat::Snapshot(int k) {
  const QByteArray frame = SeatFrame(k);
  // Nothing to keep: no frame yet, or one the pane could not show.
  if (frame.isEmpty() || (p_.drawable && !p_.drawable(frame))) {
    qCInfo(lcVideoChat) << "no snapshot: seat" << k << "has no picture";
    return;
  }
  if (!MakeOwnFolder(p_.photoFolder)) {
    qCWarning(lcVideoChat).noquote() << "the snapshot folder cannot be made:" << LogSafe(p_.photoFolder);
    return;
  }
  const QDateTime now = p_.now ? p_.now() : QDateTime::currentDateTime();
  // An empty path means nothing was written, so the saved notice is held back.
  if (p_.writeSnapshot(p_.photoFolder, SnapshotBaseName(now), frame).isEmpty()) return;
  ShowPhotoSavedMessage();
}

void VideoChat::ShowPhotoSavedMessage() { p_.view->PushSysMsg(kVideoSnapshotNotice); }

void VideoChat::ToggleWindow(int w) {
  if (p_.windows == nullptr) return;
  if (p_.windows->Visible(w)) {
    p_.windows->Close(w);
    return;
  }
  p_.windows->Open(w);
  StartZoom(w);
}

// One record and one timer serve all four windows. A second call within the 100 ms replaces the
// first, and only the later window is redrawn.
void VideoChat::StartZoom(int w) {
  d_.video.VideoZoomWin = static_cast<std::int16_t>(w);
  StartTimer(p_.zoomTimer, kVideoZoomMs);
}

void VideoChat::Timer_Zoom_Timer() {
  if (p_.zoomTimer != nullptr) p_.zoomTimer->Stop();
  const int w = d_.video.VideoZoomWin;
  // The window can be closed while the timer runs, so its visibility is tested again before
  // drawing.
  if (w < 0 || w > 3 || p_.windows == nullptr || !p_.windows->Visible(w)) return;
  p_.windows->Draw(w, SeatFrame(w), false);
}

void VideoChat::OwnVideoOff() {
  VideoChatView &v = *p_.view;
  if (!d_.table.VideoDevice || !v.Visible(VideoEl::vcap1, 0)) return;
  if (p_.camera != nullptr) p_.camera->StopCapture();
  v.SetVisible(VideoEl::vcap1, 0, false);
  v.SetVisible(VideoEl::PicLocal, 0, false);
  v.SetVisible(VideoEl::Tiplbl, 0, false);
  v.SetVisible(VideoEl::ImgShow, 0, true);
  v.SetVisible(VideoEl::Tou, 0, true);
  // The avatar ends on top of the icon.
  v.Raise(VideoEl::Tou, 0);
  v.Raise(VideoEl::ImgShow, 0);
  v.Raise(VideoEl::Tou, 0);
  // With the plug-in running the avatar is hidden again after the raises; without it the avatar
  // stays on show.
  if (PropsOn()) {
    v.SetVisible(VideoEl::Tou, 0, false);
    p_.props->rec_state(2, true, 0);
  }
}

void VideoChat::SeatVideoOff(int k) {
  std::int16_t &no = d_.commands.VideoSeatNo[Seat(k)];
  if (no != 0) return;
  // Makes a repeated click do nothing and DataArrival drop the seat's frames until ImgShow_Click
  // sets it back to 0.
  no = -1;
  VideoChatView &v = *p_.view;
  // Read before the pane is hidden below, since the plug-in is told only about a video that was
  // showing.
  const bool shown = v.Visible(VideoEl::vshow, k);
  v.SetVisible(VideoEl::PicLocal, k, false);
  v.SetVisible(VideoEl::vshow, k, false);
  v.SetVisible(VideoEl::ImgKuang, k, false);
  if (shown) TellProps(true, k);
  if (p_.windows != nullptr && p_.windows->Visible(k)) p_.windows->Close(k);
  v.SetVisible(VideoEl::ImgShow, k, true);
}

// --------------------------------------------------------------- leaving

void VideoChat::CloseVideoWindows() {
  if (p_.windows == nullptr) return;
  for (int w = 0; w <= 3; ++w) {
    if (p_.windows->Visible(w)) p_.windows->Close(w);
  }
}

void VideoChat::CloseVideoWindow(int w) {
  if (p_.windows != nullptr && w >= 0 && w <= 3) p_.windows->Close(w);
}

void VideoChat::DropVideoSeat(int k) {
  if (k < 1 || k > 3) return;
  CommandState &c = d_.commands;
  // At 0 the next frame for this position goes through the pane set-up again, as for a newcomer.
  c.VideoSeatState[Seat(k)] = 0;
  c.VideoSeatNo[Seat(k)] = 0;
  c.VideoSeatOn[Seat(k)] = 0;
  VideoChatView &v = *p_.view;
  for (VideoEl e : {VideoEl::PicLocal, VideoEl::ImgShow, VideoEl::ImgKuang, VideoEl::vshow}) v.SetVisible(e, k, false);
  p_.peers->DropPeer(k);
  // With the name empty DataArrival finds no match, so late frames from the old player cannot
  // reopen the pane.
  d_.custom[static_cast<std::size_t>(k)].name.clear();
  CloseVideoWindow(k);
}

// Only the remote seats' frames are emptied; the own last frame stays in VideoFrame0.
void VideoChat::ClearVideoFrames() {
  for (QByteArray &f : d_.commands.VideoFrame) f.clear();
}

}  // namespace mj
