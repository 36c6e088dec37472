/*
 * Checks what a click does to an open claim prompt: the six buttons, the chow and kong pictures
 * that may follow, and the right mouse button. A button click is accepted in phase 0 and moves the
 * prompt on, either queueing an answer or handing over to a choice, and a picture click then
 * finishes that choice in phase 1. In phase 3 the clicks tried here are refused. Client data and
 * bar carry the state from one click to the next, so the tests open a fresh prompt before each
 * independent case.
 */
#include "hands/claim_clicks.h"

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
// Values take two bytes each, so value 3 has its low byte at kValues + 7. The high byte is
// ignored, and a value above 255 would be compared by its low part only.
int Value(const Frame &f, int k) { return f[I(frame_pos::kValues + 2 * k + 1)]; }

class ClaimClicksTest : public testing::Test {
 protected:
  ClientData d;
  ClaimBar bar;
  // The default hand has 13 tiles. Against the claimed 0x23 it holds one chow, 0x21 with 0x22, and
  // the two 0x23 that a peng needs.
  void SetUp() override { Prompt({0x21, 0x22, 0x23, 0x23, 0x45, 0x46, 0x47, 0x81, 0x82, 0x83, 0x84, 0x85, 0x89}); }
  // A prompt offering every button on the claimed 0x23, its countdown on.
  void Prompt(const std::vector<int> &hand) {
    SetUpTable(d);
    SetOwnRow(d, hand);
    d.session.LoggedIn = -1;
    d.session.PromptPhase = 0;
    d.session.CountdownStart = 8;
    // Differs from the start value 8, so a restarted countdown can be told from one left alone.
    d.session.CountdownSecs = 6;
    d.session.CountdownOn = true;
    // Not zero, so the tests can see whether an action clears the count: a button click does, a
    // right-click pass does not.
    d.session.TimeoutCount = 2;
    d.claim.OpSent = 0;
    d.claim.OpAllowed.fill(2);
    // No kong is offered by default. Tests that need one set the mask after Prompt, since this
    // line would wipe it.
    d.claim.OpMask = 0;
    d.MyTurn = -1;
    d.table.CurTile = 0x23;
    d.session.CurTileImg = 100;
    bar = ClaimBar{};
    for (int i = 0; i < 6; ++i) bar.op[I(i)] = BarButton{true, true, false, QRectF(350 + 50 * i, 600, 50, 71)};
  }
};

