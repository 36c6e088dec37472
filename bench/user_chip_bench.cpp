// The saved-stake file with 5,000 accounts (about 190 KB): a look-up of an
// account that is not there (every entry compared), of the last one, and
// the save of a known account, which also rewrites the file. Each runs on
// the window thread at every hand boundary.
#include "rewards/user_chip.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kAccounts = 5000;

struct AccountsFile {
  QTemporaryDir dir;
  QString path = dir.filePath(QStringLiteral("userinfo.ini"));
  qint64 size = 0;

  AccountsFile() {
    QByteArray text = "[user]\r\nnum=" + QByteArray::number(kAccounts) + "\r\n";
    for (int i = 1; i <= kAccounts; ++i) {
      const QByteArray n = QByteArray::number(i);
      text += "username" + n + "=member_" + n.rightJustified(6, '0') + "\r\nchip" + n + "=" +
              QByteArray::number(i % 90 + 1) + "\r\n";
    }
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) size = f.write(text);
  }
};

void Report(benchmark::State &state, const AccountsFile &file, const mj::UserChipFile &chips) {
  state.counters["file_bytes"] = static_cast<double>(file.size);
  state.counters["parses_per_call"] =
      benchmark::Counter(chips.counts().parses, benchmark::Counter::kAvgIterations);
  state.counters["bytes_read_per_call"] =
      benchmark::Counter(static_cast<double>(chips.counts().bytesRead), benchmark::Counter::kAvgIterations);
}

void BM_UserChip_LookupOfAMissingAccount_5000(benchmark::State &state) {
  const AccountsFile file;
  const mj::UserChipFile chips(file.path);
  for (auto _ : state) benchmark::DoNotOptimize(chips.GetUserChip(QStringLiteral("nobody")));
  Report(state, file, chips);
}
BENCHMARK(BM_UserChip_LookupOfAMissingAccount_5000)->Unit(benchmark::kMillisecond);

void BM_UserChip_LookupOfTheLastAccount_5000(benchmark::State &state) {
  const AccountsFile file;
  const mj::UserChipFile chips(file.path);
  const QString last = QStringLiteral("member_%1").arg(kAccounts, 6, 10, QLatin1Char('0'));
  for (auto _ : state) benchmark::DoNotOptimize(chips.GetUserChip(last));
  Report(state, file, chips);
}
BENCHMARK(BM_UserChip_LookupOfTheLastAccount_5000)->Unit(benchmark::kMillisecond);

void BM_UserChip_SaveOfAKnownAccount_5000(benchmark::State &state) {
  const AccountsFile file;
  const mj::UserChipFile chips(file.path);
  std::int16_t chip = 1;
  for (auto _ : state) chips.SaveUserChip(QStringLiteral("member_002500"), chip = static_cast<std::int16_t>(chip % 90 + 1));
  Report(state, file, chips);
}
BENCHMARK(BM_UserChip_SaveOfAKnownAccount_5000)->Unit(benchmark::kMillisecond);

}  // namespace
