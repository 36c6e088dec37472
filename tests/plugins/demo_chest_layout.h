// Where the project's test plug-in lays out its treasure chests (table
// pixels), shared with the tool that renders them for the documentation.
#pragma once

#include "platform/props_plugin.h"

namespace mj::test {

// Fills everything but the two pictures.
inline void DemoChestLayout(PropsChestData &out) {
  for (int i = 0; i < 15; ++i) out.places.append(QPoint(362 + (i % 5) * 60, 330 + (i / 5) * 70));
  out.center = QPoint(512, 470);
  out.seatPlaces = {QPoint(600, 560), QPoint(880, 330), QPoint(600, 130), QPoint(100, 330)};
  out.tip = QPoint(512, 250);
  out.interval = 100;
  out.steps = 20;
  out.closedSize = QSize(48, 40);
  out.openSize = QSize(56, 48);
}

}  // namespace mj::test
