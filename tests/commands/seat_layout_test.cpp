// Command 40: a round in progress laid out from four seat frames.
#include "commands/seat_layout.h"

#include "hands/claim_state.h"
#include "hands/timeout_action.h"
#include "session/hand_helpers.h"
#include "support/command_fixture.h"
#include "support/layout_frames.h"
#include "support/tile_steps.h"
#include "table/deal.h"
#include "table/discard_display.h"
#include "table/wall_takes.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

using testing_support::LayoutFrame;

struct Layout {
  ClientData d;
  Layout() {
    d.custom[0].seat = 1;  // bit 1 at the bottom, 8 left, 4 top, 2 right
    for (Player &c : d.custom) {
      c.x0 = 300;
      c.y0 = 500;
    }
    d.table.WallFront = 10;
    d.table.WallBack = 8;
  }
  SeatLayoutResult Lay(const Frame &f) { return LayOutSeat(d, *DecodeSeatLayout(f)); }
};

TEST(SeatLayout, PilesTakeTheirTilesOutOfTheMelds) {
  Layout f;
  f.d.SpecialTile = 0x24;
  f.Lay(LayoutFrame(1, {0x15, 0x24, 0x15, 0x25}, {}));
  const Player &c = f.d.custom[0];
  EXPECT_EQ(c.meldCount, 2);
  EXPECT_EQ(c.meldCount2, 1);
  // The tile left over forms no meld, but takes a meld's entries (the own
  // melds' first from 1) and shows.
  EXPECT_EQ(c.first, kFirstConcealed + 3);
  EXPECT_EQ(c.meldEnd, 6);
  EXPECT_EQ(c.hand[1].tile, 0x25);
  EXPECT_EQ(c.hand[1].img, 13);
  const auto &pic = f.d.table.tiles.pic;
  EXPECT_EQ(f.d.MeldImg[0][0], 10);
  EXPECT_EQ(f.d.MeldImg[0][1], 12);
  EXPECT_EQ(f.d.MeldImg[0][4], 11);
  EXPECT_EQ(pic[10].rect.top(), 500);
  EXPECT_EQ(pic[12].rect.top(), 500 - 18);
  EXPECT_EQ(pic[10].face, 4);
  EXPECT_EQ(pic[11].rect.left(), 300 + 45 - 2);  // the second pile beside the first
  EXPECT_EQ(f.d.table.ImgCursor, 4);
}

// Each side lays its two piles at its own offsets from the seat's corner,
// with the &H15 face of its side and the special tile's face.
TEST(SeatLayout, PilesLieAtEachSidesPlace) {
  struct Case {
    int seatBit;
    int p;
    QPointF first;
    int firstFace;
    QPointF second;
  };
  // Meld sizes at scale 1: side 1 and 3 tiles are 35 high, side 2 tiles 34 wide.
  const Case cases[] = {
      {8, 1, {300, 500}, 40, {295, 518}},
      {4, 2, {300, 500}, 76, {266, 500}},
      {2, 3, {290, 500}, 112, {285, 482}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.p);
    Layout f;
    f.d.SpecialTile = 0x24;
    f.Lay(LayoutFrame(c.seatBit, {0x15, 0x24}, {}));
    const auto &pic = f.d.table.tiles.pic;
    ASSERT_EQ(f.d.MeldImg[static_cast<std::size_t>(c.p)][0], 10);
    ASSERT_EQ(f.d.MeldImg[static_cast<std::size_t>(c.p)][4], 11);
    EXPECT_EQ(pic[10].rect.topLeft(), c.first);
    EXPECT_EQ(pic[10].face, c.firstFace);
    EXPECT_EQ(pic[11].rect.topLeft(), c.second);
    EXPECT_EQ(pic[11].face, PicIndex(c.p, 0x24));
    EXPECT_TRUE(pic[10].visible);
    EXPECT_TRUE(pic[11].visible);
  }
}

