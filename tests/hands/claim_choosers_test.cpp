/*
 * Checks how a chow or kong claim is turned into hand indices and then either sent at once or laid
 * out as pictures to pick from. The tests put a row into the client data, run a candidate search
 * or a chooser, and read back the queued frame, the claim's index lists and the bar. Tiles hold
 * the suit in the high four bits and the rank in the low four. A row set without further arguments
 * starts at hand entry 4, so expected indices count from there. A chooser run changes the hand,
 * the countdown and the bar together, so later checks depend on that shared state.
 */
#include "hands/claim_choosers.h"

#include "hands/claim_state.h"
#include "session/hand_helpers.h"
#include "support/own_hand_setup.h"
#include "support/tile_steps.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

using testing_support::SetOwnRow;
using testing_support::SetUpTable;
using testing_support::TakeSent;

std::size_t I(int i) { return static_cast<std::size_t>(i); }

// The operation message's value k of a queued frame (low byte).
int Value(const Frame &f, int k) { return f[I(frame_pos::kValues + 2 * k + 1)]; }

class ChoosersTest : public testing::Test {
 protected:
  ClientData d;
  ClaimBar bar;
  void SetUp() override {
    SetUpTable(d);
    // These four values can be read back in the expected voice names: a, b, 1 and 2 give "vab12",
    // to which the kong tests add an ending such as 04.
    d.Detail[0].voiceLang = QStringLiteral("a");
    d.Detail[0].voiceKind = QStringLiteral("b");
    d.Detail[0].sex = 1;
    d.Detail[0].voiceNo = 2;
    d.session.CountdownStart = 8;
    d.session.CountdownSecs = 8;
    d.session.PromptPhase = 2;
    for (int i = 0; i < 6; ++i) {
      // The buttons stand 50 apart from x = 350, so button 0 ends at 400 and button 2 at 500. The
      // chow and kong pictures are expected at those x positions, so these numbers and the
      // expected rectangles must change together.
      bar.op[I(i)] = BarButton{true, false, true, QRectF(350 + 50 * i, 600, 50, 71)};
    }
  }
  std::vector<std::array<int, 2>> Pairs() const {
    std::vector<std::array<int, 2>> out;
    for (int k = 0; k < 3; ++k) out.push_back({d.claim.ChiPair[I(2 * k)], d.claim.ChiPair[I(2 * k + 1)]});
    return out;
  }
  // The searches return positions in the hand, not tiles; this turns such a position of the own
  // seat back into its tile.
  int Tile(int i) const { return d.custom[0].hand[I(i)].tile; }
};

// For a claimed rank r the pairs come in the order (r-2, r-1), (r-1, r+1), (r+1, r+2), as far as
// the hand holds them. A claimed 0x85 with 3, 4, 6 and 7 of its suit gives all three, while the
// 0x21 beside them belongs to another suit and is passed over.
TEST_F(ChoosersTest, ChowCandidatesFollowTheClaimedRank) {
  struct Case {
    std::vector<int> hand;
    int claimed;
    std::vector<std::array<int, 2>> ranks;  // the pairs' ranks
  };
  const std::vector<Case> cases = {
      {{0x22, 0x23, 0x45, 0x46}, 0x21, {{2, 3}}},                             // a 1 takes only (2, 3)
      {{0x27, 0x28, 0x26, 0x85}, 0x29, {{7, 8}}},                             // a 9 takes only (7, 8)
      {{0x83, 0x84, 0x86, 0x87, 0x21}, 0x85, {{3, 4}, {4, 6}, {6, 7}}},       // three pairs in order
      {{0x43, 0x44}, 0x22, {}},                                               // another suit
  };
  for (const Case &c : cases) {
    SetOwnRow(d, c.hand);
    // The search is called directly here, so the test sorts the row itself; ChooseChi does that on
    // its own before it searches.
    SortOwnHand(d, d.custom[0].count);
    const auto pairs = ChiCandidates(d, c.claimed);
    // Stops the test on a wrong count, because the loop below indexes c.ranks by the position in
    // pairs.
    ASSERT_EQ(pairs.size(), c.ranks.size()) << c.claimed;
    for (std::size_t k = 0; k < pairs.size(); ++k) {
      EXPECT_LT(pairs[k][0], pairs[k][1]);
      EXPECT_EQ(TileRank(Tile(pairs[k][0])), c.ranks[k][0]) << c.claimed;
      EXPECT_EQ(TileRank(Tile(pairs[k][1])), c.ranks[k][1]) << c.claimed;
    }
  }
}

