// The settlement's pure parts: amounts, the win breakdown, the result
// screens' lines and the score history file.
#include "commands/score_history.h"
#include "commands/settlement.h"
#include "session/client_data.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sys/stat.h>

namespace mj {
namespace {

// Builds a player's result frame: seat bit in byte 6, sign in byte 11, amount in bytes 16 to 23
// with the lowest first. The other bytes stay zero.
Frame ResultFrame(int seat, int sign, std::array<std::uint8_t, 8> amount) {
  Frame f{};
  f[3] = 9;
  f[6] = static_cast<std::uint8_t>(seat);
  f[11] = static_cast<std::uint8_t>(sign);
  std::copy(amount.begin(), amount.end(), f.begin() + 16);
  return f;
}

// Writes an eight-cell amount (lowest first) and its sign cell.
void PutAmount(HuRow &row, int low, std::uint64_t magnitude, bool negative) {
  // 10000 is 0x2710, so cells low and low + 1 get 0x10 and 0x27 and the other six get 0. Nine
  // cells are written in all, so low + 8 must still lie inside the row. The score blocks used
  // below, at 55, 64 and 73, follow each other without a gap.
  for (int k = 0; k < 8; ++k) row[static_cast<std::size_t>(low + k)] = static_cast<std::int16_t>((magnitude >> (8 * k)) & 0xFF);
  row[static_cast<std::size_t>(low + 8)] = negative ? 3 : 0;
}

TEST(Settlement, ResultAmountsOfBothSigns) {
  struct Case {
    std::array<std::uint8_t, 8> bytes;
    int sign;
    double coins;
  };
  // The eight bytes are a signed number in two's complement, and a sign byte of 0 negates it: F0
  // D8 FF... is -10000, which becomes 10000 with sign 0. The largest positive amount is not exact
  // as a double; it and the expected literal both round to 2^63, so they compare equal.
  const Case cases[] = {
      {{0x10, 0x27, 0, 0, 0, 0, 0, 0}, 1, 10000},
      {{0x10, 0x27, 0, 0, 0, 0, 0, 0}, 0, -10000},
      {{0xF0, 0xD8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 1, -10000},
      {{0xF0, 0xD8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 0, 10000},
      {{0, 0, 0, 0, 0, 0, 0, 0x80}, 1, -9223372036854775808.0},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, 1, 9223372036854775807.0},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 1, -1},
      {{0, 0, 0, 0, 0, 0, 0, 0}, 0, 0},
  };
  for (const Case &c : cases) {
    const auto r = DecodePlayerResult(ResultFrame(4, c.sign, c.bytes));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->coins, c.coins) << c.bytes[0] << " sign " << c.sign;
    // Plainly negating 0 for sign byte 0 would give minus zero, which equals 0 in the check above;
    // its sign bit gives it away.
    EXPECT_FALSE(std::signbit(r->coins) && r->coins == 0);
  }
  // The magnitude is 2^63, one more than a signed 64-bit integer holds, yet the text must show
  // every digit.
  EXPECT_EQ(AmountText(-9223372036854775808.0), QStringLiteral("-9223372036854775808"));
  EXPECT_EQ(AmountText(-0.0), QStringLiteral("0"));
  // A seat byte that is no seat bit drops the frame.
  EXPECT_FALSE(DecodePlayerResult(ResultFrame(3, 1, {})));
  // The low four bits of 0x18 are 8, a single seat bit. The 3 above has two bits set and names no
  // seat.
  EXPECT_TRUE(DecodePlayerResult(ResultFrame(0x18, 1, {})));  // high bits ignored
}

// The detail frame's numbers are 16-bit and signed with the high byte first, the reverse of the
// amounts in the result frame: 01 2C is 300 and FF FE is -2.
TEST(Settlement, SettleDetailTextStripsNulCharacters) {
  Frame f{};
  f[3] = 17;
  f[6] = 1;
  f[10] = 0x01, f[11] = 0x2C;  // 300
  f[14] = 0xFF, f[15] = 0xFE;  // -2
  // The cells start at byte 16, so cell 81 is byte 97.
  f[16] = 7;
  f[97] = 9;
  // Two zero bytes stand between the first two characters and a run of zeros follows up to byte
  // 253. The text must go on after both: zeros are dropped rather than ending it, the leading
  // blank is trimmed and the inner one stays.
  const std::uint8_t text[] = {0x20, 0xC4, 0xE3, 0, 0, 0xBA, 0xC3, 0x20};
  std::memcpy(&f[235], text, sizeof text);
  f[254] = 0xC4, f[255] = 0xE3;  // a pair ending on the last byte
  const auto r = DecodeSettleDetail(f);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->value1, 300);
  EXPECT_EQ(r->value3, -2);
  EXPECT_EQ(r->cells[0], 7);
  EXPECT_EQ(r->cells[81], 9);
  EXPECT_EQ(r->text, QStringLiteral("你好 你"));
  EXPECT_FALSE(r->text.contains(QChar(0)));
}

