/*
 * Checks that ResetRoundState takes a table from mid-round to its start values without disturbing
 * what outlasts a round. TableInPlay fills the fields with values that differ from the expected
 * ones, so a field the reset misses fails its check instead of passing by luck. The first test
 * compares the table field by field and counts the rewards hook; the second looks at the meld
 * slots and resets twice.
 */
#include "table/round_state.h"

#include "rewards/rewards_hooks.h"
#include "session/client_data.h"

#include <gtest/gtest.h>

#include <memory>

namespace mj {
namespace {

// Keeps the NoRewards behaviour for the other hooks and counts this one, so a test can tell one
// call from none or two.
class CountingRewards : public NoRewards {
 public:
  int resets = 0;
  void ResetJadeTask() override { ++resets; }
};

// A table in the middle of a round: every round value set to something else.
std::unique_ptr<ClientData> TableInPlay() {
  auto d = std::make_unique<ClientData>();
  for (int p = 0; p < 4; ++p) {
    Player &pl = d->custom[p];
    pl.name = QStringLiteral("player%1").arg(p);
    pl.seat = static_cast<std::uint8_t>(1 << p);
    pl.coins = -300;
    pl.isBanker = -1;
    pl.x0 = 11;
    pl.y0 = 12;
    pl.x1 = 13;
    pl.y1 = 14;
    pl.x2 = 15;
    pl.y2 = 16;
    for (int j = 0; j < kHandEntries; ++j) {
      // Tile codes run 0x21 to 0x29 and start over, and the pictures are offset by 20 per seat:
      // entry 3 of seat 2 holds tile 0x24 and picture 43.
      pl.hand[j] = {StatePeng, static_cast<std::int16_t>(0x21 + j % 9), static_cast<std::int16_t>(j + 20 * p)};
    }
    pl.meldEnd = 10;
    pl.first = 10;
    pl.count = 8;
    pl.specialCount = 2;
    pl.specialCount2 = 5;
    pl.specialCount3 = 6;
    pl.meldCount = pl.meldCount2 = pl.meldCount3 = pl.meldCount4 = 2;
    d->HuInfo[p].fill(9);
    d->FinalScore[p] = 120;
    d->RosterNames[p] = QStringLiteral("roster%1").arg(p);
    d->MeldImg[p].fill(33);
  }
  for (auto &row : d->LaidTiles) {
    row.fill(0x29);
  }
  d->SeatTileList.fill(40);
  d->SeatTileCount = 9;
  d->SpecialTile = 0x21;
  d->GangDraw = 0;
  d->MyTurn = -1;
  d->ProfileCount = 4;
  d->HuSeat = 2;
  d->ResultCount = 3;
  d->RoundRunning = -1;
  return d;
}

TEST(ResetRoundState, ClearsTheRoundAndKeepsTheSeats) {
  auto d = TableInPlay();
  CountingRewards rewards;
  ResetRoundState(*d, rewards);

  for (int p = 0; p < 4; ++p) {
    const Player &pl = d->custom[p];
    SCOPED_TRACE(p);
    EXPECT_EQ(pl.coins, 0);
    EXPECT_EQ(pl.isBanker, 0);
    EXPECT_EQ(pl.first, 4);
    EXPECT_EQ(pl.count, 0);
    // The local player's melds end one entry lower than the other seats', which moves their first
    // meld down by one entry too.
    EXPECT_EQ(pl.meldEnd, p == 0 ? 3 : 4);
    EXPECT_EQ(pl.specialCount, 0);
    EXPECT_EQ(pl.meldCount + pl.meldCount2 + pl.meldCount3 + pl.meldCount4, 0);
    for (int j = 0; j < kHandEntries; ++j) {
      EXPECT_EQ(pl.hand[j].state, StateFree);
      EXPECT_EQ(pl.hand[j].img, -1);
      EXPECT_EQ(pl.hand[j].tile, 0x21 + j % 9);  // tile codes stay
    }
    // Names, seat bits, layout origins and the other special counters stay.
    EXPECT_EQ(pl.name, QStringLiteral("player%1").arg(p));
    EXPECT_EQ(pl.seat, 1 << p);
    // One sum, 81, stands for all six origins: a reset that cleared one of them would lower it.
    EXPECT_EQ(pl.x0 + pl.y0 + pl.x1 + pl.y1 + pl.x2 + pl.y2, 11 + 12 + 13 + 14 + 15 + 16);
    EXPECT_EQ(pl.specialCount2, 5);
    EXPECT_EQ(pl.specialCount3, 6);
    // Only cell 16 of the win details.
    EXPECT_EQ(d->HuInfo[p][16], 0);
    // The neighbours still hold the 9 from TableInPlay, which rules out a reset of the whole row
    // or of a shifted cell.
    EXPECT_EQ(d->HuInfo[p][15], 9);
    EXPECT_EQ(d->HuInfo[p][17], 9);
    EXPECT_EQ(d->FinalScore[p], 0);
    EXPECT_EQ(d->RosterNames[p], QString());
    EXPECT_EQ(d->MeldImg[p], (std::array<std::int16_t, 12>{}));
  }
  for (const auto &row : d->LaidTiles) {
    EXPECT_EQ(row, (std::array<std::int16_t, 18>{}));
  }
  EXPECT_EQ(d->SeatTileList, (std::array<std::int16_t, 24>{}));
  EXPECT_EQ(d->SeatTileCount, 0);
  // These three rest at -1, not 0. GangDraw starts the test at 0, so clearing it like the counters
  // would fail here.
  EXPECT_EQ(d->SpecialTile, -1);
  EXPECT_EQ(d->GangDraw, -1);
  EXPECT_EQ(d->HuSeat, -1);
  EXPECT_EQ(d->MyTurn, 0);
  EXPECT_EQ(d->ProfileCount, 0);
  EXPECT_EQ(d->ResultCount, 0);
  EXPECT_EQ(d->RoundRunning, 0);
  EXPECT_EQ(rewards.resets, 1);
}

TEST(ResetRoundState, FirstMeldsAfterAResetTakeTheirSlots) {
  auto d = TableInPlay();
  NoRewards rewards;
  ResetRoundState(*d, rewards);
  // The next meld of a seat takes hand[meldEnd - 2 .. meldEnd].
  EXPECT_EQ(d->custom[0].meldEnd - 2, 1);  // the local player's chi: entries 1 to 3
  EXPECT_EQ(d->custom[2].meldEnd - 2, 2);  // another seat's peng: entries 2 to 4
  // 3 against 4: the local player's first meld ends before the entry where the concealed tiles
  // begin.
  EXPECT_LT(d->custom[0].meldEnd, d->custom[0].first);

  // A second reset changes nothing.
  ResetRoundState(*d, rewards);
  // The reset sets meldEnd outright; stepping it from its old value would drift on the second
  // call.
  EXPECT_EQ(d->custom[0].meldEnd, 3);
  EXPECT_EQ(d->custom[3].meldEnd, 4);
  EXPECT_EQ(d->custom[1].hand[7].tile, 0x21 + 7);
}

}  // namespace
}  // namespace mj