// An accepted click leaves phase 0, clears the timeout count and greys all six buttons, whatever
// the button. The columns hold what differs: the frame, the voice, the countdown and the buttons
// that stay visible.
TEST_F(ClaimClicksTest, EachButtonAnswersThePrompt) {
  struct Case {
    int index;
    bool ownTurn;
    int phase;          // PromptPhase after
    int opSent;         // OpSent after
    int myTurn;         // MyTurn after
    bool countdownOn;   // the countdown after
    int sentOp;         // operation of the frame sent, 0 none
    const char *voice;  // the voice's ending, "" none
    int shown;          // bits of the claim buttons still shown
    int isGang;         // IsGang after (-1 before)
  };
  const std::vector<Case> cases = {
      {0, false, 1, -1, 0, false, OpChi, "01", 0, -1},  // the one chow goes at once
      {1, false, 1, -1, 0, false, OpPeng, "02", 0, -1},
      {2, false, 1, 0, 0, true, 0, "", 1 << 2, 1},       // no kong: the choice runs on the half countdown
      {3, false, 2, 0, 0, false, OpHu, "09", 0, -1},     // hu leaves OpSent for a pass to follow
      {4, false, 1, -1, -1, false, OpPass, "", 0, -1},
      {4, true, 1, -1, -1, true, OpPass, "", 0, -1},     // the pass on the own turn keeps the countdown
      {5, false, 1, 0, 0, true, 0, "", 1 << 5, 0},
  };
  for (const Case &c : cases) {
    std::vector<int> hand{0x21, 0x22, 0x23, 0x23, 0x45, 0x46, 0x47, 0x81, 0x82, 0x83, 0x84, 0x85, 0x89};
    // The fourteenth tile makes it the player's own turn, the one difference between the two pass
    // rows.
    if (c.ownTurn) hand.push_back(0x86);
    Prompt(hand);
    d.Detail[0].voiceLang = QStringLiteral("x");
    // Neither 0 nor 1, so a button that leaves IsGang alone can be told from gang, which sets 1,
    // and bu, which sets 0.
    d.IsGang = -1;
    ASSERT_TRUE(OperationClick(d, c.index, bar)) << c.index;
    // Shown is read bit by bit: 1 << 2 is 4, and 4 >> i & 1 gives 1 just for i = 2, so button 2
    // alone stays visible.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(bar.op[I(i)].visible, (c.shown >> i & 1) != 0) << c.index << " button " << i;
    EXPECT_EQ(d.IsGang, c.isGang) << c.index;
    EXPECT_EQ(d.session.PromptPhase, c.phase) << c.index;
    EXPECT_EQ(d.claim.OpSent, c.opSent) << c.index;
    EXPECT_EQ(d.MyTurn, c.myTurn) << c.index;
    EXPECT_EQ(d.session.CountdownOn, c.countdownOn) << c.index;
    EXPECT_EQ(d.session.TimeoutCount, 0) << c.index;
    const auto sent = TakeSent(d);
    ASSERT_EQ(sent.size(), c.sentOp != 0 ? 1u : 0u) << c.index;
    if (c.sentOp != 0) {
      EXPECT_EQ(Value(sent[0], 0), c.sentOp) << c.index;
    }
    if (*c.voice != '\0') {
      ASSERT_EQ(bar.voices.size(), 1u) << c.index;
      EXPECT_TRUE(bar.voices[0].endsWith(QString::fromLatin1(c.voice))) << c.index;
    } else {
      EXPECT_TRUE(bar.voices.empty()) << c.index;
    }
    // Every button greyed and disabled at the end; claims clear OpAllowed.
    for (const BarButton &b : bar.op) EXPECT_TRUE(b.greyed && !b.enabled) << c.index;
    EXPECT_EQ(d.claim.OpAllowed[0], c.index == 4 ? 2 : 0) << c.index;
    // A second click does nothing.
    ClaimBar again = bar;
    // Tries a button other than the one clicked: pass after a claim, hu after a pass. The prompt
    // as a whole is answered, not just that button.
    EXPECT_FALSE(OperationClick(d, c.index == 4 ? 3 : 4, again));
  }
}

// A click is refused when the button's OpAllowed entry is 0, before login, or once the countdown
// has run out.
TEST_F(ClaimClicksTest, ButtonsAnswerOnlyAnOpenPromptTheyOffer) {
  d.claim.OpAllowed[1] = 0;
  EXPECT_FALSE(OperationClick(d, 1, bar));
  d.session.LoggedIn = 0;
  EXPECT_FALSE(OperationClick(d, 0, bar));
  d.session.LoggedIn = -1;
  d.session.PromptPhase = 3;
  EXPECT_FALSE(OperationClick(d, 0, bar));
  EXPECT_FALSE(OperationClick(d, 6, bar));
  EXPECT_TRUE(TakeSent(d).empty());
  // A refused click does not count as a sign of life: the timeout count keeps its 2, where an
  // accepted click would reset it.
  EXPECT_EQ(d.session.TimeoutCount, 2);
}

// The claimed 0x23 finds only one tile of its suit. The click still counts as accepted, but
// ChooseChi gives up before it hides button 0, while the other five are hidden by the click
// itself.
TEST_F(ClaimClicksTest, ChiWithOneTileOfTheSuitLeavesTheChiButtonShown) {
  Prompt({0x23, 0x45, 0x46, 0x47, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89});
  ASSERT_TRUE(OperationClick(d, 0, bar));
  EXPECT_TRUE(TakeSent(d).empty());
  EXPECT_TRUE(bar.op[0].visible);
  for (int i = 1; i < 6; ++i) EXPECT_FALSE(bar.op[I(i)].visible) << i;
}

