#include "commands/seat_layout.h"

#include "session/hand_helpers.h"
#include "table/table_math.h"
#include "table/tile_moves.h"
#include "table/wall.h"
#include "watch/seat_layout_tiles.h"

#include <QLoggingCategory>

#include <algorithm>
#include <utility>

Q_LOGGING_CATEGORY(lcSeatLayout, "mj.commands.layout")

namespace mj {

using tablemath::RoundHalfEven;

namespace {

constexpr int kWall = 108;
constexpr int kPileSlots = 4;
constexpr int kMaxConcealed = 14;
// The deal's packets take 48 tiles from the front; five single draws follow.
constexpr int kDealPacketTiles = 48;
constexpr int kDealDraws = 5;

int Mod108(int v) { return ((v % kWall) + kWall) % kWall; }
std::int16_t R16(double v) { return static_cast<std::int16_t>(RoundHalfEven(v)); }

// One meld of a laid-out seat: its tiles in row order (a kong's fourth
// last) and the state its entries take.
struct LaidMeld {
  std::vector<std::int16_t> tiles;
  std::int16_t state = StateFree;
};

bool IsSuitTile(int t) {
  const int suit = (t >> 4) & 0xF;
  return suit == 2 || suit == 4 || suit == 8;
}

// Splits sorted meld tiles (a suit's ranks rising) into kongs, pengs and
// chows, the first tile's meld first, trying a kong, then a peng, then a
// chow from it; true when every tile found its meld. A level takes three tiles at least, so the
// 24 tiles a frame holds go at most eight levels deep.
bool SplitInto(const std::vector<std::int16_t> &rest, std::vector<LaidMeld> &out) {
  if (rest.empty()) return true;
  const std::int16_t t = rest.front();
  const auto take = [&](std::vector<std::int16_t> tiles, std::int16_t state) {
    std::vector<std::int16_t> left = rest;
    for (const std::int16_t x : tiles) {
      const auto it = std::find(left.begin(), left.end(), x);
      if (it == left.end()) return false;
      left.erase(it);
    }
    out.push_back({std::move(tiles), state});
    if (SplitInto(left, out)) return true;
    out.pop_back();
    return false;
  };
  const auto same = std::count(rest.begin(), rest.end(), t);
  if (same >= 4 && take({t, t, t, t}, StateExposedGang)) return true;
  if (same >= 3 && take({t, t, t}, StatePeng)) return true;
  const int rank = t & 0xF;
  const auto next = [&](int n) { return static_cast<std::int16_t>(t + n); };
  return IsSuitTile(t) && rank >= 1 && rank <= 7 && take({t, next(1), next(2)}, StateChi);
}

// The melds of a seat's sorted meld tiles. Tiles that form no melds are
// laid three by three (four equal ones as a kong), so each still shows.
std::vector<LaidMeld> SplitMelds(const std::vector<std::int16_t> &sorted) {
  std::vector<LaidMeld> out;
  if (SplitInto(sorted, out)) return out;
  qCWarning(lcSeatLayout) << "meld tiles that form no melds, laid three by three:" << sorted;
  out.clear();
  const std::size_t n = sorted.size();
  for (std::size_t i = 0; i < n;) {
    const auto at = [&](std::size_t j) { return sorted[j]; };
    const bool kong = i + 3 < n && at(i) == at(i + 3);
    const std::size_t len = kong ? 4 : std::min<std::size_t>(3, n - i);
    LaidMeld m;
    m.tiles.assign(sorted.begin() + static_cast<std::ptrdiff_t>(i), sorted.begin() + static_cast<std::ptrdiff_t>(i + len));
    if (kong) {
      m.state = StateExposedGang;
    } else if (len == 3 && at(i) == at(i + 2)) {
      m.state = StatePeng;
    }
    out.push_back(std::move(m));
    i += len;
  }
  return out;
}

class Layout {
 public:
  Layout(ClientData &d, int p) : d_(d), t_(d.table), p_(p), c_(d.custom[static_cast<std::size_t>(p)]) {}

  void SetSizes(const double (&w)[4], const double (&h)[4]) {
    for (std::size_t s = 0; s < 4; ++s) {
      t_.TileW[s] = R16(w[s] * t_.scale.x);
      t_.TileH[s] = R16(h[s] * t_.scale.y);
    }
  }
  int Next() const { return Mod108(t_.WallFront + t_.ImgCursor); }
  // Picture k takes the seat side's size, its place and face (-1: the
  // face is left), and is shown.
  int Take(double left, double top, int face) {
    const int k = Next();
    t_.tiles.Move(k, left, top, W(p_), H(p_));
    t_.tiles.SetVisible(k, true);
    if (face >= 0) t_.tiles.ShowFace(k, face);
    return k;
  }
  void Done() { ++t_.ImgCursor; }
  double W(int s) const { return t_.TileW[static_cast<std::size_t>(s)]; }
  double H(int s) const { return t_.TileH[static_cast<std::size_t>(s)]; }

