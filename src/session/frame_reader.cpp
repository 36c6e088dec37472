#include "session/frame_reader.h"

#include "session/gbk.h"

namespace mj {

namespace {

// Seat bit to 0..3 (1 -> 0, 2 -> 1, 4 -> 2, 8 -> 3); other values take their
// highest bit, so 15 gives 3 and 0 gives 0.
int SeatIndex(int seatBit) {
  int idx = 0;
  for (int b = 0; b < 4; ++b) {
    if ((seatBit & (1 << b)) != 0) {
      idx = b;
    }
  }
  return idx;
}

}  // namespace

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
    RosterNames[SeatIndex(rinfo.seat)] += ByteCharText(msg.data() + 16, 16);
  } else if (rinfo.cmd == 19 && chatHook) {
    chatHook(msg, rinfo);
  }
}

}  // namespace mj
