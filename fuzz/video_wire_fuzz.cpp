// Feeds the video relay's message reader arbitrary bytes in arbitrary pieces:
// it never reads out of bounds, never buffers without bound, and every
// message it hands out travels back as the same bytes.
#include "social/video_wire.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 1) return 0;
  mj::VideoWireReader reader;
  // The first byte sets the piece size.
  const std::size_t piece = 1 + data[0] % 64;
  const QByteArrayView all(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
  qsizetype consumed = 0;
  for (qsizetype at = 0; at < all.size(); at += qsizetype(piece)) {
    const QByteArrayView part = all.sliced(at, std::min(qsizetype(piece), all.size() - at));
    reader.Feed(part);
    mj::VideoMsg m;
    mj::VideoWireReader::Result r;
    while ((r = reader.Next(m)) == mj::VideoWireReader::Result::Message) {
      const QByteArray again = mj::EncodeVideoMsg(m);
      if (again.isEmpty() || all.sliced(consumed, again.size()) != QByteArrayView(again)) __builtin_trap();
      consumed += again.size();
    }
    if (r == mj::VideoWireReader::Result::Broken) break;
    if (reader.Buffered() > mj::kVideoWireMaxBody + 4 + qsizetype(piece)) __builtin_trap();
  }
  // The body decoder on its own.
  if (auto m = mj::DecodeVideoBody(all)) {
    const QByteArray again = mj::EncodeVideoMsg(*m);
    if (again.size() != all.size() + 4 || QByteArrayView(again).sliced(4) != all) __builtin_trap();
  }
  return 0;
}
