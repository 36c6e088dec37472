/*
 * Wraps a GIF player in a widget. Bytes from memory, a file or a finished download end up in
 * player_.LoadGIF; the player in turn reaches the widget through GifPlayerHost to arm the timer,
 * ask for a repaint or change the size. The timer is single-shot, so it fires again only after
 * another ArmTimer. A paint has the player render into picture_ and draws that buffer scaled.
 * Remote loads run asynchronously in downloader_, whose callbacks point back at this widget, so it
 * must go before the widget and its network do.
 */
#include "media/ui/ani_gif.h"

#include "media/gif_compose.h"
#include "media/ui/canvas_widget.h"
#include "platform/network_config_downloader.h"
#include "session/regular_file.h"

#include <QImage>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QPainter>
#include <array>
#include <cmath>

namespace mj {
namespace {

// Cursor kinds 0..15; 99 is the custom icon.
constexpr int kCustomPointer = 99;
// The position is the pointer kind: 2 gives the cross, 11 the wait cursor. Reordering the entries
// changes what callers' numbers mean.
constexpr std::array<Qt::CursorShape, 16> kPointerShapes = {
    Qt::ArrowCursor,     Qt::ArrowCursor,    Qt::CrossCursor,    Qt::IBeamCursor,
    Qt::ArrowCursor,     Qt::SizeAllCursor,  Qt::SizeBDiagCursor, Qt::SizeVerCursor,
    Qt::SizeFDiagCursor, Qt::SizeHorCursor,  Qt::UpArrowCursor,  Qt::WaitCursor,
    Qt::ForbiddenCursor, Qt::BusyCursor,     Qt::WhatsThisCursor, Qt::SizeAllCursor};

// The fewest bytes a remote GIF may have: its header and logical screen.
constexpr qsizetype kRemoteMinBytes = 15;

// The caller must make sure of at least 6 bytes, as first(6) requires them; RemoteArrived tests
// the size before it calls this. Lowering the case lets "GIF89a" match.
bool HasGifSignature(const QByteArray &bytes) {
  const QByteArray signature = bytes.first(6).toLower();
  return signature == "gif89a" || signature == "gif87a";
}

// The casts keep bytes of 0x80 and above from turning negative. Bytes 0x2C 0x01 give 44 + 256 =
// 300.
int LittleEndianWord(const QByteArray &bytes, qsizetype at) {
  return static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8);
}

}  // namespace

ucAniGIF::ucAniGIF(QWidget *parent) : QWidget(parent), player_(*this) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, [this] { player_.OnTimer(); });
  setMouseTracking(true);
}

ucAniGIF::~ucAniGIF() {
  timer_.stop();
  timer_.disconnect();
  // A download still running reports nothing to the control going away.
  downloader_.reset();
}

void ucAniGIF::InnerSize(int &w, int &h) const {
  w = width();
  h = height();
}

void ucAniGIF::FitAfterLoad() {
  const int stretch = player_.Stretch();
  if (stretch == 1 || stretch == 3 || stretch == 4) player_.Fit();
}

bool ucAniGIF::LoadAnimatedGIF_Array(QByteArrayView bytes) {
  if (player_.LoadGIF(bytes.toByteArray()) == 0) return false;
  FitAfterLoad();
  return true;
}

bool ucAniGIF::LoadAnimatedGIF_File(const QString &fileName) {
  // No value becomes an empty array, so after a failed read the result is that of reloading the
  // bytes still held, and can be true.
  const std::optional<QByteArray> bytes = ReadRegularFile(fileName, ConfigDownloader::kMaxBytes);
  return LoadAnimatedGIF_Array(bytes.value_or(QByteArray()));
}

void ucAniGIF::SetDownloader(std::unique_ptr<ConfigDownloader> downloader) {
  // The old download is destroyed here, before the network it may be using is released on the next
  // line.
  downloader_ = std::move(downloader);
  network_.reset();
  if (!downloader_) return;
  // The download lives inside the control and goes with it, so it may call
  // back into it.
  downloader_->onCompleted = [this](const ConfigReply &reply) { RemoteArrived(reply); };
  downloader_->onFailed = [this](const QString &) { emit RemoteLoadFailure(); };
}

ConfigDownloader &ucAniGIF::Downloader() {
  if (!downloader_) {
    auto network = std::make_unique<QNetworkAccessManager>();
    // SetDownloader clears network_, so the new network is stored only after this call; stored
    // earlier, it would be destroyed under the new download.
    SetDownloader(std::make_unique<NetworkConfigDownloader>(*network));
    network_ = std::move(network);
  }
  return *downloader_;
}

void ucAniGIF::LoadAnimatedGIF_Remote(const QString &path) {
  if (path.isEmpty()) return;
  if (!Downloader().Start(path)) emit RemoteLoadFailure();
}

