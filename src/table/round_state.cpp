/*
 * Returns the four seats' records and the shared round tables to their empty values in one pass,
 * so counters, hand entries and picture lists agree with each other again.
 */
#include "table/round_state.h"

#include "rewards/rewards_hooks.h"
#include "session/client_data.h"

namespace mj {

namespace {

constexpr int kHuInfoResetCell = 16;

}  // namespace

void ResetRoundState(ClientData &d, RewardsHooks &rewards) {
  for (int p = 0; p < 4; ++p) {
    Player &pl = d.custom[p];
    pl.coins = 0;
    pl.isBanker = 0;
    for (HandEntry &e : pl.hand) {
      e.state = StateFree;
      e.img = -1;
    }
    // With first 4 and count 0, the concealed range runs from 4 to 3 and is therefore empty,
    // whatever tile codes remain.
    pl.first = kFirstConcealed;
    pl.count = 0;
    pl.specialCount = 0;
    pl.meldCount = 0;
    pl.meldCount3 = 0;
    pl.meldCount4 = 0;
    pl.meldCount2 = 0;
    // The local player's melds start one entry lower than the others'.
    pl.meldEnd = p == 0 ? 3 : 4;
    d.HuInfo[p][kHuInfoResetCell] = 0;
    d.FinalScore[p] = 0;
    d.RosterNames[p].clear();
  }
  d.SpecialTile = -1;
  d.GangDraw = -1;
  d.MyTurn = 0;
  d.ProfileCount = 0;
  for (auto &row : d.LaidTiles) {
    row.fill(0);
  }
  d.SeatTileList.fill(0);
  d.SeatTileCount = 0;
  for (auto &row : d.MeldImg) {
    row.fill(0);
  }
  d.HuSeat = -1;
  d.ResultCount = 0;
  d.RoundRunning = 0;
  rewards.ResetJadeTask();
}

}  // namespace mj