TEST(SeatLayout, NoSpecialTileNoSecondPileAndAFifthPileTileIsDropped) {
  Layout f;
  f.d.SpecialTile = -1;
  f.Lay(LayoutFrame(1, {0x15, 0x15, 0x15, 0x15, 0x15, 0x24}, {}));
  const Player &c = f.d.custom[0];
  EXPECT_EQ(c.meldCount, 4);
  EXPECT_EQ(c.meldCount2, 0);
  EXPECT_EQ(c.meldEnd, 6);  // only &H24 is a meld tile
  EXPECT_EQ(f.d.table.ImgCursor, 5);
  EXPECT_EQ(f.d.MeldImg[0][4], 0);  // the second pile's slots untouched
}

TEST(SeatLayout, AKongHoldsThreeEntriesAndItsFourthLiesOnItsMiddle) {
  Layout f;
  f.d.IsWatching = -1;
  f.d.table.WallFront = 102;  // the kong's fourth picture is 0, its middle's 106
  f.Lay(LayoutFrame(1, {0x23, 0x23, 0x23, 0x23, 0x81, 0x82, 0x83}, {}));
  const Player &c = f.d.custom[0];
  // The sorted list puts circles (&H8x) first: a chow in entries 1-3, then
  // the kong in 4-6, as one made in play; its fourth tile holds no entry.
  for (int e = 1; e < 4; ++e) EXPECT_EQ(c.hand[static_cast<std::size_t>(e)].state, StateChi) << e;
  for (int e = 4; e < 7; ++e) EXPECT_EQ(c.hand[static_cast<std::size_t>(e)].state, StateExposedGang) << e;
  EXPECT_EQ(c.hand[1].tile, 0x81);
  EXPECT_EQ(c.hand[7], HandEntry{});
  EXPECT_EQ(c.meldEnd, 9);
  EXPECT_EQ(c.first, kFirstConcealed + 6);
  const auto &pic = f.d.table.tiles.pic;
  EXPECT_EQ(c.hand[5].img, 106);
  EXPECT_TRUE(pic[0].visible);
  EXPECT_EQ(pic[0].face, PicIndex(0, 0x23));
  EXPECT_EQ(pic[0].rect.left(), pic[106].rect.left());
  EXPECT_EQ(pic[0].rect.top(), pic[106].rect.top() - 18);
  EXPECT_EQ(f.d.table.ImgCursor, 7);
}

TEST(SeatLayout, ConcealedTilesFaceDownInTheirOrderAndOverflowIsDropped) {
  Layout f;
  std::vector<int> fifteen(15, 0x21);
  fifteen[0] = 0x29;
  f.Lay(LayoutFrame(2, {}, fifteen));  // seat bit 2: position 3
  const Player &c = f.d.custom[3];
  EXPECT_EQ(c.count, 14);
  EXPECT_EQ(c.hand[4].tile, 0x29);
  EXPECT_EQ(f.d.table.tiles.pic[c.hand[4].img].face, 115);
  // Concealed sizes are left behind.
  EXPECT_EQ(f.d.table.TileW[3], 35);
  // Every side shows its own back.
  const std::pair<int, int> backs[] = {{1, 7}, {8, 43}, {4, 79}};
  for (const auto &[bit, face] : backs) {
    Layout g;
    g.Lay(LayoutFrame(bit, {}, {0x21}));
    const Player &s = g.d.custom[static_cast<std::size_t>(TablePosition(1, static_cast<std::uint8_t>(bit)))];
    EXPECT_EQ(g.d.table.tiles.pic[static_cast<std::size_t>(s.hand[static_cast<std::size_t>(s.first)].img)].face, face)
        << bit;
  }
}

TEST(SeatLayout, HandEntriesPastTheLastAreDropped) {
  Layout f;
  // Five melds: the fifth finds no entries.
  std::vector<int> melds{0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x81, 0x82, 0x83, 0x45, 0x45, 0x45};
  f.Lay(LayoutFrame(1, melds, {0x41, 0x42, 0x43, 0x44}));
  const Player &c = f.d.custom[0];
  EXPECT_EQ(c.meldEnd, 15);  // four melds in entries 1-12
  EXPECT_EQ(c.count, 2);  // entries 16 and 17
  EXPECT_EQ(f.d.table.ImgCursor, 14);
}

