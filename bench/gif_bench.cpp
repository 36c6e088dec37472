// The dynamic emoticons 668 to 685, every frame decoded: the animated-GIF
// control's load (frames as colour indices) with and without colouring each
// frame, against Qt's image reader and QMovie.
#include "support/test_paths.h"
#include "bench_app.h"
#include "media/gif_player.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMovie>
#include <vector>

namespace {

// Reads the files on the first call and keeps them, so later passes decode from memory. The range
// takes in both ends, 18 ids in all. A file that does not open is left out, which lowers the frame
// counts without an error.
const std::vector<QByteArray> &Emoticons() {
  static const std::vector<QByteArray> all = [] {
    std::vector<QByteArray> out;
    for (int id = 668; id <= 685; ++id) {
      QFile f(mj::test::SourcePath(QStringLiteral("resources/pictures/GIF/%1.gif")).arg(id));
      if (f.open(QIODevice::ReadOnly)) out.push_back(f.readAll());
    }
    return out;
  }();
  return all;
}

void Report(benchmark::State &state, std::int64_t frames) {
  // kIsRate divides the total by the measured time: 900 frames in 3 seconds show as 300.
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

void BM_GifLoad(benchmark::State &state) {
  // Arg(0) times the load alone, Arg(1) the load plus the colouring of every frame.
  const bool render = state.range(0) != 0;
  std::int64_t frames = 0;
  std::vector<std::uint32_t> picture;
  for (auto _ : state) {
    for (const QByteArray &bytes : Emoticons()) {
      // Declared before the player built on it, so it is destroyed after the player.
      mj::OffscreenGifHost host;
      mj::GifPlayer player(host);
      player.SetDelayAnimation(0);
      const int count = player.LoadGIF(bytes);
      // With render false the loop ends at once, yet the frames still count below, since LoadGIF
      // has handled them.
      for (int i = 0; render && i < count; ++i) {
        player.Render(picture);
        benchmark::DoNotOptimize(picture.data());
        player.AdvanceFrame();
      }
      frames += count;
    }
  }
  Report(state, frames);
}
BENCHMARK(BM_GifLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_QImageReaderFrames(benchmark::State &state) {
  std::int64_t frames = 0;
  for (auto _ : state) {
    for (const QByteArray &bytes : Emoticons()) {
      QBuffer buffer;
      buffer.setData(bytes);
      // The reader opens the buffer itself when it is not open yet, so there is no open call here.
      QImageReader reader(&buffer, "gif");
      // A null image ends the loop, whether the frames have run out or one failed to decode.
      for (QImage image = reader.read(); !image.isNull(); image = reader.read()) {
        benchmark::DoNotOptimize(image.constBits());
        ++frames;
      }
    }
  }
  Report(state, frames);
}
BENCHMARK(BM_QImageReaderFrames)->Unit(benchmark::kMillisecond);

void BM_QMovieFrames(benchmark::State &state) {
  // QMovie keeps its frames as pixmaps, which need a GUI application.
  mj::bench::App();
  std::int64_t frames = 0;
  for (auto _ : state) {
    for (const QByteArray &bytes : Emoticons()) {
      QBuffer buffer;
      buffer.setData(bytes);
      QMovie movie(&buffer, "gif");
      const int count = movie.frameCount();
      // A failed jump ends this file early, so only frames really reached are counted.
      for (int i = 0; i < count && movie.jumpToFrame(i); ++i) {
        const QImage image = movie.currentImage();
        benchmark::DoNotOptimize(image.constBits());
        ++frames;
      }
    }
  }
  Report(state, frames);
}
BENCHMARK(BM_QMovieFrames)->Unit(benchmark::kMillisecond);

}  // namespace