  // The &H15 pile (slots 0-3) or the special tile's pile (slots 4-7).
  void Pile(bool first, std::int16_t tile) {
    std::int16_t &count = first ? c_.meldCount : c_.meldCount2;
    const int n = count;
    if (n < 0 || n >= kPileSlots) {
      qCWarning(lcSeatLayout) << "pile tile dropped: seat" << p_ << "pile" << (first ? 1 : 2) << "is full";
      return;
    }
    const double x0 = c_.x0;
    const double y0 = c_.y0 - 18.0 * n;
    const int k = Next();
    d_.MeldImg[static_cast<std::size_t>(p_)][static_cast<std::size_t>((first ? 0 : kPileSlots) + n)] =
        static_cast<std::int16_t>(k);
    count = static_cast<std::int16_t>(n + 1);
    if (first) {
      Take(p_ == 3 ? x0 - 10 : x0, y0, 36 * p_ + 4);
      if (p_ == 1) {
        t_.tiles.Back(k);
        if (c_.meldCount > 1) t_.tiles.Front(k);
      } else {
        t_.tiles.Front(k);
      }
    } else {
      const int face = PicIndex(p_, tile);
      switch (p_) {
        case 0: Take(x0 + W(0) - 2, y0, face); break;
        case 1: Take(x0 - 5, y0 + (H(1) - 17), face); break;
        case 2: Take(x0 - W(2), y0, face); break;
        default: Take(x0 - 15, y0 - (H(3) - 17), face); break;
      }
      if (p_ == 1) {
        t_.tiles.Back(k);
      } else {
        t_.tiles.Front(k);
      }
    }
    Done();
  }

  // The meld tiles, sorted and split into melds, each laid on the seat's
  // next three meld entries as a meld claimed in play is, so that a later
  // claim or added kong finds and extends them. A kong's fourth tile lies
  // on its middle tile and takes no entry of its own.
  void Melds(std::vector<std::int16_t> &list) {
    SortTileCodes(list, static_cast<int>(list.size()));
    const bool watching = d_.IsWatching != 0;
    const QSize size = MeldTileSize(t_.scale, p_, watching);
    SetSideSize(t_, p_, size);
    for (const LaidMeld &meld : SplitMelds(list)) {
      // Four melds at most: the hand keeps its last two entries for the
      // concealed tiles.
      const int end = c_.meldEnd;
      if (!IsHandIndex(end - 2) || !IsHandIndex(end) || c_.first + 3 > kHandEntries - 2) {
        qCWarning(lcSeatLayout) << "meld dropped: seat" << p_ << "has no hand entries from" << end - 2;
        continue;
      }
      for (std::size_t i = 0; i < meld.tiles.size(); ++i) {
        const std::int16_t tile = meld.tiles[i];
        const int k = Next();
        const int face = PicIndex(p_, tile);
        if (i < 3) {
          const int e = end - 2 + static_cast<int>(i);
          c_.hand[static_cast<std::size_t>(e)] = HandEntry{meld.state, tile, static_cast<std::int16_t>(k)};
          const QPointF at = MeldEntryPlace(c_, t_.scale, p_, e, size, watching);
          Take(at.x(), at.y(), face);
          if (p_ == 0 || p_ == 1) t_.tiles.Front(k);
          if (p_ == 3) t_.tiles.Back(k);
        } else {
          const QRectF middle(MeldEntryPlace(c_, t_.scale, p_, end - 1, size, watching), QSizeF(size));
          const QPointF at = KongFourthPlace(middle, t_.scale, p_);
          Take(at.x(), at.y(), face);
          t_.tiles.Front(k);
        }
        Done();
      }
      c_.meldEnd = static_cast<std::int16_t>(end + 3);
      c_.first = static_cast<std::int16_t>(c_.first + 3);
    }
  }