// The sorted row 0x43 0x44 0x44 0x46 fills entries 4 to 7. Both pairs that need a 4 take entry 6,
// the later copy, so entry 5 appears in neither.
TEST_F(ChoosersTest, AChowTakesTheLaterCopyAndSkipsTheSpecialCopies) {
  SetOwnRow(d, {0x43, 0x44, 0x44, 0x46});
  SortOwnHand(d, 4);
  const auto pairs = ChiCandidates(d, 0x45);
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs[0], (std::array<int, 2>{4, 6}));  // 3 and the second 4
  EXPECT_EQ(pairs[1], (std::array<int, 2>{6, 7}));

  // The special 4 stands first, next to the run of its suit, and takes no
  // part: no pair is left.
  d.SpecialTile = 0x44;
  SetOwnRow(d, {0x43, 0x44, 0x46, 0x21});
  SortOwnHand(d, 4);
  EXPECT_EQ(Tile(4), 0x44);
  // With the 0x44 out of play only 0x43 and 0x46 remain in the suit, and a claimed 5 needs (3, 4),
  // (4, 6) or (6, 7).
  EXPECT_TRUE(ChiCandidates(d, 0x45).empty());
}

// A claimed 0x21 can be joined only by 0x22 and 0x23, so there is nothing to choose and the frame
// is queued without pictures. ChiPair then holds the pair's positions in the sorted row, not in
// the order given here.
TEST_F(ChoosersTest, OneChowIsSentAtOnce) {
  SetOwnRow(d, {0x23, 0x45, 0x22, 0x46});  // the chooser sorts the hand first
  d.table.CurTile = 0x21;
  d.session.CurTileImg = 100;
  ChooseChi(d, 0x21, bar);
  EXPECT_FALSE(bar.op[0].visible);
  const auto sent = TakeSent(d);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(Value(sent[0], 0), OpChi);
  EXPECT_EQ(Tile(d.claim.ChiPair[0]), 0x22);
  EXPECT_EQ(Tile(d.claim.ChiPair[1]), 0x23);
  EXPECT_EQ(bar.countdown, CountdownShow::Keep);
  // The chooser adds no voice of its own for a chow; the one ending in 01 comes with the click on
  // the button.
  EXPECT_TRUE(bar.voices.empty());
  // The tile sizes of the four sides are the standing ones.
  EXPECT_EQ(d.table.TileW, (std::array<std::int16_t, 4>{48, 35, 37, 35}));
  EXPECT_EQ(d.table.TileH, (std::array<std::int16_t, 4>{78, 66, 50, 66}));
}

TEST_F(ChoosersTest, SeveralChowsAreShownInRowsOfTwoAboveTheButtons) {
  for (const double scale : {1.0, 0.78125}) {
    SetUpTable(d, scale);
    // Clears what the first scale left, so that the second round has to fill the pictures itself.
    for (auto &c : bar.chi) c = ChoicePicture{};
    SetOwnRow(d, {0x83, 0x84, 0x86, 0x87, 0x21});
    ChooseChi(d, 0x85, bar);
    EXPECT_TRUE(TakeSent(d).empty());
    const double w = scale == 1.0 ? 38 : 30;  // 0.8 x 48 and 0.8 x 38, whole pixels
    const double h = scale == 1.0 ? 62 : 49;  // 0.8 x 78 and 0.8 x 61
    for (int k = 0; k < 6; ++k) {
      const ChoicePicture &c = bar.chi[I(k)];
      EXPECT_TRUE(c.visible && c.enabled && c.front);
      // Two pictures form one row and one pair, the first pair at the bottom. A row rises by 0.8
      // of a picture's height, so rows overlap: at scale 1 picture 5 stands at x = 400 + 38 = 438
      // and y = 600 - 2 x 49.6 = 500.8.
      EXPECT_EQ(c.rect, QRectF(400 + (k % 2) * w, 600 - (k / 2) * 0.8 * h, w, h)) << k << " at " << scale;
      EXPECT_EQ(c.picIndex, PicIndex(kOwnHandBlock, Tile(d.claim.ChiPair[I(k)])));
    }
    for (const BarButton &b : bar.op) EXPECT_FALSE(b.visible || b.enabled);
    EXPECT_EQ(bar.countdown, CountdownShow::Show);
    EXPECT_TRUE(d.session.CountdownOn);
  }
}