TEST(Settlement, CellAmountsAndCaptions) {
  HuRow row{};
  PutAmount(row, 55, 10000, true);
  EXPECT_EQ(CellAmount(row, 55), -10000);
  // Cell 63 is the sign cell of the amount at 55. Clearing it turns -10000 into 10000 with the
  // magnitude cells untouched.
  row[63] = 0;
  EXPECT_EQ(CellAmount(row, 55), 10000);
  EXPECT_EQ(CaptionNumber(QStringLiteral("3")), 3);
  EXPECT_EQ(CaptionNumber(QStringLiteral("x3")), 0);
  EXPECT_EQ(CaptionNumber(QString()), 0);
  EXPECT_EQ(FaceIndexOf(QStringLiteral("12")), 12);
  // A number out of range is treated like text that is no number: both give face 0.
  for (const char *bad : {"20", "-1", "m1", ""}) EXPECT_EQ(FaceIndexOf(QString::fromLatin1(bad)), 0) << bad;
  // The high hex digit picks the suit and the low one is the rank, so 0x25 is 5 of the suit coded
  // 2. The high digit 1 in 0x15 has no suit character, and the rank stands alone.
  EXPECT_EQ(TileName(0x25), QStringLiteral("5条"));
  EXPECT_EQ(TileName(0x47), QStringLiteral("7万"));
  EXPECT_EQ(TileName(0x83), QStringLiteral("3筒"));
  EXPECT_EQ(TileName(0x15), QStringLiteral("5"));
}

// Holds the inputs of AppendHuDetail, starting with no wins and two bird tiles that hit nobody
// (seat -1). Run appends to lists, so they must be emptied before a second run if its lines are to
// be looked at alone.
struct Breakdown {
  ResultLists lists;
  HuTable hu{};
  std::array<std::int16_t, 2> birds{0x25, 0x83};
  std::array<std::int16_t, 2> birdSeat{-1, -1};
  void Run(bool final) { AppendHuDetail(lists, hu, birds, birdSeat, final); }
  QStringList Of(int i) const { return lists.State[static_cast<std::size_t>(i)]; }
};

// A block that no seat has a win in adds no lines, not even padding or a score. The two birds
// still take a line each in every seat's list, with text for seat 2 and empty for the others,
// which keeps the lists equally long.
TEST(Settlement, BreakdownWithNothingHasOnlyBirdLines) {
  Breakdown b;
  b.birdSeat = {2, 2};
  b.Run(true);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(b.Of(i).size(), 2) << i;
  EXPECT_EQ(b.Of(2), (QStringList{QStringLiteral("中鸟：5条"), QStringLiteral("中鸟：3筒")}));
  EXPECT_EQ(b.Of(0), (QStringList{QString(), QString()}));
}

TEST(Settlement, BreakdownOpeningHandWins) {
  Breakdown b;
  // 0x21 has two bits set, and each gives the seat one line. Seat 0 has none and gets two empty
  // lines instead.
  b.hu[1][4] = 0x21;
  // The opening-hand score is read from the block at cell 73, for the loser too: seat 0 shows
  // -200.
  PutAmount(b.hu[1], 73, 600, false);
  PutAmount(b.hu[0], 73, 200, true);
  b.Run(false);
  EXPECT_EQ(b.Of(1).mid(0, 2), (QStringList{QStringLiteral("三四喜"), QStringLiteral("板板胡")}));
  EXPECT_EQ(b.Of(0).mid(0, 2), (QStringList{QString(), QString()}));
  // Two padding lines and two bird lines.
  EXPECT_EQ(b.Of(0).size(), 4);  // the brief screen has no score line
  Breakdown f = b;
  f.lists = {};
  f.Run(true);
  ASSERT_GE(f.Of(1).size(), 3);
  ASSERT_GE(f.Of(0).size(), 3);
  EXPECT_EQ(f.Of(1).at(2), QStringLiteral("起手胡得分：600金币"));
  EXPECT_EQ(f.Of(0).at(2), QStringLiteral("起手胡得分：-200金币"));
}

