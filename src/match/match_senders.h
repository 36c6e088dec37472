// The tournament requests to the server: sign-up (72), rank list (79) and
// server time (81). Each is a new zeroed 272-byte frame with the command in
// byte 3 and the match id low byte first at 16..19, queued on the send ring
// with the session tag in bytes 260-261. A full ring refuses the request.
#pragma once

#include "match/match_records.h"
#include "match/match_requests.h"
#include "session/client_data.h"

#include <cstdint>

namespace mj {

// A request frame: all zero but the command byte.
Frame MatchRequestFrame(std::uint8_t cmd);

// Queues a ready request frame (bytes 260-261 get the session tag); false
// when the send ring had no room and the frame was refused.
bool SendMatchMsg(ClientData &d, Frame &frame);

// Sign-up for match id.
bool SendCmd72(ClientData &d, std::int32_t id);
// Rank list of match id.
bool SendCmd79(ClientData &d, std::int32_t id);

// The panels' and the clock's requests, queued on the client's send ring.
// The clock keeps TimeReqTick itself.
class SessionMatchRequests final : public MatchRequests {
 public:
  explicit SessionMatchRequests(ClientData &d) : d_(d) {}
  bool SendCmd72(std::int32_t id) override { return mj::SendCmd72(d_, id); }
  void SendCmd79(std::int32_t id) override { mj::SendCmd79(d_, id); }
  bool SendCmd81() override;

 private:
  ClientData &d_;
};

}  // namespace mj
