// Test support for the tile moves: ports that record the pauses and voices,
// a client set up with a wall and four seats, and the frames queued to send.
#pragma once

#include "session/client_data.h"
#include "session/hand_helpers.h"
#include "table/tile_moves.h"
#include "table/wall.h"

#include <functional>
#include <vector>

namespace mj::testing_support {

class RecordingTileSteps : public TileStepPorts {
 public:
  std::vector<double> waits;
  std::vector<QString> voices;
  bool soundOn = true;
  std::function<void()> onWait;
  void WaitSeconds(double s) override {
    waits.push_back(s);
    if (onWait) onWait();
  }
  void PlayVoice(const QString &code) override { voices.push_back(code); }
  bool SoundOn() override { return soundOn; }
};

// Seat bits 1, 8, 4, 2 at table positions 0..3 (own seat 1), the wall laid
// out at the scale with the origins in the seats, every position present,
// the hands empty (first 4, count 0).
inline void SetUpTable(ClientData &d, double scale = 1.0, std::uint8_t ownSeat = 1) {
  d.table.scale = Scale{scale, scale};
  d.table.tiles.surface = QSizeF(1024 * scale, 768 * scale);
  const std::uint8_t bits[4] = {1, 2, 4, 8};
  const int own = BitIndex(ownSeat);
  for (int p = 0; p < 4; ++p) {
    d.custom[static_cast<std::size_t>(p)].seat = bits[(own + 4 - p) % 4];
    d.custom[static_cast<std::size_t>(p)].first = 4;
    d.custom[static_cast<std::size_t>(p)].count = 0;
    d.custom[static_cast<std::size_t>(p)].meldEnd = p == 0 ? 3 : 4;
  }
  SetTileSizes(d.table);
  const WallPlan plan = PlanWall(d.table, ownSeat);
  for (int i = 0; i < kWallTiles; ++i) d.table.tiles.pic[static_cast<std::size_t>(i)].rect = plan.rect[static_cast<std::size_t>(i)];
  ApplySeatOrigins(d.custom, plan.origins);
  ResetWallRoundState(d.table);
  d.GangDraw = -1;
  d.SpecialTile = -1;
  d.session.CurTileImg = -1;
}

// The frames queued so far, oldest first (the ring is emptied).
inline std::vector<Frame> TakeSent(ClientData &d) {
  std::vector<Frame> out;
  while (d.net.SendRing.HasFrame()) out.push_back(d.net.SendRing.Take());
  return out;
}

}  // namespace mj::testing_support
