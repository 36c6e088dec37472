// The cameras over Qt Multimedia. Every frame goes through one QVideoSink:
// the real camera's capture session writes into it, the test-pattern camera
// feeds it colour bars; either way a frame is fitted to 4:3, scaled to
// 160 x 120 and handed on as a 24-bit BMP, at most ten a second.
#pragma once

#include "platform/video.h"

#include <QCameraDevice>
#include <QList>
#include <QString>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVideoFrame>
#include <cstdint>
#include <functional>
#include <memory>

class QCamera;
class QMediaCaptureSession;
class QVideoSink;

namespace mj {

// Frames closer than this to the last one handed on are dropped.
constexpr std::int64_t kVideoFrameSpacingMs = 100;

// The picture cut to 4:3 around its centre and scaled to the frame size.
QImage FitVideoFrame(const QImage &picture);

// A frame as a picture. A frame whose bytes lie in memory as a picture's do
// (the test pattern, cameras that give RGB) is copied from its mapped bytes
// as it is; only the others (YUV) go through Qt Multimedia's conversion,
// which on a display with GL makes a GL context of its own for the thread
// (and loads the GL driver) to convert them.
QImage VideoFrameImage(const QVideoFrame &frame);

// The part both cameras share: the sink, the conversion and the rate limit.
class SinkVideoCamera : public QObject, public VideoCamera {
  Q_OBJECT
 public:
  // nowMs: a monotonic millisecond clock.
  explicit SinkVideoCamera(std::function<std::int64_t()> nowMs);
  ~SinkVideoCamera() override;

  void SetCameraSwitch1(bool) override {}
  void SetCameraSwitch2(bool) override {}
  void SetCameraSwitch4(bool) override {}
  void SetFrameKind(int kind) override { kind_ = kind; }
  int FrameKind() const override { return kind_; }
  // "BMP 160x120x24": what a frame is, for the peers.
  QByteArray FormatInfo() const override;

  QVideoSink *sink() const { return sink_; }
  bool capturing() const { return capturing_; }

 protected:
  void SetCapturing(bool on);

 private:
  void OnFrame(const QVideoFrame &frame);

  std::function<std::int64_t()> nowMs_;
  QVideoSink *sink_;
  int kind_ = 0;
  bool capturing_ = false;
  bool anyHandedOn_ = false;
  std::int64_t lastHandedOnMs_ = 0;
};

// The system's camera on one input device.
class QtVideoCamera : public SinkVideoCamera {
  Q_OBJECT
 public:
  QtVideoCamera(const QCameraDevice &device, std::function<std::int64_t()> nowMs);
  ~QtVideoCamera() override;

  void StartCamera() override;
  // Starts the capture; non-zero when the device is gone or reports an
  // error while starting (in use, refused). A later error stops the frames
  // and is logged.
  int OpenCapture() override;
  void StopCapture() override;
  void CloseCamera() override;

 private:
  QCameraDevice device_;
  std::unique_ptr<QMediaCaptureSession> session_;
  std::unique_ptr<QCamera> camera_;
  bool failed_ = false;
};

// Colour bars instead of a camera, ten frames a second while capturing.
class PatternVideoCamera : public SinkVideoCamera {
  Q_OBJECT
 public:
  explicit PatternVideoCamera(std::function<std::int64_t()> nowMs);

  void StartCamera() override {}
  int OpenCapture() override;
  void StopCapture() override;
  void CloseCamera() override { StopCapture(); }

  // Feeds one pattern frame into the sink (the timer's step).
  void Step();
  // The pattern as a video frame of the given size.
  static QVideoFrame PatternFrame(QSize size);
  const QTimer &timer() const { return timer_; }

 private:
  QTimer timer_;
};

// Whether the folder of device nodes (/dev) holds a video device
// ("video" and a number): cameras are such nodes.
bool AnyVideoDeviceNode(const QString &deviceFolder);
// The system's cameras; without a video device node the media back end is
// not asked (asking loads it and its plug-ins, a megabyte or more, for
// nothing).
QList<QCameraDevice> SystemCameras(const QString &deviceFolder);

// The camera the client uses: the pattern for tests, none without an
// input device, otherwise the system's default input.
std::unique_ptr<VideoCamera> MakeVideoCamera(bool testPattern, const QList<QCameraDevice> &inputs,
                                             std::function<std::int64_t()> nowMs);

}  // namespace mj