  void Concealed(const std::vector<std::int16_t> &list) {
    static constexpr double kW[4] = {48, 35, 36, 35};
    static constexpr double kH[4] = {78, 66, 50, 66};
    for (const std::int16_t tile : list) {
      SetSizes(kW, kH);
      const int n = c_.first + c_.count;
      if (n < 0 || n >= kHandEntries) {
        qCWarning(lcSeatLayout) << "concealed tile dropped: seat" << p_ << "has no hand entry" << n;
        continue;
      }
      ++c_.count;
      const int k = Next();
      HandEntry &e = c_.hand[static_cast<std::size_t>(n)];
      e.img = static_cast<std::int16_t>(k);
      e.tile = tile;
      switch (p_) {
        case 0: Take(c_.x0 + n * W(0), c_.y0, 7); break;
        case 1:
          Take(c_.x0 - 5.0 * n, c_.y0 + n * W(1) * 0.5, 43);
          t_.tiles.Front(k);
          break;
        case 2: Take(c_.x0 - n * W(2), c_.y0, 79); break;
        default:
          Take(c_.x0 - 5.0 * (n + 1), c_.y0 - (n + 1) * W(3) * 0.5, 115);
          t_.tiles.Back(k);
          break;
      }
      Done();
    }
  }

  void SideOrder() {
    auto meldImg = [&](int slot) { return d_.MeldImg[static_cast<std::size_t>(p_)][static_cast<std::size_t>(slot)]; };
    const int piles1 = std::clamp<int>(c_.meldCount, 0, kPileSlots);
    const int piles2 = std::clamp<int>(c_.meldCount2, 0, kPileSlots);
    const int end = std::min<int>(c_.first + c_.count, kHandEntries);
    if (p_ == 1) {
      for (int j = std::max<int>(c_.first, 0); j < end; ++j) {
        HandEntry &e = c_.hand[static_cast<std::size_t>(j)];
        if (e.img < 0) e.img = 0;
        t_.tiles.Front(e.img);
      }
      if (c_.hand[1].img > -1) t_.tiles.Back(c_.hand[1].img);
      for (int j = 1; j < piles2; ++j) t_.tiles.Front(meldImg(4 + j));
      if (c_.hand[0].img > -1) {
        for (int j = 0; j < piles1; ++j) t_.tiles.Back(meldImg(j));
        for (int j = piles2; j < piles1; ++j) t_.tiles.Front(meldImg(j));
      }
    } else if (p_ == 3) {
      for (int j = std::max<int>(c_.first, 0); j < end; ++j) {
        HandEntry &e = c_.hand[static_cast<std::size_t>(j)];
        if (e.img < 0) e.img = 1;
        t_.tiles.Back(e.img);
      }
      for (int j = 0; j < piles2; ++j) t_.tiles.Front(meldImg(4 + j));
      for (int j = 0; j < piles1; ++j) t_.tiles.Front(meldImg(j));
    }
  }