// The claimed 0x23 finds just one tile of its suit, 0x22. The chooser then sends nothing, switches
// the countdown back on and leaves the buttons as they were.
TEST_F(ChoosersTest, AChowWithoutTwoTilesOfTheSuitLetsTheCountdownRunAgain) {
  SetOwnRow(d, {0x22, 0x45, 0x46});
  d.session.CountdownOn = false;
  const auto before = bar.op;
  ChooseChi(d, 0x23, bar);
  EXPECT_TRUE(TakeSent(d).empty());
  EXPECT_TRUE(d.session.CountdownOn);
  EXPECT_EQ(d.session.CountdownSecs, 8);
  EXPECT_EQ(bar.countdown, CountdownShow::Show);
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(bar.op[i].visible, before[i].visible);
}

TEST_F(ChoosersTest, GangCandidatesObeyTheListedTilesAndLeaveTheSpecialTilesOut) {
  SetOwnRow(d, {0x43, 0x43, 0x43, 0x43, 0x25, 0x25, 0x25, 0x25, 0x81, 0x81, 0x81, 0x81, 0x89});
  d.claim.OpMask = OpConcealedGang;
  // 0x81 is listed and also special, so its absence from the result shows that being special
  // outweighs the list. 0x43 is special and not listed.
  d.claim.canGang = {0x25, 0x81, 0};
  d.SpecialTile = 0x81;
  d.commands.SpecialTile2 = 0x43;
  using G = GangCandidate;
  // The gang button: only listed tiles, never a special one.
  EXPECT_EQ(GangCandidates(d, GangSearch::Gang), (std::vector<G>{{8, GangKind::Concealed}}));
  // The bu button: every four but the special ones.
  EXPECT_EQ(GangCandidates(d, GangSearch::Bu), (std::vector<G>{{8, GangKind::Concealed}}));
  // With an empty list the gang button's search finds nothing, while the finder below still
  // returns all three fours, at entries 4, 8 and 12.
  d.claim.canGang = {0, 0, 0};
  EXPECT_TRUE(GangCandidates(d, GangSearch::Gang).empty());
  // The automatic play's finder leaves nothing out.
  EXPECT_EQ(GangCandidates(d, GangSearch::Finder),
            (std::vector<G>{{4, GangKind::Concealed}, {8, GangKind::Concealed}, {12, GangKind::Concealed}}));
}

TEST_F(ChoosersTest, ExposedAndAddedKongCandidates) {
  // A peng of 0x29 in the first meld, three 0x46 and the claimed 0x46.
  Player &me = d.custom[0];
  // The row starts at entry 7 here: the 0x29 that can join the peng is entry 7, and the three 0x46
  // are entries 8 to 10.
  SetOwnRow(d, {0x29, 0x46, 0x46, 0x46, 0x81}, 7, 6);
  for (int k = 1; k <= 3; ++k) me.hand[I(k)] = HandEntry{StatePeng, 0x29, static_cast<std::int16_t>(20 + k)};
  d.table.CurTile = 0x46;
  d.claim.OpMask = OpExposedGang | OpAddedGang;
  d.claim.canGang = {0x46, 0x29, 0};
  using G = GangCandidate;
  // An added kong is given by the position of the single tile, an exposed one by the first of its
  // three. Shortening the list below drops one or the other.
  EXPECT_EQ(GangCandidates(d, GangSearch::Gang), (std::vector<G>{{7, GangKind::Added}, {8, GangKind::Exposed}}));
  d.claim.canGang = {0x46, 0, 0};
  EXPECT_EQ(GangCandidates(d, GangSearch::Gang), (std::vector<G>{{8, GangKind::Exposed}}));
  d.claim.canGang = {0x29, 0, 0};
  EXPECT_EQ(GangCandidates(d, GangSearch::Gang), (std::vector<G>{{7, GangKind::Added}}));
}

