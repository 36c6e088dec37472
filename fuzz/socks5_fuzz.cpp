// Feeds the SOCKS5 handshake arbitrary proxy replies in arbitrary pieces.
#include "session/socks5.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 1) {
    return 0;
  }
  mj::Socks5Handshake h({data[0] & 1 ? QStringLiteral("game.example") : QStringLiteral("10.0.0.5"), 6000,
                         QStringLiteral("u"), QStringLiteral("p")});
  h.Start();
  std::size_t pos = 1;
  while (pos < size) {
    // Each chunk is preceded by its length byte.
    const std::size_t len = std::min<std::size_t>(data[pos], size - pos - 1);
    ++pos;
    const QByteArray sent = h.Feed(QByteArrayView(reinterpret_cast<const char *>(data + pos), qsizetype(len)));
    if (sent.size() > 3 + 255 + 255) {
      __builtin_trap();
    }
    pos += len;
  }
  const QByteArray left = h.TakeLeftover();
  if (!left.isEmpty() && h.outcome() != mj::Socks5Outcome::Connected) {
    __builtin_trap();
  }
  return 0;
}
