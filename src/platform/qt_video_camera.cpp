/*
 * Turns frames from a camera or a generated pattern into BMP frames of one fixed size and hands
 * them to the events receiver. Both sources feed the base class's sink, whose signal leads to
 * OnFrame; there frames are dropped while capture is off or when they come too soon, and the rest
 * are converted, cropped and scaled. OpenCapture and StopCapture switch that gate.
 */
#include "platform/qt_video_camera.h"

#include "platform/video_frames.h"

#include <QCamera>
#include <QDir>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QMediaCaptureSession>
#include <QVideoSink>
#include <algorithm>
#include <cstring>

Q_LOGGING_CATEGORY(lcCamera, "mj.platform.camera")

namespace mj {

// Crops to the target's proportions before scaling, so nothing is stretched. For 1280x720 at 4:3,
// 1280*3 exceeds 720*4, so the width is cut to 720*4/3 = 960, losing 160 pixels on each side.
QImage FitVideoFrame(const QImage &picture) {
  if (picture.isNull()) return {};
  const int w = picture.width(), h = picture.height();
  const int fw = kVideoFrameSize.width(), fh = kVideoFrameSize.height();
  // The largest 4:3 rectangle around the centre.
  QRect cut(0, 0, w, h);
  if (qint64(w) * fh > qint64(h) * fw) {
    cut.setWidth(static_cast<int>(qint64(h) * fw / fh));
  } else {
    cut.setHeight(static_cast<int>(qint64(w) * fh / fw));
  }
  cut.moveCenter(picture.rect().center());
  // Integer division can leave nothing: a picture one pixel wide gets the height 1*3/4 = 0.
  if (cut.isEmpty()) return {};
  return picture.copy(cut).scaled(kVideoFrameSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage VideoFrameImage(const QVideoFrame &frame) {
  if (!frame.isValid()) return {};
  const QVideoFrameFormat format = frame.surfaceFormat();
  const QImage::Format direct = QVideoFrameFormat::imageFormatFromPixelFormat(format.pixelFormat());
  // The direct path reads rows as they lie in memory, so mirrored or bottom-up frames and formats
  // without a QImage match go through toImage().
  if (direct == QImage::Format_Invalid || format.isMirrored() ||
      format.scanLineDirection() != QVideoFrameFormat::TopToBottom) {
    return frame.toImage();
  }
  QVideoFrame mapped = frame;
  if (!mapped.map(QVideoFrame::ReadOnly)) return frame.toImage();
  QImage picture;
  const int w = mapped.width(), h = mapped.height();
  const qsizetype stride = mapped.bytesPerLine(0);
  // The last row may lack padding, so the check below asks for h-1 strides and one bare row. For
  // 640x480 at 32 bits with a stride of 2688 that is 2688*479 + 2560 = 1290112 bytes.
  const qsizetype rowBytes = qsizetype(w) * QImage::toPixelFormat(direct).bitsPerPixel() / 8;
  // The mapped plane must hold every row the picture reads.
  if (w > 0 && h > 0 && stride >= rowBytes && mapped.bits(0) != nullptr &&
      qsizetype(mapped.mappedBytes(0)) >= stride * (h - 1) + rowBytes) {
    // The QImage only refers to the mapped memory, which unmap() takes away, so a deep copy is
    // made first.
    picture = QImage(mapped.bits(0), w, h, stride, direct).copy();
  }
  mapped.unmap();
  return picture;
}

SinkVideoCamera::SinkVideoCamera(std::function<std::int64_t()> nowMs)
    : nowMs_(std::move(nowMs)), sink_(new QVideoSink(this)) {
  connect(sink_, &QVideoSink::videoFrameChanged, this, &SinkVideoCamera::OnFrame);
}

SinkVideoCamera::~SinkVideoCamera() = default;

QByteArray SinkVideoCamera::FormatInfo() const {
  return QStringLiteral("BMP %1x%2x24").arg(kVideoFrameSize.width()).arg(kVideoFrameSize.height()).toLatin1();
}

void SinkVideoCamera::SetCapturing(bool on) {
  capturing_ = on;
  // Lets the first frame of a new capture through, however recently the previous capture handed
  // one on.
  if (on) anyHandedOn_ = false;
}

void SinkVideoCamera::OnFrame(const QVideoFrame &frame) {
  if (!capturing_ || !frame.isValid()) return;
  const std::int64_t now = nowMs_ ? nowMs_() : 0;
  // Tested before the conversion, so frames that are dropped cost little.
  if (anyHandedOn_ && now - lastHandedOnMs_ < kVideoFrameSpacingMs) return;
  const QImage fitted = FitVideoFrame(VideoFrameImage(frame));
  if (fitted.isNull()) return;
  if (!anyHandedOn_) {
    qCInfo(lcCamera) << "the first frame since the capture opened:" << frame.size() << frame.pixelFormat();
  }
  // Set only after a successful conversion: an unreadable frame does not delay the next one.
  anyHandedOn_ = true;
  lastHandedOnMs_ = now;
  if (events_ != nullptr) events_->FrameCaptured(ImageToBmpFrame(fitted));
}

QtVideoCamera::QtVideoCamera(const QCameraDevice &device, std::function<std::int64_t()> nowMs)
    : SinkVideoCamera(std::move(nowMs)), device_(device) {}

QtVideoCamera::~QtVideoCamera() { CloseCamera(); }

// Builds the session and camera once; later openings reuse them until CloseCamera.
void QtVideoCamera::StartCamera() {
  if (camera_ != nullptr) return;
  session_ = std::make_unique<QMediaCaptureSession>();
  camera_ = std::make_unique<QCamera>(device_);
  session_->setCamera(camera_.get());
  session_->setVideoSink(sink());
  connect(camera_.get(), &QCamera::errorOccurred, this, [this](QCamera::Error error, const QString &text) {
    if (error == QCamera::NoError) return;
    // Read by OpenCapture to notice an error raised inside start(). Capturing is still off then,
    // so the warning below is kept for a running capture.
    failed_ = true;
    if (capturing()) qCWarning(lcCamera) << "the camera stopped:" << text;
    SetCapturing(false);
  });
}

// Returns 0 when capturing, 1 without a usable device, 2 when the device is there but does not
// start.
int QtVideoCamera::OpenCapture() {
  StartCamera();
  if (device_.isNull() || !camera_->isAvailable()) {
    qCInfo(lcCamera) << "no usable camera";
    return 1;
  }
  failed_ = false;
  camera_->start();
  // An error the backend reports while starting (device busy or refused)
  // arrives before start() returns; later ones stop the frames.
  if (failed_ || camera_->error() != QCamera::NoError) {
    qCInfo(lcCamera) << "the camera cannot be opened:" << camera_->errorString();
    camera_->stop();
    return 2;
  }
  // Opened last, so frames delivered during a start that fails are not handed on.
  SetCapturing(true);
  return 0;
}

void QtVideoCamera::StopCapture() {
  // Closed before the camera stops, so a frame arriving meanwhile is dropped.
  SetCapturing(false);
  if (camera_ != nullptr) camera_->stop();
}

void QtVideoCamera::CloseCamera() {
  StopCapture();
  if (session_ != nullptr) {
    // The sink belongs to the base class and outlives the session, so it is unhooked before the
    // session goes.
    session_->setVideoSink(nullptr);
    session_->setCamera(nullptr);
  }
  camera_.reset();
  session_.reset();
}

PatternVideoCamera::PatternVideoCamera(std::function<std::int64_t()> nowMs) : SinkVideoCamera(std::move(nowMs)) {
  timer_.setInterval(static_cast<int>(kVideoFrameSpacingMs));
  // A coarse timer may fire slightly early, and OnFrame would then drop that frame as too soon.
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &PatternVideoCamera::Step);
}

int PatternVideoCamera::OpenCapture() {
  SetCapturing(true);
  timer_.start();
  return 0;
}

void PatternVideoCamera::StopCapture() {
  timer_.stop();
  SetCapturing(false);
}

// Goes through the sink, so pattern frames take the same path as a camera's.
void PatternVideoCamera::Step() { sink()->setVideoFrame(PatternFrame(kVideoFrameSize)); }

QVideoFrame PatternVideoCamera::PatternFrame(QSize size) {
  // RGB32 lies in memory as B, G, R, X.
  const QImage pattern = VideoTestPattern(size);
  QVideoFrame frame(QVideoFrameFormat(size, QVideoFrameFormat::Format_BGRX8888));
  if (!frame.map(QVideoFrame::WriteOnly)) return {};
  const int rowBytes = size.width() * 4;
  for (int y = 0; y < size.height(); ++y) {
    // Copied row by row, because the frame's stride may be wider than the picture's row.
    std::memcpy(frame.bits(0) + qsizetype(y) * frame.bytesPerLine(0), pattern.constScanLine(y),
                static_cast<std::size_t>(rowBytes));
  }
  frame.unmap();
  return frame;
}

// Accepts "video0" but not "video" or "video-x". QDir::System is needed because device nodes are
// not regular files.
bool AnyVideoDeviceNode(const QString &deviceFolder) {
  const QStringList names =
      QDir(deviceFolder).entryList({QStringLiteral("video*")}, QDir::Files | QDir::System | QDir::NoDotAndDotDot);
  for (const QString &name : names) {
    const QStringView number = QStringView(name).mid(5);
    if (!number.isEmpty() && std::all_of(number.begin(), number.end(), [](QChar c) { return c.isDigit(); })) {
      return true;
    }
  }
  return false;
}

// Without a device node Qt Multimedia is not asked for its inputs at all.
QList<QCameraDevice> SystemCameras(const QString &deviceFolder) {
  return AnyVideoDeviceNode(deviceFolder) ? QMediaDevices::videoInputs() : QList<QCameraDevice>{};
}

std::unique_ptr<VideoCamera> MakeVideoCamera(bool testPattern, const QList<QCameraDevice> &inputs,
                                             std::function<std::int64_t()> nowMs) {
  if (testPattern) return std::make_unique<PatternVideoCamera>(std::move(nowMs));
  if (inputs.isEmpty()) return std::make_unique<NullVideoCamera>();
  // Stays the choice when no input is marked as the default.
  QCameraDevice chosen = inputs.first();
  for (const QCameraDevice &d : inputs) {
    if (d.isDefault()) {
      chosen = d;
      break;
    }
  }
  return std::make_unique<QtVideoCamera>(chosen, std::move(nowMs));
}

}  // namespace mj
