// The random choice of the four players' voices at the end of a profile
// batch.
#pragma once

#include "commands/command_state.h"
#include "session/user_detail.h"

#include <array>
#include <functional>

namespace mj {

// Gives each seat of sex 0 or 1 a free voice slot of its sex (drawn with
// 'random', uniform in [0, 1); a taken slot gives way to the first free
// one) and that slot's voice codes; other seats keep the codes of their
// frame. Then every seat's kind goes to SeatVoiceKind and its voiceNo to 2.
// Returns each seat's slot, -1 for a seat that kept its codes.
std::array<int, 4> AssignVoices(std::array<UserDetail, 4> &detail, CommandState &c, const std::function<double()> &random);

}  // namespace mj
