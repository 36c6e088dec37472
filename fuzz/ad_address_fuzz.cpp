// Feeds arbitrary text as the server's advertisement address: an address the
// panes accept is always absolute http or https with a host, and so is the
// seat-change address formed from it.
#include "session/ad_panes.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
void Check(bool ok) {
  if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
  // The seat-change address is the address with ".gamead" after it, as the
  // login answer forms it.
  for (const QString &address : {text, text + QStringLiteral(".gamead")}) {
    const QUrl url = mj::AdUrlFromText(address);
    if (url.isEmpty()) continue;
    Check(url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
    Check(!url.host().isEmpty());
  }
  return 0;
}
