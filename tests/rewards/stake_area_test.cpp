/*
 * Checks the reward command frames byte by byte, then drives the stake box and purchase panel by
 * method calls against a fake goods source. A test sets coins, price and owned count, calls the
 * area, and looks at its texts, the notices raised and the frames on the send ring. Reading the
 * ring empties it, so each look sees only what was sent since the last. The closing tests put odd
 * files at the saved stakes' name and expect the stake to go out all the same.
 */
#include "rewards/stake_area.h"

#include "session/ini_file.h"

#include "rewards/reward_frames.h"
#include "odd_files.h"
#include "rewards/fake_goods.h"
#include "rewards/reward_test_frames.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

namespace mj {
namespace {

using testing::TakeSent;
constexpr auto Sent = TakeSent;

// A frame of zeros with the given bytes set.
Frame Expected(std::initializer_list<std::pair<int, int>> bytes) {
  Frame f{};
  for (const auto &[at, v] : bytes) f[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(v);
  return f;
}

// Counts start at byte 21, low byte first: 300 (0x012C) is 44, 1 and 70000 (0x11170) is 0x70,
// 0x11, 0x01. The list key is laid out the same way from byte 16. The builders get no client data,
// so bytes 260 and 261 must be filled from SessionTag by SendFrame.
TEST(RewardFrames, ByteByByteWithTheSessionTag) {
  struct Case {
    const char *name;
    Frame frame;
    Frame expected;
  };
  const std::vector<Case> cases = {
      {"stake of 300", BuyGoodsFrame(kStakeOrder, 3, 300),
       Expected({{3, 93}, {16, 3}, {17, 3}, {21, 44}, {22, 1}, {260, 0x5A}, {261, 0xA5}})},
      {"order of 70000", BuyGoodsFrame(kBuyOrder, 3, 70000),
       Expected({{3, 93}, {16, 2}, {17, 3}, {21, 0x70}, {22, 0x11}, {23, 0x01}, {260, 0x5A}, {261, 0xA5}})},
      {"list above key 0x01020304", PrizeListReqFrame(0x01020304),
       Expected({{3, 94}, {16, 4}, {17, 3}, {18, 2}, {19, 1}, {260, 0x5A}, {261, 0xA5}})},
      {"prize information", PrizePoolReqFrame(), Expected({{3, 95}, {260, 0x5A}, {261, 0xA5}})},
  };
  for (Case c : cases) {
    ClientData d;
    d.SessionTag = {0x5A, 0xA5};
    ASSERT_TRUE(SendFrame(d, c.frame)) << c.name;
    const std::vector<Frame> sent = Sent(d);
    ASSERT_EQ(sent.size(), 1u) << c.name;
    EXPECT_EQ(sent[0], c.expected) << c.name;
  }
}

// Members are built in declaration order: dir before file, whose path it gives, and area after all
// it is built from. The constructor body sets the numbers once area exists, so area has to read
// them at the time of use. 1000 coins less the room base of 200 leave 800 free, enough for 8
// cigarettes at 100.
struct StakeAreaTest : ::testing::Test {
  QTemporaryDir dir;
  ClientData d;
  testing::FakeGoods goods;
  UserChipFile file{dir.filePath(QStringLiteral("userinfo.ini"))};
  std::vector<QString> notices;
  StakeArea area{d, goods, file, [this](const QString &t) { notices.push_back(t); }};

  StakeAreaTest() {
    d.Detail[0].ucoin = 1000;
    d.table.roombase = 200;
    d.custom[0].name = QStringLiteral("ann");
    goods.price[kCigaretteId] = 100;
    goods.owned[kCigaretteId] = 20;
  }
  // The (kind, count) of every command 93 sent.
  std::vector<std::pair<int, std::int32_t>> Orders() {
    std::vector<std::pair<int, std::int32_t>> out;
    for (const Frame &f : Sent(d)) {
      EXPECT_EQ(f[3], 93);
      out.emplace_back(f[16], f[21] | (f[22] << 8) | (f[23] << 16) | (f[24] << 24));
    }
    return out;
  }
  using Orders_t = std::vector<std::pair<int, std::int32_t>>;
};

// The box falls back to the 20 owned, and the panel opens at 1, not at the 10 that are short.
// Typing alone sends no frame.
TEST_F(StakeAreaTest, TypingMoreThanOwnedOpensThePurchasePanelAtOne) {
  area.SetChipText(QStringLiteral("30"));
  EXPECT_EQ(area.chipText(), QStringLiteral("20"));
  EXPECT_TRUE(area.buy().visible);
  EXPECT_EQ(area.buy().count, QStringLiteral("1"));
  EXPECT_EQ(area.buy().total, QStringLiteral("合计：100"));
  EXPECT_EQ(area.buy().free, QStringLiteral("可用金额：800金"));
  EXPECT_TRUE(Orders().empty());
}

// A non-zero maximum is kept, so the second text does not ask. After Reset the answer 0 holds the
// box at 0 and is not kept, so both later texts ask: 1 + 2 = 3.
TEST_F(StakeAreaTest, TheRoomMaximumIsAskedOnceAndAgainWhileZero) {
  area.SetChipText(QStringLiteral("5"));
  area.SetChipText(QStringLiteral("6"));
  EXPECT_EQ(goods.roomMaxAsked, 1);
  EXPECT_EQ(area.MaxChip(), 99);
  area.Reset();
  goods.roomMax = 0;
  area.SetChipText(QStringLiteral("5"));
  EXPECT_EQ(area.chipText(), QStringLiteral("0"));
  area.SetChipText(QStringLiteral("4"));
  EXPECT_EQ(goods.roomMaxAsked, 3);
}

TEST_F(StakeAreaTest, PlusAndMinus) {
  goods.owned[kCigaretteId] = 500;
  struct Case {
    const char *box;
    bool plus;
    const char *after;
  };
  // With 500 owned, the room maximum of 99 is the limit. Plus takes an empty box as 0, and minus
  // stops at 1.
  for (const Case &c : {Case{"99", true, "99"}, Case{"", true, "1"}, Case{"1", false, "1"}, Case{"7", false, "6"},
                        Case{"7", true, "8"}}) {
    area.SetChipText(QString::fromUtf8(c.box));
    if (c.plus) {
      area.AddChip();
    } else {
      area.ReduceChip();
    }
    EXPECT_EQ(area.chipText(), QString::fromUtf8(c.after)) << c.box << (c.plus ? " +1" : " -1");
  }
}

TEST_F(StakeAreaTest, ApplySendsSavesAndLocksUntilTheResults) {
  area.SetChipText(QStringLiteral("6"));
  area.ApplyChip();
  EXPECT_EQ(Orders(), (Orders_t{{3, 6}}));
  EXPECT_TRUE(area.chipApplied());
  EXPECT_EQ(file.GetUserChip(QStringLiteral("ann")), 6);
  area.StakeButtonReady();
  EXPECT_FALSE(area.chipApplied());
}

TEST_F(StakeAreaTest, ApplyOutsideTheLimitsDoesNothing) {
  goods.price[kCigaretteId] = 0;  // the panel stays shut, so the box keeps what is typed
  for (const char *box : {"0", ""}) {
    area.SetChipText(QString::fromUtf8(box));
    area.ApplyChip();
    EXPECT_TRUE(Orders().empty()) << box;
    EXPECT_FALSE(area.chipApplied()) << box;
  }
  // Apply checks the count again: 25 was fine with 30 owned but not with 10. Nothing is saved
  // either, so the file answers 1, as it does for a name with no entry.
  goods.owned[kCigaretteId] = 30;
  area.SetChipText(QStringLiteral("25"));
  goods.owned[kCigaretteId] = 10;  // fewer owned than staked since the box was set
  area.ApplyChip();
  EXPECT_TRUE(Orders().empty());
  EXPECT_EQ(file.GetUserChip(QStringLiteral("ann")), 1);
}

// The empty box is filled with 1, the file's answer without an entry, and that change is enough to
// send unforced. The second call finds 1 already there and stays silent; force sends it
// regardless.
TEST_F(StakeAreaTest, RoundStakeRefillsAndSendsWhenForcedOrChanged) {
  goods.owned[kCigaretteId] = 10;
  area.SendRoundStake(false);
  EXPECT_EQ(area.chipText(), QStringLiteral("1"));
  EXPECT_EQ(Orders(), (Orders_t{{3, 1}}));
  area.SendRoundStake(false);
  EXPECT_TRUE(Orders().empty());
  area.SendRoundStake(true);
  EXPECT_EQ(Orders(), (Orders_t{{3, 1}}));
}

TEST_F(StakeAreaTest, RoundStakeCases) {
  struct Case {
    const char *saved;  // nullptr: no entry
    std::int32_t owned;
    bool force;
    const char *box;
    std::int32_t sent;  // 0: nothing
  };
  // A saved stake above the owned count drops to 1, not to what is owned: 5 with 3 owned gives 1,
  // 5 with 5 owned stays 5. 150 with 500 owned is cut to the room's 99. With none owned the box
  // shows 0 and no frame goes.
  for (const Case &c : {Case{"5", 3, true, "1", 1}, Case{"5", 8, true, "5", 5}, Case{"5", 5, true, "5", 5},
                        Case{nullptr, 0, true, "0", 0}, Case{"40000", 50, true, "1", 1},
                        Case{"150", 500, true, "99", 99}}) {
    QTemporaryDir here;
    UserChipFile f(here.filePath(QStringLiteral("userinfo.ini")));
    if (c.saved != nullptr) {
      // SaveUserChip creates the entry for ann; its key chip1 is then overwritten directly, so the
      // case's text reaches the file without passing through SaveUserChip.
      f.SaveUserChip(QStringLiteral("ann"), 1);
      classIniFile ini;
      ini.INIFileName(here.filePath(QStringLiteral("userinfo.ini")));
      ini.WriteIniKey(QStringLiteral("user"), QStringLiteral("chip1"), QString::fromUtf8(c.saved));
    }
    goods.owned[kCigaretteId] = c.owned;
    StakeArea a(d, goods, f, [](const QString &) {});
    a.SendRoundStake(c.force);
    EXPECT_EQ(a.chipText(), QString::fromUtf8(c.box)) << c.saved;
    const Orders_t orders = Orders();
    if (c.sent == 0) {
      EXPECT_TRUE(orders.empty()) << c.saved;
    } else {
      EXPECT_EQ(orders, (Orders_t{{3, c.sent}})) << c.saved;
    }
  }
}

TEST_F(StakeAreaTest, PurchasePanelButton) {
  goods.price[kCigaretteId] = 0;
  area.ToggleBuy();
  EXPECT_FALSE(area.buy().visible);  // no price: nothing
  goods.price[kCigaretteId] = 100;
  area.ToggleBuy();
  EXPECT_TRUE(area.buy().visible);
  EXPECT_EQ(area.buy().count, QStringLiteral("1"));
  area.ToggleBuy();
  EXPECT_FALSE(area.buy().visible);
}

TEST_F(StakeAreaTest, HundredsUpAndDown) {
  d.Detail[0].ucoin = 100200;  // affordable 1000
  struct Case {
    const char *box;
    bool up;
    const char *after;
  };
  // Up goes to the next multiple of 100, so 150 gives 200, while down takes off 100, so 250 gives
  // 150. Down from 100 lands on 1 instead of 0, and 80 is left alone.
  for (const Case &c : {Case{"1", true, "100"}, Case{"100", true, "200"}, Case{"150", true, "200"},
                        Case{"250", false, "150"}, Case{"100", false, "1"}, Case{"80", false, "80"}}) {
    area.SetBuyCount(QString::fromUtf8(c.box));
    if (c.up) {
      area.BuyAdd();
    } else {
      area.BuyReduce();
    }
    EXPECT_EQ(area.buy().count, QString::fromUtf8(c.after)) << c.box;
  }
  d.Detail[0].ucoin = 1000;  // affordable 8
  area.SetBuyCount(QStringLiteral("1"));
  // The step to 100 is cut to (1000 - 200) / 100 = 8.
  area.BuyAdd();
  EXPECT_EQ(area.buy().count, QStringLiteral("8"));
}

TEST_F(StakeAreaTest, SubmitBetweenHandsSendsAtOnce) {
  area.SetBuyCount(QStringLiteral("5"));
  area.BuySubmit();
  EXPECT_EQ(Orders(), (Orders_t{{2, 5}}));
  EXPECT_TRUE(notices.empty());
  // The order is not paid yet: 300 are free, and the count is held to 3.
  EXPECT_EQ(area.buy().free, QStringLiteral("可用金额：300金"));
  EXPECT_EQ(area.buy().count, QStringLiteral("3"));
  EXPECT_EQ(area.buy().total, QStringLiteral("合计：300"));
  area.BuySubmit();
  EXPECT_EQ(Orders(), (Orders_t{{2, 3}}));
  EXPECT_EQ(area.buy().free, QStringLiteral("可用金额：0金"));
  area.BuySubmit();
  EXPECT_TRUE(Orders().empty());
  EXPECT_EQ(notices, std::vector<QString>{QStringLiteral("您的可用金额不足！")});
}

// Every cigarette order that goes, the one collected during a hand too,
// counts until the server takes its coins; stakes and a refused frame do
// not count.
TEST_F(StakeAreaTest, OrdersCountUntilTheirCoinsAreTaken) {
  d.settle.g_buy_smoke_num = 5;  // the hand's collected order, sent at its end
  area.SendCmd93(kBuyOrder, kCigaretteId, d.settle.g_buy_smoke_num);
  area.SendCmd93(kStakeOrder, kCigaretteId, 4);
  EXPECT_EQ(area.unpaid(), 500);
  // The 5 now stand as unpaid, so the collected count is cleared before the box is tried: 800 -
  // 500 leaves 300, enough for 3 of the 8 typed.
  d.settle.g_buy_smoke_num = 0;
  area.SetBuyCount(QStringLiteral("8"));
  EXPECT_EQ(area.buy().count, QStringLiteral("3"));
  area.OwnCoinsChanged(100);  // coins given: nothing paid
  EXPECT_EQ(area.unpaid(), 500);
  area.OwnCoinsChanged(-300);
  EXPECT_EQ(area.unpaid(), 200);
  area.OwnCoinsChanged(-1000);
  EXPECT_EQ(area.unpaid(), 0);
  area.SendCmd93(kBuyOrder, kCigaretteId, 2);
  area.Reset();
  EXPECT_EQ(area.unpaid(), 0);
  while (d.net.SendRing.HasFrame()) d.net.SendRing.Take();
  // A frame the send ring refuses is no order.
  Frame filler = BuyGoodsFrame(kStakeOrder, kCigaretteId, 1);
  // Stakes fill the ring because they add nothing to unpaid. The loop ends once SendFrame refuses
  // one, so the order that follows is refused too.
  while (SendFrame(d, filler)) {
  }
  area.SendCmd93(kBuyOrder, kCigaretteId, 2);
  EXPECT_EQ(area.unpaid(), 0);
}

// 150 coins are below the room base of 200. The text shows the whole 150, yet even one cigarette
// at 100 is refused.
TEST_F(StakeAreaTest, SubmitWithoutTheMoneyTellsSo) {
  d.Detail[0].ucoin = 150;
  area.SetBuyCount(QStringLiteral("1"));
  EXPECT_EQ(area.buy().free, QStringLiteral("可用金额：150金"));
  area.BuySubmit();
  EXPECT_TRUE(Orders().empty());
  EXPECT_EQ(notices, std::vector<QString>{QStringLiteral("您的可用金额不足！")});
}

// With CanBuyNow at 1 a submit sends no frame but adds to g_buy_smoke_num. The notice names the
// running total, not the addition: 5 first, then another 5 cut to 3 and told as 8. The third
// submit is cut to 0, adds nothing and raises no notice.
TEST_F(StakeAreaTest, SubmitDuringAHandCollectsUpToTheAffordableCount) {
  d.commands.CanBuyNow = 1;
  const QString told8 = QStringLiteral("您提交购买8根香烟的订单，游戏结束时交易生效！");
  area.SetBuyCount(QStringLiteral("5"));
  area.BuySubmit();
  EXPECT_EQ(d.settle.g_buy_smoke_num, 5);
  EXPECT_EQ(d.settle.g_can_buy_flg, 1);
  EXPECT_EQ(notices.back(), QStringLiteral("您提交购买5根香烟的订单，游戏结束时交易生效！"));
  area.SetBuyCount(QStringLiteral("5"));  // the same text: no validation
  area.BuySubmit();
  EXPECT_EQ(area.buy().count, QStringLiteral("3"));
  EXPECT_EQ(d.settle.g_buy_smoke_num, 8);
  EXPECT_EQ(notices.back(), told8);
  area.BuySubmit();
  EXPECT_EQ(area.buy().count, QStringLiteral("0"));
  EXPECT_EQ(d.settle.g_buy_smoke_num, 8);
  EXPECT_EQ(notices.size(), 2u);
  EXPECT_TRUE(Orders().empty());
}

// Code 8 is backspace, which must pass so that digits can be deleted.
TEST_F(StakeAreaTest, KeyFilter) {
  for (QChar c : {QChar(u'0'), QChar(u'9'), QChar(8)}) EXPECT_TRUE(StakeArea::BuyKeyAccepted(c));
  for (QChar c : {QChar(u'a'), QChar(u'-'), QChar(u'.'), QChar(u' ')}) EXPECT_FALSE(StakeArea::BuyKeyAccepted(c));
}

TEST_F(StakeAreaTest, ResetForgetsEverything) {
  // 30 typed with 20 owned opens the panel and fetches the room maximum, so Reset has something to
  // clear. It also zeroes fields kept in ClientData, outside the area itself.
  area.SetChipText(QStringLiteral("30"));
  area.ApplyChip();
  d.session.StakeDone = -1;
  d.settle.g_buy_smoke_num = 4;
  d.settle.g_can_buy_flg = 1;
  area.Reset();
  EXPECT_EQ(area.chipText(), QString());
  EXPECT_FALSE(area.chipApplied());
  EXPECT_FALSE(area.buy().visible);
  EXPECT_EQ(area.buy().count, QString());
  EXPECT_EQ(area.MaxChip(), 0);
  EXPECT_EQ(d.session.StakeDone, 0);
  EXPECT_EQ(d.settle.g_buy_smoke_num, 0);
  EXPECT_EQ(d.settle.g_can_buy_flg, 0);
}

// The stake goes out at the hand boundary and on apply whatever stands at
// the saved stakes' name; a link there becomes the client's own file.
class StakeAreaOddFile : public StakeAreaTest, public ::testing::WithParamInterface<testing::OddFile> {};

TEST_P(StakeAreaOddFile, TheStakeGoesOutAndNothingWaits) {
  goods.owned[kCigaretteId] = 10;
  ASSERT_TRUE(MakeOddFile(GetParam(), dir.filePath(QStringLiteral("userinfo.ini"))));
  area.SendRoundStake(true);
  EXPECT_EQ(area.chipText(), QStringLiteral("1"));
  EXPECT_EQ(Orders(), (Orders_t{{3, 1}}));
  area.SetChipText(QStringLiteral("6"));
  area.ApplyChip();
  EXPECT_EQ(Orders(), (Orders_t{{3, 6}}));
  EXPECT_TRUE(area.chipApplied());
  // Only a link gives way to a file that can hold the 6. For the other kinds the reader answers 1,
  // as for a missing entry.
  EXPECT_EQ(file.GetUserChip(QStringLiteral("ann")), IsLink(GetParam()) ? 6 : 1);
  if (!IsLink(GetParam())) {
    EXPECT_TRUE(StillOddFile(GetParam(), dir.filePath(QStringLiteral("userinfo.ini"))));
  }
  // For a link the bytes read equal the new file's size, so none came from the link's target; the
  // other kinds are not read at all.
  EXPECT_EQ(file.counts().bytesRead, IsLink(GetParam()) ? QFileInfo(file.path()).size() : 0);
}

INSTANTIATE_TEST_SUITE_P(AtTheName, StakeAreaOddFile,
                         ::testing::Values(testing::OddFile::Fifo, testing::OddFile::LinkToZeros,
                                           testing::OddFile::LinkToRandom, testing::OddFile::Folder,
                                           testing::OddFile::SparseHuge),
                         [](const auto &info) { return testing::OddFileName(info.param); });

}  // namespace
}  // namespace mj
