// The automatic play's hand evaluator: the local player's concealed tiles
// counted into a suit-by-rank matrix, one suit valued by a fixed heuristic
// (melds taken out greedily, the tiles left scored by their neighbours, by
// the pair ranks 2, 5 and 8 and by the copies already seen), and values
// compared before and after a claim or a discard. Pure computation.
#pragma once

#include "table/player.h"

#include <array>
#include <cstdint>

namespace mj {

// Indexed [suit index 0-3][rank 1-9]; column 0 is unused.
using TileMatrix = std::array<std::array<std::int16_t, 10>, 4>;

// Which tiles the count leaves out (the special tiles of the round).
struct SpecialTiles {
  std::int16_t mode = 0;  // 2 or 3 count tiles; any other mode counts none
  std::int16_t tile = -1;
  std::int16_t tile2 = 0;
  std::int16_t tile3 = 0;
};

class HandEvaluator {
 public:
  TileMatrix HandCount{};
  TileMatrix MeldTiles{};
  TileMatrix LinkWeight{};
  TileMatrix SeenTiles{};  // copies visible on the table
  std::int16_t BestClaim = 0;
  std::int16_t BestClaim2 = 0;

  // Whether the mode counts this tile.
  static bool Counted(int tile, const SpecialTiles &sp);
  // Refills HandCount from the concealed tiles (their codes cut to the low
  // byte) and clears MeldTiles. Ranks outside 1-9 are not counted.
  void CountHandTiles(Player &own, const SpecialTiles &sp);
  // The value of the counted tiles of tile's suit; mode 1 leaves one copy
  // of tile out while valuing, modes from 4 up add nothing per meld.
  int ScoreHand(int mode, int tile);
  // The tile the automatic play discards.
  int ChooseDiscard(Player &own, const SpecialTiles &sp);
  // kind 1: whether to chow tile (BestClaim, BestClaim2: the two hand
  // indexes); else whether to pung it (BestClaim: the tile).
  bool ShouldClaim(Player &own, const SpecialTiles &sp, int kind, int tile);
  bool ShouldGang(Player &own, const SpecialTiles &sp);
};

// The automatic play's records: the evaluator and the tiles its count
// leaves out. The tiles seen and the claims shown this round are the round
// flow's (the win is claimed only after ten claims).
struct AutoPlayState {
  HandEvaluator eval;
  SpecialTiles special;
};

}  // namespace mj
