/*
 * Applies an announced chow, peng, kong or win to the table. ShowPlayerOperation sets the meld
 * sizes, turns the seat bit into a table position and branches: position 0 goes to OwnSeat, which
 * works from the entries held in d.claim, while the others get a word, a voice and OtherSeatMeld.
 * A win is handled next, and the stacking pass and the raising of the word come last. The steps
 * share the side sizes in d.table, which a successful own layout switches back to the standing
 * size.
 */
#include "hands/player_operation.h"

#include "hands/claim_state.h"
#include "hands/other_melds.h"
#include "table/discard_display.h"
#include "session/client_data.h"
#include "session/hand_helpers.h"
#include "table/table_math.h"
#include "table/tile_moves.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcOperation, "mj.hands.operation")

namespace mj {

namespace {

std::size_t I(int i) { return static_cast<std::size_t>(i); }
int Rounded(double v) { return tablemath::RoundHalfEven(v); }

// Needed before a winning tile is placed, because SetMeldSizes has left side 0 at the meld size.
// At scale 0.5 this gives 24 x 39.
void OwnHandSize(ClientData &d) {
  d.table.TileW[0] = static_cast<std::int16_t>(Rounded(48 * d.table.scale.x));
  d.table.TileH[0] = static_cast<std::int16_t>(Rounded(78 * d.table.scale.y));
}

// Gives the pictures of the meld slots meldEnd - 2 .. meldEnd (only the
// first for an added kong) the side's meld size.
void SizeSlots(ClientData &d, int p, int n) {
  const Player &pl = d.custom[I(p)];
  TilePictures &tp = d.table.tiles;
  for (int k = pl.meldEnd - 2; k < pl.meldEnd - 2 + n; ++k) {
    if (!IsHandIndex(k)) continue;
    const int img = pl.hand[I(k)].img;
    if (const TilePicture *pic = tp.at(img)) {
      tp.Move(img, pic->rect.left(), pic->rect.top(), d.table.TileW[I(p)], d.table.TileH[I(p)]);
    }
  }
}

// The arguments must match what the layout did to the row. From first 4, count 13 and meldEnd 3, a
// peng (2, 3) gives 7, 11 and 6, so the row ends at entry 17; an added kong (1, 0) only shortens
// the row.
void MoveCounters(Player &me, int count, int step) {
  me.count = static_cast<std::int16_t>(me.count - count);
  me.first = static_cast<std::int16_t>(me.first + step);
  me.meldEnd = static_cast<std::int16_t>(me.meldEnd + step);
}

// The added tile's picture, after the own added kong: on the pile of
// set-aside special tiles, or above the middle tile of its peng.
void PlaceOwnAddedTile(ClientData &d, const MeldTiles &tiles) {
  Player &me = d.custom[0];
  TilePictures &tp = d.table.tiles;
  if (!IsHandIndex(me.meldEnd - 2)) return;
  const int a = me.hand[I(me.meldEnd - 2)].img;
  const TilePicture *pic = tp.at(a);
  if (pic == nullptr) {
    qCWarning(lcOperation) << "added kong: the added tile has no picture; not placed";
    return;
  }
  const double sx = d.table.scale.x;
  const double sy = d.table.scale.y;
  const int face = PicIndex(0, tiles[2]);
  if (d.SpecialTile > 0 && tiles[2] == d.SpecialTile) {
    const int n = me.meldCount2;
    if (n < 0 || n >= 4) {
      qCWarning(lcOperation) << "a set-aside special tile beyond the pile's four; not placed";
      return;
    }
    // TileH is the standing height here, set by LayoutOwnAddedGang. At scale 1 a quarter of it is
    // 19.5, so the pile's third tile, n = 2, stands at y0 - 16.5.
    tp.Move(a, me.x0 + d.table.TileW[0] - 5 * sx, me.y0 - n * 18 * sy + d.table.TileH[0] / 4.0, pic->rect.width(),
            pic->rect.height());
    d.MeldImg[0][I(n + 4)] = static_cast<std::int16_t>(a);
    me.meldCount2 = static_cast<std::int16_t>(n + 1);
    tp.ShowFace(a, face);
    return;
  }
  // Finished melds start at entries 1, 4, 7 and so on; with meldEnd 6 only j = 1 is tried and
  // entry 2 is the middle. If no peng matches, the picture stays where it is.
  for (int j = 1; j <= me.meldEnd - 5 && IsHandIndex(j + 1); j += 3) {
    if (me.hand[I(j)].tile != tiles[2] || me.hand[I(j)].state != StatePeng) continue;
    const TilePicture *middle = tp.at(me.hand[I(j + 1)].img);
    const double left = middle != nullptr ? middle->rect.left() : pic->rect.left();
    tp.Move(a, left, me.y0 - 18 * sy + d.table.TileH[0] / 4.0, pic->rect.width(), pic->rect.height());
    tp.ShowFace(a, face);
    return;
  }
}

// Melds are never drawn disabled. A kong chosen with the gang button locked
// the concealed tiles until the replacement draw; the ones it took into the
// meld (and its fourth tile) would otherwise stay pale all round.
void EnableOwnMelds(ClientData &d) {
  const Player &me = d.custom[0];
  TilePictures &tp = d.table.tiles;
  // Going up to meldEnd also covers an added tile parked in slot meldEnd - 2.
  for (int i = 1; i <= me.meldEnd && IsHandIndex(i); ++i) {
    if (TilePicture *p = tp.at(me.hand[I(i)].img)) p->enabled = true;
  }
  if (TilePicture *p = tp.at(d.session.CurTileImg)) p->enabled = true;
}

void OwnSeat(ClientData &d, std::int16_t op, const MeldTiles &tiles) {
  Player &me = d.custom[0];
  const ClaimState &c = d.claim;
  switch (op) {
    case OpChi:
      // The counters move only after a successful layout; on a refusal they still describe the row
      // as it stands.
      if (LayoutOwnChi(d, c.ChiPair[0], c.ChiPair[1], tiles)) MoveCounters(me, 2, 3);
      break;
    case OpPeng:
      if (LayoutOwnPeng(d, tiles)) MoveCounters(me, 2, 3);
      break;
    case OpExposedGang:
    case OpConcealedGang: {
      // The exposed kong's layout keeps each slot picture's width and height, so the meld size has
      // to be set beforehand.
      SizeSlots(d, 0, 3);
      const bool laid = op == OpExposedGang ? LayoutOwnExposedGang(d, c.GangCand[0], tiles)
                                            : LayoutOwnConcealedGang(d, c.GangCand[0], tiles);
      if (laid) MoveCounters(me, op == OpExposedGang ? 3 : 4, 3);
      break;
    }
    case OpAddedGang:
      if (IsHandIndex(me.meldEnd - 2)) d.table.tiles.Front(me.hand[I(me.meldEnd - 2)].img);
      SizeSlots(d, 0, 1);
      if (!LayoutOwnAddedGang(d, c.GangCand[0])) break;
      MoveCounters(me, 1, 0);
      PlaceOwnAddedTile(d, tiles);
      break;
    default: break;
  }
  if (op == OpExposedGang || op == OpConcealedGang || op == OpAddedGang) EnableOwnMelds(d);
}

void Win(ClientData &d, int p, OperationView &view) {
  // The first win is kept; a later one neither marks a winner nor changes HuSeat.
  if (d.HuSeat >= 0) return;
  view.MarkWinner(p);
  d.HuSeat = static_cast<std::int16_t>(p);
  if (p != 0 || d.table.WallBreak[0] != -1 || d.table.WallBreak[1] != -1) return;
  OwnHandSize(d);
  const Player &me = d.custom[0];
  // With 14, 11, 8, 5 or 2 tiles the winning tile is already in the row; otherwise the picture
  // CurTileImg names is stood beside the last one.
  if ((me.count - 2) % 3 == 0) return;
  TilePictures &tp = d.table.tiles;
  const int last = me.first + me.count - 1;
  const int img = d.session.CurTileImg;
  const TilePicture *lastPic = IsHandIndex(last) ? tp.at(me.hand[I(last)].img) : nullptr;
  if (lastPic == nullptr || tp.at(img) == nullptr) {
    qCWarning(lcOperation) << "win on the discard: no picture to move";
    return;
  }
  tp.Move(img, lastPic->rect.left() + d.table.TileW[0], me.y0, d.table.TileW[0], d.table.TileH[0]);
  tp.ShowFace(img, PicIndex(0, d.table.CurTile));
}

}  // namespace

void SetMeldSizes(ClientData &d) {
  for (int s = 0; s < 4; ++s) SetSideSize(d.table, s, MeldTileSize(d.table.scale, s, false));
}

void ShowPlayerOperation(ClientData &d, std::int16_t op, std::uint8_t seatBit, const MeldTiles &tiles,
                         std::uint8_t kind, OperationView &view) {
  SetMeldSizes(d);
  const int p = TablePosition(d.custom[0].seat, seatBit);
  ++d.claim.OpCount;
  if (op == OpExposedGang || op == OpConcealedGang || op == OpAddedGang) {
    d.GangDraw = 0;
    d.table.AfterGang = -1;
  }
  if (p != 0) {
    const ClaimWord w = WordOfOperation(op, kind, tiles, d.SpecialTile);
    const QString voice = w.ending.isEmpty() ? QString() : PlayerVoiceCode(d.Detail[I(p)], w.ending);
    // An op of 1 or less is announced with column -2, whatever column WordOfOperation returned.
    view.Announce(p, op > 1 ? w.column : -2, voice);
    d.session.WordOn = true;
    d.session.WordTick = 0;
    d.session.WordSeat = static_cast<std::int16_t>(p - 1);
    OtherSeatMeld(d, p, op, tiles);
  } else {
    OwnSeat(d, op, tiles);
  }
  if (op == OpHu) Win(d, p, view);
  // Laying out a meld changes the stacking order, so the side columns are put right after it.
  SideColumnsPass(d);
  view.RaiseWord();
}

}  // namespace mj
