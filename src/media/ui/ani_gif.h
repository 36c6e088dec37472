// The animated-GIF control: plays a GIF held in memory, drawn scaled over
// whatever lies beneath it (transparent pixels stay holes), on one
// single-shot timer. Every point of its rectangle takes clicks.
#pragma once

#include "media/gif_player.h"
#include "platform/config_downloader.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QCursor>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <vector>

class QNetworkAccessManager;

namespace mj {

class ucAniGIF : public QWidget, private GifPlayerHost {
  Q_OBJECT
 public:
  explicit ucAniGIF(QWidget *parent = nullptr);
  ~ucAniGIF() override;

  // Loading: true when a GIF with at least one frame was loaded; else the
  // control is cleared. An empty array loads the GIF bytes still held, if
  // any.
  bool LoadAnimatedGIF_Array(QByteArrayView bytes);
  // The file's bytes, then the load as above. Only a regular file is read
  // (never waited on), and none larger than a download may bring; a missing
  // or unreadable file leaves the GIF bytes held as they were.
  bool LoadAnimatedGIF_File(const QString &fileName);
  // Downloads path (http or https, with the download's size cap, time limit
  // and redirect limit) and loads what arrives. RemoteLoadFailure when the
  // download cannot start or fails, when the server answers with an error
  // status, or when the body is shorter than 15 bytes or does not begin
  // with a GIF signature; else RemoteLoadComplete with the size the GIF
  // states, and the load follows unless a handler cancels it. An empty path
  // does nothing; a new remote load drops the one still running.
  void LoadAnimatedGIF_Remote(const QString &path);
  // The download the remote loads use. Without one the control makes its
  // own on the first remote load.
  void SetDownloader(std::unique_ptr<ConfigDownloader> downloader);

  // The picture: a GIF's bytes, or none (clears the control).
  void SetAnimatedGIF(const QByteArray &gif);
  void ClearAnimatedGIF() { SetAnimatedGIF({}); }
  // A one-frame GIF of the frame on show; empty while none is.
  QByteArray AnimatedGIF() const { return player_.AnimatedGIF(); }

  void refresh() { repaint(); }

  // Properties.
  int FrameCount() const { return player_.FrameCount(); }
  int ActualWidth() const { return ContainerUnits(player_.LogicalWidth()); }
  int ActualHeight() const { return ContainerUnits(player_.LogicalHeight()); }
  int Stretch() const { return player_.Stretch(); }
  void SetStretch(int value) { player_.SetStretch(value); }
  int MinFrameDelay() const { return player_.MinFrameDelay(); }
  void SetMinFrameDelay(int ms) { player_.SetMinFrameDelay(ms); }
  int loops() const { return player_.Loops(); }
  void SetLoops(int value) { player_.SetLoops(value); }
  int LoopsRemaining() const { return player_.LoopsRemaining(); }
  int Mirrored() const { return player_.Mirrored(); }
  void SetMirrored(int value) { player_.SetMirrored(value); }
  int Action() const { return player_.Action(); }
  void SetAction(int value) { player_.SetAction(value); }
  int DelayAnimation() const { return player_.DelayAnimation(); }
  void SetDelayAnimation(int value) { player_.SetDelayAnimation(value); }
  QPixmap MouseIcon() const { return mouseIcon_; }
  void SetMouseIcon(const QPixmap &icon);
  int MousePointer() const { return mousePointer_; }
  void SetMousePointer(int value);

  // The frame on show (1-based, 0 for none) and the timer procedures, which
  // the timer calls; tests call them by hand and read the delay armed.
  int CurrentFrame() const { return player_.CurrentFrame(); }
  void AdvanceFrame() { player_.AdvanceFrame(); }
  void DelayedBuild() { player_.DelayedBuild(); }
  int ArmedDelay() const { return timer_.isActive() ? timer_.interval() : -1; }
  const GifPlayer &Player() const { return player_; }

 signals:
  void Click();
  void MouseDown(int button, int shift, float x, float y);
  void MouseUp(int button, int shift, float x, float y);
  void MouseMove(int button, int shift, float x, float y);
  void LoopsEnded();
  // A remote GIF arrived: its stated width and height in the container's
  // units. Setting *cancel keeps it from being loaded. A handler that
  // wants the control gone uses deleteLater (the download is inside it).
  void RemoteLoadComplete(float width, float height, bool *cancel);
  void RemoteLoadFailure();
  void reportOver(int frame);

 protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void hideEvent(QHideEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;

 private:
  // GifPlayerHost
  void ArmTimer(int ms) override { timer_.start(ms); }
  void StopTimer() override { timer_.stop(); }
  void Repaint() override { update(); }
  void OnLoopsEnded() override { emit LoopsEnded(); }
  void InnerSize(int &w, int &h) const override;
  void ResizeTo(int w, int h) override { resize(w, h); }
  void FitAfterLoad();
  // A size in the control's pixels in its container's units, rounded down.
  // The containers (the table, the emoticon picker's page) are laid out in
  // pixels, so the number is handed on as it is.
  static int ContainerUnits(int pixels) { return pixels; }
  ConfigDownloader &Downloader();
  void RemoteArrived(const ConfigReply &reply);

  GifPlayer player_;
  QTimer timer_;
  // The remote loads' network (only when the control made its own
  // download) and download; the network outlives the download.
  std::unique_ptr<QNetworkAccessManager> network_;
  std::unique_ptr<ConfigDownloader> downloader_;
  std::vector<std::uint32_t> picture_;
  QPixmap mouseIcon_;
  int mousePointer_ = 0;
  bool pressed_ = false;
};

}  // namespace mj
