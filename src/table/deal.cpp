/*
 * Carries out one deal or draw: tiles are taken from the wall, entered in the seat's hand and
 * their pictures moved to the hand's place on the table. DealTiles files the pending tiles, clears
 * the kong state and checks the room in the hand and the wall before it hands over to the helper
 * for the own seat or for another seat; a kong draw has its own helper. GangDraw chooses the end
 * of the wall a single tile comes from, and DrawCount marks the early draws. Both are updated only
 * after the helpers have read them.
 */
#include "table/deal.h"

#include "session/client_data.h"
#include "session/hand_helpers.h"
#include "table/discard_rows.h"
#include "table/tile_moves.h"
#include "table/wall_takes.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDeal, "mj.table.deal")

namespace mj {

namespace {

constexpr int kHandFaceDown = 7;

std::size_t I(int i) { return static_cast<std::size_t>(i); }

// The local player's tiles.
void OwnTiles(ClientData &d, TileStepPorts &ports, int count, const std::array<std::int16_t, 4> &tiles) {
  TableState &t = d.table;
  TilePictures &tp = t.tiles;
  Player &me = d.custom[0];
  const double w = t.TileW[0];
  const double h = t.TileH[0];
  // The first free entry, read before count grows.
  const int k0 = me.first + me.count;
  if (count == 4) {
    // All four codes are checked before anything is taken, so one bad code leaves the count and
    // the wall as they are here.
    for (int i = 0; i < 4; ++i) {
      if (PicIndex(kOwnHandBlock, tiles[I(i)] & 0xFF) < 0) {
        qCWarning(lcDeal) << "deal packet with a code that is no tile skipped:" << tiles[I(i)];
        return;
      }
    }
    me.count = static_cast<std::int16_t>(me.count + 4);
    for (int i = 0; i < 4; ++i) {
      const int k = k0 + i;
      const int c = tiles[I(i)] & 0xFF;
      const int img = TakeFront(t);
      if (img < 0) {
        qCWarning(lcDeal) << "the wall is empty: nothing taken for entry" << k;
        me.hand[I(k)] = HandEntry{StateInHand, static_cast<std::int16_t>(c), -1};
        continue;
      }
      me.hand[I(k)] = HandEntry{StateInHand, static_cast<std::int16_t>(c), static_cast<std::int16_t>(img)};
      tp.ShowFace(img, PicIndex(kOwnHandBlock, c));
      tp.Move(img, me.x0 + k * w, me.y0, w, h);
    }
    return;
  }
  if (count != 1) return;
  const int c = tiles[3] & 0xFF;
  if (PicIndex(kOwnHandBlock, c) < 0) {
    qCWarning(lcDeal) << "drawn code that is no tile skipped:" << tiles[3];
    return;
  }
  // The position is only looked up here; the matching TakeTail or TakeFront follows once the
  // picture is placed. An empty wall thus returns before count has changed.
  const bool fromTail = d.GangDraw == 0;
  const int img = fromTail ? TailTilePosition(t) : FrontTilePosition(t);
  if (img < 0) {
    qCWarning(lcDeal) << "the wall is empty: nothing drawn";
    return;
  }
  me.count = static_cast<std::int16_t>(me.count + 1);
  const int n = me.count;
  const int k = k0;
  if (d.SpecialTile > 0) {
    // Puts the older tiles back into an even row, each keeping its picture's size. n already
    // counts the new tile, so with first 0 and n 14 the loop covers entries 0 to 12.
    for (int j = me.first; j <= me.first + n - 2; ++j) {
      const TilePicture *p = tp.at(me.hand[I(j)].img);
      if (p != nullptr) tp.Move(me.hand[I(j)].img, me.x0 + j * w, me.y0, p->rect.width(), p->rect.height());
    }
    // Sorts only the n - 1 older tiles, and has to run before the new one is written to entry k.
    if (fromTail) SortOwnHand(d, n - 1);
  }
  me.hand[I(k)] = HandEntry{StateInHand, static_cast<std::int16_t>(c), static_cast<std::int16_t>(img)};
  tp.ShowFace(img, PicIndex(kOwnHandBlock, c));
  if (fromTail) {
    // A tile from the tail stands half a width apart from the row: with x0 100, w 40 and k 13 its
    // left edge is 100 + 520 + 20 = 640. A tile from the front gets this gap only once DrawCount
    // has reached 4.
    tp.Move(img, me.x0 + k * w + w / 2, me.y0, w, h);
    TakeTail(t);
  } else {
    tp.Move(img, me.x0 + k * w + (t.DrawCount >= 4 ? w / 2 : 0.0), me.y0, w, h);
    TakeFront(t);
  }
  // The hand is complete at 14 tiles, or at 13 for a player who is not the banker. During the
  // early draws its pictures are turned down for a second, then the whole hand, new tile included,
  // is sorted.
  if (t.DrawCount < 5 && (n == 14 || (n == 13 && me.isBanker == 0))) {
    for (int j = me.first; j <= me.first + n - 1; ++j) tp.ShowFace(me.hand[I(j)].img, kHandFaceDown);
    ports.WaitSeconds(1.0);
    SortOwnHand(d, n);
  }
}

// The slot of hand entry k on side pos (1-3), with the gap of a tile set
// apart, and its stacking.
void PlaceOtherTile(ClientData &d, int pos, int img, int k, bool gap) {
  TableState &t = d.table;
  TilePictures &tp = t.tiles;
  const Player &pl = d.custom[I(pos)];
  const double X = t.scale.x;
  const double Y = t.scale.y;
  const double w = t.TileW[I(pos)];
  const double h = t.TileH[I(pos)];
  double left = 0;
  double top = 0;
  // Side 1 grows downwards, side 2 to the left and side 3 upwards. With both scales 1, w 24, k 2
  // and a gap, side 1 gives x0 - 10 and y0 + 34, side 2 gives x0 - 58 and y0, and side 3 gives x0
  // - 15 and y0 - 46.
  switch (pos) {
    case 1:
      left = pl.x0 - 5 * X * k;
      top = pl.y0 + w * k / 2 + (gap ? 10 * Y : 0.0);
      break;
    case 2:
      left = pl.x0 - w * k - (gap ? 10 * X : 0.0);
      top = pl.y0;
      break;
    default:
      left = pl.x0 - 5 * X * (k + 1);
      top = pl.y0 - w * (k + 1) / 2 - (gap ? 10 * Y : 0.0);
      break;
  }
  tp.Move(img, left, top, w, h);
  tp.ShowFace(img, kPicBlockSize * pos + kPicStandingBack);
  // Later tiles sit lower on side 1 and higher on side 3, so they go in front on one and behind on
  // the other; the lower tile then covers the upper one where they overlap.
  if (pos == 1) tp.Front(img);
  if (pos == 3) tp.Back(img);
}

// The codes are not passed in: only the picture and the state of an entry are set, and its tile
// field keeps what it held.
void OtherTiles(ClientData &d, int pos, int count) {
  TableState &t = d.table;
  Player &pl = d.custom[I(pos)];
  if (count != 1 && count != 4) return;
  const int k0 = pl.first + pl.count;
  if (count == 1 && d.GangDraw == 0) {
    const int img = TakeTail(t);
    if (img < 0) {
      qCWarning(lcDeal) << "the wall is empty: nothing drawn";
      return;
    }
    pl.count = static_cast<std::int16_t>(pl.count + 1);
    PlaceOtherTile(d, pos, img, k0, true);
    pl.hand[I(k0)].img = static_cast<std::int16_t>(img);
    pl.hand[I(k0)].state = StateInHand;
    return;
  }
  pl.count = static_cast<std::int16_t>(pl.count + count);
  for (int i = 0; i < count; ++i) {
    const int k = k0 + i;
    const int img = TakeFront(t);
    if (img < 0) {
      qCWarning(lcDeal) << "the wall is empty: nothing taken for entry" << k;
      pl.hand[I(k)] = HandEntry{StateInHand, pl.hand[I(k)].tile, -1};
      continue;
    }
    // A tile drawn from the front stands apart only with a special tile in play or as the 14th;
    // one from the tail, handled above, does so in any case.
    const bool gap = count == 1 && (d.SpecialTile > 0 || pl.count == 14);
    PlaceOtherTile(d, pos, img, k, gap);
    pl.hand[I(k)].img = static_cast<std::int16_t>(img);
    pl.hand[I(k)].state = StateInHand;
  }
}

void KongDrawTiles(ClientData &d, int pos, int p, const std::array<std::int16_t, 4> &tiles) {
  TableState &t = d.table;
  TilePictures &tp = t.tiles;
  if (p < 0) {
    qCWarning(lcDeal) << "kong draw: no stack left in the wall";
    return;
  }
  // Both codes must be valid before either picture is turned.
  for (int i = 0; i < 2; ++i) {
    if (PicIndex(pos, tiles[I(2 + i)] & 0xFF) < 0) {
      qCWarning(lcDeal) << "kong draw with a code that is no tile skipped:" << tiles[I(2 + i)];
      return;
    }
  }
  if (pos != 0) SetSideSize(t, pos, DiscardTileSize(t.scale, pos));
  const double W = tp.surface.width();
  const double H = tp.surface.height();
  const double tw = t.TileW[I(pos)];
  const double th = t.TileH[I(pos)];
  for (int i = 0; i < 2; ++i) {
    const int img = p + i;
    tp.ShowFace(img, PicIndex(pos, tiles[I(2 + i)] & 0xFF));
    const QRectF old = tp.at(img)->rect;
    const double w = old.width();
    const double h = old.height();
    double left = 0;
    double top = 0;
    if (pos == 0) {
      left = i == 0 ? W / 2 - tw : W / 2 + tw;
      top = (H - th) / 2;
    } else if (pos == 2) {
      // The first tile is centred and the second lies one width to its left: with W 800 and w 40
      // they start at 380 and 340. Sides 1 and 3 do the same upwards, by height.
      left = i == 0 ? (W - w) / 2 : (W - 3 * w) / 2;
      top = (H - h) / 2;
    } else {
      left = (W - w) / 2;
      top = i == 0 ? (H - h) / 2 : (H - 3 * h) / 2;
    }
    tp.Move(img, left, top, tw, th);
  }
  TakeKong(t, p, tiles[2], tiles[3]);
}

}  // namespace

void DealTiles(ClientData &d, TileStepPorts &ports, std::uint8_t seatBit, int count,
               const std::array<std::int16_t, 4> &tiles) {
  TableState &t = d.table;
  int kongAt = -1;
  // Looked up before the filing and the resets below change the table state. If GangDraw is not 0
  // it stays -1, and KongDrawTiles then only logs a warning.
  if (d.GangDraw == 0 && count == 2) kongAt = KongDrawPosition(t);

  FilePendingTiles(d, ports, seatBit, count);

  t.AfterGang = 0;
  t.WallBreak.fill(-1);
  t.GangDrawTiles.fill(-1);
  const int pos = TablePosition(d.custom[0].seat, seatBit);
  SetHandSizes(t);
  if (count == 2) t.LastTileByte = static_cast<std::uint8_t>(pos);

  const Player &pl = d.custom[I(pos)];
  // A kong draw adds nothing to the hand here. It still reaches OwnTiles or OtherTiles, which
  // return without a change for counts other than 1 and 4.
  const int grows = (count == 1 || count == 4) ? count : 0;
  if (pl.first < 0 || pl.count < 0 || pl.first + pl.count + grows > kHandEntries) {
    qCWarning(lcDeal) << "hand of table position" << pos << "would pass" << kHandEntries << "entries; step skipped";
  } else if (TilesLeft(t) < grows) {
    qCWarning(lcDeal) << "the wall holds fewer than" << grows << "tiles; nothing taken";
  } else if (pos == 0) {
    OwnTiles(d, ports, count, tiles);
  } else {
    OtherTiles(d, pos, count);
  }
  if (count == 2) KongDrawTiles(d, pos, kongAt, tiles);

  d.GangDraw = -1;
  // Stops at 5, and also counts a single draw that the checks above skipped.
  if (count == 1 && t.DrawCount < 5) ++t.DrawCount;
}

}  // namespace mj
