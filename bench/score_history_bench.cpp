// The score history file read back for the history window: a round whose
// eight lists hold their 200 lines each, saved after 40 other such rounds
// (about 3 MB), so the section read is one of many. Runs on the window
// thread when the history window opens.
#include "commands/score_history.h"
#include "commands/settlement.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_ScoreHistory_LoadAFullRoundOf41(benchmark::State &state) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("info.mh"));
  mj::ResultLists lists;
  for (int i = 0; i < 8; ++i) {
    for (int j = 0; j < mj::kMaxHistoryLines; ++j) {
      lists.State[static_cast<std::size_t>(i)].append(QStringLiteral("玩家%1 第%2行 +120").arg(i).arg(j));
    }
  }
  constexpr int kRounds = 41;
  for (int r = 1; r <= kRounds; ++r) mj::SaveScoreHistory(path, lists, r);
  for (auto _ : state) {
    mj::ResultLists read;
    mj::LoadScoreHistory(path, read, kRounds);
    benchmark::DoNotOptimize(read.State[7].size());
  }
  state.counters["file_bytes"] = static_cast<double>(QFileInfo(path).size());
}
BENCHMARK(BM_ScoreHistory_LoadAFullRoundOf41)->Unit(benchmark::kMillisecond);

}  // namespace
