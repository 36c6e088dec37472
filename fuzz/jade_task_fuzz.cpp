// The jade task reader on arbitrary file bytes: both tables keep their
// empty entry 0, every filled task has as many prize numbers of each kind
// as its count says, and every filled level carries its own number.
#include "rewards/jade_task.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const QByteArrayView document(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
  const mj::JadeTables t = mj::ReadJadeTask(document);
  if (t.JadeRanks.empty() || t.JadeTasks.empty()) __builtin_trap();
  if (!(t.JadeRanks[0] == mj::JadeRank{}) || !(t.JadeTasks[0] == mj::JadeTask{})) __builtin_trap();
  for (std::size_t k = 1; k < t.JadeRanks.size(); ++k) {
    const std::uint8_t lvl = t.JadeRanks[k].lvl;
    if (lvl != 0 && lvl != k) __builtin_trap();
  }
  for (const mj::JadeTask &task : t.JadeTasks) {
    const auto n = static_cast<std::size_t>(task.prizeCount);
    if (task.prizeCount < 0 || task.prizeA.size() != n || task.prizeB.size() != n) __builtin_trap();
  }
  return 0;
}