// Follows the order of the blocks through one full screen. Ten lines are one for block 3, two each
// for blocks 4 and 5, two birds, the win score, one line for the second win and its score. Seat 3
// has no line from block 3, so each of its later lines stands one place higher than in the other
// lists.
TEST(Settlement, BreakdownWaysOfWinning) {
  Breakdown b;
  // Seat 0: self-drawn banker with a clean suit and a robbed gang.
  b.hu[0][11] = 1;
  b.hu[0][12] = 1;
  b.hu[0][41] = 0x10;
  // 0x82 includes bit 0x02, which on its own gives seat 1 the plain win. Seat 0 also has named
  // kinds, so its plain win must not be listed.
  b.hu[0][42] = 0x82;
  PutAmount(b.hu[0], 55, 1200, false);
  // Seat 1: only the plain win; seat 2 gave the discard on a gang; seat 3
  // has a last-tile win.
  b.hu[1][42] = 0x02;
  b.hu[1][50] = 0x20;  // and a second win of one suit with honours
  // The second win has its own score block at 64. Seat 1's first block, at 55, stays 0, and that
  // is why it shows 0 for the first win and 700 for the second.
  PutAmount(b.hu[1], 64, 700, false);
  b.hu[2][7] = 1;
  b.hu[2][10] = 1;
  b.hu[3][7] = 5;
  b.hu[3][9] = 1;
  // The first bird hits seat 0 and the second hits nobody, but both take a line in each list.
  b.birdSeat = {0, -1};
  b.Run(true);
  const QStringList s0 = b.Of(0), s1 = b.Of(1), s2 = b.Of(2), s3 = b.Of(3);
  // Ten lines a seat, and nine for seat 3, which block 3 gives none: a
  // padding line missing fails here, before a later line is read past the
  // end of the list.
  const std::array<qsizetype, 4> sizes{10, 10, 10, 9};
  const std::array<const QStringList *, 4> lists{&s0, &s1, &s2, &s3};
  for (std::size_t i = 0; i < 4; ++i) {
    ASSERT_EQ(lists[i]->size(), sizes[i]) << "seat " << i << ": " << lists[i]->join(QLatin1Char('|')).toStdString();
  }
  // Block 3: seat 2 the line, seats 0 and 1 an empty line, seat 3 (value 5)
  // nothing.
  EXPECT_EQ(s2.at(0), QStringLiteral("杠上炮"));
  EXPECT_EQ(s0.at(0), QString());
  EXPECT_EQ(s3.at(0), QStringLiteral("海捞5条"));
  // Block 4 padded to two lines.
  EXPECT_EQ(s0.mid(1, 2), (QStringList{QStringLiteral("庄家"), QStringLiteral("自摸")}));
  EXPECT_EQ(s2.mid(1, 2), (QStringList{QStringLiteral("点炮"), QString()}));
  EXPECT_EQ(s3.mid(1, 1), (QStringList{QString()}));
  // Block 5: clean suit and robbed gang (no plain win beside a named kind).
  EXPECT_EQ(s0.mid(3, 2), (QStringList{QStringLiteral("清一色"), QStringLiteral("抢杠")}));
  EXPECT_EQ(s1.mid(3, 2), (QStringList{QStringLiteral("屁胡"), QString()}));
  // Birds, then the win scores.
  EXPECT_EQ(s0.at(5), QStringLiteral("中鸟：5条"));
  EXPECT_EQ(s0.at(7), QStringLiteral("胡牌得分：1200金币"));
  EXPECT_EQ(s1.at(7), QStringLiteral("胡牌得分：0金币"));
  // The second win block and its own score cells.
  EXPECT_EQ(s1.at(8), QStringLiteral("将一色"));
  // Seat 0 has no second win but still gets an empty line and a score of 0, so the scores stand
  // side by side.
  EXPECT_EQ(s0.at(8), QString());
  EXPECT_EQ(s1.at(9), QStringLiteral("胡牌得分：700金币"));
  EXPECT_EQ(s0.at(9), QStringLiteral("胡牌得分：0金币"));
}

