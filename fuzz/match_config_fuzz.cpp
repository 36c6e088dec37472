// The tournament configuration reader on arbitrary file bytes: whatever the
// file holds, the tables keep their counts beside them and a failed read
// leaves no match definitions.
#include "match/match_config_file.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 1) return 0;
  const auto direction = static_cast<std::int16_t>(data[0] & 3);
  const QByteArrayView document(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1));
  mj::MatchRecords m;
  const bool ok = mj::ReadAllMatch(m, direction, document);
  if (m.AllMatch.size() != static_cast<std::size_t>(m.AllMatchNum) + 1 || m.AllMatchNum < 0) __builtin_trap();
  if (!ok && m.AllMatchNum != 0) __builtin_trap();
  if (m.GoodsNum < 0 || m.GoodsList.size() < static_cast<std::size_t>(m.GoodsNum) + 1) __builtin_trap();
  if (m.RoomChipNum < 0 || m.RoomChip.size() < static_cast<std::size_t>(m.RoomChipNum) + 1) __builtin_trap();
  for (std::size_t k = 1; k < m.AllMatch.size(); ++k) {
    if (m.AllMatch[k].pz.isEmpty() || m.AllMatch[k].PrizeTable.empty()) __builtin_trap();
  }
  return 0;
}
