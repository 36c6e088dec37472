// The client's shared records: one object, owned by the client and reached
// by reference, so that every test builds a fresh one.
#pragma once

#include "session/frame.h"
#include "session/rings.h"
#include "session/session_state.h"
#include "table/player.h"

#include <QString>
#include <array>
#include <cstdint>

namespace mj {

struct ClientData {
  // Frame layer.
  NetRings net;
  SessionTagBytes SessionTag{};
  Frame ReconnectBuf{};
  QString ChatText;
  std::int16_t IsGang = 0;
  std::uint8_t ActionTag = 0;
  std::uint32_t MyUid = 0;

  // The frame being handled and its decoded header.
  Frame Msg{};
  MsgInfo Rinfo;
  std::array<QString, 4> RosterNames;

  // Round flags read by the rings.
  std::int16_t ResultShown = 0;
  std::int16_t RoundRunning = 0;

  // Session counters and flags.
  SessionState session;

  // Seats, indexed by table position; custom[0] is the local player.
  std::array<Player, 4> custom;

  EncodeContext encodeContext() { return EncodeContext{ChatText, IsGang, ActionTag, SessionTag, custom[0].name}; }
};

// Encodes a header record and queues it on the send ring.
bool SendMsg(ClientData &d, const MsgInfo &rec);
// Queues a ready frame; bytes 260-261 of the caller's frame get the tag.
bool SendFrame(ClientData &d, Frame &frame);

}  // namespace mj