TEST(SeatLayout, AnEmptyFrameCountsAndSetsWatchReady) {
  Layout f;
  const auto r = f.Lay(LayoutFrame(4, {}, {}, 7));
  EXPECT_FALSE(r.completed);
  EXPECT_EQ(f.d.ProfileCount, 1);
  EXPECT_EQ(f.d.table.SeatLayoutMode[2], 7);
  EXPECT_EQ(f.d.custom[2].first, kFirstConcealed);
  EXPECT_EQ(f.d.table.WatchReady, -1);
}

TEST(SeatLayout, TheGroupKeepsTheLargestFrontAndSmallestTail) {
  Layout f;
  f.Lay(LayoutFrame(1, {}, {}, 0, 20, 100));
  f.Lay(LayoutFrame(2, {}, {}, 0, 30, 90));
  f.Lay(LayoutFrame(4, {}, {}, 0, 25, 95));
  EXPECT_EQ(f.d.table.WallFrontSaved, 30);
  EXPECT_EQ(f.d.table.WallBackSaved, 90);
}

TEST(SeatLayout, FourthFrameShowsTheWallTailAndDiscards) {
  struct Case {
    int front, back, tail;
    int wallBack;           // after
    int hidden;             // -1: none
    std::vector<int> shown;  // some positions shown as backs
  };
  // F is the old front + 10; the tail tile takes the picture at the old
  // front, the discards the next two.
  for (const Case &c : {Case{10, 8, 107, 8, -1, {20, 50, 107, 0, 8, 9}},  // 108 on: back where it was
                        Case{10, 8, 106, 9, 8, {20, 107, 0, 9}},         // 109 on: the one before hidden
                        Case{90, 10, 103, 6, -1, {100, 107, 0, 6, 7}}}) {  // wrapping from F
    Layout f;
    f.d.table.WallFront = static_cast<std::int16_t>(c.front);
    f.d.table.WallBack = static_cast<std::int16_t>(c.back);
    f.d.SpecialTile = 0x25;
    f.d.commands.SpecialTile2 = 0x26;
    SeatLayoutResult r;
    for (int seat : {1, 2, 4, 8}) r = f.Lay(LayoutFrame(seat, {}, {}, seat == 1 ? 2 : 0, 10, c.tail));
    ASSERT_TRUE(r.completed);
    EXPECT_EQ(r.uprightFace, PicIndex(kOwnHandBlock, 0x25));
    EXPECT_EQ(f.d.ProfileCount, 0);
    EXPECT_EQ(f.d.table.WallBack, c.wallBack) << c.tail;
    const auto &pic = f.d.table.tiles.pic;
    for (int j : c.shown) {
      EXPECT_TRUE(pic[static_cast<std::size_t>(j)].visible) << c.tail << " " << j;
      EXPECT_EQ(pic[static_cast<std::size_t>(j)].face, 8 + 36 * (j / 34)) << j;
    }
    if (c.hidden >= 0) {
      EXPECT_FALSE(pic[static_cast<std::size_t>(c.hidden)].visible) << c.tail;
    }
    // The tail tile in the next picture, then the two discards.
    EXPECT_EQ(f.d.table.TailCount, c.front);
    EXPECT_EQ(f.d.table.ImgCursor, 3);
    EXPECT_EQ(f.d.table.WallFront, (c.front + 10) % 108);
  }
}

TEST(SeatLayout, AFifthFrameStartsANewGroup) {
  Layout f;
  for (int seat : {1, 2, 4, 8}) f.Lay(LayoutFrame(seat, {}, {}, 0, 5, 107));
  f.Lay(LayoutFrame(1, {0x21}, {}, 0, 3, 50));
  EXPECT_EQ(f.d.ProfileCount, 1);
  EXPECT_EQ(f.d.table.WallFrontSaved, 3);
  EXPECT_EQ(f.d.table.WallBackSaved, 50);
  EXPECT_EQ(f.d.table.ImgCursor, 1);  // taken again from the front
}

