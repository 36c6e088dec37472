// The melds of a table laid out at once (command 40), seated and watching:
// they lie where claimed melds lie, and the claims that follow the layout
// (a peng, the own added kong, another seat's added kong) find and extend
// them.
#include "commands/seat_layout.h"

#include "hands/claim_clicks.h"
#include "hands/claim_senders.h"
#include "hands/claim_state.h"
#include "hands/player_operation.h"
#include "session/hand_helpers.h"
#include "support/command_fixture.h"
#include "support/layout_frames.h"
#include "support/tile_steps.h"
#include "table/discard_display.h"
#include "watch/watch_fixture.h"
#include "watch/watch_round.h"

#include <gtest/gtest.h>

#include <string>

namespace mj {
namespace {

using testing_support::LayoutFrame;

std::size_t I(int i) { return static_cast<std::size_t>(i); }

// Where entry k of a meld of position p lies at scale 1, with its size, as
// play lays a claimed meld: seated, the own melds stand 45 x 60 two steps
// of 43 right of the row's origin and 20 lower; watching, 45 x 56 from one
// step on; the left column steps 18 down and 5 left, the top row 34 left,
// the right column 18 up and 5 left from 10 left.
QRectF PlayPlace(const Player &pl, int p, int k, bool watching) {
  const double x0 = pl.x0;
  const double y0 = pl.y0;
  switch (p) {
    case 0:
      return watching ? QRectF(x0 + 43 * k, y0, 45, 56) : QRectF(x0 + 43 * (k + 1), y0 + 20, 45, 60);
    case 1: return {x0 - 5 * k, y0 + 18 * k, 45, 35};
    case 2: return {x0 - 34 * k, y0, 34, 40};
    default: return {x0 - 5 * k - 10, y0 - 18 * k, 45, 35};
  }
}

struct Meld {
  int tile;
  std::int16_t state;
  bool kong = false;
};

// What a seat lays out: its meld tiles, the melds they make in row order,
// and how many concealed tiles it holds between its turns.
struct Melds {
  const char *what;
  std::vector<int> tiles;
  std::vector<Meld> melds;
  int concealed;
};
const Melds kOnePeng{"one peng", {0x45, 0x45, 0x45}, {{0x45, StatePeng}}, 10};
const Melds kTwoPengs{"two pengs", {0x45, 0x45, 0x88, 0x45, 0x88, 0x88}, {{0x88, StatePeng}, {0x45, StatePeng}}, 7};
const Melds kPengsAndKong{"two pengs and a kong",
                          {0x23, 0x45, 0x23, 0x45, 0x88, 0x23, 0x45, 0x88, 0x23, 0x88},
                          {{0x88, StatePeng}, {0x45, StatePeng}, {0x23, StateExposedGang, true}},
                          4};

// The concealed tiles a seat is given: a pair of 9 bamboo first.
std::vector<int> Concealed(int n) {
  const std::vector<int> tiles{0x29, 0x29, 0x26, 0x27, 0x28, 0x41, 0x42, 0x43, 0x81, 0x82, 0x84, 0x86, 0x87};
  return {tiles.begin(), tiles.begin() + n};
}

// A table of own seat 1 (positions 0-3: bits 1, 8, 4, 2), laid out by a
// group in which position p holds the melds and the others 13 tiles each.
struct LaidTable {
  ClientData d;
  testing_support::RecordingTileSteps steps;
  testing::RecordingWatchPorts watchPorts;
  NullOperationView view;
  bool watching;

  LaidTable(bool watchingTable, int p, const Melds &m, int extra = 0) : watching(watchingTable) {
    testing_support::SetUpTable(d);
    d.IsWatching = watching ? -1 : 0;
    d.table.WallFront = d.table.RoundWallFront = 20;
    d.table.WallBack = d.table.RoundWallBack = 18;
    d.commands.SpecialTile2 = 0x26;
    for (int s : {1, 2, 4, 8}) {
      const bool it = s == Bit(p);
      LayOutSeat(d, *DecodeSeatLayout(LayoutFrame(s, it ? m.tiles : std::vector<int>{},
                                                   it ? Concealed(m.concealed + extra) : std::vector<int>(13, 0x31), 0,
                                                   60, 100)));
    }
  }
  std::uint8_t Bit(int p) const { return d.custom[I(p)].seat; }
  const Player &seat(int p) const { return d.custom[I(p)]; }
  const TilePicture &pic(int img) const { return d.table.tiles.pic[I(img)]; }
  const TilePicture &entryPic(int p, int k) const { return pic(seat(p).hand[I(k)].img); }
  // The first entry of position p's meld j.
  static int MeldEntry(int p, int j) { return (p == 0 ? 1 : 2) + 3 * j; }
  std::string At(const Melds &m, int p) const {
    return std::string(watching ? "watching, " : "seated, ") + m.what + ", position " + std::to_string(p);
  }

