// The tournament side on a real table, offscreen, with the real tournament
// module over it and two goods in the catalogue.
#pragma once

#include "match/tournament_module.h"
#include "match/ui/surface_match_room_view.h"
#include "match/ui/table_match_side.h"

#include "../recording_match_env.h"
#include "rewards/rewards_hooks.h"
#include "support/seated_surface.h"
#include "support/session_fixture.h"

#include <memory>

namespace mj::testing {

// Declaration order matters: the lambda for made uses d and pictures, and side takes made and
// clock. module comes last, so it is destroyed before the lines, rewards and room its ports point
// to.
struct SideFixture {
  ClientData d;
  FakePictureSource pictures;
  testing::FakeClock clock;
  std::unique_ptr<TableSurface> made = [this] {
    TablePorts ports;
    ports.pictures = &pictures;
    return testing_support::SeatedSurface(d, ports);
  }();
  TableMatchSide side{d, *made, pictures, clock, 1.0, 1.0};
  match_testing::RecordingLines lines;
  NoRewards rewards;
  SurfaceMatchRoomView room{*made};
  std::unique_ptr<TournamentModule> module;

  SideFixture() {
    TournamentPorts ports{&lines, &side.ticker(), &clock, &rewards, &side.panels(), nullptr, &room, &side.records()};
    module = std::make_unique<TournamentModule>(d, ports);
    // The module needs the side's ticker, panels and records to be built, so the side can only be
    // given it afterwards.
    side.SetModule(*module);
    MatchRecords &m = side.records();
    for (int i = 1; i <= 2; ++i) {
      GoodsRec g;
      // Goods get ids 11 and 12, with pictures 1601 and 1602.
      g.id = 10 + i;
      g.na = QStringLiteral("物品%1").arg(i);
      g.picture = static_cast<std::int16_t>(1600 + i);
      m.GoodsList.push_back(g);
    }
    // Appending to the list does not change this separate count, so it must match the loop.
    m.GoodsNum = 2;
    made->resize(1024, 768);
    made->show();
  }
  ~SideFixture() { made->hide(); }

  // Command 86: the count of goods id now.
  void GoodsChange(int id, int count) {
    Frame f{};
    f[3] = 86;
    f[16] = static_cast<std::uint8_t>(id);
    // The count goes in low byte first: 300 gives 44, 1, 0, 0 in bytes 18 to 21. The id has one
    // byte, so it must stay below 256.
    for (int i = 0; i < 4; ++i) f[static_cast<std::size_t>(18 + i)] = static_cast<std::uint8_t>(count >> (8 * i));
    side.port().MsgDecode_Match(f);
  }
};

}  // namespace mj::testing
