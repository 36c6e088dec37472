/*
 * Moves one frame from the receive ring into the caller's message and decodes its header, then
 * lets the command decide whether a roster name or the chat hook follows.
 */
#include "session/frame_reader.h"

#include "session/hand_helpers.h"
#include "session/text.h"
#include "social/one_line.h"

namespace mj {

MsgInfo DecodeHeader(const Frame &msg) {
  MsgInfo r;
  r.cmd = msg[frame_pos::kCmd];
  r.res1 = msg[frame_pos::kRes1];
  r.seat = SeatNibble(msg);
  r.aux = msg[frame_pos::kAux];
  // Value bytes 01 2C give 300 for command 17 and 44 for any other.
  for (int k = 0; k < 4; ++k) r.Value[k] = r.cmd == 17 ? ValueWord(msg, k) : ValueLow(msg, k);
  return r;
}

void ReadFrameAndHandleChat(ByteRing &ring, Frame &msg, MsgInfo &rinfo, std::array<QString, 4> &RosterNames,
                            const std::function<void(const Frame &, MsgInfo &)> &chatHook) {
  msg = ring.Take();
  rinfo = DecodeHeader(msg);
  if (rinfo.cmd == 3) {
    // The seat nibble is at most 15, so the index stays within 0..3.
    RosterNames[BitIndex(rinfo.seat)] += OneLineText(ByteCharText(msg.data() + 16, 16));
  } else if (rinfo.cmd == 19 && chatHook) {
    chatHook(msg, rinfo);
  }
}

}  // namespace mj
