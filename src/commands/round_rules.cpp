/*
 * Holds the arithmetic and state changes behind the round's handlers. Wall positions lie on a ring
 * of 108, so sums and distances are taken modulo that size. ApplyPrompt withdraws the old prompt
 * through ResetClaimBar, then either opens the own buttons or works out which table position is
 * awaited, and PlaceClock turns that position into pixels. Only ClientData and the passed tables
 * are changed; windows are left to the caller.
 */
#include "commands/round_rules.h"

#include "hands/claim_state.h"
#include "session/client_data.h"
#include "session/hand_helpers.h"
#include "table/table_math.h"
#include "table/tile_moves.h"

#include <cmath>

namespace mj {

namespace {
std::size_t I(int i) { return static_cast<std::size_t>(i); }
// The second step keeps the result in 0 to m - 1 for a negative a, where % alone gives a negative
// one: Mod(-3, 4) is 1.
int Mod(int a, int m) { return ((a % m) + m) % m; }
int Round(double v) { return tablemath::RoundHalfEven(v); }

constexpr int kWall = 108;
constexpr std::array<int, 4> kSideStartWide{0, 14, 27, 41};
constexpr std::array<int, 4> kSideStartNarrow{0, 13, 27, 40};
}  // namespace

WallPointers WallPointersFromDice(std::uint8_t ownSeat, int bankerPos, const std::array<std::int16_t, 4> &dice) {
  // Own seat 1, banker position 1 and dice 3, 4, 2, 5 give side 7 mod 4 = 3 and base 41. The front
  // is then 2 x (41 + 14) = 110, wrapped to 2, and the back is 0.
  const int side = Mod(bankerPos + 13 - dice[0] - dice[1], 4);
  const bool wide = ownSeat == 1 || ownSeat == 4;
  const int base = (wide ? kSideStartWide : kSideStartNarrow)[I(side)];
  const int front = Mod(2 * (base + dice[0] + dice[1] + dice[2] + dice[3]), kWall);
  // Adding 106 on a ring of 108 is a step back by two that never goes below zero.
  return WallPointers{static_cast<std::int16_t>(front), static_cast<std::int16_t>(Mod(front + 106, kWall))};
}

std::array<std::uint8_t, 4> DealSeatOrder(std::uint8_t ownSeat) {
  std::array<std::uint8_t, 4> order{};
  const int own = BitIndex(ownSeat);
  for (int j = 0; j < 4; ++j) order[I(j)] = BitMask((own + j) % 4);
  return order;
}

// Half the distance from front to back, corrected by whether the pointers are odd. Front 10 and
// back 14 give 3, front 11 and back 15 give 1. With one odd pointer the half ends in .5 and goes
// to the even side: 10 and 15 give 2.5, so 2.
int KongBound(int wallFront, int wallBack) {
  const int d = Mod(wallBack - wallFront, kWall);
  const int odd = (wallFront & 1) + (wallBack & 1);
  const double half = d / 2.0;
  return Round(odd == 0 ? half + 1 : odd == 1 ? half : half - 1);
}

std::int16_t KongDie(std::int16_t die, int wallFront, int wallBack) {
  const int bound = KongBound(wallFront, wallBack);
  return bound < 1 || die > bound ? std::int16_t{1} : die;
}

void CountSeenTile(SeenTable &seen, int tile) {
  const int rank = tile & 0x0F;
  // The rank is used as a column, and the table has ten, so larger nibbles must be turned away
  // before the count.
  if (rank < 1 || rank > 9) return;
  ++seen[BitIndex(static_cast<std::uint8_t>((tile >> 4) & 0x0F))][I(rank)];
}

void ResetClaimBar(ClientData &d) {
  SessionState &s = d.session;
  d.MyTurn = 0;
  s.CountdownOn = false;
  s.CountdownSecs = s.CountdownStart;
}

namespace {
// Button indexes and their lit pictures.
enum Btn { kChi = 0, kPeng = 1, kGang = 2, kHu = 3, kPass = 4, kBu = 5 };

// Sets the picture for the view and the permission in the claim state in one step, so a lit button
// is also an allowed one.
void Light(ClaimLights &l, ClaimState &c, int btn, int picture) {
  l.enabled[I(btn)] = true;
  l.picture[I(btn)] = picture;
  c.OpAllowed[I(btn)] = 2;
}
}  // namespace

PromptShow ApplyPrompt(ClientData &d, const PromptRecord &r) {
  SessionState &s = d.session;
  ClaimState &c = d.claim;
  ResetClaimBar(d);
  c.isMyClickMJ = 0;
  PromptShow show;
  show.own = r.seat == (d.custom[0].seat & 0x0F);
  // With BossKey set, the prompt runs for one second whatever the frame asks.
  const std::int16_t secs = s.BossKey != 0 ? std::int16_t{1} : static_cast<std::int16_t>(r.secs);
  if (show.own) {
    d.ActionTag = r.tag;
    c.OpSent = 0;
    s.PromptPhase = 0;
    // Light only adds permissions, so those of the last own prompt must go first.
    c.OpAllowed.fill(0);
    c.NoAutoDiscard = 0;
    for (int bit = 1; bit <= 128; bit <<= 1) {
      if ((r.ops & bit) == 0) continue;
      switch (bit) {
        case OpPass: Light(show.lights, c, kPass, 13); break;
        case OpChi: Light(show.lights, c, kChi, 1); break;
        case OpPeng: Light(show.lights, c, kPeng, 4); break;
        case OpExposedGang:
        case OpConcealedGang:
        case OpAddedGang:
          // The three gang bits share this branch. If several are set it repeats with the same
          // values, which changes nothing.
          c.OpMask = r.ops;
          if (r.gangCount > 0) {
            Light(show.lights, c, kGang, 7);
            for (int k = 0; k < r.gangCount; ++k) c.canGang[I(k)] = r.gangTiles[I(k)];
          }
          Light(show.lights, c, kBu, 19);
          break;
        case OpHu:
          Light(show.lights, c, kHu, r.kind == 4 ? 21 : 10);
          // The no-discard byte counts only together with the hu bit.
          if (r.noDiscard) c.NoAutoDiscard = 1;
          break;
        default: break;  // bit 2 means nothing
      }
    }
    const Player &me = d.custom[0];
    // Holds for hands of 14, 11, 8, 5 or 2 tiles, so one with a tile to discard; 13 gives 11 mod 3
    // = 2 and no turn.
    if ((me.count - 2) % 3 == 0) d.MyTurn = -1;
    // Must follow the count test, because it takes back the turn that test may have given.
    if (c.NoAutoDiscard == 1) d.MyTurn = 0;
    s.PromptCountdown = -1;
  } else {
    // Seat bits 1 (own) and 2 (awaited) have indexes 0 and 1, so the position is (0 + 4 - 1) mod 4
    // = 3.
    show.position = Mod(BitIndex(d.custom[0].seat) + 4 - BitIndex(r.seat), 4);
    s.PromptCountdown = 0;
  }
  // Replaces the start value that ResetClaimBar put here.
  s.CountdownSecs = secs;
  s.CountdownOn = true;
  show.secs = secs;
  return show;
}

ClockPlace PlaceClock(bool own, int position, const ClockAnchors &a, const Scale &s) {
  QPoint t = a.timeImg;
  if (own) {
    t = QPoint(a.wealth.left(), Round(a.wealth.top() + 200 * s.y));
  } else if (position == 1) {
    t = QPoint(a.host.left(), Round(a.host.top() + a.host.height() + 20 * s.y));
  } else if (position == 2) {
    t = QPoint(Round(a.tou2.left() - 20 * s.x), Round(a.host.top() - 40 * s.y));
  } else if (position == 3) {
    t = QPoint(a.mohe.left(), a.mohe.top() + a.mohe.height());
  }
  return ClockPlace{t, QPoint(Round(t.x() + 48 * s.x), Round(t.y() + 5 * s.y))};
}

bool StandUpMarkedSeats(ClientData &d) {
  TableState &t = d.table;
  if (t.DrawMark[1] == 0 && t.DrawMark[2] == 0 && t.DrawMark[3] == 0) return false;
  // Sets the tile sizes that the loop reads from TileW and TileH.
  SetHandSizes(t);
  const double sx = t.scale.x;
  const double sy = t.scale.y;
  for (int k = 1; k <= 3; ++k) {
    if (t.DrawMark[I(k)] == 0) continue;
    t.DrawMark[I(k)] = 0;
    const Player &pl = d.custom[I(k)];
    const double w = t.TileW[I(k)];
    const double h = t.TileH[I(k)];
    for (int j = pl.first; j <= pl.first + pl.count - 1; ++j) {
      // Skips places outside the hand array, which first and count together could reach.
      if (j < 0 || j >= kHandEntries) continue;
      const int img = pl.hand[I(j)].img;
      t.tiles.ShowFace(img, kPicBlockSize * k + kPicStandingBack);
      // The two side rows move along both axes from tile to tile, while the row at position 2 runs
      // along x only.
      if (k == 1) {
        t.tiles.Move(img, pl.x0 - 5 * j * sx, pl.y0 + j * w * 0.5, w, h);
      } else if (k == 2) {
        t.tiles.Move(img, pl.x0 - j * w, pl.y0, w, h);
      } else {
        t.tiles.Move(img, pl.x0 - 5 * (j + 1) * sx, pl.y0 - (j + 1) * w * 0.5 - 10 * sy, w, h);
      }
    }
  }
  return true;
}

}  // namespace mj
