// The camera made on first use: nothing is looked for until the client asks
// (Make) or the table uses the camera; the made camera's frames reach the
// listener; stopping a camera never made makes none.
#include "platform/lazy_video_camera.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace mj {
namespace {

// Records what was asked of it, and hands a frame on when capture opens.
class RecordingCamera : public VideoCamera {
 public:
  explicit RecordingCamera(QStringList &log) : log_(log) {}
  void StartCamera() override { log_ << QStringLiteral("start"); }
  void SetCameraSwitch1(bool) override {}
  void SetCameraSwitch2(bool) override {}
  void SetCameraSwitch4(bool) override {}
  void SetFrameKind(int k) override { kind_ = k; }
  int FrameKind() const override { return kind_; }
  QByteArray FormatInfo() const override { return QByteArrayLiteral("BMP"); }
  int OpenCapture() override {
    log_ << QStringLiteral("open");
    if (events_ != nullptr) events_->FrameCaptured(QByteArrayLiteral("frame"));
    return 0;
  }
  void StopCapture() override { log_ << QStringLiteral("stop"); }
  void CloseCamera() override { log_ << QStringLiteral("close"); }

 private:
  QStringList &log_;
  int kind_ = 0;
};

class Listener : public VideoCameraEvents {
 public:
  void FrameCaptured(const QByteArray &frame) override { frames << frame; }
  QList<QByteArray> frames;
};

struct LazyCameraTest : ::testing::Test {
  QStringList log;
  int made = 0;
  LazyVideoCamera camera{[this] {
    ++made;
    return std::make_unique<RecordingCamera>(log);
  }};
};

TEST_F(LazyCameraTest, MadeOnceOnMakeOrFirstUse) {
  EXPECT_EQ(made, 0);
  EXPECT_FALSE(camera.made());
  camera.SetFrameKind(2);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(camera.FrameKind(), 2);
  camera.Make();
  EXPECT_EQ(made, 1);
  EXPECT_EQ(camera.FormatInfo(), QByteArrayLiteral("BMP"));
}

TEST_F(LazyCameraTest, FramesReachTheListenerSetBeforeTheCameraWasMade) {
  Listener listener;
  camera.SetEvents(&listener);
  camera.Make();
  camera.StartCamera();
  EXPECT_EQ(camera.OpenCapture(), 0);
  ASSERT_EQ(listener.frames.size(), 1);
  EXPECT_EQ(listener.frames.front(), QByteArrayLiteral("frame"));
  camera.StopCapture();
  camera.CloseCamera();
  EXPECT_EQ(log, (QStringList{QStringLiteral("start"), QStringLiteral("open"), QStringLiteral("stop"),
                              QStringLiteral("close")}));
}

TEST_F(LazyCameraTest, StoppingACameraNeverMadeMakesNone) {
  camera.StopCapture();
  camera.CloseCamera();
  EXPECT_EQ(made, 0);
  EXPECT_TRUE(log.isEmpty());
}

TEST(LazyCamera, NoCameraMadeActsAsNoDevice) {
  LazyVideoCamera none{[] { return std::unique_ptr<VideoCamera>(); }};
  EXPECT_NE(none.OpenCapture(), 0);
  EXPECT_TRUE(none.made());
}

}  // namespace
}  // namespace mj
