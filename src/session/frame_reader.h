// Turns the oldest whole frame of the receive ring into Msg and Rinfo.
#pragma once

#include "session/frame.h"
#include "session/rings.h"

#include <QString>
#include <array>
#include <functional>

namespace mj {

// Decodes a received frame's header: the command from byte 3, the seat
// nibble of byte 6, and the values by the receive rule (low byte only,
// except command 17 whose values are signed 16-bit numbers).
MsgInfo DecodeHeader(const Frame &msg);

// Reads exactly one frame from 'ring' into msg and rinfo (the caller has
// checked that a whole frame waits), appends a roster name for command 3 and
// runs chatHook for command 19. The read position always moves by one frame.
void ReadFrameAndHandleChat(ByteRing &ring, Frame &msg, MsgInfo &rinfo, std::array<QString, 4> &RosterNames,
                            const std::function<void(const Frame &, MsgInfo &)> &chatHook);

}  // namespace mj
