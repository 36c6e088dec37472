// Test support for widget tests of the moving tiles: a table surface laid
// out at the full scale for the local seat bit 1 (seats 1, 8, 4, 2 at table
// positions 0..3), the table cleared and the wall built.
#pragma once

#include "table/ui/table_surface.h"

#include <memory>

namespace mj::testing_support {

inline std::unique_ptr<TableSurface> SeatedSurface(ClientData &data, const TablePorts &ports) {
  auto surface = std::make_unique<TableSurface>(data, data.table, ports);
  surface->ApplyWindowFit(FitWindowToScreen({1024, 768}));
  surface->LayoutTableControls();
  surface->LayoutTableControls2();
  const std::uint8_t bits[4] = {1, 8, 4, 2};
  for (std::size_t p = 0; p < 4; ++p) data.custom[p].seat = bits[p];
  surface->ClearTableTiles();
  surface->ResetTableAndBuildWall();
  return surface;
}

}  // namespace mj::testing_support