TEST_F(ChoosersTest, AnAddedKongComesOnlyFromAConfirmedPeng) {
  // A chow of 0x21 0x22 0x23, a peng of 0x29, and in the meld slots a peng
  // of 0x46 sent but not confirmed.
  Player &me = d.custom[0];
  // The row starts at entry 10, so 0x29 is entry 11 and 0x46 entry 12. Both match a peng by tile,
  // but the one in entries 7 to 9, just before the row, is still unconfirmed, so entry 12 must not
  // be offered.
  SetOwnRow(d, {0x21, 0x29, 0x46, 0x81}, 10, 9);
  for (int k = 1; k <= 3; ++k) {
    me.hand[I(k)] = HandEntry{StateChi, static_cast<std::int16_t>(0x20 + k), static_cast<std::int16_t>(20 + k)};
    me.hand[I(k + 3)] = HandEntry{StatePeng, 0x29, static_cast<std::int16_t>(23 + k)};
    me.hand[I(k + 6)] = HandEntry{StatePeng, 0x46, static_cast<std::int16_t>(26 + k)};
  }
  d.claim.OpMask = OpAddedGang;
  using G = GangCandidate;
  EXPECT_EQ(GangCandidates(d, GangSearch::Bu), (std::vector<G>{{11, GangKind::Added}}));

  // The exposed search stops at its first three.
  SetOwnRow(d, {0x46, 0x46, 0x46, 0x46});
  // Four equal tiles hold a run of three at entry 4 and another at entry 5; a single candidate is
  // expected, not two overlapping ones.
  d.table.CurTile = 0x46;
  d.claim.OpMask = OpExposedGang;
  EXPECT_EQ(GangCandidates(d, GangSearch::Bu), (std::vector<G>{{4, GangKind::Exposed}}));
}

TEST_F(ChoosersTest, OneKongIsSentAtOnceWithItsVoice) {
  struct Case {
    bool gang;
    std::int16_t op;  // the kong's kind, concealed or exposed
    const char *voice;
    bool handDisabled;
  };
  for (const Case c : {Case{true, OpConcealedGang, "vab1204", true}, Case{true, OpExposedGang, "vab1203", true},
                       Case{false, OpConcealedGang, "vab1205", false}, Case{false, OpExposedGang, "vab1205", false}}) {
    SetUpTable(d);
    // Every picture starts enabled, so a disabled one afterwards is the chooser's doing.
    for (TilePicture &p : d.table.tiles.pic) p.enabled = true;
    bar = ClaimBar{};
    bar.op[2].visible = bar.op[5].visible = true;
    if (c.op == OpConcealedGang) {
      SetOwnRow(d, {0x43, 0x43, 0x43, 0x43, 0x25});
    } else {
      // Three in the hand are enough here, since the claimed 0x43 is the fourth.
      SetOwnRow(d, {0x43, 0x43, 0x43, 0x25});
    }
    d.table.CurTile = 0x43;
    d.claim.OpMask = c.op;
    d.claim.canGang = {0x43, 0, 0};
    // Set by hand because the choosers are called directly; a click on the button would set it.
    // The frame is expected to carry it in byte 16.
    d.IsGang = c.gang ? 1 : 0;
    c.gang ? ChooseGang(d, bar) : ChooseBu(d, bar);
    const auto sent = TakeSent(d);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Value(sent[0], 0), c.op);
    EXPECT_EQ(sent[0][16], c.gang ? 1 : 0);
    EXPECT_EQ(d.claim.GangCand[0], 4);
    EXPECT_EQ(bar.voices, std::vector<QString>{QString::fromLatin1(c.voice)});
    EXPECT_FALSE(bar.op[2].visible);
    // The picture took its face in the search but stays as it was.
    EXPECT_EQ(bar.gang[0].picIndex, PicIndex(kOwnHandBlock, 0x43));
    EXPECT_FALSE(bar.gang[0].visible);
    for (int i = 4; i < 4 + d.custom[0].count; ++i) {
      // A kong from the gang button stops clicks on the hand, one from the bu button leaves them
      // working.
      EXPECT_EQ(d.table.tiles.pic[I(testing_support::kFirstPicture + i)].enabled, !c.handDisabled) << i;
    }
  }
}