// A settled round with plain values: stake 100, unit 1 (coins), 1000 coins a seat, and coins won
// and finals at 0. The reference st points into d, so d must be declared before it, and a copied
// Round would still refer to the first one's settle state.
struct Round {
  ClientData d;
  SettleState &st = d.settle;
  Round() {
    d.session.RoundNo = 3;
    for (std::size_t i = 0; i < 4; ++i) {
      d.HuInfo[i][0] = 100;
      d.HuInfo[i][1] = 1;
      d.Detail[i].ucoin = 1000;
      d.Detail[i].cardAmount = 50;
    }
  }
  // The final score is the block at cells 13 to 21, separate from custom[].coins, which feeds the
  // subtotal. A test can therefore make the two differ.
  void Final(int i, std::int64_t v) {
    PutAmount(d.HuInfo[static_cast<std::size_t>(i)], 13, static_cast<std::uint64_t>(v < 0 ? -v : v), v < 0);
  }
  // Lists 0 to 3 are the seats' detail lines; lists 4 to 7 hold the final line of seat i - 4.
  QStringList Of(int i) const { return st.score.State[static_cast<std::size_t>(i)]; }
};

// Coins and finals differ on purpose. Seat 3's subtotal comes from -100, but its final line, its
// coins and its running total come from -1500.
TEST(Settlement, FullResultHeaderFinalsAndHistory) {
  Round r;
  r.d.custom[0].coins = 300;
  r.d.custom[1].coins = -100;
  r.d.custom[2].coins = -100;
  r.d.custom[3].coins = -100;
  r.Final(0, 300);
  r.Final(1, -100);
  r.Final(2, 0);
  r.Final(3, -1500);
  r.d.Detail[3].ucoin = 500;
  r.d.Detail[3].cardAmount = 20;
  // Seat 0 brings 10 from earlier rounds, so its running total becomes 10 + 300 = 310.
  r.d.commands.RoundBase = {10, 0, 0, 0};
  // The level title of seat 0: two double-byte characters.
  r.d.HuInfo[0][22] = 0xC4, r.d.HuInfo[0][23] = 0xE3, r.d.HuInfo[0][24] = 0xBA, r.d.HuInfo[0][25] = 0xC3;
  r.d.HuInfo[0][38] = 1;
  r.st.ResultText = QStringLiteral("附注");
  BuildFullResult(r.d, r.st);
  EXPECT_EQ(r.d.Detail[0].levelText, QStringLiteral("你好"));
  const QStringList s0 = r.Of(0);
  EXPECT_EQ(s0.mid(0, 3), (QStringList{QStringLiteral("   初始金币：1000"), QStringLiteral(" -------------------  "),
                                      QStringLiteral("   房间底金： 100")}));
  EXPECT_TRUE(s0.contains(QStringLiteral("小计：300金币")));
  // The two subtotals differ in the colon. The one with the ASCII colon belongs before a doubling;
  // the one with the wide colon is the result and is shown in either case.
  EXPECT_FALSE(s0.contains(QStringLiteral("小计:300金币")));  // no doubling, no first subtotal
  EXPECT_TRUE(s0.contains(QStringLiteral("灵活封顶")));
  EXPECT_TRUE(s0.contains(QStringLiteral("附注")));
  EXPECT_FALSE(r.Of(1).contains(QStringLiteral("附注")));
  EXPECT_EQ(s0.last(), QStringLiteral("最终分：300金币"));
  EXPECT_EQ(r.Of(4), (QStringList{QStringLiteral("最终分：300金币")}));
  EXPECT_EQ(r.Of(7), (QStringList{QStringLiteral("最终分：-1500金币")}));
  // Coins, records: the floor at 0, a zero final with lost coins is a loss.
  EXPECT_EQ(r.d.Detail[0].ucoin, 1300);
  EXPECT_EQ(r.d.Detail[3].ucoin, 0);
  EXPECT_EQ(r.d.Detail[3].cardAmount, 1);
  // cardValue3 counts won rounds and cardValue4 lost ones. The final score decides, and where it
  // is 0, as for seat 2, the sign of the coins does.
  EXPECT_EQ(r.d.Detail[0].cardValue3, 1u);
  EXPECT_EQ(r.d.Detail[1].cardValue4, 1u);
  EXPECT_EQ(r.d.Detail[2].cardValue4, 1u);
  // The history row and totals.
  EXPECT_EQ(r.st.hero.Num, (QStringList{QStringLiteral("           3")}));
  // The number is right-aligned in nine places before the unit, so the rows of the history line
  // up.
  EXPECT_EQ(r.st.hero.Grade[0], (QStringList{QStringLiteral("      300金币")}));
  EXPECT_EQ(r.st.hero.sumScore[0], QStringLiteral("310金币"));
  EXPECT_EQ(r.st.hero.sumScore[3], QStringLiteral("-1500金币"));
}