  // Seat q discards 'tile'; then position p's claim of 'op' on it is shown,
  // as the dispatcher shows command 7.
  void Claim(int p, std::int16_t op, const MeldTiles &tiles) {
    if (watching) {
      ShowPlayerOperationWatch(d, watchPorts, op, Bit(p), tiles);
    } else {
      ShowPlayerOperation(d, op, Bit(p), tiles, 1, view);
    }
  }
  void Discard(int q, int tile) {
    if (watching) {
      DaPaiWatch(d, watchPorts, Bit(q), tile);
    } else {
      DaPai(d, steps, Bit(q), tile);
    }
  }
};

TEST(SeatLayoutMelds, LaidMeldsLieWhereClaimedOnesDo) {
  for (const bool watching : {false, true}) {
    for (const Melds *m : {&kOnePeng, &kTwoPengs, &kPengsAndKong}) {
      for (int p = 0; p < 4; ++p) {
        const LaidTable t(watching, p, *m);
        const std::string at = t.At(*m, p);
        const Player &pl = t.seat(p);
        const int n = static_cast<int>(m->melds.size());
        // Three entries a meld, as the round reset leaves the counters.
        EXPECT_EQ(pl.meldEnd, (p == 0 ? 3 : 4) + 3 * n) << at;
        EXPECT_EQ(pl.first, kFirstConcealed + 3 * n) << at;
        EXPECT_EQ(pl.count, m->concealed) << at;
        for (int j = 0; j < n; ++j) {
          const Meld &meld = m->melds[I(j)];
          for (int i = 0; i < 3; ++i) {
            const int e = LaidTable::MeldEntry(p, j) + i;
            const HandEntry &h = pl.hand[I(e)];
            EXPECT_EQ(h.tile, meld.tile) << at << " entry " << e;
            EXPECT_EQ(h.state, meld.state) << at << " entry " << e;
            ASSERT_TRUE(TilePictures::Valid(h.img)) << at << " entry " << e;
            EXPECT_TRUE(t.pic(h.img).visible) << at << " entry " << e;
            EXPECT_EQ(t.pic(h.img).face, PicIndex(p, meld.tile)) << at << " entry " << e;
            EXPECT_EQ(t.pic(h.img).rect, PlayPlace(pl, p, e, watching)) << at << " entry " << e;
          }
          if (!meld.kong) continue;
          // The fourth tile, face up on the middle one: 18 higher on the
          // rows, 9 higher and leaning 22 towards the table's middle on the
          // side columns.
          const QPointF lift = p == 1 ? QPointF(22, -9) : p == 3 ? QPointF(-22, -9) : QPointF(0, -18);
          const QRectF over = PlayPlace(pl, p, LaidTable::MeldEntry(p, j) + 1, watching).translated(lift);
          int fourths = 0;
          for (const TilePicture &pic : t.d.table.tiles.pic) {
            fourths += pic.visible && pic.face == PicIndex(p, meld.tile) && pic.rect == over ? 1 : 0;
          }
          EXPECT_EQ(fourths, 1) << at;
        }
      }
    }
  }
}

// A peng claimed after the group takes the next three entries, beside the
// laid melds, and leaves them as they were.
TEST(SeatLayoutMelds, APengAfterTheGroupTakesTheNextMeldEntries) {
  for (const bool watching : {false, true}) {
    for (const Melds *m : {&kOnePeng, &kPengsAndKong}) {
      for (int p = 0; p < 4; ++p) {
        LaidTable t(watching, p, *m);
        const std::string at = t.At(*m, p);
        const Player &pl = t.seat(p);
        const int end = pl.meldEnd;
        const auto laid = pl.hand;
        std::vector<QRectF> laidRects;
        for (int e = 0; e <= end; ++e) laidRects.push_back(laid[I(e)].img >= 0 ? t.pic(laid[I(e)].img).rect : QRectF());

        t.Discard(p == 1 ? 2 : 1, 0x29);
        if (p == 0 && !watching) {
          ASSERT_TRUE(SendPeng(t.d, 0x29)) << at;
        }
        t.Claim(p, OpPeng, {0x29, 0x29, 0x29});

        EXPECT_EQ(pl.meldEnd, end + 3) << at;
        for (int e = 0; e <= end - 3; ++e) {
          EXPECT_EQ(pl.hand[I(e)], laid[I(e)]) << at << " entry " << e;
          if (laid[I(e)].img >= 0) {
            EXPECT_EQ(t.pic(laid[I(e)].img).rect, laidRects[I(e)]) << at << " entry " << e;
          }
        }
        for (int e = end - 2; e <= end; ++e) {
          const HandEntry &h = pl.hand[I(e)];
          EXPECT_EQ(h.state, StatePeng) << at << " entry " << e;
          EXPECT_EQ(h.tile, 0x29) << at << " entry " << e;
          ASSERT_TRUE(TilePictures::Valid(h.img)) << at << " entry " << e;
          EXPECT_EQ(t.pic(h.img).face, PicIndex(p, 0x29)) << at << " entry " << e;
          EXPECT_EQ(t.pic(h.img).rect, PlayPlace(pl, p, e, watching)) << at << " entry " << e;
        }
      }
    }
  }
}

// Another seat's added kong after the group: the added tile shows face up
// on the middle tile of its laid peng (the bottom seat's too, watching).
TEST(SeatLayoutMelds, AnotherSeatsAddedKongLiesOnItsLaidPeng) {
  for (const bool watching : {false, true}) {
    for (const Melds *m : {&kOnePeng, &kTwoPengs, &kPengsAndKong}) {
      for (int p = watching ? 0 : 1; p < 4; ++p) {
        LaidTable t(watching, p, *m, 1);
        const std::string at = t.At(*m, p);
        const Player &pl = t.seat(p);
        const int end = pl.meldEnd;
        const int count = pl.count;
        t.Claim(p, OpAddedGang, {0, 0, 0x45});
        EXPECT_EQ(pl.meldEnd, end) << at;
        EXPECT_EQ(pl.count, count - 1) << at;
        const TilePicture &added = t.entryPic(p, end - 2);
        const int peng = m == &kOnePeng ? 0 : 1;
        const QRectF middle = t.entryPic(p, LaidTable::MeldEntry(p, peng) + 1).rect;
        EXPECT_TRUE(added.visible) << at;
        EXPECT_EQ(added.face, PicIndex(p, 0x45)) << at;
        // 17 or 18 higher on the rows; 9 higher and leaning 22 towards the
        // table's middle on the side columns.
        const double lean = p == 1 ? 22 : p == 3 ? -22 : 0;
        const bool side = p == 1 || p == 3;
        EXPECT_EQ(added.rect.left(), middle.left() + lean) << at;
        EXPECT_GE(added.rect.top(), middle.top() - (side ? 9 : 18)) << at;
        EXPECT_LE(added.rect.top(), middle.top() - (side ? 9 : 17)) << at;
      }
    }
  }
}

// The client after a reconnection, with the dispatcher: the group gives
// the player a laid peng of 5 wan and a 5 wan in hand; the prompt's gang
// button finds the added kong and sends it, and its confirmation lays the
// tile on the peng.
TEST(SeatLayoutMelds, TheOwnAddedKongOnALaidPengIsFoundAndSent) {
  for (const Melds *m : {&kOnePeng, &kTwoPengs, &kPengsAndKong}) {
    testing::CommandFixture f;
    f.LogIn();
    testing_support::SetUpTable(f.d);
    f.d.table.WallFront = f.d.table.RoundWallFront = 20;
    f.d.table.WallBack = f.d.table.RoundWallBack = 18;
    f.Receive(testing::ServerFrame(29, {{15, 1}}));
    std::vector<int> own = Concealed(m->concealed);
    own.push_back(0x45);  // the drawn tile
    for (int s : {1, 2, 4, 8}) {
      f.Receive(LayoutFrame(s, s == 1 ? m->tiles : std::vector<int>{}, s == 1 ? own : std::vector<int>(13, 0x31), 0,
                            60, 100));
    }
    const Player &me = f.d.custom[0];
    ASSERT_EQ(me.count, m->concealed + 1) << m->what;
    testing_support::TakeSent(f.d);

    // The prompt offers gang (added) and pass, listing 5 wan.
    f.Receive(testing::ServerFrame(6, {{6, 1}, {7, 11}, {9, OpAddedGang | OpPass}, {16, 1}, {17, 0x45}, {100, 30}}));
    ClaimBar bar;
    ASSERT_TRUE(OperationClick(f.d, 2, bar)) << m->what;
    const std::vector<Frame> sent = testing_support::TakeSent(f.d);
    ASSERT_EQ(sent.size(), 1u) << m->what;
    EXPECT_EQ(sent[0][3], 7);
    EXPECT_EQ(sent[0][9], OpAddedGang) << m->what;
    EXPECT_EQ(sent[0][14], 0x20);
    EXPECT_EQ(sent[0][15], 0x45);

    f.Receive(testing::ServerFrame(7, {{6, 1}, {9, OpAddedGang}, {14, 0x20}, {15, 0x45}, {16, 1}}));
    EXPECT_EQ(me.count, m->concealed) << m->what;
    const int peng = m == &kOnePeng ? 0 : 1;
    const auto pic = [&](int e) -> const TilePicture & { return f.d.table.tiles.pic[I(me.hand[I(e)].img)]; };
    const TilePicture &middle = pic(LaidTable::MeldEntry(0, peng) + 1);
    const TilePicture &added = pic(me.meldEnd - 2);
    EXPECT_TRUE(added.visible) << m->what;
    EXPECT_EQ(added.face, PicIndex(0, 0x45)) << m->what;
    EXPECT_EQ(added.rect.left(), middle.rect.left()) << m->what;
    EXPECT_LT(added.rect.top(), middle.rect.top()) << m->what;
  }
}

}  // namespace
}  // namespace mj
