// A whole round's frames, recorded from the stand-in's table, through the
// dispatcher and the offscreen table window: the time per frame, against
// the main loop's 50 ms tick that hands one frame to the dispatcher.
#include "app/main_form.h"
#include "bench_app.h"
#include "commands/ui/surface_result_view.h"
#include "commands/ui/surface_table_view.h"
#include "session/frame_reader.h"
#include "support/session_fixture.h"
#include "table.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <algorithm>

namespace {

// Every frame the stand-in's table sends in one settled round, the client's
// prompts left to run out.
std::vector<mj::Frame> RecordedRound() {
  mj::standin::TableOptions o;
  o.seed = 2026;
  o.clientSeat = 2;
  o.rounds = 1;
  mj::standin::TableEngine e(o);
  std::vector<mj::Frame> out;
  for (int guard = 0; guard < 5000 && !e.Over(); ++guard) {
    while (auto f = e.NextFrame()) {
      mj::Frame m{};
      std::copy(f->begin(), f->end(), m.begin());
      out.push_back(m);
    }
    if (e.AwaitingClient()) e.ClientTimedOut();
  }
  return out;
}

void BM_RoundThroughDispatcherAndTable(benchmark::State &state) {
  mj::bench::App();
  const std::vector<mj::Frame> frames = RecordedRound();
  mj::testing::SessionFixture s;
  s.d.custom[0].seat = 2;
  s.d.session.LoggedIn = -1;
  mj::FakePictureSource pictures;
  mj::PictureIds ids;
  mj::InitPictureIds(ids, 1.0);
  mj::TablePorts tp;
  tp.pictures = &pictures;
  tp.ids = &ids;
  mj::MainForm form(s.d, s.d.table, tp, mj::ChromePictures{});
  form.Fit(mj::FitWindowToScreen(QSize(1024, 768)));
  form.surface().LayoutTableControls();
  form.surface().LayoutTableControls2();
  form.show();
  mj::SurfaceTableView table(s.d, form, pictures, ids);
  mj::SurfaceResultView result(s.d, form, pictures, ids, mj::ChromePictures{});
  QTemporaryDir dir;
  mj::DispatcherPorts p;
  p.table = &table;
  p.result = &result;
  p.historyPath = [&dir] { return dir.filePath(QStringLiteral("info.mh")); };
  mj::Dispatcher dispatcher(*s.session, p);
  for (auto _ : state) {
    state.PauseTiming();
    s.d.settle.hero = {};
    s.d.table.HasOpeningWin = 0;
    s.d.ResultCount = 0;
    s.d.session.SeatChangeDone = -1;
    state.ResumeTiming();
    for (const mj::Frame &f : frames) {
      s.d.Msg = f;
      s.d.Rinfo = mj::DecodeHeader(f);
      dispatcher.ProcessServerMsg();
    }
  }
  state.counters["frames"] = static_cast<double>(frames.size());
  state.counters["per_frame"] =
      benchmark::Counter(static_cast<double>(frames.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                                 benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoundThroughDispatcherAndTable)->Unit(benchmark::kMillisecond);

}  // namespace