 private:
  ClientData &d_;
  TableState &t_;
  int p_;
  Player &c_;
};

// A group describes the whole table, so what the seats, the discard rows
// and the wall held before it goes first: a client that followed the round
// (one that reconnected) ends with the same table as one that did not.
// The wall counts from the round's start, as the group's values do.
void ClearTableForGroup(ClientData &d) {
  TableState &t = d.table;
  if (t.RoundWallFront >= 0 && t.RoundWallBack >= 0) {
    t.WallFront = static_cast<std::int16_t>(Mod108(t.RoundWallFront));
    t.WallBack = static_cast<std::int16_t>(Mod108(t.RoundWallBack));
  }
  t.tiles.HideAll();
  SetTileSizes(t);
  const WallPlan plan = PlanWall(t, d.custom[0].seat);
  for (std::size_t i = 0; i < kWallTiles; ++i) t.tiles.pic[i].rect = plan.rect[i];
  t.tiles.zops = plan.order;
  for (TilePicture &pic : t.tiles.pic) pic.enabled = true;
  ResetWallTakes(t);
  t.AfterGang = 0;
  ClearWallAnimationLists(t);
  t.SeatLayoutMode.fill(0);
  for (std::size_t p = 0; p < 4; ++p) {
    Player &c = d.custom[p];
    c.hand.fill(HandEntry{});
    c.first = kFirstConcealed;
    c.count = 0;
    c.specialCount = c.specialCount2 = c.specialCount3 = 0;
    c.meldCount = c.meldCount2 = c.meldCount3 = c.meldCount4 = 0;
    // The local player's melds start one entry lower than the others'.
    c.meldEnd = p == 0 ? 3 : 4;
    c.x1 = c.x2;
    c.y1 = c.y2;
  }
  for (auto &row : d.MeldImg) row.fill(0);
  for (auto &row : d.LaidTiles) row.fill(0);
  d.SeatTileList.fill(0);
  d.SeatTileCount = 0;
  d.GangDraw = -1;
  d.session.CurTileImg = -1;
  d.session.BlinkImg = -1;
}

// The rest of the table after the group's fourth frame.
void CompleteTable(ClientData &d, SeatLayoutResult &out) {
  TableState &t = d.table;
  d.ProfileCount = 0;
  out.uprightFace = PicIndex(kOwnHandBlock, d.SpecialTile);
  const int saved = t.WallBackSaved;
  const bool oddTail = (135 - saved) % 2 == 0;
  t.WallBack = static_cast<std::int16_t>(Mod108(t.WallBack + saved + (oddTail ? 1 : 3)));
  const int f = Mod108(t.WallFront + t.WallFrontSaved);
  // The positions shown as the wall that remains are the ones a draw may
  // take; every other one was taken before the group.
  t.WallPresent.fill(0);
  auto showBack = [&](int j) {
    t.tiles.SetVisible(j, true);
    t.tiles.ShowFace(j, tablemath::BackPicIndex(j / 34));
    t.WallPresent[static_cast<std::size_t>(j)] = 1;
  };
  if (f < t.WallBack) {
    for (int j = f; j <= t.WallBack; ++j) showBack(j);
  } else {
    for (int j = f; j < kWall; ++j) showBack(j);
    for (int j = 0; j <= t.WallBack; ++j) showBack(j);
  }
  if ((135 - saved) % 2 == 1) {
    const int before = Mod108(t.WallBack + 107);
    t.tiles.SetVisible(before, false);
    t.WallPresent[static_cast<std::size_t>(before)] = 0;
  } else {
    showBack(Mod108(t.WallBack + 1));
  }
  const int k = Mod108(t.WallFront + t.ImgCursor);
  RedrawWallTail(t, d.custom[0].seat, d.commands.SpecialTile2, k);
  t.TailCount = static_cast<std::int16_t>(k);
  ++t.ImgCursor;
  RelayoutAllSeats(d);
  t.WallFront = static_cast<std::int16_t>(f);
  // How many of the deal's single draws the front shows taken.
  t.DrawCount = static_cast<std::uint8_t>(std::clamp(t.WallFrontSaved - kDealPacketTiles, 0, kDealDraws));
  // A player sees the own hand face up and sorted; a spectator sees it
  // face down.
  if (d.IsWatching == 0) SortOwnHand(d, d.custom[0].count);
  out.completed = true;
}

}  // namespace

std::optional<SeatLayoutRecord> DecodeSeatLayout(const Frame &f) {
  SeatLayoutRecord rec;
  rec.seat = SeatNibble(f);
  if (!IsSeatBit(rec.seat)) return std::nullopt;
  rec.discards = f[7];
  rec.front = f[11];
  rec.tail = f[15];
  for (int i = 0; i < 24; ++i) {
    const int tag = f[static_cast<std::size_t>(16 + 2 * i)] & 0xF0;
    const std::int16_t tile = f[static_cast<std::size_t>(17 + 2 * i)];
    if (tag == 0x20) {
      rec.melds.push_back(tile);
    } else if (tag == 0x10) {
      if (rec.concealed.size() < kMaxConcealed) {
        rec.concealed.push_back(tile);
      } else {
        qCWarning(lcSeatLayout) << "concealed tile past the fourteenth dropped";
      }
    }
  }
  return rec;
}

SeatLayoutResult LayOutSeat(ClientData &d, const SeatLayoutRecord &rec) {
  TableState &t = d.table;
  SeatLayoutResult out;
  const int p = TablePosition(d.custom[0].seat, rec.seat);
  // The counter is shared with the roster and the profile batch, which
  // leaves 5 in it until the round is reset; a count outside a group's
  // cycle starts a new one, or the group would never be completed.
  if (d.ProfileCount < 0 || d.ProfileCount >= 4) d.ProfileCount = 0;
  if (++d.ProfileCount == 1) {
    ClearTableForGroup(d);
    t.WallFrontSaved = rec.front;
    t.WallBackSaved = rec.tail;
    // A new group takes its pictures from the wall's front again.
    t.ImgCursor = 0;
  }
  t.SeatLayoutMode[static_cast<std::size_t>(p)] = rec.discards;
  t.WallFrontSaved = std::max(t.WallFrontSaved, rec.front);
  t.WallBackSaved = std::min(t.WallBackSaved, rec.tail);

  Layout lay(d, p);
  static constexpr double kMeldW[4] = {45, 45, 34, 45};
  static constexpr double kMeldH[4] = {56, 35, 40, 35};
  lay.SetSizes(kMeldW, kMeldH);
  std::vector<std::int16_t> melds = rec.melds;
  for (std::size_t i = 0; i < melds.size();) {
    if (melds[i] == 0x15 || (d.SpecialTile >= 0 && melds[i] == d.SpecialTile)) {
      lay.Pile(melds[i] == 0x15, melds[i]);
      melds.erase(melds.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  lay.Melds(melds);
  lay.Concealed(rec.concealed);
  lay.SideOrder();
  if (d.ProfileCount == 4) CompleteTable(d, out);
  t.WatchReady = -1;
  return out;
}

}  // namespace mj