// The finals stay 0 here, so seat 2's 40 coins decide, the opposite of the lost case above.
TEST(Settlement, ZeroFinalWithWonCoinsCountsAsWon) {
  Round r;
  r.d.custom[2].coins = 40;
  BuildFullResult(r.d, r.st);
  EXPECT_EQ(r.d.Detail[2].cardValue3, 1u);
  EXPECT_EQ(r.d.Detail[2].cardValue4, 0u);
}

TEST(Settlement, SubtotalsWithDoubling) {
  // The dice caption counts only when dice is 1: the second case has the caption 3 and is not
  // tripled. A non-zero wealth rate switches the wealth doubling on, but its factor is read from
  // the text, so rate 5 with an unreadable text gives 0 and not 500.
  struct Case {
    std::int16_t dice;
    QString diceCaption;
    std::int64_t wealthRate;
    QString wealthText;
    QStringList expected;
  };
  const QString sub = QStringLiteral("小计:100金币");
  const Case cases[] = {
      {1, QStringLiteral("3"), 0, QString(), {sub, QStringLiteral("骰子加倍 ×3"), QStringLiteral("小计：300金币")}},
      {0, QStringLiteral("3"), 2, QStringLiteral("2"), {sub, QStringLiteral("财富加倍 ×2"), QStringLiteral("小计：200金币")}},
      {1, QStringLiteral("3"), 2, QStringLiteral("2"),
       {sub, QStringLiteral("骰子加倍 ×3"), QStringLiteral("财富加倍 ×2"), QStringLiteral("小计：600金币")}},
      // Captions that are not numbers read 0: the coins become 0.
      {1, QStringLiteral("x"), 0, QString(), {QStringLiteral("骰子加倍 ×x"), QStringLiteral("小计：0金币")}},
      {0, QString(), 5, QStringLiteral("?"), {QStringLiteral("财富加倍 ×?"), QStringLiteral("小计：0金币")}},
  };
  for (const Case &c : cases) {
    Round r;
    // One seat's coins must differ from 0, or no doubling takes place at all. Dice come first,
    // then wealth: 100 × 3 × 2 = 600.
    r.d.custom[0].coins = 100;
    r.d.custom[1].coins = -100;
    r.st.doubling = {c.dice, c.diceCaption, c.wealthText};
    r.d.table.WealthRate = c.wealthRate;
    BuildFullResult(r.d, r.st);
    const QStringList s = r.Of(0);
    const qsizetype at = s.indexOf(QStringLiteral("===================="));
    // A missing separator gives -1, and the comparison below would then start at the head of the
    // list.
    ASSERT_GE(at, 0);
    EXPECT_EQ(s.mid(at + 1, c.expected.size()), c.expected) << c.diceCaption.toStdString();
  }
}

// Both doublings are switched on, but with every seat at 0 coins neither of them gets a line, and
// the result's subtotal follows the separator at once.
TEST(Settlement, AllZeroCoinsAreNotDoubled) {
  Round r;
  r.st.doubling = {1, QStringLiteral("3"), QStringLiteral("2")};
  r.d.table.WealthRate = 2;
  BuildFullResult(r.d, r.st);
  const QStringList s = r.Of(0);
  const qsizetype at = s.indexOf(QStringLiteral("===================="));
  EXPECT_EQ(s.at(at + 1), QStringLiteral("小计：0金币"));
  EXPECT_EQ(s.filter(QStringLiteral("加倍")).size(), 0);
}

TEST(Settlement, GoldBarUnit) {
  Round r;
  // Cell 1 chooses the unit for its own seat: 2 means gold bars, while the Round's 1 means coins.
  // The unit must reach the subtotal, the final line, the history row and the running total.
  r.d.HuInfo[1][1] = 2;
  r.d.custom[1].coins = 50;
  r.Final(1, 50);
  BuildFullResult(r.d, r.st);
  EXPECT_TRUE(r.Of(1).contains(QStringLiteral("小计： 50金条")));
  EXPECT_EQ(r.Of(5), (QStringList{QStringLiteral("最终分：50金条")}));
  EXPECT_EQ(r.st.hero.Grade[1].last(), QStringLiteral("       50金条"));
  EXPECT_EQ(r.st.hero.sumScore[1], QStringLiteral("50金条"));
}

