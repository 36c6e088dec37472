/*
 * Rewrites another seat's hand record for an announced chow, peng or kong and moves the matching
 * pictures on the table. OtherSeatMeld takes a Side snapshot and hands it to ChiPeng, Gang or
 * Added, which change the hand entries first and then place pictures from the new entries. ChiPeng
 * and Gang fill the slots meldEnd - 2 .. meldEnd and advance meldEnd last, because LayOutSlots
 * still reads it. The side sizes in d.table must already be the meld sizes when OtherSeatMeld is
 * called. WordOfOperation, SpeakAnchor and WordsPlace only compute values.
 */
#include "hands/other_melds.h"

#include "hands/claim_state.h"
#include "session/client_data.h"
#include "session/hand_helpers.h"
#include "table/table_math.h"
#include "table/tile_moves.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcOtherMelds, "mj.hands.others")

namespace mj {

namespace {

std::size_t I(int i) { return static_cast<std::size_t>(i); }

// One seat's origin, tile size and table scale, copied once per operation; later changes to
// d.table do not reach it.
struct Side {
  int p;
  double x0, y0, W, H, sx, sy;
};

Side SideOf(const ClientData &d, int p) {
  const Player &pl = d.custom[I(p)];
  return {p, double(pl.x0), double(pl.y0), double(d.table.TileW[I(p)]), double(d.table.TileH[I(p)]),
          d.table.scale.x, d.table.scale.y};
}

QPointF SlotPlace(const ClientData &d, const Side &s, int k) {
  return MeldEntryPlace(d.custom[I(s.p)], d.table.scale, s.p, k, QSizeF(s.W, s.H), false);
}

int Face(int p, int tile) { return PicIndex(p, tile); }
int Back(int p) { return tablemath::BackPicIndex(p); }

// The source entry is left as it was, so a vacated entry keeps stale data until first and count
// exclude it. An index outside the hand makes the call do nothing.
void Copy(Player &pl, int to, int from) {
  if (IsHandIndex(to) && IsHandIndex(from)) pl.hand[I(to)] = pl.hand[I(from)];
}

bool Skip(const char *what, int p, int k) {
  qCWarning(lcOtherMelds) << what << "skipped: position" << p << "entry" << k << "has no picture";
  return false;
}

// The three slots meldEnd - 2 .. meldEnd: faces (or backs), places, order.
void LayOutSlots(ClientData &d, const Side &s, const MeldTiles &tiles, bool backs, bool keepSize) {
  const Player &pl = d.custom[I(s.p)];
  TilePictures &tp = d.table.tiles;
  // Runs upward from slot meldEnd - 2: with meldEnd 7, slots 5, 6 and 7 take tiles[0], tiles[1]
  // and tiles[2]. A slot without a picture is logged and the others are still laid out.
  for (int i = 2; i >= 0; --i) {
    const int k = pl.meldEnd - i;
    const int img = IsHandIndex(k) ? pl.hand[I(k)].img : -1;
    const TilePicture *pic = tp.at(img);
    if (pic == nullptr) {
      Skip("meld slot", s.p, k);
      continue;
    }
    const QPointF at = SlotPlace(d, s, k);
    const double w = keepSize ? pic->rect.width() : s.W;
    const double h = keepSize ? pic->rect.height() : s.H;
    tp.ShowFace(img, backs ? Back(s.p) : Face(s.p, tiles[I(2 - i)]));
    tp.Move(img, at.x(), at.y(), w, h);
    // As the slots come in rising order, each later tile lies over the one before at position 1
    // and under it at position 3.
    if (s.p == 1) tp.Front(img);
    if (s.p == 3) tp.Back(img);
  }
}

void ChiPeng(ClientData &d, const Side &s, std::int16_t op, const MeldTiles &tiles) {
  Player &pl = d.custom[I(s.p)];
  const int me = pl.meldEnd;
  // The row needs one entry past its end, first + count, because its third entry is copied there
  // below.
  if (!IsHandIndex(me - 2) || !IsHandIndex(me) || !IsHandIndex(pl.first + 2) || !IsHandIndex(pl.first + pl.count)) {
    qCWarning(lcOtherMelds) << "claim of position" << s.p << "skipped: its meld slots lie outside the hand";
    return;
  }
  Copy(pl, me - 2, pl.first);
  Copy(pl, me - 1, pl.first + 1);
  pl.hand[I(me)].img = d.session.CurTileImg;
  // Added later finds the peng that a fourth tile belongs to by this state and tile code; a chow
  // records neither.
  if (op == OpPeng) {
    for (int i = 0; i < 3; ++i) {
      pl.hand[I(me - 2 + i)].state = StatePeng;
      pl.hand[I(me - 2 + i)].tile = tiles[I(i)];
    }
  }
  // Keeps the row contiguous, since first moves on by three although two tiles left. With first 5
  // and count 13 the row is 5 .. 17: entries 5 and 6 go to the meld, 7 is copied to 18, and the
  // new row is 8 .. 18 with count 11.
  Copy(pl, pl.first + pl.count, pl.first + 2);
  pl.count = static_cast<std::int16_t>(pl.count - 2);
  pl.first = static_cast<std::int16_t>(pl.first + 3);
  LayOutSlots(d, s, tiles, false, false);
  // The last face-down picture closes the row.
  TilePictures &tp = d.table.tiles;
  const int last = pl.first + pl.count - 1;
  const TilePicture *L = IsHandIndex(last) ? tp.at(pl.hand[I(last)].img) : nullptr;
  const TilePicture *P = IsHandIndex(last - 1) ? tp.at(pl.hand[I(last - 1)].img) : nullptr;
  // Position 2 is placed from the seat's origin and the entry number, so it alone can do without
  // the neighbour's picture.
  if (L == nullptr || (s.p != 2 && P == nullptr)) {
    Skip("moving the last concealed tile", s.p, last);
  } else {
    const int img = pl.hand[I(last)].img;
    const QRectF r = L->rect;
    switch (s.p) {
      case 1: tp.Move(img, P->rect.left() - 5 * s.sx, P->rect.top() + d.table.TileW[1] * 1.3 * 0.5, r.width(), r.height()); break;
      case 2: tp.Move(img, s.x0 - (last + 1.2) * d.table.TileW[2], r.top(), r.width(), r.height()); break;
      default: tp.Move(img, P->rect.left() - 5 * s.sx, P->rect.top() - d.table.TileW[3] * 1.3 * 0.5, r.width(), r.height()); break;
    }
  }
  pl.meldEnd = static_cast<std::int16_t>(pl.meldEnd + 3);
}

void Gang(ClientData &d, const Side &s, std::int16_t op, const MeldTiles &tiles) {
  Player &pl = d.custom[I(s.p)];
  const int me = pl.meldEnd;
  if (!IsHandIndex(me - 2) || !IsHandIndex(me) || !IsHandIndex(pl.first + 2) || !IsHandIndex(pl.first + pl.count - 1)) {
    qCWarning(lcOtherMelds) << "kong of position" << s.p << "skipped: its meld slots lie outside the hand";
    return;
  }
  TilePictures &tp = d.table.tiles;
  Copy(pl, me, pl.first);
  Copy(pl, me - 1, pl.first + 1);
  Copy(pl, me - 2, pl.first + 2);
  // A concealed kong takes its fourth tile from the row's end; an exposed one uses the picture
  // CurTileImg already names.
  if (op == OpConcealedGang) d.session.CurTileImg = pl.hand[I(pl.first + pl.count - 1)].img;
  tp.Front(d.session.CurTileImg);
  pl.count = static_cast<std::int16_t>(pl.count - 3);
  pl.first = static_cast<std::int16_t>(pl.first + 3);
  for (int k = me - 2; k <= me; ++k) {
    if (const TilePicture *pic = tp.at(pl.hand[I(k)].img)) {
      tp.Move(pl.hand[I(k)].img, pic->rect.left(), pic->rect.top(), s.W, s.H);
    }
  }
  const int c = d.session.CurTileImg;
  if (const TilePicture *C = tp.at(c)) {
    tp.Move(c, C->rect.left(), C->rect.top(), s.W, s.H);
  }
  // The pictures were given the meld size just above, so keepSize leaves their sizes alone here.
  LayOutSlots(d, s, tiles, op == OpConcealedGang, true);
  // The fourth tile's place is derived from the middle slot's rectangle, so this must follow
  // LayOutSlots.
  const TilePicture *M = tp.at(pl.hand[I(me - 1)].img);
  if (tp.at(c) == nullptr || M == nullptr) {
    Skip("the kong's fourth tile", s.p, me - 1);
  } else {
    const QPointF at = KongFourthPlace(M->rect, d.table.scale, s.p);
    tp.Move(c, at.x(), at.y(), s.W, s.H);
    if (s.p != 2) tp.Front(c);
  }
  tp.ShowFace(c, op == OpConcealedGang ? Back(s.p) : Face(s.p, tiles[2]));
  // The fourth tile of a concealed kong came out of the row and is counted off too: with first 5
  // and count 14, the row 5 .. 18 becomes 8 .. 17 with count 10.
  if (op == OpConcealedGang) pl.count = static_cast<std::int16_t>(pl.count - 1);
  pl.meldEnd = static_cast<std::int16_t>(pl.meldEnd + 3);
}

// Fills no new meld: the last concealed picture is parked in slot meldEnd - 2 and meldEnd stays,
// so the next claim overwrites that slot. The picture is hidden while it is moved and turned, and
// is shown again at the end even when no place was found for it.
void Added(ClientData &d, const Side &s, const MeldTiles &tiles) {
  Player &pl = d.custom[I(s.p)];
  TilePictures &tp = d.table.tiles;
  const int me = pl.meldEnd;
  const int last = pl.first + pl.count - 1;
  if (!IsHandIndex(me - 2) || !IsHandIndex(last) || tp.at(pl.hand[I(last)].img) == nullptr) {
    Skip("added kong", s.p, last);
    return;
  }
  Copy(pl, me - 2, last);
  const int a = pl.hand[I(me - 2)].img;
  tp.SetVisible(a, false);
  d.session.CurTileImg = static_cast<std::int16_t>(a);
  d.table.CurTile = tiles[2];
  pl.count = static_cast<std::int16_t>(pl.count - 1);
  tp.Front(a);
  const QRectF r = tp.at(a)->rect;
  tp.Move(a, r.left(), r.top(), s.W, s.H);
  if (d.SpecialTile > 0 && tiles[2] == d.SpecialTile) {
    const int n = pl.meldCount2;
    if (n < 0 || n >= 4) {
      qCWarning(lcOtherMelds) << "a set-aside special tile of position" << s.p << "beyond the pile's four; not placed";
    } else {
      // Each tile on the pile lies 18 scaled units above the one before; the third, n = 2, is
      // lifted by 36 * sy.
      const double lift = n * 18 * s.sy;
      switch (s.p) {
        case 1: tp.Move(a, s.x0 - 5 * s.sx, s.y0 + (s.H - 17 * s.sy) - lift, s.W, s.H); break;
        case 2: tp.Move(a, s.x0 - s.W, s.y0 - lift, s.W, s.H); break;
        default: tp.Move(a, s.x0 - 15 * s.sx, s.y0 - (s.H - 17 * s.sy) - lift, s.W, s.H); break;
      }
      // The pile uses MeldImg entries 4 .. 7, hence the limit of n to 0 .. 3.
      d.MeldImg[I(s.p)][I(n + 4)] = static_cast<std::int16_t>(a);
      pl.meldCount2 = static_cast<std::int16_t>(n + 1);
      tp.ShowFace(a, Face(s.p, tiles[2]));
      if (s.p == 1) tp.Back(a);
      if (s.p == 3) tp.Front(a);
    }
  } else {
    // Tries the first slot of each finished meld: 2, 5, 8 and so on up to meldEnd - 5. With
    // meldEnd 7 only j = 2 is tried, and m = 3 is the middle tile.
    for (int j = 2; j <= me - 5 && IsHandIndex(j + 1); j += 3) {
      if (pl.hand[I(j)].tile != tiles[2] || pl.hand[I(j)].state != StatePeng) continue;
      const int m = j + 1;
      if (s.p == 2) {
        tp.Move(a, s.x0 - m * s.W, s.y0 - 18 * s.sy, s.W, s.H);
      } else {
        // On the side columns as on a kong: all four tiles show.
        const TilePicture *mid = tp.at(pl.hand[I(m)].img);
        const QRectF over = mid != nullptr ? mid->rect : QRectF(SlotPlace(d, s, m), QSizeF(s.W, s.H));
        const QPointF at = KongFourthPlace(over, d.table.scale, s.p);
        tp.Move(a, at.x(), at.y(), s.W, s.H);
      }
      tp.ShowFace(a, Face(s.p, tiles[2]));
      break;
    }
  }
  tp.SetVisible(a, true);
}

}  // namespace

// A kong gets its own word only with kind 1, and bu otherwise; chow, peng and win ignore kind. An
// added kong of the special tile with kind 1 gives column 6 and ending "05", another tile column 7
// and "03".
ClaimWord WordOfOperation(std::int16_t op, std::uint8_t kind, const MeldTiles &tiles, int specialTile) {
  const bool gang = kind == 1;
  const ClaimWord bu{0, QStringLiteral("05")};
  switch (op) {
    case OpChi: return {1, QStringLiteral("01")};
    case OpPeng: return {2, QStringLiteral("02")};
    case OpExposedGang: return gang ? ClaimWord{3, QStringLiteral("03")} : bu;
    case OpConcealedGang: return gang ? ClaimWord{4, QStringLiteral("04")} : bu;
    case OpAddedGang:
      if (specialTile > 0 && tiles[2] == specialTile) return gang ? ClaimWord{6, QStringLiteral("05")} : bu;
      return gang ? ClaimWord{7, QStringLiteral("03")} : bu;
    case OpHu: return {8, QStringLiteral("09")};
    default: return {};
  }
}

// The 150 is in plain pixels and does not scale: at sx = sy = 1 position 1 gets (158, 330) and
// position 3 gets (786, 330). Position 2 follows the avatar's rectangle instead.
QPointF SpeakAnchor(int p, double sx, double sy, const QRectF &tou2) {
  switch (p) {
    case 1: return {8 * sx + 150, 330 * sy};
    case 2: return {tou2.left() + 0.8 * tou2.width() - 60 * sy, tou2.top() + 0.8 * tou2.height() + 65 * sy};
    default: return {936 * sx - 150, 330 * sy};
  }
}

// An anchor at (158, 330) puts the word at (171.77, 349.44).
QPointF WordsPlace(const QPointF &anchor) {
  return anchor + QPointF(0.17 * kSpeakSize, 0.24 * kSpeakSize);
}

void OtherSeatMeld(ClientData &d, int p, std::int16_t op, const MeldTiles &tiles) {
  if (p < 1 || p > 3) return;
  const Side s = SideOf(d, p);
  switch (op) {
    case OpChi:
    case OpPeng: ChiPeng(d, s, op, tiles); break;
    case OpExposedGang:
    case OpConcealedGang: Gang(d, s, op, tiles); break;
    case OpAddedGang: Added(d, s, tiles); break;
    default: break;
  }
}

// Each Back call goes beneath the earlier ones, so position 3 ends with its first entry uppermost
// in the column. It reads first and count, so it must run after a meld has changed them.
void SideColumnsPass(ClientData &d) {
  TilePictures &tp = d.table.tiles;
  for (int p : {1, 3}) {
    const Player &pl = d.custom[I(p)];
    for (int j = pl.first; j <= pl.first + pl.count - 1 && IsHandIndex(j); ++j) {
      if (p == 1) {
        tp.Front(pl.hand[I(j)].img);
      } else {
        tp.Back(pl.hand[I(j)].img);
      }
    }
  }
}

}  // namespace mj
