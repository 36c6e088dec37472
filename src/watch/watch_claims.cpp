/*
 * Plays an announced claim for a watching client in two stages: first the word, voice and pause,
 * then the meld itself. ShowPlayerOperationWatch turns the seat bit into a table position, sets
 * the meld sizes, and builds a Seat that ChiPeng, Kong or Added works on. Those steps test their
 * entries and pictures before changing the shared Player records. A claimed discard is found
 * through CurTileImg, LastTileByte, DealStep and WallBound, so these must still describe the last
 * discard. The restacking comes last because it reads the ranges and piles the meld step leaves
 * behind.
 */
#include "watch/watch_claims.h"

#include "hands/claim_state.h"
#include "session/client_data.h"
#include "session/hand_helpers.h"
#include "table/discard_display.h"
#include "table/table_math.h"

#include <QLoggingCategory>
#include <algorithm>
#include <initializer_list>

Q_LOGGING_CATEGORY(lcWatchClaims, "mj.watch.claims")

namespace mj {

namespace {

constexpr int kRedDragon = 0x15;
constexpr int kPileSlots = 4;  // MeldImg: the red-dragon pile in 0-3, the special tiles in 4-7
std::size_t I(int i) { return static_cast<std::size_t>(i); }
std::int16_t S16(int v) { return static_cast<std::int16_t>(v); }

// The claiming seat, its sizes and scale.
struct Seat {
  ClientData &d;
  int p;
  Player &c;
  TilePictures &tp;
  double W, H, sx, sy;

  // TileW and TileH are copied here, so the seat's meld size must be set before a Seat is built; c
  // is a reference, and changes through it reach the shared record.
  Seat(ClientData &data, int pos)
      : d(data), p(pos), c(data.custom[I(pos)]), tp(data.table.tiles), W(data.table.TileW[I(pos)]),
        H(data.table.TileH[I(pos)]), sx(data.table.scale.x), sy(data.table.scale.y) {}

