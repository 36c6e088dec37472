// A watching client's claim display: word, voice and pause, the first win,
// and the chi, peng and kong melds of every side.
#include "watch/watch_claims.h"

#include "hands/claim_state.h"
#include "watch_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace mj {
namespace {

using testing::kSeatAt;
using testing::WatchTable;

std::size_t I(int i) { return static_cast<std::size_t>(i); }
using Tiles = std::array<std::int16_t, 3>;
constexpr Tiles kPeng23{0x23, 0x23, 0x23};

// A table whose seat p has 13 concealed tiles and whose seat q (another
// one) has just discarded.
struct Claimed : WatchTable {
  int discard = -1;
  Claimed(int p, int q, bool ready = false) {
    d.table.WatchReady = ready ? -1 : 0;
    Deal(p, 13);
    Deal(q, 1);
    DaPaiWatch(d, ports, kSeatAt[I(q)], 0x23);
    discard = d.session.CurTileImg;
    ports.waits.clear();
  }
  void Claim(int op, int p, const Tiles &t = kPeng23) { ShowPlayerOperationWatch(d, ports, op, kSeatAt[I(p)], t); }
};

// ------------------------------------------------------------ word, voice, pause

TEST(ClaimWatch, WordVoiceAndPauseBySeatAndOperation) {
  struct Case {
    int op;
    int p;
    bool ready;
    bool sound;
    int tile2;
    int special;
    std::vector<std::pair<int, int>> words;
    QStringList voices;
    bool paused;
  };
  const std::vector<Case> cases{
      {8, 0, true, true, 0x23, -1, {}, {}, false},                  // the bottom seat: nothing
      {8, 2, false, true, 0x23, -1, {}, {}, false},                 // no seat layout yet: nothing
      {8, 2, true, true, 0x23, -1, {{2, 2}}, {"vma1302"}, true},     // peng
      {4, 1, true, true, 0x23, -1, {{1, 1}}, {"vma1201"}, true},     // chi
      {16, 3, true, true, 0x23, -1, {{3, 3}}, {"vma1403"}, true},    // gang
      {32, 3, true, true, 0x23, -1, {{3, 4}}, {"vma1406"}, true},    // concealed gang
      {64, 1, true, true, 0x15, 0x15, {{1, 5}}, {"vma1203"}, true},  // the red dragon wins over SpecialTile
      {64, 1, true, true, 0x23, 0x23, {{1, 6}}, {"vma1203"}, true},  // special tile
      {64, 1, true, true, 0x24, 0x23, {{1, 7}}, {"vma1203"}, true},  // added kong
      {128, 2, true, false, 0x23, -1, {{2, 8}}, {}, true},           // sound off: word, no voice
      {1, 2, true, true, 0x23, -1, {}, {"stop"}, true},              // a pass: no bubble, the sound stops
      {2, 3, true, true, 0x23, -1, {{3, -1}}, {"stop"}, true},       // no word: the last picture is kept
  };
  for (const Case &c : cases) {
    WatchTable f;
    f.d.table.WatchReady = c.ready ? -1 : 0;
    f.d.SpecialTile = static_cast<std::int16_t>(c.special);
    f.ports.soundOn = c.sound;
    ShowPlayerOperationWatch(f.d, f.ports, c.op, kSeatAt[I(c.p)], {0x23, 0x23, static_cast<std::int16_t>(c.tile2)});
    const std::string at = std::to_string(c.op) + " at " + std::to_string(c.p);
    EXPECT_EQ(f.ports.words, c.words) << at;
    EXPECT_EQ(f.ports.voices, c.voices) << at;
    EXPECT_EQ(f.ports.waits, c.paused ? std::vector<double>{2.0} : std::vector<double>{}) << at;
    EXPECT_EQ(f.ports.hidden, c.paused ? std::vector<int>{c.p} : std::vector<int>{}) << at;
    EXPECT_EQ(f.ports.raises, c.paused ? 1 : 0) << at;
    // Meld sizes for every side, whatever was shown.
    EXPECT_EQ(f.d.table.TileW, (std::array<std::int16_t, 4>{45, 45, 34, 45}));
    EXPECT_EQ(f.d.table.TileH, (std::array<std::int16_t, 4>{56, 35, 40, 35}));
  }
}

TEST(ClaimWatch, OnlyTheFirstWinIsMarked) {
  WatchTable f;
  ShowPlayerOperationWatch(f.d, f.ports, OpHu, 2, {});
  ShowPlayerOperationWatch(f.d, f.ports, OpHu, 4, {});
  EXPECT_EQ(f.ports.winners, std::vector<int>{3});
  EXPECT_EQ(f.d.HuSeat, 3);
}

TEST(ClaimWatch, WordAnchorsBesideTheSeats) {
  const QRectF tou2(400, 20, 80, 100);
  EXPECT_EQ(WatchSpeakAnchor(1, 1, 1, tou2), QPointF(158, 330));
  EXPECT_EQ(WatchSpeakAnchor(2, 1, 1, tou2), QPointF(464, 100));
  EXPECT_EQ(WatchSpeakAnchor(3, 1, 1, tou2), QPointF(786, 330));
  EXPECT_EQ(WatchSpeakAnchor(3, 0.78125, 0.78125, tou2), QPointF(936 * 0.78125 - 150, 330 * 0.78125));
}

TEST(ClaimWatch, SideColumnsAreStackedAgainAfterEveryClaim) {
  WatchTable f;
  f.Deal(1, 2);
  f.Deal(3, 2);
  f.TakeZOps();
  ShowPlayerOperationWatch(f.d, f.ports, OpPass, 8, {});
  ShowPlayerOperationWatch(f.d, f.ports, OpPass, 2, {});
  const auto h1 = f.seat(1).hand;
  const auto h3 = f.seat(3).hand;
  EXPECT_EQ(f.TakeZOps(), (std::vector<ZOp>{{h1[4].img, true}, {h1[5].img, true}, {h3[4].img, false}, {h3[5].img, false}}));
  EXPECT_TRUE(f.entryPic(1, 5).visible);
}

// ------------------------------------------------------------ chi and peng

TEST(ChiPengWatch, EntriesCountersAndTheGivenBackSpot) {
  for (const int op : {OpChi, OpPeng}) {
    for (const int p : {0, 1, 2, 3}) {
      const int q = (p + 1) % 4;
      Claimed f(p, q);
      const Player &c = f.seat(p);
      const auto before = c.hand;
      const int me = c.meldEnd;
      f.Claim(op, p, {0x21, 0x22, 0x23});
      EXPECT_EQ(c.hand[I(me - 2)].img, before[4].img);
      EXPECT_EQ(c.hand[I(me - 1)].img, before[5].img);
      EXPECT_EQ(c.hand[I(me)].img, f.discard);
      EXPECT_EQ(c.hand[17], before[6]);
      EXPECT_EQ(c.meldEnd, me + 3);
      EXPECT_EQ(c.first, 7);
      EXPECT_EQ(c.count, 11);
      const bool peng = op == OpPeng;
      EXPECT_EQ(c.hand[I(me - 2)].state, peng ? StatePeng : StateInHand);
      EXPECT_EQ(c.hand[I(me)].tile, peng ? 0x23 : before[I(me)].tile);
      // The discarder's spot is free again.
      EXPECT_EQ(f.seat(q).x1, f.d.table.DealStep);
      EXPECT_EQ(f.seat(q).y1, f.d.table.WallBound);
      EXPECT_EQ(f.d.SeatTileCount, 0) << p;
    }
  }
}

TEST(ChiPengWatch, PlacesFacesAndOrderPerSide) {
  struct Case {
    int p;
    std::array<QPointF, 3> at;  // offsets from (x0, y0)
    int face;                   // of the 3 of bamboo
    std::vector<bool> front;    // the stacking step per tile, none when empty
  };
  const std::vector<Case> cases{
      {0, {QPointF(43, 0), QPointF(86, 0), QPointF(129, 0)}, 11, {true, true, true}},
      {1, {QPointF(-10, 36), QPointF(-15, 54), QPointF(-20, 72)}, 47, {true, true, true}},
      {2, {QPointF(-68, 0), QPointF(-102, 0), QPointF(-136, 0)}, 83, {}},
      {3, {QPointF(-20, -36), QPointF(-25, -54), QPointF(-30, -72)}, 119, {false, false, false}},
  };
  for (const Case &c : cases) {
    Claimed f(c.p, (c.p + 2) % 4);
    f.TakeZOps();
    f.Claim(OpPeng, c.p);
    const Player &s = f.seat(c.p);
    const std::vector<ZOp> z = f.TakeZOps();
    for (int j = 0; j < 3; ++j) {
      const int k = s.meldEnd - 5 + j;
      const TilePicture &pic = f.entryPic(c.p, k);
      EXPECT_EQ(pic.rect.topLeft(), QPointF(s.x0, s.y0) + c.at[I(j)]) << c.p << " " << j;
      EXPECT_EQ(pic.rect.size(), QSizeF(f.d.table.TileW[I(c.p)], f.d.table.TileH[I(c.p)]));
      EXPECT_EQ(pic.face, c.face);
      if (!c.front.empty()) {
        EXPECT_EQ(z[I(j)], (ZOp{s.hand[I(k)].img, c.front[I(j)]})) << c.p;
      }
    }
    if (c.p == 2) {
      EXPECT_EQ(f.entryPic(2, 17).rect.left(), s.x0 - 578);
    }
  }
  // The side seats' last concealed picture goes to its entry's place.
  Claimed l(1, 2);
  l.Claim(OpChi, 1, {0x21, 0x22, 0x23});
  EXPECT_EQ(l.entryPic(1, 17).rect.topLeft(), QPointF(150 - 5 * 17, 170 + 35 * 17 / 2.0));
  Claimed r(3, 2);
  r.Claim(OpChi, 3, {0x21, 0x22, 0x23});
  EXPECT_EQ(r.entryPic(3, 17).rect.topLeft(), QPointF(945 - 5 * 18, 530 - 35 * 18 / 2.0));
}

TEST(ChiPengWatch, AClaimOfTheRightSeatsDiscardDropsItFromTheList) {
  Claimed f(1, 3);
  EXPECT_EQ(f.d.SeatTileCount, 1);
  f.Claim(OpPeng, 1);
  EXPECT_EQ(f.d.SeatTileCount, 0);
}

// ------------------------------------------------------------ kongs

TEST(KongWatch, ExposedAndConcealedPerSide) {
  struct Case {
    int p;
    QPointF fourth;  // offset from (x0, y0)
  };
  // The side columns' fourth tile rises 9 and leans 22 towards the table's
  // middle from the middle tile, so that all four show.
  for (const Case c : {Case{0, {86, -18}}, Case{1, {-15 + 22, 54 - 9}}, Case{2, {-102, -18}}, Case{3, {-25 - 22, -54 - 9}}}) {
    for (const int op : {OpExposedGang, OpConcealedGang}) {
      Claimed f(c.p, (c.p + 1) % 4);
      f.d.GangDraw = -1;
      const Player &s = f.seat(c.p);
      const auto before = s.hand;
      const int me = s.meldEnd;
      f.Claim(op, c.p);
      const bool concealed = op == OpConcealedGang;
      const int fourth = concealed ? before[16].img : f.discard;
      EXPECT_EQ(f.d.session.CurTileImg, fourth);
      EXPECT_EQ(s.hand[I(me)].img, before[4].img);
      EXPECT_EQ(s.hand[I(me - 2)].img, before[6].img);
      EXPECT_EQ(s.count, concealed ? 9 : 10);
      EXPECT_EQ(s.first, 7);
      EXPECT_EQ(s.meldEnd, me + 3);
      EXPECT_EQ(f.d.GangDraw, 0);
      EXPECT_EQ(f.pic(fourth).rect.topLeft(), QPointF(s.x0, s.y0) + c.fourth) << c.p << " " << op;
      // Faces: the 3 of bamboo, or backs for a concealed kong (the bottom
      // seat's fourth tile shows the face).
      const int face = 36 * c.p + 11;
      const int back = 36 * c.p + 8;
      EXPECT_EQ(f.entryPic(c.p, me - 1).face, concealed ? back : face);
      EXPECT_EQ(f.pic(fourth).face, concealed && c.p != 0 ? back : face);
      // The discard's spot comes back only for an exposed kong.
      const Player &from = f.seat((c.p + 1) % 4);
      EXPECT_EQ(QPointF(from.x1, from.y1) == QPointF(from.x2, from.y2), !concealed);
      // On the side columns the fourth tile lies in front of the slots,
      // which the left column brings forward one by one.
      if (c.p == 1 || c.p == 3) {
        const auto &z = f.d.table.tiles.zops;
        auto lastFront = [&](int img) {
          int at = -1;
          for (int i = 0; i < static_cast<int>(z.size()); ++i) {
            if (z[I(i)] == ZOp{img, true}) at = i;
          }
          return at;
        };
        for (int k = me - 2; k <= me; ++k) {
          EXPECT_GT(lastFront(fourth), lastFront(s.hand[I(k)].img)) << c.p << " " << op << " slot " << k;
        }
      }
    }
  }
}

TEST(KongWatch, TheNextDrawComesFromTheTail) {
  Claimed f(2, 1);
  f.d.table.WallBack = 40;
  f.Claim(OpExposedGang, 2);
  DealTilesWatch(f.d, 4, 1, {});
  EXPECT_EQ(f.seat(2).hand[I(f.seat(2).first + f.seat(2).count - 1)].img, 40);
  EXPECT_EQ(f.d.GangDraw, -1);
}

// ------------------------------------------------------------ added kongs and piles

// Only a peng's marked slots take the fourth tile: a chow whose copied
// entry carries the code is passed over.
TEST(AddedKongWatch, AChowHoldingTheCodeIsNoPeng) {
  Claimed f(2, 1);
  f.Claim(OpChi, 2, Tiles{0x22, 0x23, 0x24});
  Player &s = f.d.custom[2];
  s.hand[2].tile = 0x23;
  const int last = s.hand[I(s.first + s.count - 1)].img;
  const QPointF before = f.pic(last).rect.topLeft();
  f.Claim(OpAddedGang, 2, Tiles{0, 0, 0x23});
  EXPECT_EQ(f.pic(last).rect.topLeft(), before);
}

TEST(AddedKongWatch, TheFourthTileLiesOverItsPengsMiddle) {
  struct Case {
    int p;
    QPointF at;  // offset from (x0, y0)
  };
  // On the side columns as a kong's fourth tile.
  for (const Case c : {Case{0, {86, -18}}, Case{1, {-15 + 22, 54 - 9}}, Case{2, {-102, -18}}, Case{3, {-25 - 22, -54 - 9}}}) {
    Claimed f(c.p, (c.p + 1) % 4);
    f.Claim(OpPeng, c.p);
    const Player &s = f.seat(c.p);
    const int last = s.hand[I(s.first + s.count - 1)].img;
    const int me = s.meldEnd;
    f.d.GangDraw = -1;
    f.Claim(OpAddedGang, c.p);
    EXPECT_EQ(f.pic(last).rect, QRectF(QPointF(s.x0, s.y0) + c.at, QSizeF(f.d.table.TileW[I(c.p)], f.d.table.TileH[I(c.p)])))
        << c.p;
    EXPECT_EQ(f.pic(last).face, 36 * c.p + 11);
    EXPECT_EQ(s.hand[I(me - 2)].img, last);
    EXPECT_EQ(s.meldEnd, me);
    EXPECT_EQ(s.count, 10);
    EXPECT_EQ(f.d.GangDraw, 0);
  }
  // No peng of that tile: the picture stays, enlarged and in front.
  Claimed n(2, 1);
  const QPointF was = n.entryPic(2, 16).rect.topLeft();
  const int img = n.seat(2).hand[16].img;
  n.Claim(OpAddedGang, 2, {0x24, 0x24, 0x24});
  EXPECT_EQ(n.pic(img).rect, QRectF(was, QSizeF(34, 40)));
  EXPECT_EQ(n.pic(img).face, 79);
  EXPECT_EQ(n.seat(2).count, 12);
}

TEST(AddedKongWatch, RedDragonAndSpecialTilePiles) {
  struct Case {
    int p;
    QPointF special;  // first special tile, offset from (x0, y0)
  };
  for (const Case c : {Case{0, {43, 0}}, Case{1, {-5, 18}}, Case{2, {-34, 0}}, Case{3, {-15, -18}}}) {
    Claimed f(c.p, (c.p + 1) % 4);
    f.d.SpecialTile = 0x29;
    const Player &s = f.seat(c.p);
    auto lastImg = [&] { return s.hand[I(s.first + s.count - 1)].img; };
    const int red1 = lastImg();
    f.Claim(OpAddedGang, c.p, {0x15, 0x15, 0x15});
    const int red2 = lastImg();
    f.Claim(OpAddedGang, c.p, {0x15, 0x15, 0x15});
    const int special = lastImg();
    f.Claim(OpAddedGang, c.p, {0x29, 0x29, 0x29});
    const QPointF o(s.x0, s.y0);
    EXPECT_EQ(f.pic(red1).rect.topLeft(), o + QPointF(c.p == 3 ? -10 : 0, 0)) << c.p;
    EXPECT_EQ(f.pic(red2).rect.topLeft(), o + QPointF(c.p == 3 ? -10 : 0, -18));
    EXPECT_EQ(f.pic(special).rect.topLeft(), o + c.special) << c.p;
    EXPECT_EQ(f.pic(special).face, 36 * c.p + 9 * 1 + 9 - 1);
    EXPECT_EQ(s.hand[0].img, red1);
    EXPECT_EQ(s.meldCount, 2);
    EXPECT_EQ(s.meldCount2, 1);
    const auto &meld = f.d.MeldImg[I(c.p)];
    if (c.p == 2) {
      EXPECT_EQ(meld, (std::array<std::int16_t, 12>{}));  // the top seat lists none
    } else {
      EXPECT_EQ(meld[0], red1);
      EXPECT_EQ(meld[1], red2);
      EXPECT_EQ(meld[4], special);
    }
    if (c.p == 3) {
      // The right seat's piles end in front of its column: the special
      // tiles, then the red dragons.
      const std::vector<ZOp> want{{special, true}, {red1, true}, {red2, true}};
      const auto &z = f.d.table.tiles.zops;
      ASSERT_GE(z.size(), want.size());
      EXPECT_EQ(std::vector<ZOp>(z.end() - 3, z.end()), want);
    }
  }
}

// ------------------------------------------------------------ refused melds

TEST(ClaimWatch, AMeldThatDoesNotFitChangesNothingButIsStillAnnounced) {
  struct Case {
    const char *what;
    int op;
    int p;
    std::function<void(Player &, ClientData &)> spoil;
  };
  const std::vector<Case> cases{
      {"meld slot past 17", OpPeng, 2, [](Player &c, ClientData &d) { c.meldEnd = 18, d.session.CurTileImg = 50; }},
      {"no discard picture", OpChi, 2, [](Player &, ClientData &d) { d.session.CurTileImg = -1; }},
      {"no discard picture", OpExposedGang, 3, [](Player &, ClientData &d) { d.session.CurTileImg = -1; }},
      {"run past 17", OpConcealedGang, 2, [](Player &c, ClientData &) { c.first = 16; }},
      {"full red pile", OpAddedGang, 1, [](Player &c, ClientData &) { c.meldCount = 4; }},
      {"full special pile", OpAddedGang, 3, [](Player &c, ClientData &d) { c.meldCount2 = 4, d.SpecialTile = 0x23; }},
  };
  for (const Case &c : cases) {
    WatchTable f;
    f.d.table.WatchReady = -1;
    f.ports.soundOn = true;
    f.Deal(c.p, 13);
    c.spoil(f.seat(c.p), f.d);
    f.TakeZOps();
    const std::array<Player, 4> seats = f.d.custom;
    const auto pictures = f.d.table.tiles.pic;
    const std::int16_t tile2 = c.op == OpAddedGang && c.p == 1 ? 0x15 : 0x23;
    ShowPlayerOperationWatch(f.d, f.ports, c.op, kSeatAt[I(c.p)], {0x23, 0x23, tile2});
    for (int p = 0; p < 4; ++p) {
      EXPECT_EQ(f.d.custom[I(p)].hand, seats[I(p)].hand) << c.what;
      EXPECT_EQ(f.d.custom[I(p)].count, seats[I(p)].count) << c.what;
      EXPECT_EQ(f.d.custom[I(p)].meldCount, seats[I(p)].meldCount) << c.what;
      EXPECT_EQ(f.d.custom[I(p)].meldCount2, seats[I(p)].meldCount2) << c.what;
    }
    EXPECT_EQ(f.d.table.tiles.pic, pictures) << c.what;
    // Only the stacking passes of the side column and the piles run.
    std::set<int> concealed;
    for (int k = 4; k < 17; ++k) concealed.insert(f.seat(c.p).hand[I(k)].img);
    for (const std::int16_t img : f.d.MeldImg[I(c.p)]) concealed.insert(img);  // the piles' stacking
    for (const ZOp &z : f.d.table.tiles.zops) EXPECT_TRUE(concealed.contains(z.image)) << c.what;
    EXPECT_EQ(f.ports.words.size(), 1u) << c.what;
    EXPECT_EQ(f.ports.voices.size(), 1u) << c.what;
    EXPECT_EQ(f.ports.waits, std::vector<double>{2.0}) << c.what;
  }
}

}  // namespace
}  // namespace mj