// A round in progress: own seat 1 (bit 1 bottom, 2 right, 4 top, 8 left),
// the wall started at 20, the deal, the five draws and four discards.
struct GroupTable {
  ClientData d;
  testing_support::RecordingTileSteps ports;
  explicit GroupTable(bool followRound) {
    testing_support::SetUpTable(d);
    d.table.WallFront = d.table.RoundWallFront = 20;
    d.table.WallBack = d.table.RoundWallBack = 18;
    d.commands.SpecialTile2 = 0x26;  // the tile shown on the wall's tail
    if (!followRound) return;
    const std::uint8_t order[4] = {1, 2, 4, 8};
    std::int16_t rank = 1;
    for (int packet = 0; packet < 3; ++packet) {
      for (std::uint8_t seat : order) {
        std::array<std::int16_t, 4> tiles{};
        for (auto &t : tiles) t = static_cast<std::int16_t>(0x20 + rank++ % 9 + 1);
        DealTiles(d, ports, seat, 4, tiles);
      }
    }
    for (std::uint8_t seat : {1, 2, 4, 8, 1}) DealTiles(d, ports, seat, 1, {0, 0, 0, 0x45});
    DaPai(d, ports, 1, 0x45);
    DaPai(d, ports, 2, 0x46);
    DaPai(d, ports, 4, 0x47);
    DealTiles(d, ports, 8, 1, {0, 0, 0, 0});
    DaPai(d, ports, 8, 0x48);
  }
  void Group(const std::vector<Frame> &frames) {
    for (const Frame &f : frames) LayOutSeat(d, *DecodeSeatLayout(f));
  }
};

