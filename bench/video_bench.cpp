// A video frame's trip over the relay: the 160 x 120 BMP the camera gives is
// encoded to JPEG once per frame, and each receiver decodes it back to BMP.
// The picture is camera-like (gradients and grain), not the flat test bars,
// so the JPEG size is near what a real camera gives.
#include "platform/video_frames.h"

#include <QImage>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdint>

namespace {

QByteArray CameraLikeFrame() {
  QImage image(mj::kVideoFrameSize, QImage::Format_RGB888);
  std::uint32_t seed = 12345;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      seed = seed * 1664525u + 1013904223u;
      const int grain = static_cast<int>((seed >> 24) % 24) - 12;
      const int r = std::clamp(60 + x + grain, 0, 255);
      const int g = std::clamp(40 + y + (x * y) % 50 + grain, 0, 255);
      const int b = std::clamp(120 + ((x - 80) * (y - 60)) / 40 + grain, 0, 255);
      image.setPixel(x, y, qRgb(r, g, b));
    }
  }
  return mj::ImageToBmpFrame(image);
}

void BM_VideoFrameBmpToJpeg(benchmark::State &state) {
  const QByteArray bmp = CameraLikeFrame();
  qsizetype jpegBytes = 0;
  for (auto _ : state) {
    const QByteArray jpeg = mj::BmpFrameToJpeg(bmp);
    jpegBytes = jpeg.size();
    benchmark::DoNotOptimize(jpeg.data());
  }
  state.counters["bmp_bytes"] = static_cast<double>(bmp.size());
  state.counters["jpeg_bytes"] = static_cast<double>(jpegBytes);
}
BENCHMARK(BM_VideoFrameBmpToJpeg);

void BM_VideoFrameJpegToBmp(benchmark::State &state) {
  const QByteArray jpeg = mj::BmpFrameToJpeg(CameraLikeFrame());
  for (auto _ : state) {
    const QByteArray bmp = mj::JpegToBmpFrame(jpeg);
    benchmark::DoNotOptimize(bmp.data());
  }
}
BENCHMARK(BM_VideoFrameJpegToBmp);

}  // namespace