TEST(Settlement, SeparatorsStandOnOneLine) {
  // Opening-hand lines of different lengths make lists of different
  // lengths before the separator; the brief screen aligns them.
  Round r;
  // Six bits are set, so seat 0 gets six opening lines. Seat 1 has one and is padded to six like
  // the others.
  r.d.HuInfo[0][4] = 0x3F;  // six lines
  r.d.HuInfo[1][4] = 0x01;
  r.d.table.BirdSeat = {3, -1};
  BuildLiteResult(r.d, r.st);
  qsizetype line = -1;
  for (int i = 0; i < 4; ++i) {
    const qsizetype at = r.Of(i).indexOf(QStringLiteral("===================="));
    // The first seat sets the line that the other three must match.
    if (line < 0) line = at;
    EXPECT_EQ(at, line) << i;
    EXPECT_EQ(r.Of(i).at(at - 1), QString()) << i;  // at least one empty line before it
  }
  // Three header lines, six padded opening lines, two bird lines, one empty.
  EXPECT_EQ(line, 3 + 6 + 2 + 1);
}

TEST(Settlement, ChestTextsFromThePlugIn) {
  Round r;
  // The bar separates the lines. Eight decimal digits at the end of a part are a colour, here 255;
  // they are cut off while the blanks before them stay.
  r.st.ScoreTexts[2] = QStringLiteral("宝箱  00000255|奖励x");
  r.st.ScoreAmounts[2] = 40;
  BuildFullResult(r.d, r.st);
  const QStringList s = r.Of(2);
  EXPECT_TRUE(s.contains(QStringLiteral("宝箱  ")));
  EXPECT_TRUE(s.contains(QStringLiteral("奖励x")));
  EXPECT_EQ(r.st.score.Color[2], 255u);
  EXPECT_EQ(r.d.FinalScore[2], 40);
  EXPECT_EQ(r.Of(6), (QStringList{QStringLiteral("最终分：40金币")}));
  // Text and amount are used up by the result. Left in place, they would be added again in the
  // next round.
  EXPECT_TRUE(r.st.ScoreTexts[2].isEmpty());
  // The chest's amount reaches the coins and the running total too.
  EXPECT_EQ(r.d.Detail[2].ucoin, 1040);
  EXPECT_EQ(r.d.commands.RoundBase[2], 40);
  EXPECT_EQ(r.st.hero.sumScore[2], QStringLiteral("40金币"));
  EXPECT_EQ(r.st.ScoreAmounts[2], 0);
}

// A drawn round needs no client data: each seat gets one line, a final of 0 and a history entry of
// 0, and the round number is passed in.
TEST(Settlement, DrawnRoundLines) {
  SettleState st;
  BuildDrawnResult(st, 2);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(st.score.State[static_cast<std::size_t>(i)], (QStringList{QStringLiteral("      黄  庄")}));
    EXPECT_EQ(st.score.State[static_cast<std::size_t>(i + 4)], (QStringList{QStringLiteral("最终分：0金币")}));
    EXPECT_EQ(st.hero.Grade[static_cast<std::size_t>(i)], (QStringList{QStringLiteral("        0金币")}));
  }
  EXPECT_EQ(st.hero.Num, (QStringList{QStringLiteral("           2")}));
}

TEST(Settlement, DrawnRoundWithChestCoins) {
  Round r;
  // Seat 1 starts with 100 coins and a total of -30, so a chest of 20 gives 120 and -10. The final
  // becomes 20, not 55 + 20.
  r.d.Detail[1].ucoin = 100;
  r.d.commands.RoundBase[1] = -30;
  r.d.FinalScore[1] = 55;  // a stale score is not carried on
  r.st.ScoreTexts[1] = QStringLiteral("宝箱|奖励");
  r.st.ScoreAmounts[1] = 20;
  r.st.ScoreAmounts[3] = 99;  // no chest lines: no coins
  BuildDrawnResult(r.st, 2);
  // This must follow BuildDrawnResult: it adds to the lines made there and replaces the 0 in the
  // final line and the history entry, so neither list gets a second entry.
  AddDrawnChestCoins(r.d, r.st);
  EXPECT_EQ(r.Of(1), (QStringList{QStringLiteral("      黄  庄"), QString(), QStringLiteral("宝箱"),
                                  QStringLiteral("奖励"), QString()}));
  EXPECT_EQ(r.Of(5), (QStringList{QStringLiteral("最终分：20金币")}));
  EXPECT_EQ(r.st.hero.Grade[1], (QStringList{QStringLiteral("       20金币")}));
  EXPECT_EQ(r.st.hero.sumScore[1], QStringLiteral("-10金币"));
  EXPECT_EQ(r.d.Detail[1].ucoin, 120);
  EXPECT_EQ(r.d.FinalScore[1], 20);
  EXPECT_EQ(r.Of(7), (QStringList{QStringLiteral("最终分：0金币")}));
  // Seat 3's amount of 99 came without a text, so it is not paid out.
  EXPECT_EQ(r.d.FinalScore[3], 0);
  EXPECT_TRUE(r.st.ScoreTexts[1].isEmpty());
  EXPECT_EQ(r.st.ScoreAmounts[1], 0);
}

