// Md5OfBytes on 1 MiB against a direct QCryptographicHash call: the wrapper
// should cost nothing beyond the hex text of the digest.
#include "session/md5.h"

#include <QCryptographicHash>
#include <benchmark/benchmark.h>

namespace {

QByteArray OneMiB() {
  QByteArray data(1024 * 1024, Qt::Uninitialized);
  for (qsizetype i = 0; i < data.size(); ++i) {
    data[i] = static_cast<char>((i * 131) & 0xFF);
  }
  return data;
}

void BM_Md5OfBytes_1MiB(benchmark::State &state) {
  const QByteArray data = OneMiB();
  for (auto _ : state) {
    benchmark::DoNotOptimize(mj::Md5OfBytes(data.size(), data));
  }
  state.SetBytesProcessed(state.iterations() * data.size());
}
BENCHMARK(BM_Md5OfBytes_1MiB);

void BM_QCryptographicHash_1MiB(benchmark::State &state) {
  const QByteArray data = OneMiB();
  for (auto _ : state) {
    benchmark::DoNotOptimize(QCryptographicHash::hash(data, QCryptographicHash::Md5));
  }
  state.SetBytesProcessed(state.iterations() * data.size());
}
BENCHMARK(BM_QCryptographicHash_1MiB);

}  // namespace
