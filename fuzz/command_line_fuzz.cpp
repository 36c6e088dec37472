// The lobby's command line on arbitrary text.
#include "session/command_line.h"

#include <QString>
#include <cstddef>
#include <cstdint>

// Bytes that are not valid UTF-8 become replacement characters, so every input reaches the parser.
// A broken rule traps, which the fuzzer reports as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const QString line = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
  const mj::CommandLineResult r = mj::ParseCommandLine(line);
  const mj::CommandLine &a = r.args;
  // These rules hold for refused lines too: the stored lengths match their texts, and a caption
  // needs its flag set.
  if (a.fieldCount < 0 || a.fieldCount > mj::kCommandLineFields || a.ProxyUserLen != a.ProxyUser.size() ||
      a.ProxyPassLen != a.ProxyPass.size() || (a.CaptionFromLobby == 0 && !a.LobbyCaption.isEmpty())) {
    __builtin_trap();
  }
  // An accepted line has at least four fields and a server port, and proxy type 5 also needs a
  // proxy port.
  if (r.ok() && (a.ServerPort == 0 || (a.ProxyType == 5 && a.ProxyPort == 0) || a.fieldCount < 4)) {
    __builtin_trap();
  }
  if (!r.ok() && (r.field < 0 || r.field > mj::kCommandLineFields)) {
    __builtin_trap();
  }
  (void)mj::FinalLobbyCaption(a);
  return 0;
}