TEST_F(ClaimClicksTest, TheGangButtonSortsTheHandOnlyWhenAConcealedKongIsOffered) {
  // Four 0x43 apart in the row: found once the hand is sorted.
  for (const std::int16_t mask : {OpConcealedGang, OpExposedGang}) {
    Prompt({0x43, 0x21, 0x43, 0x43, 0x43});
    // The claimed tile is not in question: with 0x45 and no 0x45 in the hand, the exposed mask has
    // nothing to find, even though three 0x43 stand together in entries 6 to 8.
    d.table.CurTile = 0x45;
    d.claim.OpMask = mask;
    d.claim.canGang = {0x43, 0, 0};
    ASSERT_TRUE(OperationClick(d, 2, bar)) << mask;
    const Player &me = d.custom[0];
    std::vector<int> row;
    // Entries 4 to 8 are the five tiles dealt above, read back to see whether their order changed.
    for (int k = 4; k <= 8; ++k) row.push_back(me.hand[I(k)].tile);
    const auto sent = TakeSent(d);
    if (mask == OpConcealedGang) {
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(Value(sent[0], 0), OpConcealedGang);
      EXPECT_EQ(Value(sent[0], 1), 0x43);
      // Only the fact of a new order is checked, since the frame already shows that the four were
      // found together.
      EXPECT_NE(row, (std::vector<int>{0x43, 0x21, 0x43, 0x43, 0x43}));
    } else {
      EXPECT_TRUE(sent.empty());
      EXPECT_EQ(row, (std::vector<int>{0x43, 0x21, 0x43, 0x43, 0x43}));
    }
  }
}

TEST_F(ClaimClicksTest, KongChoicesTakeTheOwnHandsTileSize) {
  // The discard size was last set; the button sets the hand's size back
  // before the choice pictures are sized from it.
  Prompt({0x21, 0x21, 0x21, 0x21, 0x43, 0x43, 0x43, 0x43, 0x45});
  d.claim.OpMask = OpConcealedGang;
  d.table.TileW[0] = 36;
  d.table.TileH[0] = 50;
  ASSERT_TRUE(OperationClick(d, 5, bar));
  EXPECT_TRUE(TakeSent(d).empty());
  for (int k = 0; k < 2; ++k) {
    EXPECT_TRUE(bar.gang[I(k)].visible) << k;
    // 0.8 x 48 and 0.8 x 78 in whole pixels. From the 36 x 50 set above, the pictures would come
    // out as 29 x 40.
    EXPECT_EQ(bar.gang[I(k)].rect.size(), QSizeF(38, 62)) << k;
  }
}

// The hand holds a single 0x23, so no peng can be sent. OpSent stays 0 and the countdown goes from
// 6 back to 8, which leaves the prompt waiting with its buttons already used up.
TEST_F(ClaimClicksTest, PengWithoutAPairRestartsTheCountdown) {
  Prompt({0x21, 0x22, 0x23, 0x45, 0x46, 0x47, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x89});
  ASSERT_TRUE(OperationClick(d, 1, bar));
  EXPECT_TRUE(TakeSent(d).empty());
  EXPECT_EQ(d.claim.OpSent, 0);
  EXPECT_TRUE(d.session.CountdownOn);
  EXPECT_EQ(d.session.CountdownSecs, 8);
  EXPECT_EQ(bar.countdown, CountdownShow::Show);
  EXPECT_EQ(d.session.PromptPhase, 1);  // the countdown's end sends the pass
}

// Hu and bu, buttons 3 and 5, leave the notice up. For the other four, the bar's flag and
// ZhahuShown have to change together.
TEST_F(ClaimClicksTest, TheFalseWinNoticeGoesWithChiPengGangAndPass) {
  for (int i = 0; i < 6; ++i) {
    Prompt({0x21, 0x22, 0x23, 0x23, 0x45});
    d.session.ZhahuShown = -1;
    OperationClick(d, i, bar);
    const bool down = i == 0 || i == 1 || i == 2 || i == 4;
    EXPECT_EQ(bar.zhahuDown, down) << i;
    EXPECT_EQ(d.session.ZhahuShown, down ? 0 : -1) << i;
  }
}

