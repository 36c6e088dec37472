// The tournament requests the panels and the clock send: the sign-up, the
// rank list and the server time. Each call only queues its frame.
#pragma once

#include <cstdint>

namespace mj {

class MatchRequests {
 public:
  virtual ~MatchRequests() = default;
  // Command 72: sign up for the coming round of match `id`; false when the
  // request was refused (the send ring full).
  virtual bool SendCmd72(std::int32_t id) = 0;
  // Command 79: ask for the rank list of match `id`.
  virtual void SendCmd79(std::int32_t id) = 0;
  // Command 81: ask for the server time; false when the request was
  // refused (the send ring full). The caller keeps TimeReqTick.
  virtual bool SendCmd81() = 0;
};

}  // namespace mj
