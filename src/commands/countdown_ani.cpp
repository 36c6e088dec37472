/*
 * Scales the design rectangle, horizontal values by scale.x and vertical ones by scale.y.
 */
#include "commands/countdown_ani.h"

#include "table/table_math.h"

namespace mj {

AniRect CountdownAniRect(const Scale &scale) {
  using tablemath::RoundHalfEven;
  // At scale 1.5 the width 166.5 becomes 166 and the height 199.5 becomes 200.
  return AniRect{RoundHalfEven(370 * scale.y), RoundHalfEven(458 * scale.x), RoundHalfEven(111 * scale.x),
                 RoundHalfEven(133 * scale.y)};
}

}  // namespace mj
