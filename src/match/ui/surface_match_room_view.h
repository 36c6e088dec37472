// The room kind's view on the table surface: the seats' coin and level
// labels against the tournament's score and place labels and match-info
// labels.
#pragma once

#include "match/match_room.h"
#include "table/ui/table_surface.h"

namespace mj {

class SurfaceMatchRoomView final : public MatchRoomView {
 public:
  explicit SurfaceMatchRoomView(TableSurface &surface) : surface_(surface) {}
  void ShowOrdinaryRoom() override;
  void ShowMatchValue(std::int32_t value) override;

 private:
  TableSurface &surface_;
};

}  // namespace mj