// The plug-in's parts carry their colour code at the end in a drawn round
// too: it colours the seat's lines and is not shown.
TEST(Settlement, DrawnRoundChestLinesLoseTheirColourCode) {
  Round r;
  // The code ends the first part, not the whole text, and directly follows the words. Read as
  // decimal, 00065280 is 65280.
  r.st.ScoreTexts[2] = QStringLiteral("宝箱奖励00065280|再来");
  r.st.ScoreAmounts[2] = 5;
  BuildDrawnResult(r.st, 1);
  AddDrawnChestCoins(r.d, r.st);
  EXPECT_EQ(r.Of(2), (QStringList{QStringLiteral("      黄  庄"), QString(), QStringLiteral("宝箱奖励"),
                                  QStringLiteral("再来"), QString()}));
  EXPECT_EQ(r.st.score.Color[2], 65280u);
}

// Each test gets an empty folder of its own, removed with the fixture. path() just names the
// history file, which does not exist until a test saves or writes it.
class History : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString path() const { return dir.filePath(QStringLiteral("info.mh")); }
};

// Blanks around a line are lost in the file, and an empty line comes back as one blank, so it
// still takes up its place in the list.
TEST_F(History, RoundTripTrimsBlanks) {
  ResultLists saved;
  saved.State[0] = {QStringLiteral("   初始金币：1000"), QString()};
  saved.State[5] = {QStringLiteral("最终分：0金币")};
  saved.Color = {0, 255, 0x00FF00, 7};
  SaveScoreHistory(path(), saved, 3);
  ResultLists loaded;
  // Three old lines against one saved line: loading must replace the list, not append to it or
  // overwrite just its head.
  loaded.State[5] = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
  loaded.Color.fill(99);
  LoadScoreHistory(path(), loaded, 3);
  EXPECT_EQ(loaded.State[0], (QStringList{QStringLiteral("初始金币：1000"), QStringLiteral(" ")}));
  EXPECT_EQ(loaded.State[5], (QStringList{QStringLiteral("最终分：0金币")}));
  EXPECT_EQ(loaded.Color, saved.Color);
  EXPECT_EQ(loaded.IdColor, (std::array<std::uint32_t, 4>{0xFF, 0xFF, 0xFF, 0xFF}));
  // The keys as the file holds them.
  QFile f(path());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray text = f.readAll();
  // Loading looks for these exact keys, blanks inside the parentheses included. Changing the
  // spelling would make files already saved unreadable.
  EXPECT_TRUE(text.contains("[juNum:3]"));
  EXPECT_TRUE(text.contains("count( 0 )=2"));
  EXPECT_TRUE(text.contains("count( 3 ) ForeColor=7"));
}

// The first save writes three lines and the second just one. Loading must go by the new count, so
// b and c do not come back.
TEST_F(History, SavingAgainShrinksAList) {
  ResultLists lists;
  lists.State[2] = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
  SaveScoreHistory(path(), lists, 1);
  lists.State[2] = {QStringLiteral("z")};
  SaveScoreHistory(path(), lists, 1);
  ResultLists loaded;
  loaded.State[2] = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
  LoadScoreHistory(path(), loaded, 1);
  EXPECT_EQ(loaded.State[2], (QStringList{QStringLiteral("z")}));
}

TEST_F(History, RoundZeroAndMissingRounds) {
  ResultLists lists;
  lists.State[0] = {QStringLiteral("x")};
  SaveScoreHistory(path(), lists, 1);
  ResultLists loaded;
  loaded.State[0] = {QStringLiteral("kept")};
  loaded.Color.fill(5);
  // Round 0 is no round: the call returns without touching lists or colours, unlike the missing
  // round 9 below.
  LoadScoreHistory(path(), loaded, 0);
  EXPECT_EQ(loaded.State[0], (QStringList{QStringLiteral("kept")}));
  EXPECT_EQ(loaded.Color[0], 5u);
  // A round not in the file resets only the colours.
  LoadScoreHistory(path(), loaded, 9);
  EXPECT_EQ(loaded.State[0], (QStringList{QStringLiteral("kept")}));
  EXPECT_EQ(loaded.Color[0], 0u);
  EXPECT_EQ(loaded.IdColor[0], 0xFFu);
}

