// The automatic play: the evaluator's worked values and the step's answers.
#include "hands/auto_play.h"
#include "session/hand_helpers.h"

#include "support/session_fixture.h"
#include "support/tile_steps.h"
#include "table/discard_display.h"

#include <gtest/gtest.h>

namespace mj::testing {
namespace {

Player HandOf(std::initializer_list<int> tiles) {
  Player p;
  p.first = 4;
  for (int t : tiles) {
    auto &e = p.hand[static_cast<std::size_t>(p.first + p.count)];
    e.tile = static_cast<std::int16_t>(t);
    e.img = static_cast<std::int16_t>(40 + p.count);
    ++p.count;
  }
  return p;
}

const SpecialTiles kCountAll{2, -1, 0, 0};

TEST(HandEvaluator, WorkedValues) {
  struct Case {
    std::initializer_list<int> hand;
    int mode, tile, seen7or5;
    int value;
  };
  for (const Case &c : {Case{{0x41, 0x42, 0x43, 0x47}, 0, 0x41, 0, 957}, Case{{0x41, 0x42, 0x43, 0x47}, 0, 0x41, 1, 955},
                        Case{{0x25, 0x25, 0x25}, 0, 0x25, 0, 1000}, Case{{0x25, 0x25, 0x25}, 3, 0x25, 0, 1000},
                        Case{{0x25, 0x25, 0x25}, 4, 0x25, 0, 0}, Case{{0x85, 0x85}, 0, 0x85, 0, 28},
                        Case{{0x85, 0x85}, 0, 0x85, 2, 24},
                        Case{{0x4A, 0x40}, 0, 0x41, 0, 0},  // ranks outside 1-9 are not counted
                        // A lone 5: -60 + (4 + 10 + 8) + 15.
                        Case{{0x85}, 0, 0x85, 0, -23},
                        // 1 and 3, no meld: each -60 + 4 - 4 or - 2, 15 for itself, (8 x 1) \ 2 for the other.
                        Case{{0x41, 0x43}, 0, 0x41, 0, -80},
                        // After the run 1-2-3 the 5 scores -23, and 4 for the melded 3 two ranks away.
                        Case{{0x41, 0x42, 0x43, 0x45}, 0, 0x41, 0, 981},
                        // The row of suit bits 1: -100 a single, -30 a pair; &H15 is left out of the count.
                        Case{{0x11}, 0, 0x11, 0, -100}, Case{{0x12, 0x12}, 0, 0x12, 0, -30},
                        Case{{0x15}, 0, 0x15, 0, 0},
                        // A triplet and a run that cost the same: the triplet stays. Weights
                        // (3 per copy, 2 per neighbour copy one rank off, 1 two off) 13 for
                        // each of 1, 2 and 3; the 5s belong to no meld. The lowest of the equal
                        // weights is the 1, which may go as 1-1-1 (cost 2 x 13) or 1-2-3 (cost
                        // 13 + 13): the run is not cheaper, so 1-1-1 goes (+1000). Left: the 2
                        // (-60 + 58 - 3, 13 for the melded 1s, 15 itself, 27 the 3s, 4 the 5s:
                        // 54), the 3s (-60 + 4 - 2 + 12 + 13 + 30 + 8: 5) and the 5s (-60 + 58
                        // + 2 + 8 + 30: 38). Had the run gone, the hand would be worth 1017.
                        Case{{0x41, 0x41, 0x41, 0x42, 0x43, 0x43, 0x45, 0x45}, 0, 0x41, 0, 1097}}) {
    Player p = HandOf(c.hand);
    HandEvaluator e;
    const int s = BitIndex(static_cast<std::uint8_t>(c.tile >> 4));
    e.SeenTiles[static_cast<std::size_t>(s)][7] = static_cast<std::int16_t>(c.tile == 0x41 ? c.seen7or5 : 0);
    e.SeenTiles[static_cast<std::size_t>(s)][5] = static_cast<std::int16_t>(c.tile == 0x41 ? 0 : c.seen7or5);
    e.CountHandTiles(p, kCountAll);
    EXPECT_EQ(e.ScoreHand(c.mode, c.tile), c.value) << std::hex << c.tile << " mode " << c.mode;
  }
}

TEST(HandEvaluator, ClaimsAndDiscards) {
  HandEvaluator e;
  Player p = HandOf({0x21, 0x29, 0x48});
  EXPECT_FALSE(e.ShouldClaim(p, kCountAll, 1, 0x45));  // no partners
  EXPECT_EQ(e.BestClaim, 0);
  EXPECT_EQ(e.BestClaim2, 0);
  EXPECT_FALSE(e.ShouldClaim(p, kCountAll, 2, 0x48));  // one copy: no pung
  EXPECT_EQ(e.ChooseDiscard(p, SpecialTiles{}), 0x48);  // mode 0: the last tile
  Player q = HandOf({0x44, 0x46, 0x81, 0x89});
  EXPECT_TRUE(e.ShouldClaim(q, kCountAll, 1, 0x45));
  EXPECT_EQ(e.BestClaim, 4);  // hand indexes of 4 and 6
  EXPECT_EQ(e.BestClaim2, 5);
  // A lone far tile goes before a pair.
  Player r = HandOf({0x25, 0x25, 0x41, 0x42, 0x43, 0x89});
  EXPECT_EQ(e.ChooseDiscard(r, kCountAll), 0x89);
  // Equal totals: the earliest entry.
  Player ends = HandOf({0x41, 0x49});
  EXPECT_EQ(e.ChooseDiscard(ends, kCountAll), 0x41);
  // A kong is favoured from -99 up: a lone tile of the row of suit bits 1 sums to -100.
  Player lone = HandOf({0x11});
  EXPECT_FALSE(e.ShouldGang(lone, kCountAll));
  Player none = HandOf({});
  EXPECT_TRUE(e.ShouldGang(none, kCountAll));
}

// A claim is taken only when the claimed meld (1000) and what is left of
// the suit are worth more than 150 above the suit as it stands: exactly 150
// is refused. The first two chows are in wan, nothing seen on the table,
// worked by hand; the leftover tiles score
// -60, the bonus (4; for 2, 5 and 8 also 10, or 54 while the suit holds a
// pair of 2, 5 or 8, and 8 more while it holds fewer than two such tiles),
// less their distance from 5, and their neighbours' copies and melded tiles.
TEST(HandEvaluator, AClaimMustGainMoreThan150) {
  struct Case {
    const char *what;
    std::initializer_list<int> hand;
    int tile;
    bool taken;
    int seenRank = 0;  // a rank of the offered tile's suit with one copy seen on the table
  };
  const Case cases[] = {
      // 1 2 2 2 5 8 as it stands: the triplet 2-2-2 (1000); left the 1 (-60 + 4
      // - 4 + 15 itself + 13 for the melded 2s + 2 for the 5: -30), the 5 (-60 +
      // 14 + 2 + 15 + 2: -27) and the 8 (-60 + 14 - 3 + 2 + 15: -32): 911. The 3 chowed with 1-2 (the only partners): 1000 for the run, and
      // left 2 2 5 8, now with a pair of 2s: the 2s (-60 + 58 - 3 + 30 + 2: 27),
      // the 5 (-60 + 58 + 4 + 15 + 2: 19), the 8 (-60 + 58 - 3 + 2 + 15: 12):
      // 1058. 147 more: refused.
      {"147 more", {0x41, 0x42, 0x42, 0x42, 0x45, 0x48}, 0x43, false},
      // 1 2 5 5 5 6 8 as it stands: the triplet 5-5-5 (1000); left the 1 (-60 +
      // 4 - 4 + 15 + 13: -32), the 2 (-60 + 14 - 3 + 13 + 15 + 2: -19), the 6
      // (-60 + 4 - 1 + 2 + 13 for the melded 5s + 15 + 4: -23) and the 8 (-60 +
      // 14 - 3 + 4 + 15: -30): 896. The 4 chowed with 5-6 (2-3 and 3-5 are not
      // in the hand): 1000, and left 1 2 5 5 8, now with a pair of 5s: the 1
      // (-60 + 4 - 4 + 15 + 13 + 4: -28), the 2 (-60 + 58 - 3 + 13 + 15 + 4:
      // 27), the 5s (-60 + 58 + 2 + 2 + 30 + 2: 34), the 8 (-60 + 58 - 3 + 4 +
      // 15: 14): 1047. 151 more: taken.
      {"151 more", {0x41, 0x42, 0x45, 0x45, 0x45, 0x46, 0x48}, 0x44, true},
      // Exactly 150 more is not enough. Bamboo 2 5 5 6 7 8 8 8 9 9 is worth
      // 1945 as it stands (two melds and what is left), 2095 with the 7's
      // best chow (three melds).
      {"150 more, two melds kept", {0x22, 0x25, 0x25, 0x26, 0x27, 0x28, 0x28, 0x28, 0x29, 0x29}, 0x27, false},
      // Bamboo 2 4 5 5 6 6 8 9 and a 3: with its best chow it is worth 1076
      // either way; as it stands 928, or 926 with one 2 seen on the table
      // (2 less for each seen copy of a tile the hand keeps). So 148 more
      // with none seen, and exactly 150 with one.
      {"148 more, no 2 seen", {0x22, 0x24, 0x25, 0x25, 0x26, 0x26, 0x28, 0x29}, 0x23, false},
      {"150 more, one 2 seen", {0x22, 0x24, 0x25, 0x25, 0x26, 0x26, 0x28, 0x29}, 0x23, false, 2},
  };
  for (const Case &c : cases) {
    HandEvaluator e;
    const auto suit = static_cast<std::size_t>(BitIndex(static_cast<std::uint8_t>(c.tile >> 4)));
    if (c.seenRank != 0) e.SeenTiles[suit][static_cast<std::size_t>(c.seenRank)] = 1;
    Player p = HandOf(c.hand);
    EXPECT_EQ(e.ShouldClaim(p, kCountAll, 1, c.tile), c.taken) << c.what;
  }
}

struct Step : SessionFixture {
  // The claim bar's widgets: what they show, and how often a bar was applied.
  struct Ports : AutoPlayPorts {
    ClaimBar shown;
    int applied = 0;
    ClaimBar ReadBar() const override { return shown; }
    void ApplyBar(const ClaimBar &bar) override {
      shown = bar;
      ++applied;
    }
  } ports;
  Step() {
    SetHand({0x21, 0x22, 0x23, 0x25, 0x25, 0x89, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48});
    d.custom[0].seat = 2;
    d.autoPlay.special = kCountAll;
    d.Detail[0].voiceLang = QStringLiteral("a");
    d.Detail[0].voiceKind = QStringLiteral("b");
    d.Detail[0].sex = 1;
    d.Detail[0].voiceNo = 2;
    // The prompt's buttons and a chow choice stand when the countdown ends.
    for (BarButton &b : ports.shown.op) b.visible = b.enabled = true;
    ports.shown.chi[0].visible = ports.shown.chi[0].enabled = true;
    d.session.PromptPhase = 3;  // the main loop's mark of a countdown run out
  }
  // The concealed tiles from entry 4, the melds' slots below.
  void SetHand(std::initializer_list<int> tiles, int first = 4, int meldEnd = 3) {
    Player &me = d.custom[0];
    const std::uint8_t seat = me.seat;
    me = HandOf(tiles);
    me.seat = seat;
    if (first != me.first) {
      for (int i = me.count - 1; i >= 0; --i) {
        me.hand[static_cast<std::size_t>(first + i)] = me.hand[static_cast<std::size_t>(me.first + i)];
        me.hand[static_cast<std::size_t>(me.first + i)] = HandEntry{};
      }
      me.first = static_cast<std::int16_t>(first);
    }
    me.meldEnd = static_cast<std::int16_t>(meldEnd);
  }
  // The queued frames' commands (7 with its operation as 7000 + op).
  std::vector<int> Commands() {
    std::vector<int> out;
    while (d.net.SendRing.HasFrame()) {
      const Frame f = d.net.SendRing.Take();
      out.push_back(f[3] == 7 ? 7000 + f[9] : f[3]);
    }
    return out;
  }
};

TEST(AutoPlayStep, TurnToDiscardPassesThenDiscardsAndClosesTheGap) {
  Step f;
  f.d.table.tiles.pic[45].rect = QRectF(0, 0, 48, 78);
  f.d.table.LastTileByte = 2;
  AutoPlayStep(f.d, f.d.autoPlay, f.ports);
  EXPECT_EQ(f.ports.applied, 1);
  EXPECT_EQ(f.d.table.LastTileByte, 0);
  // The discard lies in the middle of the table at the middle size, behind
  // what lies there.
  const QSizeF table = f.d.table.tiles.surface;
  EXPECT_EQ(f.d.table.tiles.pic[45].rect, QRectF((table.width() - 48) / 2, (table.height() - 78) / 2, 36, 50));
  ASSERT_FALSE(f.d.table.tiles.zops.empty());
  EXPECT_EQ(f.d.table.tiles.zops.back(), (ZOp{45, false}));
  EXPECT_EQ(f.d.claim.isMyClickMJ, 0x89);
  EXPECT_EQ(f.d.session.CurTileImg, 45);
  EXPECT_EQ(f.d.custom[0].count, 14);  // lowered when the server confirms
  // The gap closed and the thirteen re-sorted: characters, then bamboo.
  EXPECT_EQ(f.d.custom[0].hand[4].tile & 0xFF, 0x41);
  EXPECT_EQ(f.d.custom[0].hand[16].tile & 0xFF, 0x25);
  // Every remaining picture shows its entry's upright face.
  for (int i = 4; i <= 16; ++i) {
    const HandEntry &e = f.d.custom[0].hand[static_cast<std::size_t>(i)];
    EXPECT_EQ(f.d.table.tiles.pic[static_cast<std::size_t>(e.img)].face, PicIndex(kOwnHandBlock, e.tile)) << i;
  }
  EXPECT_EQ(f.d.table.tiles.pic[45].face, PicIndex(0, 0x89));
  EXPECT_EQ(f.d.table.TileW[0], 48);
  EXPECT_EQ(f.Commands(), (std::vector<int>{7001, 2}));
}

TEST(AutoPlayStep, WinOnlyAfterTenAnnouncementsAndNoDiscardAfterAClaim) {
  for (const int count : {5, 9, 10}) {
    Step f;
    f.d.claim.OpAllowed[3] = 2;
    f.d.claim.OpCount = static_cast<std::int16_t>(count);
    AutoPlayStep(f.d, f.d.autoPlay, f.ports);
    EXPECT_EQ(f.ports.shown.voices, count > 9 ? std::vector<QString>{QStringLiteral("vab1209")} : std::vector<QString>{})
        << count;
    EXPECT_EQ(f.d.claim.isMyClickMJ, count > 9 ? 0 : 0x89) << count;
    const std::vector<int> sent = count > 9 ? std::vector<int>{7128} : std::vector<int>{7001, 2};
    EXPECT_EQ(f.Commands(), sent) << count;
    EXPECT_EQ(f.d.claim.OpAllowed, (std::array<std::int16_t, 6>{}));
  }
}

// A win on the discard lays the discard at the end of the standing row; a
// win on the own draw moves no picture.
TEST(AutoPlayStep, AWinOnTheDiscardJoinsTheRowAndASelfDrawnWinMovesNothing) {
  for (const bool onDiscard : {true, false}) {
    SCOPED_TRACE(onDiscard);
    Step f;
    if (onDiscard) f.SetHand({0x21, 0x22, 0x23, 0x25, 0x25, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48});
    Player &me = f.d.custom[0];
    me.y0 = 574;
    const int lastImg = me.hand[static_cast<std::size_t>(me.first + me.count - 1)].img;
    f.d.table.tiles.Move(lastImg, 600, 574, 48, 78);
    f.d.table.tiles.Move(100, 494, 359, 36, 50);
    f.d.session.CurTileImg = 100;
    f.d.table.CurTile = 0x49;
    f.d.table.TileW[0] = 36;
    f.d.claim.OpAllowed[3] = 2;
    f.d.claim.OpCount = 10;
    AutoPlayStep(f.d, f.d.autoPlay, f.ports);
    EXPECT_EQ(f.Commands(), std::vector<int>{7128});
    EXPECT_EQ(f.d.table.TileW[0], 48);
    const TilePicture &won = f.d.table.tiles.pic[100];
    if (onDiscard) {
      EXPECT_EQ(won.rect, QRectF(600 + 48, 574, 48, 78));
      EXPECT_EQ(won.face, PicIndex(0, 0x49));
    } else {
      EXPECT_EQ(won.rect, QRectF(494, 359, 36, 50));
    }
  }
}

// One sent operation: its operation and the low bytes of its three tiles.
struct Sent {
  int op;
  std::array<int, 3> tiles;
  bool operator==(const Sent &) const = default;
};

std::vector<Sent> Operations(ClientData &d) {
  std::vector<Sent> out;
  while (d.net.SendRing.HasFrame()) {
    const Frame f = d.net.SendRing.Take();
    if (f[3] == 7) out.push_back({f[9], {f[11], f[13], f[15]}});
    else out.push_back({-f[3], {f[15], 0, 0}});  // a discard: minus its command, the tile
  }
  return out;
}

TEST(AutoPlayStep, KongPungAndChowAreSentWithTheirVoicesAndNothingElse) {
  struct Case {
    const char *name;
    std::initializer_list<int> hand;
    int button;  // OpAllowed index: 0 chow, 1 pung, 2 kong
    std::int16_t mask;
    int curTile;
    Sent sent;
    const char *voice;  // nullptr: none
  };
  const Case cases[] = {
      {"concealed kong", {0x43, 0x43, 0x43, 0x43, 0x21, 0x22, 0x23, 0x25, 0x25, 0x26, 0x27, 0x28, 0x29, 0x89},
       2, OpConcealedGang, 0, {OpConcealedGang, {0x43, 0x43, 0x43}}, nullptr},
      {"exposed kong", {0x21, 0x22, 0x23, 0x46, 0x46, 0x46, 0x25, 0x25, 0x26, 0x27, 0x28, 0x29, 0x89},
       2, OpExposedGang, 0x46, {OpExposedGang, {0x46, 0x46, 0x46}}, nullptr},
      {"pung", {0x21, 0x22, 0x23, 0x25, 0x25, 0x41, 0x42, 0x43, 0x47, 0x48, 0x49, 0x81, 0x82},
       1, 0, 0x25, {OpPeng, {0x25, 0x25, 0x25}}, "vab1202"},
      {"chow", {0x21, 0x22, 0x23, 0x25, 0x25, 0x44, 0x46, 0x47, 0x48, 0x49, 0x81, 0x82, 0x83},
       0, 0, 0x45, {OpChi, {0x44, 0x46, 0x45}}, "vab1201"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Step f;
    f.SetHand(c.hand);
    f.d.claim.OpAllowed[static_cast<std::size_t>(c.button)] = 2;
    f.d.claim.OpMask = c.mask;
    f.d.table.CurTile = static_cast<std::int16_t>(c.curTile);
    AutoPlayStep(f.d, f.d.autoPlay, f.ports);
    EXPECT_EQ(Operations(f.d), std::vector<Sent>{c.sent});
    EXPECT_EQ(f.d.claim.OpSent, -1);
    EXPECT_EQ(f.d.claim.isMyClickMJ, 0);  // no discard after a claim
    EXPECT_EQ(f.ports.shown.voices, c.voice ? std::vector<QString>{QString::fromLatin1(c.voice)} : std::vector<QString>{});
    // The prompt's buttons and choices are closed.
    EXPECT_EQ(f.ports.applied, 1);
    for (const BarButton &b : f.ports.shown.op) EXPECT_FALSE(b.visible || b.enabled);
    EXPECT_FALSE(f.ports.shown.chi[0].visible);
    if (c.sent.op == OpChi) {
      EXPECT_EQ(f.d.custom[0].hand[static_cast<std::size_t>(f.d.claim.ChiPair[0])].tile, 0x44);
    }
  }
}

// A concealed kong is declared from the sorted hand: the own tiles are put
// in order and every picture of the hand shows its entry's face (the kong
// of 3 tong among them, together); an exposed kong leaves the hand as it
// stands.
TEST(AutoPlayStep, AConcealedKongSortsAndRedrawsTheOwnHandFirst) {
  const struct {
    const char *name;
    std::initializer_list<int> hand;
    std::int16_t mask;
    int curTile;
    std::vector<int> shown;  // the hand's entries after the step, in order
  } cases[] = {
      {"concealed kong",
       {0x25, 0x43, 0x21, 0x89, 0x43, 0x26, 0x43, 0x22, 0x29, 0x43, 0x25, 0x23, 0x27, 0x28},
       OpConcealedGang, 0,
       {0x89, 0x43, 0x43, 0x43, 0x43, 0x21, 0x22, 0x23, 0x25, 0x25, 0x26, 0x27, 0x28, 0x29}},
      {"exposed kong",
       {0x25, 0x21, 0x89, 0x46, 0x46, 0x46, 0x26, 0x22, 0x29, 0x25, 0x23, 0x27, 0x28},
       OpExposedGang, 0x46,
       {0x25, 0x21, 0x89, 0x46, 0x46, 0x46, 0x26, 0x22, 0x29, 0x25, 0x23, 0x27, 0x28}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Step f;
    f.SetHand(c.hand);
    f.d.claim.OpAllowed[2] = 2;
    f.d.claim.OpMask = c.mask;
    f.d.table.CurTile = static_cast<std::int16_t>(c.curTile);
    AutoPlayStep(f.d, f.d.autoPlay, f.ports);
    const std::vector<Sent> sent = Operations(f.d);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].op, c.mask);
    const Player &me = f.d.custom[0];
    std::vector<int> tiles;
    for (int i = me.first; i < me.first + me.count; ++i) tiles.push_back(me.hand[static_cast<std::size_t>(i)].tile & 0xFF);
    EXPECT_EQ(tiles, c.shown);
    if (c.mask == OpConcealedGang) {
      // The hand's pictures, entry by entry, show the sorted tiles.
      for (std::size_t k = 0; k < c.shown.size(); ++k) {
        EXPECT_EQ(f.d.table.tiles.pic[40 + k].face, PicIndex(kOwnHandBlock, c.shown[k])) << k;
      }
    }
  }
}

TEST(AutoPlayStep, AnAddedKongOnAnExposedPung) {
  Step f;
  // A pung of 0x29 in entries 1-3, the concealed tiles from entry 7.
  f.SetHand({0x21, 0x22, 0x23, 0x29, 0x25, 0x25, 0x26, 0x27, 0x28, 0x41, 0x42}, 7, 6);
  for (int k = 1; k <= 3; ++k) f.d.custom[0].hand[static_cast<std::size_t>(k)] = HandEntry{StatePeng, 0x29, 0};
  f.d.claim.OpAllowed[2] = 2;
  f.d.claim.OpMask = OpAddedGang;
  AutoPlayStep(f.d, f.d.autoPlay, f.ports);
  EXPECT_EQ(Operations(f.d), (std::vector<Sent>{{OpAddedGang, {0, 0, 0x29}}}));
}

// A kong the evaluator favours but the hand cannot make: the prompt is
// answered all the same.
TEST(AutoPlayStep, AKongWithoutACandidatePassesAndDiscards) {
  Step f;
  f.d.claim.OpAllowed[2] = 2;
  f.d.claim.OpMask = OpConcealedGang;
  AutoPlayStep(f.d, f.d.autoPlay, f.ports);
  EXPECT_EQ(Operations(f.d), (std::vector<Sent>{{OpPass, {0, 0, 0}}, {-2, {0x89, 0, 0}}}));
}

TEST(AutoPlayStep, NoAutoDiscardOnlyPasses) {
  Step f;
  f.d.claim.NoAutoDiscard = 1;
  AutoPlayStep(f.d, f.d.autoPlay, f.ports);
  EXPECT_EQ(f.d.claim.OpSent, -1);
  EXPECT_EQ(f.d.claim.isMyClickMJ, 0);
}

// A discard closes the row up and the server's answer lowers the count,
// but the entry past the new end keeps the tile that stood last: the count
// the next decision goes by holds the concealed tiles alone, so a lone tile
// is not taken for a pair and offered a pung.
TEST(AutoPlayStep, TheTileADiscardLeavesPastTheRowIsNotCounted) {
  Step f;
  // The lone circle 9 goes (the earliest of the equal worst); the bamboo 9
  // that stood last stays once in the row and once past its end.
  f.SetHand({0x89, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x21, 0x22, 0x23, 0x25, 0x26, 0x27, 0x29});
  AutoPlayStep(f.d, f.d.autoPlay, f.ports);
  ASSERT_EQ(f.Commands(), (std::vector<int>{7001, 2}));
  ASSERT_EQ(f.d.claim.isMyClickMJ, 0x89);
  testing_support::RecordingTileSteps steps;
  DaPai(f.d, steps, f.d.custom[0].seat, 0x89);
  const Player &me = f.d.custom[0];
  ASSERT_EQ(me.count, 13);
  ASSERT_EQ(me.hand[static_cast<std::size_t>(me.first + me.count)].tile & 0xFF, 0x29) << "no tile left past the row";

  // Another seat discards a bamboo 9: the prompt offers the pung.
  f.d.claim.OpSent = 0;
  f.d.claim.OpAllowed[1] = 2;
  f.d.table.CurTile = 0x29;
  AutoPlayStep(f.d, f.d.autoPlay, f.ports);
  EXPECT_EQ(f.Commands(), std::vector<int>{7001});  // one bamboo 9: passed
  // What the evaluator counted is the thirteen concealed tiles.
  TileMatrix concealed{};
  for (int i = me.first; i < me.first + me.count; ++i) {
    const int tile = me.hand[static_cast<std::size_t>(i)].tile & 0xFF;
    ++concealed[static_cast<std::size_t>(BitIndex(static_cast<std::uint8_t>(tile >> 4)))]
               [static_cast<std::size_t>(tile & 15)];
  }
  EXPECT_EQ(f.d.autoPlay.eval.HandCount, concealed);
  const auto bamboo = static_cast<std::size_t>(BitIndex(std::uint8_t{2}));
  EXPECT_EQ(f.d.autoPlay.eval.HandCount[bamboo][9], 1);
}

TEST(AutoPlayStep, TheCountdownRunsItOnlyWhileTrusteeIsSet) {
  for (const std::int16_t trustee : {std::int16_t{0}, std::int16_t{-1}}) {
    Step f;
    f.LogIn();
    f.d.session.TrusteeFlag = trustee;
    f.d.session.PromptPhase = 0;  // the prompt is open
    f.d.session.PromptCountdown = -1;
    f.d.session.CountdownOn = true;
    f.d.session.CountdownSecs = 0;
    f.Tick(25);
    EXPECT_EQ(f.hooks.timeout, trustee == 0 ? 1 : 0);
    EXPECT_EQ(f.hooks.autoPlays, trustee == 0 ? 0 : 1);
  }
}

}  // namespace
}  // namespace mj::testing
