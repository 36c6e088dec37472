#include "session/frame_reader.h"

#include "session/hand_helpers.h"
#include "session/text.h"

namespace mj {

MsgInfo DecodeHeader(const Frame &msg) {
  MsgInfo r;
  r.cmd = msg[frame_pos::kCmd];
  r.res1 = msg[frame_pos::kRes1];
  r.seat = msg[frame_pos::kSeat] & 0x0F;
  r.aux = msg[frame_pos::kAux];
  for (int k = 0; k < 4; ++k) {
    const std::uint8_t hi = msg[frame_pos::kValues + 2 * k];
    const std::uint8_t lo = msg[frame_pos::kValues + 2 * k + 1];
    if (r.cmd == 17) {
      r.Value[k] = static_cast<std::int16_t>(static_cast<std::uint16_t>((hi << 8) | lo));
    } else {
      r.Value[k] = lo;
    }
  }
  return r;
}

void ReadFrameAndHandleChat(ByteRing &ring, Frame &msg, MsgInfo &rinfo, std::array<QString, 4> &RosterNames,
                            const std::function<void(const Frame &, MsgInfo &)> &chatHook) {
  msg = ring.Take();
  rinfo = DecodeHeader(msg);
  if (rinfo.cmd == 3) {
    RosterNames[BitIndex(rinfo.seat)] += ByteCharText(msg.data() + 16, 16);
  } else if (rinfo.cmd == 19 && chatHook) {
    chatHook(msg, rinfo);
  }
}

}  // namespace mj
