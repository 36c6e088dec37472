// Prints one line to standard output at once: the tools' tests read their
// output line by line while the tool runs.
#pragma once

#include <QString>
#include <cstdio>

namespace mj::tools {

inline void PrintLine(const QString &line) {
  const QByteArray bytes = line.toUtf8() + '\n';
  std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
  std::fflush(stdout);
}

}  // namespace mj::tools
