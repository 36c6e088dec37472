/*
 * Builds the request frames for commands 72, 79 and 81 and queues them through one common send
 * call.
 */
#include "match/match_senders.h"

namespace mj {

namespace {

Frame WithMatchId(std::uint8_t cmd, std::int32_t id) {
  Frame f = MatchRequestFrame(cmd);
  const auto v = static_cast<std::uint32_t>(id);
  // Written byte by byte, so the order does not depend on the machine: id 300 gives 44, 1, 0, 0 in
  // bytes 16 to 19.
  for (int i = 0; i < 4; ++i) f[static_cast<std::size_t>(16 + i)] = static_cast<std::uint8_t>(v >> (8 * i));
  return f;
}

}  // namespace

Frame MatchRequestFrame(std::uint8_t cmd) {
  Frame f{};
  f[frame_pos::kCmd] = cmd;
  return f;
}

bool SendMatchMsg(ClientData &d, Frame &frame) { return SendFrame(d, frame); }

bool SendCmd72(ClientData &d, std::int32_t id) {
  Frame f = WithMatchId(72, id);
  return SendMatchMsg(d, f);
}

bool SendCmd79(ClientData &d, std::int32_t id) {
  Frame f = WithMatchId(79, id);
  return SendMatchMsg(d, f);
}

bool SessionMatchRequests::SendCmd81() {
  Frame f = MatchRequestFrame(81);
  return SendMatchMsg(d_, f);
}

}  // namespace mj