void ucAniGIF::RemoteArrived(const ConfigReply &reply) {
  const QByteArray &bytes = reply.body;
  // The size test has to stand before the signature test and the word reads below, which index
  // into the body unchecked.
  if (reply.status < 200 || reply.status > 299 || bytes.size() < kRemoteMinBytes || !HasGifSignature(bytes)) {
    emit RemoteLoadFailure();
    return;
  }
  bool cancel = false;
  // Taken before the signal, since a handler may have destroyed the control by the time emit
  // returns; no member may be touched then.
  const QPointer<ucAniGIF> self(this);
  // A GIF states its logical width in bytes 6 and 7 and its height in bytes 8 and 9, low byte
  // first.
  emit RemoteLoadComplete(static_cast<float>(ContainerUnits(LittleEndianWord(bytes, 6))),
                          static_cast<float>(ContainerUnits(LittleEndianWord(bytes, 8))), &cancel);
  if (self.isNull() || cancel) return;
  if (player_.LoadGIF(bytes) > 0) FitAfterLoad();
}

// Unlike the array, file and remote loads, this one does not call FitAfterLoad.
void ucAniGIF::SetAnimatedGIF(const QByteArray &gif) {
  if (gif.isEmpty()) {
    player_.ClearPicture();
  } else {
    player_.LoadGIF(gif);
  }
  update();
}

// A null icon puts the pointer back to kind 0 whatever kind was set. An icon given while another
// kind is in use is just kept, until kind 99 is chosen.
void ucAniGIF::SetMouseIcon(const QPixmap &icon) {
  mouseIcon_ = icon;
  if (icon.isNull()) {
    SetMousePointer(0);
  } else if (mousePointer_ == kCustomPointer) {
    setCursor(QCursor(icon));
  }
}

void ucAniGIF::SetMousePointer(int value) {
  // Tested before the range check, which would reject 99. Without an icon the kind is still
  // recorded and the cursor stays as it is, so a later SetMouseIcon can apply it.
  if (value == kCustomPointer) {
    mousePointer_ = value;
    if (!mouseIcon_.isNull()) setCursor(QCursor(mouseIcon_));
    return;
  }
  if (value < 0 || value >= static_cast<int>(kPointerShapes.size())) return;
  mousePointer_ = value;
  if (value == 0) {
    // With its own cursor unset, the widget shows its parent's.
    unsetCursor();
  } else {
    setCursor(kPointerShapes[static_cast<std::size_t>(value)]);
  }
}

void ucAniGIF::paintEvent(QPaintEvent *) {
  if (player_.Render(picture_)) {
    const int w = player_.LogicalWidth();
    const int h = player_.LogicalHeight();
    if (w > 0 && h > 0) {
      // The image uses picture_'s memory without copying it, so picture_ must not change while
      // image is in use. Each pixel is one 32-bit value, hence rows of w * 4 bytes.
      const QImage image(reinterpret_cast<const uchar *>(picture_.data()), w, h, w * 4,
                         QImage::Format_ARGB32_Premultiplied);
      const float sx = player_.ScaleX(), sy = player_.ScaleY();
      QPainter painter(this);
      painter.setRenderHint(QPainter::SmoothPixmapTransform, sx != 1.0f || sy != 1.0f);
      painter.drawImage(QRect(0, 0, RoundEven(static_cast<double>(sx) * w), RoundEven(static_cast<double>(sy) * h)),
                        image);
    }
  }
  // Tested at each paint, so painting the same frame a second time emits the signal again.
  if (player_.CurrentFrame() == player_.ParsedFrameCount()) emit reportOver(player_.CurrentFrame());
}

void ucAniGIF::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  player_.Fit();
}

void ucAniGIF::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  player_.Shown();
}

void ucAniGIF::hideEvent(QHideEvent *event) {
  QWidget::hideEvent(event);
  player_.Hidden();
}

void ucAniGIF::mousePressEvent(QMouseEvent *event) {
  const QPointF p = event->position();
  if (event->button() == Qt::LeftButton) pressed_ = true;
  emit MouseDown(MouseButtonCode(event->button()), ShiftCode(event->modifiers()), std::floor(p.x()),
                 std::floor(p.y()));
}

void ucAniGIF::mouseReleaseEvent(QMouseEvent *event) {
  const QPointF p = event->position();
  emit MouseUp(MouseButtonCode(event->button()), ShiftCode(event->modifiers()), std::floor(p.x()), std::floor(p.y()));
  // A click needs a left press that began here and a release inside the rectangle. The press is
  // forgotten even when the release falls outside, and MouseUp comes before Click.
  if (event->button() == Qt::LeftButton && pressed_) {
    pressed_ = false;
    if (rect().contains(p.toPoint())) emit Click();
  }
}

void ucAniGIF::mouseMoveEvent(QMouseEvent *event) {
  const QPointF p = event->position();
  // A move has no button of its own, so the buttons held down are reported, where press and
  // release report the one that changed.
  emit MouseMove(MouseButtonCode(event->buttons()), ShiftCode(event->modifiers()), std::floor(p.x()),
                 std::floor(p.y()));
}

}  // namespace mj