TEST_F(ClaimClicksTest, ChowPicturesChooseTheirPair) {
  // Pictures 2p and 2p + 1 stand for pair p. Picture 3 therefore picks pair 1, entries 6 and 7,
  // and picture 4 picks pair 2, entries 8 and 9. The chosen pair is copied to the front of
  // ChiPair, from where it is sent.
  d.claim.ChiPair = {4, 5, 6, 7, 8, 9};
  d.session.PromptPhase = 1;
  d.session.CountdownSecs = 3;
  for (auto &c : bar.chi) c.visible = c.enabled = true;
  ASSERT_TRUE(ChiClick(d, 3, bar));
  EXPECT_FALSE(d.session.CountdownOn);
  EXPECT_EQ(d.session.CountdownSecs, 8);
  EXPECT_EQ(d.claim.ChiPair[0], 6);
  EXPECT_EQ(d.claim.ChiPair[1], 7);
  EXPECT_EQ(TakeSent(d).size(), 1u);
  for (const auto &c : bar.chi) EXPECT_FALSE(c.visible || c.enabled);
  EXPECT_FALSE(bar.op[0].visible);
  // The first click overwrote the front pair, so the list is filled again.
  d.claim.ChiPair = {4, 5, 6, 7, 8, 9};
  // The first click has already hidden and disabled the pictures, yet this one is accepted:
  // ChiClick does not look at their flags, so whoever calls it has to.
  ASSERT_TRUE(ChiClick(d, 4, bar));
  EXPECT_EQ(d.claim.ChiPair[0], 8);
  EXPECT_EQ(d.claim.ChiPair[1], 9);
  EXPECT_EQ(TakeSent(d).size(), 1u);
  // Before the server took the client, or after the countdown ran out, the
  // pictures answer nothing.
  d.session.LoggedIn = 0;
  EXPECT_FALSE(ChiClick(d, 0, bar));
  EXPECT_EQ(GangClick(d, 0, bar), GangRule::Refused);
  d.session.LoggedIn = -1;
  d.session.PromptPhase = 3;
  EXPECT_FALSE(ChiClick(d, 0, bar));
  EXPECT_EQ(GangClick(d, 0, bar), GangRule::Refused);
  EXPECT_TRUE(TakeSent(d).empty());
}

// The kinds are tried in the order special added, added, concealed, exposed, and the first that
// fits is sent. The added rule compares the tile with its right neighbour, or with the left one at
// the row's end: entry 7 of a four-tile row is compared with entry 6. A concealed kong needs four
// equal tiles from the chosen entry on, so three 0x43 from entry 5 would need entry 8, past the
// row.
TEST_F(ClaimClicksTest, KongChoiceRules) {
  struct Case {
    const char *name;
    std::vector<int> hand;  // from entry 4
    int chosen;             // hand index behind the clicked picture
    int mask;
    GangRule rule;
    int sentOp;  // 0 none
    int voices;  // kong voices played
  };
  const std::vector<Case> cases = {
      {"special tile added", {0x81, 0x81, 0x21, 0x22}, 4, OpAddedGang, GangRule::SpecialAdded, OpAddedGang, 1},
      {"added, neighbour differs", {0x21, 0x35, 0x45, 0x46}, 4, OpAddedGang, GangRule::Added, OpAddedGang, 1},
      {"added at the row's end looks left", {0x21, 0x35, 0x45, 0x46}, 7, OpAddedGang, GangRule::Added, OpAddedGang,
       1},
      // The added rule speaks before it looks at the neighbour.
      {"added with a same neighbour falls to concealed", {0x43, 0x43, 0x43, 0x43, 0x21}, 4,
       OpAddedGang | OpConcealedGang, GangRule::Concealed, OpConcealedGang, 2},
      {"exposed", {0x43, 0x43, 0x43, 0x21}, 4, OpExposedGang, GangRule::Exposed, OpExposedGang, 1},
      {"concealed before exposed", {0x43, 0x43, 0x43, 0x43}, 4, OpExposedGang | OpConcealedGang, GangRule::Concealed,
       OpConcealedGang, 1},
      {"exposed without three", {0x43, 0x43, 0x21, 0x22}, 4, OpExposedGang, GangRule::None, 0, 0},
      {"added with a same neighbour only", {0x43, 0x43, 0x21}, 4, OpAddedGang, GangRule::None, 0, 1},
      {"added at the row's end with a same left neighbour", {0x21, 0x35, 0x46, 0x46}, 7, OpAddedGang, GangRule::None,
       0, 1},
      {"concealed past the row's end", {0x21, 0x43, 0x43, 0x43}, 5, OpConcealedGang, GangRule::None, 0, 0},
  };
  for (const Case &c : cases) {
    Prompt(c.hand);
    d.SpecialTile = 0x81;
    d.session.PromptPhase = 1;
    d.session.CountdownOn = true;
    d.session.CountdownSecs = 3;
    d.IsGang = 1;
    d.claim.OpMask = static_cast<std::int16_t>(c.mask);
    // The clicked picture is number 1, so its candidate goes into slot 1. When a kong is sent,
    // that index must have moved to slot 0.
    d.claim.GangCand[1] = static_cast<std::int16_t>(c.chosen);
    for (auto &g : bar.gang) g.visible = g.enabled = true;
    EXPECT_EQ(GangClick(d, 1, bar), c.rule) << c.name;
    EXPECT_EQ(static_cast<int>(bar.voices.size()), c.voices) << c.name;
    // The picture click plays the ending 03 for every kind here, the concealed kong included,
    // unlike ChooseGang, which uses 04 for a concealed one sent at once.
    for (const QString &v : bar.voices) EXPECT_TRUE(v.endsWith(QLatin1String("03"))) << c.name;
    // The pictures go away even when no rule fits and nothing is sent.
    for (const auto &g : bar.gang) EXPECT_FALSE(g.visible || g.enabled) << c.name;
    const auto sent = TakeSent(d);
    // Voices do not tell whether a frame went out: an added kong with a same neighbour speaks once
    // and sends nothing.
    ASSERT_EQ(sent.size(), c.sentOp != 0 ? 1u : 0u) << c.name;
    if (c.sentOp != 0) {
      EXPECT_EQ(Value(sent[0], 0), c.sentOp) << c.name;
      EXPECT_EQ(d.claim.GangCand[0], c.chosen) << c.name;
      EXPECT_FALSE(d.session.CountdownOn) << c.name;
    } else {
      // Nothing sent: the countdown runs again from its start.
      EXPECT_TRUE(d.session.CountdownOn) << c.name;
      EXPECT_EQ(d.session.CountdownSecs, 8) << c.name;
    }
    for (int i = 0; i <= 4; ++i) EXPECT_FALSE(bar.op[I(i)].visible) << c.name;
    EXPECT_TRUE(bar.op[5].visible) << c.name;
    // The gang button's kong stops the hand's clicks.
    EXPECT_FALSE(d.table.tiles.pic[I(testing_support::kFirstPicture + 4)].enabled) << c.name;
    // Switches the pictures back on, for the next case and for the bu part after the loop, which
    // expects an enabled one.
    for (TilePicture &p : d.table.tiles.pic) p.enabled = true;
  }
  // After the bu button the hand keeps its clicks.
  Prompt({0x43, 0x43, 0x43, 0x43});
  d.session.PromptPhase = 1;
  d.IsGang = 0;
  d.claim.OpMask = OpConcealedGang;
  d.claim.GangCand[1] = 4;
  EXPECT_EQ(GangClick(d, 1, bar), GangRule::Concealed);
  EXPECT_TRUE(d.table.tiles.pic[I(testing_support::kFirstPicture + 4)].enabled);
}