// Each kong needs one picture, so they form a single column: the second stands at y = 600 - 0.8 x
// 62 = 550.4. Button 2 stays visible beside the choice and the other five are hidden.
TEST_F(ChoosersTest, SeveralKongsAreShownWithHalfTheCountdown) {
  SetOwnRow(d, {0x43, 0x43, 0x43, 0x43, 0x25, 0x25, 0x25, 0x25, 0x81});
  d.claim.OpMask = OpConcealedGang;
  d.claim.canGang = {0x43, 0x25, 0};
  d.table.TileW[0] = 48;  // as the button left them
  d.table.TileH[0] = 78;
  for (BarButton &b : bar.op) b.visible = true;
  ChooseGang(d, bar);
  EXPECT_TRUE(TakeSent(d).empty());
  EXPECT_EQ(d.session.CountdownSecs, 4);
  EXPECT_EQ(bar.countdown, CountdownShow::Show);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(bar.op[I(i)].visible, i == 2) << i;
  for (int k = 0; k < 2; ++k) {
    EXPECT_TRUE(bar.gang[I(k)].visible && bar.gang[I(k)].enabled);
    EXPECT_EQ(bar.gang[I(k)].rect, QRectF(500, 600 - k * 0.8 * 62, 38, 62)) << k;
  }
  EXPECT_EQ(bar.gang[1].picIndex, PicIndex(kOwnHandBlock, 0x25));
  EXPECT_FALSE(bar.gang[2].visible);

  // No candidate: no picture, the countdown at half all the same.
  bar = ClaimBar{};
  // The listed 0x89 is not in the hand, so the search comes back empty.
  d.claim.canGang = {0x89, 0, 0};
  d.session.CountdownSecs = 8;
  ChooseGang(d, bar);
  EXPECT_EQ(d.session.CountdownSecs, 4);
  EXPECT_FALSE(bar.gang[0].visible);
}

// Two fours are available, which would normally be shown as a choice. In phase 3 the first one,
// 0x43, is sent instead, with neither voice nor pictures.
TEST_F(ChoosersTest, BuAfterTheCountdownRanOutSendsTheFirstCandidateQuietly) {
  SetOwnRow(d, {0x43, 0x43, 0x43, 0x43, 0x25, 0x25, 0x25, 0x25, 0x81});
  d.claim.OpMask = OpConcealedGang;
  d.session.PromptPhase = 3;
  ChooseBu(d, bar);
  const auto sent = TakeSent(d);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(Value(sent[0], 3), 0x43);
  EXPECT_TRUE(bar.voices.empty());
  EXPECT_FALSE(bar.gang[0].visible);
}

// The finder reports true when the special tile is the sole candidate. It takes a lone 0x81 among
// six concealed tiles, but not among five, nor when there are two of them.
TEST_F(ChoosersTest, TheFinderCountsTheSpecialTile) {
  d.SpecialTile = 0x81;
  d.claim.OpMask = OpAddedGang;
  SetOwnRow(d, {0x81, 0x21, 0x22, 0x23, 0x24});
  EXPECT_FALSE(FindGangCandidates(d));  // five concealed tiles
  SetOwnRow(d, {0x81, 0x21, 0x22, 0x23, 0x24, 0x25});
  EXPECT_TRUE(FindGangCandidates(d));
  EXPECT_EQ(d.claim.GangCand[0], 4);
  SetOwnRow(d, {0x81, 0x81, 0x22, 0x23, 0x24, 0x25});
  EXPECT_FALSE(FindGangCandidates(d));
  // The special tile comes second after a concealed four: not alone.
  d.claim.OpMask = OpAddedGang | OpConcealedGang;
  SetOwnRow(d, {0x81, 0x21, 0x21, 0x21, 0x21, 0x25});
  EXPECT_FALSE(FindGangCandidates(d));
  // Concealed fours are stored before the special tile, although the 0x81 at entry 4 stands ahead
  // of the four at entry 5.
  EXPECT_EQ(d.claim.GangCand[0], 5);
  EXPECT_EQ(d.claim.GangCand[1], 4);
  // Without the added kong's bit the special tile is no candidate.
  d.claim.OpMask = OpConcealedGang;
  SetOwnRow(d, {0x81, 0x21, 0x22, 0x23, 0x24, 0x25});
  // The previous part left 5 and 4 here; without clearing, the zero expected below could not tell
  // that no candidate was stored.
  d.claim.GangCand = {};
  EXPECT_FALSE(FindGangCandidates(d));
  EXPECT_EQ(d.claim.GangCand[0], 0);
}

}  // namespace
}  // namespace mj
