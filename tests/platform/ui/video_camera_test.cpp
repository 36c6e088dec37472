/*
 * Tests the camera side of video capture: which camera the factory picks, when frames are handed
 * on, and how frames become pictures. The fixture's camera takes its time from a plain number and
 * its frames from calls to Step, and no test turns the event loop, so frame counts are exact. What
 * the camera hands on lands in a recorder and is decoded again to check size and colours. The last
 * tests build video frames by hand in chosen pixel formats and need no camera.
 */
#include "platform/qt_video_camera.h"
#include "platform/video_frames.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <QVideoSink>
#include <cstdlib>
#include <cstring>

namespace mj {
namespace {

struct Frames : VideoCameraEvents {
  std::vector<QByteArray> got;
  void FrameCaptured(const QByteArray &frame) override { got.push_back(frame); }
};

// The clock lambda reads the member through this, so assigning now moves the camera's time. Each
// test gets a fresh fixture and starts at 1000.
struct PatternCamera : ::testing::Test {
  std::int64_t now = 1000;
  PatternVideoCamera camera{[this] { return now; }};
  Frames frames;
  void SetUp() override { camera.SetEvents(&frames); }
};

void ExpectBars(const QByteArray &bmp) {
  const QImage img = BmpFrameToImage(bmp);
  ASSERT_FALSE(img.isNull());
  EXPECT_EQ(img.size(), kVideoFrameSize);
  const int barWidth = kVideoFrameSize.width() / 8;
  for (int i = 0; i < 8; ++i) {
    // Samples the middle of each bar, away from its edges: with 160 columns a bar is 20 wide, so x
    // runs 10, 30, up to 150, at y 60.
    const QRgb got = img.pixel(i * barWidth + barWidth / 2, kVideoFrameSize.height() / 2);
    const QRgb want = VideoTestBarColour(i);
    EXPECT_LE(std::abs(qRed(got) - qRed(want)), 8) << "bar " << i;
    EXPECT_LE(std::abs(qGreen(got) - qGreen(want)), 8) << "bar " << i;
    EXPECT_LE(std::abs(qBlue(got) - qBlue(want)), 8) << "bar " << i;
  }
}

TEST_F(PatternCamera, FramesThroughTheSinkAre24BitBmpsWithTheBars) {
  EXPECT_EQ(camera.OpenCapture(), 0);
  EXPECT_TRUE(camera.timer().isActive());
  EXPECT_EQ(camera.timer().interval(), 100);
  camera.Step();
  ASSERT_EQ(frames.got.size(), 1u);
  const QByteArray &bmp = frames.got[0];
  // The bit count is a two-byte field at offset 28, so 30 bytes must be there before it is read.
  ASSERT_GE(bmp.size(), 30);
  EXPECT_EQ(bmp.left(2), QByteArray("BM"));
  EXPECT_EQ(static_cast<unsigned char>(bmp[28]), 24);  // bits per pixel
  ExpectBars(bmp);
  EXPECT_EQ(camera.FormatInfo(), QByteArray("BMP 160x120x24"));
}

TEST_F(PatternCamera, FramesCloserThan100MsAreDropped) {
  camera.OpenCapture();
  camera.Step();  // 1000: handed on
  now = 1099;
  camera.Step();  // dropped
  now = 1100;
  camera.Step();  // handed on
  now = 1150;
  camera.Step();  // dropped: 50 ms after the last one handed on
  now = 1199;
  camera.Step();  // dropped
  now = 1200;
  camera.Step();  // handed on
  // The gap counts from the last frame handed on, not the last one offered. If dropped frames
  // moved that mark, 1100 would come only 1 ms after 1099 and be dropped too, leaving one frame
  // instead of three.
  EXPECT_EQ(frames.got.size(), 3u);
}

TEST_F(PatternCamera, NothingBeforeOpeningOrAfterStopping) {
  camera.Step();
  EXPECT_TRUE(frames.got.empty());
  camera.OpenCapture();
  camera.StopCapture();
  EXPECT_FALSE(camera.timer().isActive());
  // Well past the 100 ms gap, so only the stopped state can hold this frame back.
  now += 500;
  camera.Step();
  EXPECT_TRUE(frames.got.empty());
  camera.OpenCapture();
  camera.Step();
  EXPECT_EQ(frames.got.size(), 1u);
  camera.CloseCamera();
  now += 500;
  camera.Step();
  EXPECT_EQ(frames.got.size(), 1u);
}

TEST_F(PatternCamera, KeepsTheFrameKind) {
  camera.SetFrameKind(2);
  EXPECT_EQ(camera.FrameKind(), 2);
}

TEST_F(PatternCamera, WideAndTallFramesAreCutTo4By3AroundTheCentre) {
  camera.OpenCapture();
  // A 320 x 120 pattern: the middle 160 columns hold bars 2 to 5.
  camera.sink()->setVideoFrame(PatternVideoCamera::PatternFrame(QSize(320, 120)));
  // No event loop turns in between, so the frame must be handed on within setVideoFrame itself.
  ASSERT_EQ(frames.got.size(), 1u);
  const QImage wide = BmpFrameToImage(frames.got[0]);
  ASSERT_EQ(wide.size(), kVideoFrameSize);
  // Bars are 40 columns wide in the source and the cut starts at column 80. Column 10 is therefore
  // source column 90, in bar 2, and column 150 is 230, in bar 5. The mask leaves alpha out.
  EXPECT_EQ(wide.pixel(10, 60) & 0xffffff, VideoTestBarColour(2) & 0xffffff);
  EXPECT_EQ(wide.pixel(150, 60) & 0xffffff, VideoTestBarColour(5) & 0xffffff);

  const QImage tall = FitVideoFrame(VideoTestPattern(QSize(80, 600)));
  EXPECT_EQ(tall.size(), kVideoFrameSize);
  EXPECT_TRUE(FitVideoFrame(QImage()).isNull());
}

TEST(MakeVideoCamera, ChoosesThePatternTheNullCameraOrTheSystemCamera) {
  auto nowMs = [] { return std::int64_t{0}; };
  auto pattern = MakeVideoCamera(true, {}, nowMs);
  EXPECT_NE(dynamic_cast<PatternVideoCamera *>(pattern.get()), nullptr);
  EXPECT_EQ(pattern->OpenCapture(), 0);
  pattern->CloseCamera();

  auto none = MakeVideoCamera(false, {}, nowMs);
  EXPECT_NE(dynamic_cast<NullVideoCamera *>(none.get()), nullptr);
  EXPECT_NE(none->OpenCapture(), 0);

  // A default-constructed device is enough: the list only has to be non-empty, and the camera is
  // never opened.
  auto real = MakeVideoCamera(false, {QCameraDevice()}, nowMs);
  EXPECT_NE(dynamic_cast<QtVideoCamera *>(real.get()), nullptr);
}

// Cameras are looked for only where a video device node stands.
TEST(SystemCameras, OnlyAVideoNodeWithANumberCounts) {
  const struct {
    const char *names;
    bool camera;
  } cases[] = {{"", false},           {"video0", true},   {"tty0 null video12", true},
               {"video", false},      {"videox", false},  {"video0a media0", false},
               {"v4l vbi0", false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.names);
    QTemporaryDir dev;
    ASSERT_TRUE(dev.isValid());
    // Ordinary empty files stand in for device nodes, so the name alone decides.
    for (const QString &name : QString::fromLatin1(c.names).split(u' ', Qt::SkipEmptyParts)) {
      QFile f(dev.filePath(name));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(AnyVideoDeviceNode(dev.path()), c.camera);
    // With a node present the list would depend on the machine's own cameras, so only the negative
    // cases check it.
    if (!c.camera) { EXPECT_TRUE(SystemCameras(dev.path()).isEmpty()); }
  }
  EXPECT_FALSE(AnyVideoDeviceNode(QStringLiteral("/no/such/folder")));
}

// Only construction: a real device cannot be reached here.
TEST(QtVideoCamera, ConstructsWithoutTouchingTheDevice) {
  QtVideoCamera camera(QCameraDevice(), [] { return std::int64_t{0}; });
  camera.SetFrameKind(2);
  EXPECT_EQ(camera.FrameKind(), 2);
  EXPECT_EQ(camera.FormatInfo(), QByteArray("BMP 160x120x24"));
  EXPECT_FALSE(camera.capturing());
}

}  // namespace
}  // namespace mj

namespace mj {
namespace {

// A frame of the given pixel format holding the picture's pixels.
QVideoFrame FrameOf(const QImage &picture, QVideoFrameFormat::PixelFormat pixelFormat) {
  const QImage::Format imageFormat = QVideoFrameFormat::imageFormatFromPixelFormat(pixelFormat);
  const QImage source = picture.convertToFormat(imageFormat);
  QVideoFrame frame(QVideoFrameFormat(source.size(), pixelFormat));
  // A failed mapping returns an invalid frame, which the caller's size check then reports.
  if (!frame.map(QVideoFrame::WriteOnly)) return {};
  // Copied row by row because the frame's rows may be longer than the picture's: 33 pixels of 4
  // bytes fill 132 bytes, and padding may follow.
  for (int y = 0; y < source.height(); ++y) {
    std::memcpy(frame.bits(0) + qsizetype(y) * frame.bytesPerLine(0), source.constScanLine(y),
                static_cast<std::size_t>(source.bytesPerLine()));
  }
  // The write mapping has to end before the frame can be mapped for reading.
  frame.unmap();
  return frame;
}

// Frames whose bytes are a picture's come out pixel for pixel as they went
// in, from their own bytes (no conversion of Qt Multimedia, which makes a GL
// context for the thread on a display); the odd sizes give rows padded in
// the frame's memory.
TEST(VideoFrameImage, PictureFormatsComeOutPixelForPixel) {
  for (const auto pixelFormat : {QVideoFrameFormat::Format_BGRX8888, QVideoFrameFormat::Format_BGRA8888,
                                 QVideoFrameFormat::Format_RGBX8888, QVideoFrameFormat::Format_RGBA8888}) {
    for (const QSize size : {QSize(160, 120), QSize(33, 7)}) {
      SCOPED_TRACE(testing::Message() << int(pixelFormat) << " " << size.width() << "x" << size.height());
      const QImage pattern = VideoTestPattern(size);
      const QImage out = VideoFrameImage(FrameOf(pattern, pixelFormat));
      ASSERT_EQ(out.size(), size);
      int differing = 0;
      for (int y = 0; y < size.height(); ++y) {
        // Alpha is forced to opaque on both sides, since the X formats carry none. Counting the
        // differences gives one failure per picture instead of up to 19200.
        for (int x = 0; x < size.width(); ++x) differing += (out.pixel(x, y) | 0xff000000) != (pattern.pixel(x, y) | 0xff000000);
      }
      EXPECT_EQ(differing, 0);
    }
  }
}

// Other formats still convert, and a frame with nothing in it gives nothing.
TEST(VideoFrameImage, OtherFormatsConvertAndAnEmptyFrameGivesNothing) {
  QVideoFrame yuv(QVideoFrameFormat(QSize(64, 48), QVideoFrameFormat::Format_YUV420P));
  ASSERT_TRUE(yuv.map(QVideoFrame::WriteOnly));
  // Fills only the first plane, the luma. The chroma planes stay as allocated, so the colours are
  // undefined and only the size is checked.
  std::memset(yuv.bits(0), 0x80, static_cast<std::size_t>(yuv.mappedBytes(0)));
  yuv.unmap();
  EXPECT_EQ(VideoFrameImage(yuv).size(), QSize(64, 48));
  EXPECT_TRUE(VideoFrameImage(QVideoFrame()).isNull());
}

}  // namespace
}  // namespace mj