TEST(SeatLayoutGroup, ItReplacesTheRoundTheClientHeld) {
  // The table the group describes: 62 tiles from the front, 2 from the
  // tail; bit 2 holds a peng and a kong, bit 8 one peng; 5 discards lie.
  const std::vector<Frame> group{
      LayoutFrame(1, {}, {0x29, 0x21, 0x25, 0x22, 0x23, 0x24, 0x26, 0x27, 0x28, 0x41, 0x42, 0x43, 0x44}, 2, 62, 105),
      LayoutFrame(2, {0x84, 0x84, 0x84, 0x85, 0x85, 0x85, 0x85}, {0x81, 0x82, 0x83, 0x86, 0x87, 0x88, 0x89}, 1, 62,
                  105),
      LayoutFrame(4, {}, {0x21, 0x21, 0x22, 0x22, 0x23, 0x23, 0x24, 0x24, 0x25, 0x25, 0x26, 0x26, 0x27}, 2, 62, 105),
      LayoutFrame(8, {0x88, 0x88, 0x88}, {0x41, 0x41, 0x42, 0x42, 0x43, 0x43, 0x44, 0x44, 0x45, 0x45}, 0, 62, 105)};
  GroupTable kept(true);
  ASSERT_EQ(kept.d.custom[0].count, 13);  // the round was followed
  ASSERT_LT(kept.d.table.WallFront, 80);
  GroupTable fresh(false);
  kept.Group(group);
  fresh.Group(group);

  // Exactly the table of a client that saw only the round's start.
  for (std::size_t p = 0; p < 4; ++p) {
    const Player &a = kept.d.custom[p];
    const Player &b = fresh.d.custom[p];
    EXPECT_EQ(a.hand, b.hand) << p;
    EXPECT_EQ(std::tie(a.first, a.count, a.meldEnd, a.meldCount, a.meldCount2, a.x1, a.y1),
              std::tie(b.first, b.count, b.meldEnd, b.meldCount, b.meldCount2, b.x1, b.y1))
        << p;
  }
  for (std::size_t i = 0; i < kTablePictures; ++i) {
    const TilePicture &a = kept.d.table.tiles.pic[i];
    const TilePicture &b = fresh.d.table.tiles.pic[i];
    EXPECT_EQ(a.visible, b.visible) << i;
    if (a.visible && b.visible) {
      EXPECT_EQ(std::tie(a.rect, a.face), std::tie(b.rect, b.face)) << i;
    }
  }
  EXPECT_EQ(kept.d.table.WallPresent, fresh.d.table.WallPresent);
  EXPECT_EQ(kept.d.table.WallFront, fresh.d.table.WallFront);
  EXPECT_EQ(kept.d.table.WallBack, fresh.d.table.WallBack);
  EXPECT_EQ(kept.d.SeatTileList, fresh.d.SeatTileList);
  EXPECT_EQ(kept.d.SeatTileCount, fresh.d.SeatTileCount);

  // And that table is the group's.
  const ClientData &d = kept.d;
  const std::array<int, 4> concealed{13, 10, 13, 7};  // positions 0 (bit 1), 1 (bit 8), 2 (bit 4), 3 (bit 2)
  const std::array<int, 4> melds{0, 3, 0, 6};  // meld entries: a kong's fourth tile holds none
  for (std::size_t p = 0; p < 4; ++p) {
    EXPECT_EQ(d.custom[p].count, concealed[p]) << p;
    EXPECT_EQ(d.custom[p].first, kFirstConcealed + melds[p]) << p;
  }
  // The own hand holds the group's tiles, shown to its player face up.
  const Player &me = d.custom[0];
  std::vector<int> own;
  for (int i = 0; i < 13; ++i) {
    const HandEntry &e = me.hand[static_cast<std::size_t>(me.first + i)];
    EXPECT_EQ(d.table.tiles.pic[static_cast<std::size_t>(e.img)].face, PicIndex(kOwnHandBlock, e.tile)) << i;
    own.push_back(e.tile);
  }
  std::sort(own.begin(), own.end());
  EXPECT_EQ(own, (std::vector<int>{0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x41, 0x42, 0x43, 0x44}));
  // The wall: 62 taken from the front of 20, two from the tail of 18.
  EXPECT_EQ(d.table.WallFront, 82);
  EXPECT_EQ(d.table.WallBack, 16);
  EXPECT_EQ(TilesLeft(d.table), 108 - 62 - 2);
  EXPECT_EQ(d.table.DrawCount, 5);
  // Every tile of the table shows once: hands, the five discards, the tile
  // on the wall's tail and the wall that remains.
  int shown = 0;
  for (const TilePicture &pic : d.table.tiles.pic) shown += pic.visible ? 1 : 0;
  EXPECT_EQ(shown, 43 + 10 + 5 + 1 + TilesLeft(d.table));
  EXPECT_EQ(d.SeatTileCount, 1);  // the right seat's discard is listed
}

