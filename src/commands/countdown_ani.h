// Where the start countdown animation of command 13 stands: 458, 370 with
// 111 x 133 on the design, times the scale, each rounded half to even.
#pragma once

#include "table/table_state.h"

namespace mj {

struct AniRect {
  int top = 0, left = 0, width = 0, height = 0;
  bool operator==(const AniRect &) const = default;
};

AniRect CountdownAniRect(const Scale &scale);

}  // namespace mj