TEST_F(History, BadCountsLeaveTheirListAsItIs) {
  QFile f(path());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // Written by hand, since a save would not produce such counts. A huge, a negative and an
  // unreadable count each skip their own list and loading goes on with the next; 2.7 is cut to 2
  // and reads p and q; 0 is valid and empties its list.
  f.write("[juNum:4]\r\ncount( 0 )=1e9\r\ncount( 1 )=-3\r\ncount( 2 )=abc\r\ncount( 3 )=2.7\r\n"
          "count( 3 )( 0 )=p\r\ncount( 3 )( 1 )=q\r\ncount( 4 )=0\r\n"
          "count( 6 )=1\r\ncount( 6 )( 0 )=r\r\ncount( 0 ) ForeColor=7\r\n");
  f.close();
  ResultLists loaded;
  for (auto &l : loaded.State) l = {QStringLiteral("old")};
  LoadScoreHistory(path(), loaded, 4);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(loaded.State[static_cast<std::size_t>(i)], (QStringList{QStringLiteral("old")})) << i;
  EXPECT_EQ(loaded.State[3], (QStringList{QStringLiteral("p"), QStringLiteral("q")}));
  EXPECT_TRUE(loaded.State[4].isEmpty());
  // List 5 has no count: loading stops there, the later lists and the
  // colours are not read.
  EXPECT_EQ(loaded.State[5], (QStringList{QStringLiteral("old")}));
  EXPECT_EQ(loaded.State[6], (QStringList{QStringLiteral("old")}));
  EXPECT_EQ(loaded.Color[0], 0u);
}

// The history file as a link, a dangling link or a FIFO: the round's save
// and load return at once, nothing outside the folder is read, changed or
// made.
TEST_F(History, NeverThroughALinkNorWaitingOnAFifo) {
  QTemporaryDir outside;
  const QString decoy = outside.filePath(QStringLiteral("decoy"));
  // The decoy holds the same round 2 that is loaded below, so following the link would show up as
  // its line in the list.
  const QByteArray decoyBytes = "[juNum:2]\r\ncount( 0 )=1\r\ncount( 0 )( 0 )=from the decoy\r\n";
  {
    // The inner block closes the file, which puts the bytes on disk before a case links to it.
    QFile f(decoy);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(decoyBytes);
  }
  ResultLists lists;
  lists.State[0] = {QStringLiteral("own line")};
  struct Case {
    const char *what;
    std::function<bool()> make;
    // A link is replaced by a regular file under the same name, while its target stays as it was.
    // A FIFO stays where it is, and nothing is saved.
    bool replaced;  // the name holds the round afterwards
  };
  const Case cases[] = {
      {"link to a file", [&] { return QFile::link(decoy, path()); }, true},
      {"dangling link", [&] { return QFile::link(outside.filePath(QStringLiteral("made")), path()); }, true},
      {"FIFO", [&] { return ::mkfifo(QFile::encodeName(path()).constData(), 0600) == 0; }, false},
  };
  for (const Case &c : cases) {
    // Clears away what the case before left, since neither a link nor a FIFO can be made under a
    // name in use.
    QFile::remove(path());
    ASSERT_TRUE(c.make()) << c.what;
    ResultLists loaded;
    loaded.State[0] = {QStringLiteral("kept")};
    // Loading comes before saving, while the link or FIFO is still there. A plain open of a FIFO
    // for reading would wait for a writer, and the test would hang here.
    LoadScoreHistory(path(), loaded, 2);
    EXPECT_EQ(loaded.State[0], QStringList{QStringLiteral("kept")}) << c.what;
    SaveScoreHistory(path(), lists, 2);
    // isFile follows links, so a link to the decoy would pass it; the second test tells the link
    // from a real file.
    EXPECT_EQ(QFileInfo(path()).isFile() && !QFileInfo(path()).isSymLink(), c.replaced) << c.what;
    LoadScoreHistory(path(), loaded, 2);
    EXPECT_EQ(loaded.State[0], QStringList{c.replaced ? QStringLiteral("own line") : QStringLiteral("kept")}) << c.what;
    QFile f(decoy);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), decoyBytes) << c.what;
    // The folder must still hold the decoy alone: a save through the dangling link would have made
    // its target here.
    EXPECT_EQ(QDir(outside.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"decoy"}) << c.what;
  }
}

}  // namespace
}  // namespace mj