// A seat with kongs: every legal hand fits the seat's entries, whichever
// side of the table it sits on, every tile shows, and the seat's next draw
// still finds its entry.
TEST(SeatLayoutGroup, SeatsWithKongsKeepEveryTileAndTheNextDraw) {
  struct Case {
    const char *what;
    std::vector<int> melds;
    int concealed;
    int entries;  // meld entries taken
  };
  const std::vector<int> oneKong{0x21, 0x21, 0x21, 0x21};
  const std::vector<int> fourKongs{0x21, 0x21, 0x21, 0x21, 0x45, 0x45, 0x45, 0x45,
                                   0x83, 0x83, 0x83, 0x83, 0x29, 0x29, 0x29, 0x29};
  const std::vector<int> kongAndPengs{0x22, 0x22, 0x22, 0x85, 0x85, 0x85, 0x85, 0x47, 0x47, 0x47};
  const Case cases[] = {
      {"a kong after its replacement draw", oneKong, 11, 3},
      {"a kong after the next discard", oneKong, 10, 3},
      {"a kong and two pengs, the extra tile", kongAndPengs, 5, 9},
      {"four kongs, the extra tile", fourKongs, 2, 12},
      {"four kongs", fourKongs, 1, 12},
  };
  const std::vector<int> hand{0x26, 0x27, 0x28, 0x41, 0x42, 0x43, 0x49, 0x81, 0x82, 0x84, 0x88};
  for (const Case &c : cases) {
    for (const int seat : {1, 8, 4, 2}) {  // table positions 0 to 3
      GroupTable table(false);
      const int p = TablePosition(1, static_cast<std::uint8_t>(seat));
      const Player &pl = table.d.custom[static_cast<std::size_t>(p)];
      const auto &pic = table.d.table.tiles.pic;
      const int m0 = p == 0 ? 3 : 4;
      const std::vector<int> concealed(hand.begin(), hand.begin() + c.concealed);
      std::vector<Frame> group;
      for (int s : {1, 2, 4, 8}) {
        group.push_back(s == seat ? LayoutFrame(s, c.melds, concealed, 0, 60, 100)
                                  : LayoutFrame(s, {}, std::vector<int>(13, 0x31), 0, 60, 100));
      }
      table.Group(group);
      const std::string at = std::string(c.what) + " at position " + std::to_string(p);
      ASSERT_EQ(pl.count, c.concealed) << at;
      EXPECT_EQ(pl.first, kFirstConcealed + c.entries) << at;
      EXPECT_EQ(pl.meldEnd, m0 + c.entries) << at;
      // Three entries a meld, each with its picture; every meld tile, a
      // kong's fourth too, shows on the table.
      int shownMelds = 0;
      for (const TilePicture &t : pic) {
        for (int tile : {0x21, 0x22, 0x29, 0x45, 0x47, 0x83, 0x85}) shownMelds += t.visible && t.face == PicIndex(p, tile);
      }
      EXPECT_EQ(shownMelds, static_cast<int>(c.melds.size())) << at;
      for (int e = m0 - 2; e < m0 - 2 + c.entries; ++e) {
        const HandEntry &h = pl.hand[static_cast<std::size_t>(e)];
        ASSERT_TRUE(TilePictures::Valid(h.img)) << at << " entry " << e;
        EXPECT_EQ(pic[static_cast<std::size_t>(h.img)].face, PicIndex(p, h.tile)) << at << " entry " << e;
        const auto copies = std::count(c.melds.begin(), c.melds.end(), h.tile);
        EXPECT_EQ(h.state, copies == 4 ? StateExposedGang : StatePeng) << at << " entry " << e;
      }
      for (int j = pl.first; j < pl.first + pl.count; ++j) {
        const HandEntry &h = pl.hand[static_cast<std::size_t>(j)];
        ASSERT_TRUE(TilePictures::Valid(h.img)) << at << " entry " << j;
        EXPECT_TRUE(pic[static_cast<std::size_t>(h.img)].visible) << at << " entry " << j;
      }
      // Every tile of the four seats took a picture, then the tail tile.
      EXPECT_EQ(table.d.table.ImgCursor, static_cast<int>(c.melds.size()) + c.concealed + 3 * 13 + 1) << at;
      // A seat without the extra tile draws next.
      if ((pl.count - 2) % 3 != 0) {
        DealTiles(table.d, table.ports, static_cast<std::uint8_t>(seat), 1, {0, 0, 0, 0x25});
        EXPECT_EQ(pl.count, c.concealed + 1) << at;
      }
    }
  }
}

// The client after a reconnection, with the dispatcher: 29, then the
// groups the server sends, then the own turn.
struct ResumedTable : testing::CommandFixture {
  testing_support::RecordingTileSteps steps;
  ResumedTable() {
    LogIn();
    testing_support::SetUpTable(d);
    d.table.WallFront = d.table.RoundWallFront = 20;
    d.table.WallBack = d.table.RoundWallBack = 18;
  }
  void Reconnected() { Receive(testing::ServerFrame(29, {{15, 1}})); }
  void Send(const std::vector<Frame> &frames) {
    for (const Frame &f : frames) Receive(f);
  }
  // The own turn's prompt and its countdown running out: true when it is
  // answered with a discard.
  bool TurnEndsInADiscard() {
    Frame prompt = testing::ServerFrame(6, {{6, 1}, {7, 9}, {9, OpPass}, {100, 12}});
    Receive(prompt);
    if (d.MyTurn == 0) return false;
    testing_support::TakeSent(d);
    TimeoutAction(d);
    for (const Frame &f : testing_support::TakeSent(d)) {
      if (f[3] == 2) return true;
    }
    return false;
  }
};

