/*
 * Takes tiles off the wall as a ring of 108 positions, with WallPresent recording which still hold
 * one. The lookups change nothing and return -1 when there is no tile; the takes clear positions
 * and then move WallFront or WallBack. The front moves up one position at a time, while the tail
 * goes back stack by stack, even tile before odd.
 */
#include "table/wall_takes.h"

namespace mj {

namespace {
constexpr int kWall = 108;

bool Present(const TableState &t, int p) { return t.WallPresent[static_cast<std::size_t>(p)] != 0; }
void Clear(TableState &t, int p) { t.WallPresent[static_cast<std::size_t>(p)] = 0; }
// The added kWall keeps negative input in range, since % keeps the sign: -3 gives 105.
int Wrap(int p) { return ((p % kWall) + kWall) % kWall; }
bool InWall(int p) { return p >= 0 && p < kWall; }
}  // namespace

int FrontTilePosition(const TableState &t) {
  return InWall(t.WallFront) && Present(t, t.WallFront) ? t.WallFront : -1;
}

int TailTilePosition(const TableState &t) { return InWall(t.WallBack) && Present(t, t.WallBack) ? t.WallBack : -1; }

int TilesLeft(const TableState &t) {
  int n = 0;
  for (std::uint8_t v : t.WallPresent) n += v != 0 ? 1 : 0;
  return n;
}

int TakeFront(TableState &t) {
  const int P = FrontTilePosition(t);
  if (P < 0) return -1;
  Clear(t, P);
  // If nothing else is left, the search comes back to P, which is already cleared, so the next
  // take returns -1.
  int f = Wrap(P + 1);
  while (!Present(t, f) && f != P) f = Wrap(f + 1);
  t.WallFront = static_cast<std::int16_t>(f);
  return P;
}

int TakeTail(TableState &t) {
  const int P = TailTilePosition(t);
  if (P < 0) return -1;
  Clear(t, P);
  if (P % 2 == 0) {
    if (t.WallFront == P) t.WallFront = static_cast<std::int16_t>(Wrap(t.WallFront + 1));
    t.WallBack = static_cast<std::int16_t>(P + 1);
    return P;
  }
  // Adding 105 is three back on the ring, from an odd tile to the previous stack's even one: 55
  // gives 52, and 1 gives 106. Adding 106 then goes back one whole stack.
  int b = Wrap(P + 105);
  for (int steps = 0; !Present(t, b) && steps < kWall / 2; ++steps) b = Wrap(b + 106);
  t.WallBack = static_cast<std::int16_t>(b);
  return P;
}

int KongDrawPosition(const TableState &t) {
  if (!InWall(t.WallBack)) return -1;
  const int back = t.WallBack;
  // Both branches reach the same even tile: with a die of 3, a tail at 54 or at 55 gives 50.
  const int q = Wrap(back % 2 == 0 ? back - 2 * (t.DiceVal - 1) : back - 2 * t.DiceVal + 1);
  int p = q;
  while (!Present(t, p)) {
    p = Wrap(p + 106);
    if (p == q) return -1;
  }
  return p;
}

void TakeKong(TableState &t, int p, std::int16_t tile0, std::int16_t tile1) {
  if (!InWall(p) || p % 2 != 0) return;
  Clear(t, p);
  Clear(t, p + 1);
  t.WallBreak = {static_cast<std::int16_t>(p), static_cast<std::int16_t>(p + 1)};
  t.GangDrawTiles = {static_cast<std::int16_t>(tile0 & 0xFF), static_cast<std::int16_t>(tile1 & 0xFF)};
  if (t.WallFront == p) {
    int f = Wrap(p + 1);
    while (!Present(t, f) && f != p) f = Wrap(f + 1);
    t.WallFront = static_cast<std::int16_t>(f);
  }
  if (t.WallBack == p) {
    // Walks as tail takes do, even to odd and then to the stack before: from 54 it tries 55, 52,
    // 53, 50.
    int b = Wrap(p + 1);
    while (!Present(t, b) && b != p) b = Wrap(b % 2 == 0 ? b + 1 : b + 105);
    t.WallBack = static_cast<std::int16_t>(b);
  }
}

}  // namespace mj