// The first case passes; each of the others spoils exactly one condition: login, the right button,
// the pass button being enabled, or phase 0.
TEST_F(ClaimClicksTest, TheRightButtonPassesOnlyAnOpenPromptThatOffersPass) {
  struct Case {
    bool loggedIn, right, passEnabled;
    int phase;
    bool passes;
  };
  for (const Case c : {Case{true, true, true, 0, true}, Case{false, true, true, 0, false},
                       Case{true, false, true, 0, false}, Case{true, true, false, 0, false},
                       Case{true, true, true, 1, false}}) {
    Prompt({0x21, 0x22, 0x23, 0x23});
    d.session.LoggedIn = c.loggedIn ? -1 : 0;
    d.session.PromptPhase = static_cast<std::int16_t>(c.phase);
    d.session.ZhahuShown = -1;
    bar.op[4].enabled = c.passEnabled;
    EXPECT_EQ(RightClickPass(d, c.right, bar), c.passes);
    EXPECT_EQ(TakeSent(d).size(), c.passes ? 1u : 0u);
    // The state checked below belongs to a pass that went out; a refused click is done once no
    // frame was found.
    if (!c.passes) continue;
    EXPECT_EQ(d.session.PromptPhase, 1);
    EXPECT_EQ(d.claim.OpSent, -1);
    EXPECT_FALSE(d.session.CountdownOn);
    EXPECT_EQ(d.session.ZhahuShown, -1);  // left alone
    // Unlike a click on the pass button, which clears the count and takes the notice down, the
    // right button leaves both as they were.
    EXPECT_EQ(d.session.TimeoutCount, 2);
    for (const BarButton &b : bar.op) EXPECT_TRUE(!b.visible && b.greyed);
  }
}

}  // namespace
}  // namespace mj