// The own concealed kong: the connection cut after its replacement draw
// or after the next discard, the group that follows is laid out whole and
// the own turn is answered with a discard.
TEST(SeatLayoutResumed, AfterTheOwnConcealedKongTheTurnEndsInADiscard) {
  const std::vector<int> eleven{0x26, 0x27, 0x28, 0x45, 0x45, 0x49, 0x83, 0x83, 0x83, 0x88, 0x47};
  for (const int concealed : {11, 10}) {
    ResumedTable f;
    f.Reconnected();
    f.Send({LayoutFrame(1, {0x21, 0x21, 0x21, 0x21}, std::vector<int>(eleven.begin(), eleven.begin() + concealed),
                        concealed == 11 ? 0 : 1, 53, 106),
            LayoutFrame(2, {}, std::vector<int>(13, 0x31), 1, 53, 106),
            LayoutFrame(4, {}, std::vector<int>(13, 0x32), 1, 53, 106),
            LayoutFrame(8, {}, std::vector<int>(13, 0x33), 1, 53, 106)});
    const Player &me = f.d.custom[0];
    ASSERT_EQ(me.count, concealed);
    EXPECT_EQ(f.d.table.WallFront, (20 + 53) % 108);  // the group was completed
    if (concealed == 10) {
      DealTiles(f.d, f.steps, 1, 1, {0, 0, 0, 0x29});
      ASSERT_EQ(me.count, 11);
    }
    EXPECT_TRUE(f.TurnEndsInADiscard()) << concealed;
  }
}

// A group cut short by a second drop: the 29 of the next connection ends
// it, and the whole group then lays out a clean table.
TEST(SeatLayoutResumed, AGroupCutShortIsNotLaidUnderTheNextOne) {
  const std::vector<int> own{0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x41, 0x42, 0x43, 0x44, 0x45};
  const std::vector<Frame> whole{LayoutFrame(1, {}, own, 0, 53, 107),
                                 LayoutFrame(2, {}, std::vector<int>(13, 0x31), 0, 53, 107),
                                 LayoutFrame(4, {}, std::vector<int>(13, 0x32), 0, 53, 107),
                                 LayoutFrame(8, {0x84, 0x84, 0x84}, std::vector<int>(10, 0x33), 0, 53, 107)};
  for (const std::size_t cut : {1u, 2u}) {
    ResumedTable f;
    f.Reconnected();
    f.Send(std::vector<Frame>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)));
    f.Reconnected();
    f.Send(whole);
    const std::array<int, 4> counts{14, 10, 13, 13};  // positions 0 (bit 1), 1 (bit 8), 2 (bit 4), 3 (bit 2)
    for (std::size_t p = 0; p < 4; ++p) {
      EXPECT_EQ(f.d.custom[p].count, counts[p]) << "cut after " << cut << " position " << p;
      EXPECT_EQ(f.d.custom[p].first, kFirstConcealed + (p == 1 ? 3 : 0)) << "cut after " << cut << " position " << p;
    }
    EXPECT_EQ(f.d.ProfileCount, 0);
    EXPECT_EQ(f.d.table.WallFront, (20 + 53) % 108);
    EXPECT_TRUE(f.TurnEndsInADiscard()) << "cut after " << cut;
  }
}

TEST(SeatLayout, AFrameWithoutASeatBitIsRefused) {
  EXPECT_FALSE(DecodeSeatLayout(LayoutFrame(3, {}, {})).has_value());
  EXPECT_FALSE(DecodeSeatLayout(LayoutFrame(0, {}, {})).has_value());
  EXPECT_TRUE(DecodeSeatLayout(LayoutFrame(0x18, {}, {})).has_value());  // only the low four bits count
}

}  // namespace
}  // namespace mj
