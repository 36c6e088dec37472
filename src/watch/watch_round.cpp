#include "watch/watch_round.h"

#include "session/client_data.h"
#include "session/hand_helpers.h"
#include "table/discard_display.h"
#include "table/table_math.h"
#include "table/tile_moves.h"
#include "table/wall_tail.h"
#include "watch/seat_layout_tiles.h"

#include <QLoggingCategory>
#include <algorithm>

Q_LOGGING_CATEGORY(lcWatchRound, "mj.watch.round")

namespace mj {

namespace {

constexpr int kWall = 108;
std::size_t I(int i) { return static_cast<std::size_t>(i); }
int Wrap(int v) { return ((v % kWall) + kWall) % kWall; }

// True while wall position w still holds its tile: from the front up to
// the tail, the tail stack's upper tile gone once its lower one is the tail.
bool InWall(const TableState &t, int w) {
  const int front = Wrap(t.WallFront);
  const int back = Wrap(t.WallBack);
  if (back % 2 == 1 && w == Wrap(back - 1)) return false;
  return Wrap(w - front) <= Wrap(back - front);
}

// The face-up tile on the wall's tail (TailCount), or -1 when the wall has
// none or that picture shows something else: it stands in the wall or in a
// hand (drawn: the position just drawn).
int TailPicture(const ClientData &d, int drawn) {
  const int img = d.table.TailCount;
  if (img < 0 || img >= kWall) return img;
  if (img == drawn || InWall(d.table, img)) return -1;
  for (const Player &c : d.custom) {
    for (const HandEntry &e : c.hand) {
      if (e.img == img) return -1;
    }
  }
  return img;
}

// The face-up tile moves onto the wall's new tail after a take from it.
void RelayTail(ClientData &d, int drawn) {
  TakeWallTailTiles(d.table, d.custom[0].seat, d.commands.SpecialTile2, TailPicture(d, drawn));
}

// Takes the next wall position from the front or the tail and moves that
// pointer on; a tail take re-lays the wall's tail.
int TakeWallPosition(ClientData &d, bool tail) {
  TableState &t = d.table;
  if (!tail) {
    const int w = Wrap(t.WallFront);
    t.WallFront = static_cast<std::int16_t>((w + 1) % kWall);
    return w;
  }
  const int w = Wrap(t.WallBack);
  t.WallBack = static_cast<std::int16_t>(w % 2 == 0 ? (w + 1) % kWall : (w + 105) % kWall);
  RelayTail(d, w);
  return w;
}

// Where hand entry k of seat p stands, with the hand-tile sizes in TileW/H.
QPointF StandingPlace(const ClientData &d, int p, int k) {
  const Player &c = d.custom[I(p)];
  const TableState &t = d.table;
  const double W = t.TileW[I(p)];
  switch (p) {
    case 0: return {c.x0 + W * k, double(c.y0)};
    case 1: return {c.x0 - 5 * t.scale.x * k, c.y0 + W * k / 2};
    case 2: return {c.x0 - W * k, double(c.y0)};
    default: return {c.x0 - 5 * t.scale.x * (k + 1), c.y0 - W * (k + 1) / 2};
  }
}

}  // namespace

void DealTilesWatch(ClientData &d, std::uint8_t seatBit, int count, const std::array<std::int16_t, 4> &tiles) {
  TableState &t = d.table;
  TilePictures &tp = t.tiles;
  const int p = TablePosition(d.custom[0].seat, seatBit);
  SetHandSizes(t);
  Player &c = d.custom[I(p)];
  const bool single = count == 1;
  const bool tail = single && d.GangDraw == 0;
  // The bottom seat's packet always holds four tiles.
  const int n = (p == 0 && !single) ? 4 : std::clamp(count, 0, 4);
  const double W = t.TileW[I(p)];
  const double H = t.TileH[I(p)];
  if (p == 0 && single && d.SpecialTile > 0) {
    // The row closes up before the new tile stands half a tile apart.
    for (int j = c.first; j < c.first + c.count; ++j) {
      if (!IsHandIndex(j)) continue;
      const int img = c.hand[I(j)].img;
      if (const TilePicture *pic = tp.at(img)) tp.Move(img, c.x0 + W * j, c.y0, pic->rect.width(), pic->rect.height());
    }
  }
  for (int i = 0; i < n; ++i) {
    const int k = c.first + c.count;
    const int w = TakeWallPosition(d, tail);
    if (!IsHandIndex(k)) {
      qCWarning(lcWatchRound) << "tile for position" << p << "not placed: hand entry" << k << "does not exist";
      continue;
    }
    ++c.count;
    HandEntry &e = c.hand[I(k)];
    e.img = static_cast<std::int16_t>(w);
    e.state = StateInHand;
    if (p == 0) e.tile = static_cast<std::int16_t>(tiles[I(single ? 3 : i)] & 0xFF);
    QPointF at = StandingPlace(d, p, k);
    if (p == 0 && single && (tail || d.SpecialTile > 0)) at.rx() += W / 2;
    tp.Move(w, at.x(), at.y(), W, H);
    tp.ShowFace(w, 36 * p + tablemath::StandingBackPicIndex);
    if (p == 1) tp.Front(w);
    if (p == 3) tp.Back(w);
  }
  if (p == 1) {
    // The bottom seat's set-aside special tiles stay in front of the left
    // seat's column.
    const int piles = std::clamp<int>(d.custom[0].meldCount2, 0, 4);
    for (int j = 0; j < piles; ++j) tp.Front(d.MeldImg[0][I(4 + j)]);
  }
  d.GangDraw = -1;
}

void DaPaiWatch(ClientData &d, TileStepPorts &ports, std::uint8_t seatBit, int tile) {
  TableState &t = d.table;
  TilePictures &tp = t.tiles;
  t.CurTile = static_cast<std::int16_t>(tile);
  const int p = TablePosition(d.custom[0].seat, seatBit);
  if (ports.SoundOn()) {
    const QString code = DiscardVoiceCode(d.Detail[I(p)], tile);
    if (!code.isEmpty()) ports.PlayVoice(code);
  }
  t.LastTileByte = static_cast<std::uint8_t>(p);
  SetSideSize(t, p, DiscardTileSize(t.scale, p));
  Player &c = d.custom[I(p)];
  const int last = c.first + c.count - 1;
  const int img = (c.count > 0 && IsHandIndex(last)) ? c.hand[I(last)].img : -1;
  d.session.CurTileImg = static_cast<std::int16_t>(img);
  if (tp.at(img) == nullptr) {
    qCWarning(lcWatchRound) << "discard of position" << p << "not laid: no concealed tile picture";
  } else {
    if (!tp.ShowFace(img, PicIndex(p, tile))) {
      qCWarning(lcWatchRound) << "discard" << tile << "of position" << p << "is no tile; its face is left";
    }
    const bool front = p == 1 || p == 2;
    auto order = [&] { front ? tp.Front(img) : tp.Back(img); };
    const double W = t.TileW[I(p)];
    const double H = t.TileH[I(p)];
    if (t.WatchReady != 0) {
      const double w = W * 1.2;
      const double h = H * 1.2;
      tp.Move(img, (tp.surface.width() - w) / 2, (tp.surface.height() - h) / 2, w, h);
      order();
      ports.WaitSeconds(1.0);
    }
    tp.Move(img, c.x1, c.y1, W, H);
    order();
    if (p == 3) ListRightDiscard(d, img);
    t.DealStep = c.x1;
    t.WallBound = c.y1;
    AdvanceDiscardSlot(c, p, t);
    --c.count;
  }
  QSize hand = HandTileSize(t.scale, p);
  if (p == 2) hand.setWidth(tablemath::RoundHalfEven(37 * t.scale.x));
  SetSideSize(t, p, hand);
  tp.Front(TailPicture(d, -1));
}

}  // namespace mj
