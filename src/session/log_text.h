// Making what comes from outside safe to log: text stays on its one line,
// and a flood of the same ignored record cannot flood the log.
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <map>

namespace mj {

// The text with every control or format character (line breaks, escape
// sequences, direction overrides) written as \n, \r, \t or \u{XXXX}; cut
// at maxChars characters with "..." after.
QString LogSafe(QStringView text, qsizetype maxChars = 512);

// Counts ignored records by kind. Note() returns the count to log now (the
// 1st, 10th, 100th, ... of a kind), or 0 when the record is only counted.
// Past kMaxKinds kinds, further kinds share one count under kOtherKinds.
class RepeatCounter {
 public:
  static constexpr std::size_t kMaxKinds = 32;
  static constexpr std::int64_t kOtherKinds = INT64_MIN;

  std::int64_t Note(std::int64_t kind);

 private:
  std::map<std::int64_t, std::int64_t> counts_;
};

}  // namespace mj
