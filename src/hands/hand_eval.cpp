/*
 * Values the concealed tiles suit by suit for the automatic play and compares these values to pick
 * a discard or judge a claim. CountHandTiles fills HandCount; ScoreHand then takes melds out of
 * that same matrix, moves them to MeldTiles and scores what is left. Because scoring uses up the
 * counts, a fresh CountHandTiles must come before each ScoreHand. SeenTiles is only read here and
 * has to be kept up to date by the caller.
 */
#include "hands/hand_eval.h"

#include "session/hand_helpers.h"

#include <cstdlib>

namespace mj {

namespace {

int SuitIndexOf(int tile) { return BitIndex(static_cast<std::uint8_t>((tile >> 4) & 15)); }
bool RankOk(int r) { return r >= 1 && r <= 9; }
// Rebuilds what SuitIndexOf and the rank mask take apart: the suit in bits 4 to 7, the rank in the
// low four bits.
std::int16_t CodeOf(int s, int r) { return static_cast<std::int16_t>(BitMask(s) * 16 + r); }
// The 16-bit value the heuristic keeps.
int Clamp16(int v) { return v < -32768 ? -32768 : (v > 32767 ? 32767 : v); }

}  // namespace

bool HandEvaluator::Counted(int tile, const SpecialTiles &sp) {
  if (sp.mode == 2) return tile != sp.tile && tile != 0x15;
  if (sp.mode == 3) return tile != sp.tile && tile != sp.tile2 && tile != sp.tile3;
  return false;
}

void HandEvaluator::CountHandTiles(Player &own, const SpecialTiles &sp) {
  HandCount = {};
  MeldTiles = {};
  for (int i = own.first; i < own.first + own.count; ++i) {
    if (i < 0 || i >= kHandEntries) continue;
    HandEntry &e = own.hand[static_cast<std::size_t>(i)];
    // This changes the player's own record, not a copy: the higher bits of each concealed code are
    // gone afterwards.
    e.tile = static_cast<std::int16_t>(e.tile & 0xFF);
    if (!Counted(e.tile, sp)) continue;
    const int s = SuitIndexOf(e.tile);
    const int r = e.tile & 15;
    if (s >= 0 && s < 4 && RankOk(r)) ++HandCount[static_cast<std::size_t>(s)][static_cast<std::size_t>(r)];
  }
}

int HandEvaluator::ScoreHand(int mode, int tile) {
  const int t = tile & 0xFF;
  const int s = SuitIndexOf(t);
  const int r0 = t & 15;
  if (s < 0 || s > 3) return 0;
  auto &HC = HandCount[static_cast<std::size_t>(s)];
  auto &LW = LinkWeight[static_cast<std::size_t>(s)];
  auto &MT = MeldTiles[static_cast<std::size_t>(s)];
  const auto &SEEN = SeenTiles[static_cast<std::size_t>(s)];
  auto hc = [&](int r) { return RankOk(r) ? HC[static_cast<std::size_t>(r)] : 0; };
  auto lw = [&](int r) { return RankOk(r) ? LW[static_cast<std::size_t>(r)] : 0; };
  const bool leaveOut = mode == 1 && RankOk(r0);
  // The copy is put back before returning, but melds taken out below are not.
  if (leaveOut) --HC[static_cast<std::size_t>(r0)];
  int value = 0;
  // Each pass removes one meld, and five are more than a hand of 14 tiles can hold.
  for (int pass = 0; pass < 5; ++pass) {
    LW.fill(0);
    int minW = 20000, minR = -1, flags = 0;
    for (int r = 1; r <= 9; ++r) {
      if (hc(r) <= 0) continue;
      // The weight tells how well a rank is connected: 3 per own copy, 2 per copy one rank away, 1
      // per copy two away. Suit 0 gets no neighbour terms, as it forms triplets only.
      int w = 3 * hc(r);
      if (s > 0) w += (r > 2 ? hc(r - 2) : 0) + (r > 1 ? 2 * hc(r - 1) : 0) + (r < 9 ? 2 * hc(r + 1) : 0) +
                      (r < 8 ? hc(r + 2) : 0);
      // Bits for the melds this rank can join: 1 as the high end of a run, 2 as its middle, 4 as
      // its low end, 8 as a triplet. Without any of them the weight becomes 0 and the rank is
      // passed over.
      int f = 0;
      if (s > 0) {
        if (r > 2 && hc(r - 2) > 0 && hc(r - 1) > 0) f += 1;
        if (r > 1 && r < 9 && hc(r - 1) > 0 && hc(r + 1) > 0) f += 2;
        if (r < 8 && hc(r + 1) > 0 && hc(r + 2) > 0) f += 4;
      }
      if (hc(r) > 2) f += 8;
      if (f == 0) w = 0;
      LW[static_cast<std::size_t>(r)] = static_cast<std::int16_t>(w);
      // The weakest rank that still fits a meld goes first, since it has the fewest other uses.
      // With ranks 1, 2, 3, 3 the weights are 7, 9 and 9, so rank 1 is taken with 2 and 3, and the
      // spare 3 ends the next pass.
      if (w > 0 && w < minW) {
        minW = w;
        minR = r;
        flags = f;
      }
    }
    if (minR <= 0) break;
    const int r = minR;
    int cost = 20000;
    int lo = 0;  // the meld's lowest rank; 0: the triplet
    bool chosen = false;
    // Among the possible melds the one whose partners weigh least wins, which keeps well connected
    // tiles. The strict comparison settles ties in test order: triplet, low end, middle, high end.
    if ((flags & 8) != 0 && 2 * lw(r) < cost) cost = 2 * lw(r), lo = 0, chosen = true;
    if ((flags & 4) != 0 && lw(r + 1) + lw(r + 2) < cost) cost = lw(r + 1) + lw(r + 2), lo = r, chosen = true;
    if ((flags & 2) != 0 && lw(r - 1) + lw(r + 1) < cost) cost = lw(r - 1) + lw(r + 1), lo = r - 1, chosen = true;
    if ((flags & 1) != 0 && lw(r - 2) + lw(r - 1) < cost) cost = lw(r - 2) + lw(r - 1), lo = r - 2, chosen = true;
    if (!chosen) break;
    for (int k = 0; k < 3; ++k) {
      const int rank = lo == 0 ? r : lo + k;
      --HC[static_cast<std::size_t>(rank)];
      ++MT[static_cast<std::size_t>(rank)];
    }
    if (mode < 4) value += 1000;
  }
  if (s == 0) {
    for (int r = 1; r <= 7; ++r) {
      if (hc(r) <= 0) continue;
      value += hc(r) == 1 ? -100 : -30;
      // A fourth copy beside its own triplet gains 3 * 50, which turns its -100 into +50 before
      // seen copies are subtracted.
      value += -2 * SEEN[static_cast<std::size_t>(r)] + 50 * MT[static_cast<std::size_t>(r)];
    }
  } else {
    for (int r = 1; r <= 9; ++r) {
      if (hc(r) <= 0) continue;
      // Each leftover rank is charged once, however many copies it has. A lone 5 with nothing seen
      // and no melds scores -60 + 22 + 15 = -23, a lone 1 scores -60 + 4 - 4 + 15 = -45, so the
      // middle tile is worth more.
      value += -60 - 2 * SEEN[static_cast<std::size_t>(r)];
      int bonus = 4;
      if (r == 2 || r == 5 || r == 8) {
        bonus += (hc(2) > 1 || hc(5) > 1 || hc(8) > 1) ? 54 : 10;
        if (hc(2) + hc(5) + hc(8) < 2) bonus += 8;
      }
      value += bonus - std::abs(5 - r);
      // The loop includes the rank itself at distance 0, worth 15 per copy.
      for (int k = 1; k <= 9; ++k) {
        const int d = std::abs(r - k);
        if (hc(k) > 0) {
          if (d <= 1) {
            value += (3 * (10 - d) * hc(k)) / 2;
          } else if (d == 2) {
            value += ((10 - d) * hc(k)) / 2;
          } else if (d <= 4) {
            value += ((10 - d) * hc(k)) / 3;
          }
        }
        if (MT[static_cast<std::size_t>(k)] > 0 && d < 3) value += ((10 - d) * MT[static_cast<std::size_t>(k)]) / 2;
      }
    }
  }
  if (leaveOut) ++HC[static_cast<std::size_t>(r0)];
  return Clamp16(value);
}

int HandEvaluator::ChooseDiscard(Player &own, const SpecialTiles &sp) {
  const int last = own.first + own.count - 1;
  // Stays the last tile when the mode counts nothing or no tile in the hand is counted.
  int choice = last;
  if (sp.mode == 2 || sp.mode == 3) {
    int best = -20000;
    for (int i = own.first; i <= last; ++i) {
      if (i < 0 || i >= kHandEntries) continue;
      const int tile = own.hand[static_cast<std::size_t>(i)].tile & 0xFF;
      if (!Counted(tile, sp)) continue;
      const int own_s = SuitIndexOf(tile);
      // The value of the hand after the discard: three suits in full, plus the candidate's suit
      // with one copy left out. The strict comparison below keeps the lowest index on a tie.
      int total = 0;
      for (int k = 0; k < 4; ++k) {
        if (k == own_s) continue;
        CountHandTiles(own, sp);
        total += ScoreHand(0, CodeOf(k, 1));
      }
      CountHandTiles(own, sp);
      total += ScoreHand(1, tile);
      if (total > best) {
        best = total;
        choice = i;
      }
    }
  }
  if (choice < 0 || choice >= kHandEntries) return 0;
  return own.hand[static_cast<std::size_t>(choice)].tile;
}

bool HandEvaluator::ShouldClaim(Player &own, const SpecialTiles &sp, int kind, int tile) {
  const int t = tile & 0xFF;
  const int s = SuitIndexOf(t);
  const int r = t & 15;
  BestClaim = 0;
  BestClaim2 = 0;
  int best = -20000;
  if (s < 0 || s > 3 || !RankOk(r)) return false;
  auto &HC = HandCount[static_cast<std::size_t>(s)];
  if (kind == 1) {
    const std::array<std::array<int, 2>, 3> runs{{{r - 2, r - 1}, {r - 1, r + 1}, {r + 1, r + 2}}};
    for (const auto &run : runs) {
      // Drops runs that leave the ranks: for a claimed 1 only the pair 2, 3 remains.
      if (!RankOk(run[0]) || !RankOk(run[1])) continue;
      CountHandTiles(own, sp);
      if (HC[static_cast<std::size_t>(run[0])] <= 0 || HC[static_cast<std::size_t>(run[1])] <= 0) continue;
      --HC[static_cast<std::size_t>(run[0])];
      --HC[static_cast<std::size_t>(run[1])];
      // The claimed meld is no longer in the counts, so it gets the same 1000 that ScoreHand gives
      // a meld it finds.
      const int v = ScoreHand(2, t) + 1000;
      if (v > best) {
        best = v;
        BestClaim = CodeOf(s, run[0]);
        BestClaim2 = CodeOf(s, run[1]);
      }
    }
    // The codes become the hand indexes of their first concealed entries.
    for (std::int16_t *claim : {&BestClaim, &BestClaim2}) {
      // Still 0 when no run was possible. The search stops at the first hit, because the variable
      // then holds an index and no longer a code.
      if (*claim == 0) continue;
      for (int i = own.first; i < own.first + own.count && i < kHandEntries; ++i) {
        if (i >= 0 && (own.hand[static_cast<std::size_t>(i)].tile & 0xFF) == *claim) {
          *claim = static_cast<std::int16_t>(i);
          break;
        }
      }
    }
  } else {
    CountHandTiles(own, sp);
    // A pung with fewer than two counted copies is not favoured.
    if (HC[static_cast<std::size_t>(r)] < 2) return false;
    HC[static_cast<std::size_t>(r)] -= 2;
    BestClaim = static_cast<std::int16_t>(t);
    best = ScoreHand(3, t) + 1000;
  }
  CountHandTiles(own, sp);
  const int base = ScoreHand(0, t);
  // The base contains 1000 for each meld already in hand, so a claim that merely swaps one meld
  // for another must gain over 150 from the remaining tiles.
  return best - base > 150;
}

bool HandEvaluator::ShouldGang(Player &own, const SpecialTiles &sp) {
  int sum = 0;
  for (int k = 0; k < 4; ++k) {
    CountHandTiles(own, sp);
    // Mode 4 gives nothing for melds, so the sum judges only the loose tiles of all four suits.
    sum += ScoreHand(4, CodeOf(k, 1));
  }
  return sum > -100;
}

}  // namespace mj
