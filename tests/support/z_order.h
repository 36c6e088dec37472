// The stacking a list of bring-to-front and send-to-back steps leaves, on a
// bottom-to-top order of picture indexes: what the table's widgets show
// after the surface applied the same steps.
#pragma once

#include "table/tile_pictures.h"

#include <algorithm>
#include <vector>

namespace mj::test {

inline void ApplyZOps(std::vector<int> &bottomToTop, const std::vector<ZOp> &ops) {
  for (const ZOp &op : ops) {
    auto it = std::find(bottomToTop.begin(), bottomToTop.end(), op.image);
    if (it == bottomToTop.end()) continue;
    bottomToTop.erase(it);
    if (op.front) {
      bottomToTop.push_back(op.image);
    } else {
      bottomToTop.insert(bottomToTop.begin(), op.image);
    }
  }
}

}  // namespace mj::test
