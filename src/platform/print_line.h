// Prints one line to standard output at once: the programs that announce
// what they listen on (the video relay, the stand-in) are read line by line
// by scripts and tests while they run.
#pragma once

#include <QString>
#include <cstdio>

namespace mj {

inline void PrintLine(const QString &line) {
  const QByteArray bytes = line.toUtf8() + '\n';
  std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
  std::fflush(stdout);
}

}  // namespace mj