  // The place of meld entry k along the seat's side.
  QPointF Slot(int k) const { return MeldEntryPlace(c, d.table.scale, p, k, QSizeF(W, H), true); }
  int Img(int k) const { return c.hand[I(k)].img; }
  // The index is tested before Img reads the entry, so callers may pass any k.
  bool HasPicture(int k) const { return IsHandIndex(k) && tp.at(Img(k)) != nullptr; }
  int Face(int tile) const { return PicIndex(p, tile); }
  void Show(int img, int face) {
    if (!tp.ShowFace(img, face)) qCWarning(lcWatchClaims) << "picture" << img << "keeps its face: no tile" << face;
  }
  void Place(int img, QPointF at) { tp.Move(img, at.x(), at.y(), W, H); }
};

// Returns false so that a step can end with it; it has to be called before the step's first change
// to a record.
bool Refuse(const char *what, int p) {
  qCWarning(lcWatchClaims) << what << "of position" << p << "not laid: it would use an entry or picture that does not exist";
  return false;
}

// The claimed discard leaves its discarder's rows: the spot is free again.
void GiveDiscardSpotBack(ClientData &d) {
  // DaPaiWatch saved the spot in DealStep and WallBound before it advanced the slot; putting it
  // back lets the discarder's next tile land there.
  Player &from = d.custom[I(d.table.LastTileByte & 3)];
  from.x1 = d.table.DealStep;
  from.y1 = d.table.WallBound;
  // Only position 3 lists its discards there, so only its claimed tile is taken off the count.
  if (d.table.LastTileByte == 3 && d.SeatTileCount > 0) d.SeatTileCount = S16(d.SeatTileCount - 1);
}

// The side seats' last concealed picture goes to its entry's place in the
// column (the standing hand tiles' rule).
void CloseSideColumn(Seat &s) {
  const int last = s.c.first + s.c.count - 1;
  if (s.c.count <= 0 || !s.HasPicture(last)) return;
  const int img = s.Img(last);
  const QRectF r = s.tp.at(img)->rect;
  // TileW holds the meld width by now, so the standing width is asked for anew.
  const double w = HandTileSize(s.d.table.scale, s.p).width();
  if (s.p == 1) {
    // Each entry stands half a tile width further down: with w 20, entry 16 is 160 below y0.
    s.tp.Move(img, s.c.x0 - 5 * s.sx * last, s.c.y0 + w * last / 2, r.width(), r.height());
  } else {
    // The right column grows upward and counts from k + 1, so entry 0 is already half a width
    // above y0.
    s.tp.Move(img, s.c.x0 - 5 * s.sx * (last + 1), s.c.y0 - w * (last + 1) / 2, r.width(), r.height());
  }
}

// The first two concealed entries and the claimed picture become entries meldEnd - 2 to meldEnd.
// The codes to show come from the announcement, since only the bottom seat's hand keeps its own.
bool ChiPeng(Seat &s, int op, const std::array<std::int16_t, 3> &tiles) {
  Player &c = s.c;
  const int me = c.meldEnd;
  const int img = s.d.session.CurTileImg;
  // Entry first + count must exist too, because a concealed tile is moved there below.
  if (!IsHandIndex(me - 2) || !IsHandIndex(me) || !s.HasPicture(c.first) || !s.HasPicture(c.first + 1) ||
      !IsHandIndex(c.first + 2) || !IsHandIndex(c.first + c.count) || s.tp.at(img) == nullptr) {
    return Refuse("chi or peng", s.p);
  }
  GiveDiscardSpotBack(s.d);
  c.hand[I(me - 2)] = c.hand[I(c.first)];
  c.hand[I(me - 1)] = c.hand[I(c.first + 1)];
  c.hand[I(me)].img = S16(img);
  // Added finds its triplet by this state and tile, so a peng has to be marked in all three
  // entries.
  if (op == OpPeng) {
    for (int i = 0; i < 3; ++i) {
      c.hand[I(me - 2 + i)].state = StatePeng;
      c.hand[I(me - 2 + i)].tile = tiles[I(i)];
    }
  }
  // Two tiles leave the hand but first moves on by three, so the third goes to the end. With first
  // 4 and count 13, entry 6 goes to 17 and the hand becomes 7 to 17, eleven tiles.
  c.hand[I(c.first + c.count)] = c.hand[I(c.first + 2)];
  c.count = S16(c.count - 2);
  c.first = S16(c.first + 3);
  for (int k = me - 2; k <= me; ++k) {
    const int pic = s.Img(k);
    s.Place(pic, s.Slot(k));
    s.Show(pic, s.Face(tiles[I(k - me + 2)]));
    if (s.p == 0 || s.p == 1) s.tp.Front(pic);
    if (s.p == 3) s.tp.Back(pic);
  }
  // meldEnd names the last entry of the next meld to be laid, not of this one.
  c.meldEnd = S16(me + 3);
  const int last = c.first + c.count - 1;
  // The tile that changed entries still has its picture at the old place; it is moved to the end
  // of the row or column.
  if (s.p == 2 && s.HasPicture(last)) {
    const QRectF r = s.tp.at(s.Img(last))->rect;
    s.tp.Move(s.Img(last), c.x0 - last * s.W, r.top(), r.width(), r.height());
  } else if (s.p == 1 || s.p == 3) {
    CloseSideColumn(s);
  }
  return true;
}

// Three concealed tiles fill the meld entries; the fourth picture lies on top and gets no meld
// entry. It is the claimed discard, or for a concealed kong the hand's last tile.
bool Kong(Seat &s, int op, const std::array<std::int16_t, 3> &tiles) {
  Player &c = s.c;
  const int me = c.meldEnd;
  const bool concealed = op == OpConcealedGang;
  const int lastConcealed = c.first + c.count - 1;
  int fourth = s.d.session.CurTileImg;
  if (concealed) fourth = s.HasPicture(lastConcealed) ? s.Img(lastConcealed) : -1;
  if (!IsHandIndex(me - 2) || !IsHandIndex(me) || !s.HasPicture(c.first) || !s.HasPicture(c.first + 1) ||
      !s.HasPicture(c.first + 2) || s.tp.at(fourth) == nullptr) {
    return Refuse("kong", s.p);
  }
  if (!concealed) GiveDiscardSpotBack(s.d);
  c.hand[I(me)] = c.hand[I(c.first)];
  c.hand[I(me - 1)] = c.hand[I(c.first + 1)];
  c.hand[I(me - 2)] = c.hand[I(c.first + 2)];
  // CurTileImg names the fourth picture after either kind of kong.
  if (concealed) s.d.session.CurTileImg = S16(fourth);
  s.tp.Front(fourth);
  c.count = S16(c.count - 3);
  c.first = S16(c.first + 3);
  const int back = tablemath::BackPicIndex(s.p);
  const int kongFace = s.Face(tiles[2]);
  for (int k = me - 2; k <= me; ++k) {
    const int pic = s.Img(k);
    s.Place(pic, s.Slot(k));
    // The bottom seat shows the third announced code on all its tiles; the other seats show each
    // code in turn.
    const int slotFace = s.p == 0 ? kongFace : s.Face(tiles[I(k - me + 2)]);
    s.Show(pic, concealed ? back : slotFace);
    if (s.p == 1) s.tp.Front(pic);
    if (s.p == 3) s.tp.Back(pic);
  }
  // The fourth tile lies over the middle one.
  s.Place(fourth, KongFourthPlace(s.tp.at(s.Img(me - 1))->rect, s.d.table.scale, s.p));
  // The loop has just raised the left seat's three tiles over the fourth, so it must come forward
  // again.
  if (s.p == 1 || s.p == 3) s.tp.Front(fourth);
  // Of a concealed kong only the bottom seat's fourth tile shows its face.
  s.Show(fourth, concealed && s.p != 0 ? back : kongFace);
  // The fourth tile came from the hand as well: a count of 14 ends at 10, as 13 does for an
  // exposed kong.
  if (concealed) c.count = S16(c.count - 1);
  c.meldEnd = S16(me + 3);
  return true;
}

// Takes the last concealed tile and either piles it up, for the red dragon or SpecialTile, or lays
// it over the peng of the same tile. meldEnd stays, so the next meld reuses entry meldEnd - 2.
bool Added(Seat &s, const std::array<std::int16_t, 3> &tiles) {
  Player &c = s.c;
  const int me = c.meldEnd;
  const int last = c.first + c.count - 1;
  const int tile = tiles[2];
  const bool red = tile == kRedDragon;
  const bool special = !red && tile == s.d.SpecialTile;
  const int m = red ? c.meldCount : c.meldCount2;
  // The third special tile (m = 2) gets slot 6, the third red dragon slot 2.
  const int slot = red ? m : m + 4;
  // The top seat's piles are not listed in MeldImg, so the slot limit does not apply to it.
  const bool listed = s.p != 2 && (red || special);
  if (!IsHandIndex(me - 2) || c.count <= 0 || !s.HasPicture(last) || (listed && (m < 0 || m >= kPileSlots))) {
    return Refuse("added kong", s.p);
  }
  c.hand[I(me - 2)] = c.hand[I(last)];
  const int img = s.Img(me - 2);
  const QRectF r = s.tp.at(img)->rect;
  s.tp.Front(img);
  s.tp.Move(img, r.left(), r.top(), s.W, s.H);
  c.count = S16(c.count - 1);
  if (red && c.meldCount == 0) c.hand[0] = c.hand[I(me - 2)];
  const int face = red ? 36 * s.p + 4 : s.Face(tile);
  const double x0 = c.x0;
  const double y0 = c.y0;
  // Each piled tile lies 18 scaled units above the one before; the first has no lift.
  const double lift = 18 * m * s.sy;
  if (red || special) {
    QPointF at;
    switch (s.p) {
      case 0: at = red ? QPointF(x0, y0 - lift) : QPointF(S16(c.x0 + s.d.table.TileW[0] - 2), y0 - lift); break;
      case 1: at = red ? QPointF(x0, y0 - lift) : QPointF(x0 - 5 * s.sx, y0 + s.H - 17 * s.sy - lift); break;
      case 2: at = red ? QPointF(x0, y0 - lift) : QPointF(S16(c.x0 - s.d.table.TileW[2]), y0 - lift); break;
      default:
        at = red ? QPointF(x0 - 10 * s.sx, y0 - lift)
                 : QPointF(x0 - 5 * s.sx - 10 * s.sx, S16(c.y0 - S16(s.d.table.TileH[3] - 17)) - lift);
        break;
    }
    s.tp.Move(img, at.x(), at.y(), s.W, s.H);
    // RestackPiles, and DealTilesWatch for the bottom seat, find the piled pictures through this
    // list.
    if (listed) s.d.MeldImg[I(s.p)][I(slot)] = S16(img);
    (red ? c.meldCount : c.meldCount2) = S16(m + 1);
    s.tp.ShowFace(img, face);  // the red dragon has no face of its own: the picture is kept
    if (s.p == 1) s.tp.Back(img);
    if (s.p == 3) s.tp.Front(img);
    return true;
  }
  const int firstSlot = s.p == 0 ? 1 : 2;
  // i steps over the first entries of the melds already laid. With meldEnd 10 a side seat looks at
  // entries 2 and 5.
  for (int i = firstSlot; i <= me - 5; i += 3) {
    if (!IsHandIndex(i + 1) || c.hand[I(i)].tile != tile || c.hand[I(i)].state != StatePeng) continue;
    switch (s.p) {
      case 0: s.tp.Move(img, x0 + (i + 1) * (s.W - 2 * s.sx), y0 - 18 * s.sy, s.W, s.H); break;
      case 2: s.tp.Move(img, x0 - (i + 1) * s.W, y0 - 18 * s.sy, s.W, s.H); break;
      default: {
        // On the side columns as on a kong: all four tiles show.
        const TilePicture *middle = s.tp.at(s.Img(i + 1));
        const QRectF over = middle != nullptr ? middle->rect : QRectF(s.Slot(i + 1), QSizeF(s.W, s.H));
        s.Place(img, KongFourthPlace(over, s.d.table.scale, s.p));
        break;
      }
    }
    s.Show(img, face);
    break;
  }
  return true;
}

// The side seats' concealed pictures, each later one over the one before
// (left) or under it (right).
void RestackSide(ClientData &d, int p) {
  if (p != 1 && p != 3) return;
  const Player &c = d.custom[I(p)];
  TilePictures &tp = d.table.tiles;
  // The range is cut to the entries that exist, as first and count come straight from the record.
  const int from = std::max<int>(c.first, 0);
  const int to = std::min<int>(c.first + c.count, kHandEntries);
  for (int k = from; k < to; ++k) tp.SetVisible(c.hand[I(k)].img, false);
  for (int k = from; k < to; ++k) {
    const int img = c.hand[I(k)].img;
    tp.SetVisible(img, true);
    p == 1 ? tp.Front(img) : tp.Back(img);
  }
}

// The two stacks of set-aside tiles after an added kong of a side seat.
void RestackPiles(ClientData &d, int p) {
  const Player &c = d.custom[I(p)];
  TilePictures &tp = d.table.tiles;
  const auto &meld = d.MeldImg[I(p)];
  // The clamp keeps the reads within each pile's four slots.
  const int piles = std::clamp<int>(c.meldCount, 0, kPileSlots);
  const int piles2 = std::clamp<int>(c.meldCount2, 0, kPileSlots);
  auto img = [&](int k) { return meld[I(k)]; };
  if (p == 1) {
    if (c.hand[1].img > -1) tp.Back(c.hand[1].img);
    for (int i = 1; i < piles2; ++i) tp.Front(img(i + 4));
    if (c.hand[0].img > -1) {
      for (int i = 0; i < piles; ++i) tp.Back(img(i));
      // With three red and one special tile, all three reds go to the back, then reds 1 and 2 come
      // to the front again.
      for (int i = piles2; i < piles; ++i) tp.Front(img(i));
    }
  } else if (p == 3) {
    for (int i = 0; i < piles2; ++i) tp.Front(img(i + 4));
    for (int i = 0; i < piles; ++i) tp.Front(img(i));
  }
}

}  // namespace

// The red dragon is tested first, so it gets column 5 even when it is also the special tile. All
// added kongs share the exposed kong's voice ending.
WatchWord WatchWordOf(int op, int tile2, int specialTile) {
  switch (op) {
    case OpChi: return {1, QStringLiteral("01")};
    case OpPeng: return {2, QStringLiteral("02")};
    case OpExposedGang: return {3, QStringLiteral("03")};
    case OpConcealedGang: return {4, QStringLiteral("06")};
    case OpAddedGang:
      if (tile2 == kRedDragon) return {5, QStringLiteral("03")};
      if (tile2 == specialTile) return {6, QStringLiteral("03")};
      return {7, QStringLiteral("03")};
    case OpHu: return {8, QStringLiteral("09")};
    default: return {};
  }
}

// At scale 1 the left anchor is (158, 330) and the right one (786, 330); the top one lies 80
// percent into the avatar both ways.
QPointF WatchSpeakAnchor(int p, double sx, double sy, const QRectF &tou2) {
  switch (p) {
    case 1: return {8 * sx + 150, 280 * sy + 50 * sy};
    case 2: return {tou2.left() + 0.8 * tou2.width(), tou2.top() + 0.8 * tou2.height()};
    default: return {936 * sx - 150, 280 * sy + 50 * sy};
  }
}

void ShowPlayerOperationWatch(ClientData &d, WatchClaimPorts &ports, int op, std::uint8_t seatBit,
                              const std::array<std::int16_t, 3> &tiles) {
  for (int s = 0; s < 4; ++s) SetSideSize(d.table, s, MeldTileSize(d.table.scale, s, true));
  const int p = TablePosition(d.custom[0].seat, seatBit);
  // The bottom seat's claims, and those before the seat layout has arrived, go straight to the
  // meld without word, voice or pause.
  if (p != 0 && d.table.WatchReady != 0) {
    const WatchWord word = WatchWordOf(op, tiles[2], d.SpecialTile);
    if (op > 1) ports.ShowWord(p, word.column);
    if (ports.SoundOn()) {
      // An operation without a word stops the sound that was playing.
      if (word.ending.isEmpty()) {
        ports.StopVoice();
      } else {
        ports.PlayVoice(PlayerVoiceCode(d.Detail[I(p)], word.ending));
      }
    }
    ports.RaiseWordAnchor();
    ports.WaitSeconds(2.0);
    ports.HideWord(p);
  }
  // Built after the pause, so it copies the sizes as they stand when the meld is laid.
  Seat s(d, p);
  switch (op) {
    case OpChi:
    case OpPeng: ChiPeng(s, op, tiles); break;
    case OpExposedGang:
    case OpConcealedGang:
      // Zero makes DealTilesWatch take the next single tile from the wall's tail; it sets -1 again
      // afterwards.
      d.GangDraw = 0;
      Kong(s, op, tiles);
      break;
    case OpAddedGang:
      d.GangDraw = 0;
      Added(s, tiles);
      break;
    case OpHu:
      // A negative HuSeat means no win yet; later wins leave the mark and the seat as they are.
      if (d.HuSeat < 0) {
        ports.MarkWinner(p);
        d.HuSeat = S16(p);
      }
      break;
    default: break;
  }
  RestackSide(d, p);
  if (op == OpAddedGang) RestackPiles(d, p);
  qCDebug(lcWatchClaims) << "operation" << op << "of position" << p << "shown";
}

}  // namespace mj
