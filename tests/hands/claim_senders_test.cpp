/*
 * Checks what each claim sender writes into its outgoing frame and into the player's hand. The
 * fixture builds one hand with a discard waiting; a test calls a sender, drains the sent frames,
 * then compares byte ranges, the three meld slots and OpSent. Pass, chi and the kongs turn OpSent
 * from 0 to -1, while a claim refused for its tiles or indexes sends nothing and leaves it at 0.
 */
#include "hands/claim_senders.h"

#include "support/tile_steps.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

using testing_support::SetUpTable;
using testing_support::TakeSent;

std::size_t I(int i) { return static_cast<std::size_t>(i); }

// Both ends are included, so 2 to 16 gives 15 values.
std::vector<int> Bytes(const Frame &f, int from, int to) {
  std::vector<int> out;
  for (int i = from; i <= to; ++i) out.push_back(f[I(i)]);
  return out;
}

class ClaimSendersTest : public testing::Test {
 protected:
  ClientData d;
  void SetUp() override {
    SetUpTable(d, 1.0, 4);
    d.ActionTag = 5;
    d.SessionTag = {0x12, 0x34};
    // These fill entries 7 to 17, and an entry's picture is its index plus 70: the four 0x29 at 13
    // to 16 have pictures 83 to 86.
    const std::vector<int> tiles{0x44, 0x45, 0x45, 0x46, 0x46, 0x46, 0x29, 0x29, 0x29, 0x29, 0x81};
    Player &me = d.custom[0];
    me.first = 7;
    me.meldEnd = 6;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
      me.hand[7 + i] = HandEntry{StateInHand, static_cast<std::int16_t>(tiles[i]), static_cast<std::int16_t>(77 + i)};
    }
    me.count = static_cast<std::int16_t>(tiles.size());
    d.table.CurTile = 0x46;
    d.session.CurTileImg = 99;
  }
  // Empties the sent queue, so a later TakeSent sees only newer frames. The size check does not
  // stop the test, hence the blank frame when nothing was sent.
  Frame One() {
    const std::vector<Frame> sent = TakeSent(d);
    EXPECT_EQ(sent.size(), 1u);
    return sent.empty() ? Frame{} : sent[0];
  }
  // The three slots that end at meldEnd, which SetUp puts at 6.
  std::vector<HandEntry> Slots() const {
    const Player &me = d.custom[0];
    return {me.hand[4], me.hand[5], me.hand[6]};
  }
};


