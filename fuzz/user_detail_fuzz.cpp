// Command 20 decoding and the field text rules on arbitrary frame bytes.
#include "session/text.h"
#include "session/user_detail.h"
#include "table/seat_profile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  mj::Frame frame{};
  // Input shorter than a frame leaves the rest of the frame zero, so short inputs still test the
  // parser.
  std::copy_n(data, std::min(size, frame.size()), frame.begin());

  mj::UserDetail d;
  mj::ParseUserDetail(d, frame);
  const int face = mj::AvatarIndex(d.face);
  // These are the limits ParseUserDetail must keep for whatever bytes arrive, such as a face index
  // from 0 to 19.
  if (face < 0 || face > 19 || d.face.isEmpty() || d.title.size() > 4 || d.levelText.size() > 8 ||
      d.nick.size() > 12 || d.username.size() > 32 || d.uid.size() > 16 || d.ucoin < 0 || d.watchNo < 0) {
    __builtin_trap();
  }

  // The double-byte rule with fields anywhere in the frame, even past it.
  if (size > frame.size() + 1) {
    // The field starts at 16 to 271 and is up to 63 bytes long: bytes 200 and 70 give 216 to 222.
    const int begin = data[frame.size()] + 16;
    const int end = begin + data[frame.size() + 1] % 64;
    const QString a = mj::DoubleByteText(frame, begin, end, mj::LeadAtFieldEnd::TakesNextByte);
    const QString b = mj::DoubleByteText(frame, begin, end, mj::LeadAtFieldEnd::StandsAlone);
    const QString p = mj::DoubleBytePairText(frame, begin, end);
    if (a.size() > end - begin || b.size() != a.size() || p.size() > (end - begin) / 2) {
      __builtin_trap();
    }
  }
  return 0;
}
