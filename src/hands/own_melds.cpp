#include "hands/own_melds.h"

#include "session/client_data.h"
#include "session/hand_helpers.h"
#include "table/table_math.h"
#include "table/tile_moves.h"

#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcOwnMelds, "mj.hands.melds")

namespace mj {

namespace {

std::size_t I(int i) { return static_cast<std::size_t>(i); }
int Rounded(double v) { return tablemath::RoundHalfEven(v); }

struct Geometry {
  int W, H;  // a standing own tile
  int M, N;  // an own meld tile
  double sx, sy;
};

Geometry Sizes(const ClientData &d) {
  const Scale &s = d.table.scale;
  const QSize meld = MeldTileSize(s, 0, false);
  return {Rounded(48 * s.x), Rounded(78 * s.y), meld.width(), meld.height(), s.x, s.y};
}

void SetOwnSize(ClientData &d, int w, int h) {
  d.table.TileW[0] = static_cast<std::int16_t>(w);
  d.table.TileH[0] = static_cast<std::int16_t>(h);
}

// The entries a routine touches must lie inside the hand: the row f ..
// f + c - 1, one entry past it when the row moves right (chow and peng,
// whose claimed discard joins from outside), and the meld slots. A concealed
// or added kong is made on the own turn with the drawn tile in the row, so
// its row may end at the hand's last entry.
enum class Reach { Row, PastRow };
bool RowFits(const Player &me, Reach reach, bool withSlots) {
  const int f = me.first;
  const int c = me.count;
  const int last = reach == Reach::PastRow ? f + c : f + c - 1;
  if (f < 0 || c < 0 || last > kHandEntries - 1) return false;
  return !withSlots || (IsHandIndex(me.meldEnd - 2) && IsHandIndex(me.meldEnd) && me.meldEnd < f);
}

bool Refuse(const char *what, int a, int b = -1) {
  qCWarning(lcOwnMelds) << what << "confirmation not laid out: the row does not hold entries" << a << b;
  return false;
}

// Copies entry from's triple to entry to. The pictures follow their
// entries once the row is closed up (StandOwnRow): each stands at its new
// entry's place, so a tile that stood apart (the drawn one, on the own turn)
// leaves no gap behind.
void Copy(Player &me, int to, int from) { me.hand[I(to)] = me.hand[I(from)]; }

// Places the three meld slots; faces: the picture index per slot, or the
// back for all; keepSize for the exposed kong.
void PlaceSlots(ClientData &d, const Geometry &g, const MeldTiles &tiles, bool backs, bool keepSize, bool front,
                bool sameFace) {
  Player &me = d.custom[0];
  TilePictures &tp = d.table.tiles;
  SetOwnSize(d, g.M, g.N);
  for (int s = 0; s < 3; ++s) {
    const int k = me.meldEnd - 2 + s;
    const int img = me.hand[I(k)].img;
    const TilePicture *p = tp.at(img);
    if (p == nullptr) {
      qCWarning(lcOwnMelds) << "meld slot" << k << "has no picture; skipped";
      continue;
    }
    const double w = keepSize ? p->rect.width() : g.M;
    const double h = keepSize ? p->rect.height() : g.N;
    const QPointF at = MeldEntryPlace(me, d.table.scale, 0, k, QSizeF(g.M, g.N), false);
    tp.Move(img, at.x(), at.y(), w, h);
    const int face = backs ? tablemath::BackPicIndex(0) : PicIndex(0, tiles[I(sameFace ? 2 : s)]);
    if (!tp.ShowFace(img, face)) qCWarning(lcOwnMelds) << "meld slot" << k << "has no face for" << tiles[I(s)];
    if (front) tp.Front(img);
  }
}

// The kong's fourth tile above the middle slot.
void PlaceFourth(ClientData &d, const Geometry &g, const MeldTiles &tiles) {
  Player &me = d.custom[0];
  TilePictures &tp = d.table.tiles;
  const TilePicture *middle = tp.at(me.hand[I(me.meldEnd - 1)].img);
  const int img = d.session.CurTileImg;
  if (middle == nullptr || tp.at(img) == nullptr) {
    qCWarning(lcOwnMelds) << "kong's fourth tile not placed: picture" << img;
    return;
  }
  const QPointF at = KongFourthPlace(middle->rect, d.table.scale, 0);
  tp.Move(img, at.x(), at.y(), g.M, g.N);
  tp.Front(img);
  tp.ShowFace(img, PicIndex(0, tiles[2]));
}

}  // namespace

bool LayoutOwnChi(ClientData &d, int a, int b, const MeldTiles &tiles) {
  Player &me = d.custom[0];
  const int f = me.first;
  const int c = me.count;
  if (!RowFits(me, Reach::PastRow, true) || a >= b || a < f || b > f + c - 1) return Refuse("chow", a, b);
  const Geometry g = Sizes(d);
  // A chow shows as a run from left to right whatever order the server
  // lists it in (its claimed tile may come last); the entries keep the
  // codes the sender wrote.
  MeldTiles run = tiles;
  std::sort(run.begin(), run.end(), [](std::int16_t x, std::int16_t y) { return (x & 0xFF) < (y & 0xFF); });
  PlaceSlots(d, g, run, false, false, true, false);
  SetOwnSize(d, g.W, g.H);
  for (int i = b; i >= a + 2; --i) Copy(me, i, i - 1);
  for (int i = a + 1; i >= f + 2; --i) Copy(me, i, i - 2);
  for (int i = f + c; i >= f + 3; --i) Copy(me, i, i - 1);
  StandOwnRow(d, f + 3, f + c);
  return true;
}

bool LayoutOwnPeng(ClientData &d, const MeldTiles &tiles) {
  Player &me = d.custom[0];
  const int f = me.first;
  const int c = me.count;
  if (!RowFits(me, Reach::PastRow, true)) return Refuse("peng", f, c);
  const int want = tiles[0] & 0xFF;
  int p = -1;
  for (int i = f; i <= f + c - 2; ++i) {
    if (me.hand[I(i)].tile == want && me.hand[I(i + 1)].tile == want) {
      p = i;
      break;
    }
  }
  if (p < 0) return Refuse("peng: no pair of the tile; entries from", f, c);
  const Geometry g = Sizes(d);
  PlaceSlots(d, g, tiles, false, false, true, false);
  SetOwnSize(d, g.W, g.H);
  for (int i = p + 1; i >= f + 2; --i) Copy(me, i, i - 2);
  for (int i = f + c; i >= f + 3; --i) Copy(me, i, i - 1);
  StandOwnRow(d, f + 3, f + c);
  return true;
}

bool LayoutOwnExposedGang(ClientData &d, int g0, const MeldTiles &tiles) {
  Player &me = d.custom[0];
  const int f = me.first;
  const int c = me.count;
  if (!RowFits(me, Reach::Row, true) || g0 < f || g0 + 2 > f + c - 1) return Refuse("exposed kong", g0);
  const Geometry g = Sizes(d);
  PlaceSlots(d, g, tiles, false, true, false, true);
  PlaceFourth(d, g, tiles);
  SetOwnSize(d, g.W, g.H);
  for (int i = g0 + 2; i >= f + 3; --i) Copy(me, i, i - 3);
  StandOwnRow(d, f + 3, f + c - 1);
  return true;
}

bool LayoutOwnConcealedGang(ClientData &d, int g0, const MeldTiles &tiles) {
  Player &me = d.custom[0];
  const int f = me.first;
  const int c = me.count;
  if (!RowFits(me, Reach::Row, true) || g0 < f || g0 + 3 > f + c - 1) return Refuse("concealed kong", g0);
  const Geometry g = Sizes(d);
  d.session.CurTileImg = me.hand[I(g0 + 3)].img;
  PlaceSlots(d, g, tiles, true, false, false, false);
  PlaceFourth(d, g, tiles);
  SetOwnSize(d, g.W, g.H);
  for (int i = g0 + 3; i >= f + 4; --i) Copy(me, i, i - 4);
  for (int i = f + 3; i <= f + c - 2; ++i) Copy(me, i, i + 1);
  StandOwnRow(d, f + 3, f + c - 2);
  return true;
}

bool LayoutOwnAddedGang(ClientData &d, int g0) {
  Player &me = d.custom[0];
  const int f = me.first;
  const int c = me.count;
  if (!RowFits(me, Reach::Row, false) || !IsHandIndex(me.meldEnd - 2) || g0 < f || g0 > f + c - 1) return Refuse("added kong", g0);
  const Geometry g = Sizes(d);
  d.session.CurTileImg = me.hand[I(me.meldEnd - 2)].img;
  d.table.CurTile = me.hand[I(g0)].tile;
  SetOwnSize(d, g.W, g.H);
  for (int i = g0; i <= f + c - 2; ++i) Copy(me, i, i + 1);
  StandOwnRow(d, f, f + c - 2);
  return true;
}

}  // namespace mj