TEST_F(ClaimSendersTest, PassIsSentOncePerPrompt) {
  EXPECT_TRUE(SendPass(d));
  const Frame f = One();
  EXPECT_EQ(Bytes(f, 2, 16), (std::vector<int>{0, 7, 0, 0, 4, 5, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Bytes(f, 260, 261), (std::vector<int>{0x12, 0x34}));
  EXPECT_EQ(d.claim.OpSent, -1);
  // OpSent is already -1 here, so the second pass is refused.
  EXPECT_FALSE(SendPass(d));
  EXPECT_TRUE(TakeSent(d).empty());
}

TEST_F(ClaimSendersTest, ChiCopiesThePairAndTheDiscard) {
  d.claim.ChiPair = {7, 8, 0, 0, 0, 0};
  EXPECT_TRUE(SendChi(d, 7, 8));
  const Frame f = One();
  EXPECT_EQ(Bytes(f, 3, 3), std::vector<int>{7});
  EXPECT_EQ(Bytes(f, 7, 16), (std::vector<int>{5, 0x00, 0x04, 0x20, 0x44, 0x20, 0x45, 0x20, 0x46, 0}));
  EXPECT_EQ(Slots(), (std::vector<HandEntry>{{StateChi, 0x44, 77}, {StateChi, 0x45, 78}, {StateChi, 0x46, 99}}));
  EXPECT_EQ(d.claim.OpSent, -1);
  const Player &me = d.custom[0];
  // Sending fills the slots but leaves the row's bounds alone.
  EXPECT_EQ(me.meldEnd, 6);
  EXPECT_EQ(me.first, 7);
  EXPECT_EQ(me.count, 11);
  EXPECT_EQ(me.hand[7].tile, 0x44);  // the copied entries stay
}

TEST_F(ClaimSendersTest, PengTakesTheFirstPair) {
  EXPECT_TRUE(SendPeng(d, 0x46));
  const Frame f = One();
  EXPECT_EQ(Bytes(f, 8, 16), (std::vector<int>{0, 8, 0x20, 0x46, 0x20, 0x46, 0x20, 0x46, 0}));
  // 0x46 stands at entries 10 to 12; the first two are copied and the discard, picture 99, takes
  // the last slot.
  EXPECT_EQ(Slots(), (std::vector<HandEntry>{{StatePeng, 0x46, 80}, {StatePeng, 0x46, 81}, {StatePeng, 0x46, 99}}));
}

TEST_F(ClaimSendersTest, PengWithoutAPairSendsNothing) {
  const auto before = Slots();
  // The hand holds a single 0x44, at entry 7.
  EXPECT_FALSE(SendPeng(d, 0x44));
  EXPECT_TRUE(TakeSent(d).empty());
  EXPECT_EQ(Slots(), before);
  EXPECT_EQ(d.claim.OpSent, 0);
}

TEST_F(ClaimSendersTest, TheThreeKongsWithTheirGangByte) {
  struct Case {
    const char *name;
    std::function<bool()> send;
    std::int16_t isGang;
    int op;
    int gangByte;
    std::vector<HandEntry> meld;
    std::vector<int> values;
  };
  // The gang byte is 1 only where IsGang is 1; the reset value -1 gives 0. An added kong sends one
  // tile, in the last of the three pairs.
  const Case cases[] = {
      {"exposed after the gang button", [this] { return SendExposedGang(d, 13); }, 1, 16, 1,
       {{StateExposedGang, 0x29, 83}, {StateExposedGang, 0x29, 84}, {StateExposedGang, 0x29, 85}},
       {0x20, 0x29, 0x20, 0x29, 0x20, 0x29}},
      {"concealed after the bu button", [this] { return SendConcealedGang(d, 13); }, 0, 32, 0,
       {{StateConcealedGang, 0x29, 83}, {StateConcealedGang, 0x29, 84}, {StateConcealedGang, 0x29, 85}},
       {0x20, 0x29, 0x20, 0x29, 0x20, 0x29}},
      {"added after a table reset", [this] { return SendAddedGang(d, 17); }, -1, 64, 0,
       {{StateAddedGang, 0x81, 87}, {}, {}},
       {0, 0, 0, 0, 0x20, 0x81}},
      {"added after the gang button", [this] { return SendAddedGang(d, 17); }, 1, 64, 1,
       {{StateAddedGang, 0x81, 87}, {}, {}},
       {0, 0, 0, 0, 0x20, 0x81}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // An added kong fills slot 4 alone and expects 5 and 6 blank, so nothing may remain from the
    // case before.
    for (int k = 4; k <= 6; ++k) d.custom[0].hand[I(k)] = HandEntry{};
    d.IsGang = c.isGang;
    d.claim.GangCand[0] = 13;
    EXPECT_TRUE(c.send());
    const Frame f = One();
    EXPECT_EQ(Bytes(f, 8, 9), (std::vector<int>{0, c.op}));
    EXPECT_EQ(Bytes(f, 10, 15), c.values);
    EXPECT_EQ(f[16], c.gangByte);
    EXPECT_EQ(Slots(), c.meld);
    EXPECT_EQ(d.claim.OpSent, -1);
  }
}

TEST_F(ClaimSendersTest, HuLeavesOpSentAndTheHand) {
  const auto before = Slots();
  SendHu(d);
  const Frame f = One();
  EXPECT_EQ(Bytes(f, 8, 16), (std::vector<int>{0, 0x80, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(d.claim.OpSent, 0);
  EXPECT_EQ(Slots(), before);
  EXPECT_TRUE(SendPass(d));  // a pass may still follow
}

TEST_F(ClaimSendersTest, IndexesOutsideTheHandSendNothing) {
  // The row ends at entry 17.
  EXPECT_FALSE(SendChi(d, 7, 18));
  // A kong reads three entries in a row, here 16 to 18, one past the end.
  EXPECT_FALSE(SendExposedGang(d, 16));
  EXPECT_FALSE(SendAddedGang(d, -1));
  // Three slots ending at 1 would begin at -1.
  d.custom[0].meldEnd = 1;
  EXPECT_FALSE(SendConcealedGang(d, 13));
  EXPECT_TRUE(TakeSent(d).empty());
  EXPECT_EQ(d.claim.OpSent, 0);
}

}  // namespace
}  // namespace mj
