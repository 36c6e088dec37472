/*
 * Checks the prize notices and the two displays that roll numbers. DecodePrizeNotice turns a frame
 * into a kind, a text and amounts, refusing amounts that a display has no places for.
 * MyPrizeRoller shows a decoded amount on a bar of twelve labels, and PoolRoller shows the pool on
 * eleven digit sprites. Neither reads a clock itself: the caller passes the time in milliseconds
 * to Refresh, so the tests step through a whole roll by hand, 50 ms at a time where the pace
 * matters.
 */
#include "rewards/prize_pool.h"

#include "rewards/reward_test_frames.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

using testing::PrizeNoticeFrame;

TEST(PrizeNotice, DecodesEachKind) {
  struct Case {
    int kind;
    const char *text;
    bool kept;
    std::int64_t amount;
    // Only kind 7 carries jade; the other cases leave it at 0.
    std::int64_t jade = 0;
  };
  // For kind 1 the whole text is the amount; for kind 7 the text is four fields parted by ";", the
  // amount second and the jade fourth. A bad amount refuses the notice, a bad jade only becomes 0.
  // Leading zeros don't count as places, so "000000000000150" is 150, and a kind 7 amount of 800
  // counts as 0 while 1000 is kept. Kinds 5 and 9 take any text, even an empty one, and leave both
  // numbers at 0.
  for (const Case &c : {Case{1, "150000", true, 150000}, Case{1, "abc", false, 0}, Case{1, "12x", false, 0},
                        Case{1, "999999999999", true, 999999999999},  // twelve places: the bar's all
                        Case{1, "1000000000000", false, 0},             // thirteen
                        Case{7, "0;5000;0;2000", true, 5000, 2000}, Case{7, "0;800;0;0", true, 0},
                        Case{7, "0;1000;0;0", true, 1000}, Case{7, "0;5000;0", false, 0},
                        Case{7, "0;x;0;0", false, 0},
                        // A jade amount the banner cannot show is dropped alone.
                        Case{7, "0;5000;0;y", true, 5000, 0}, Case{7, "0;5000;0;1e308", true, 5000, 0},
                        Case{7, "0;5000;0;1.5", true, 5000, 0}, Case{7, "0;5000;0; 7", true, 5000, 7},
                        Case{7, "0;0;0;99999999", true, 0, 99999999}, Case{7, "0;0;0;999999999", true, 0, 0},
                        Case{7, "0;99999999999;0;0", true, 99999999999},  // eleven places: the frame's all
                        Case{7, "0;100000000000;0;0", false, 0}, Case{5, "anything", true, 0},
                        // Read as decimal text: no floating-point form shortens a long amount.
                        Case{1, "999999999999999999999999999999", false, 0}, Case{1, "1e308", false, 0},
                        Case{1, "1e5", false, 0}, Case{1, "1.5", false, 0}, Case{1, "-5", false, 0},
                        Case{1, "9999999999999999", false, 0}, Case{1, "", false, 0},
                        Case{1, " 150000 ", true, 150000}, Case{1, "000000000000150", true, 150},
                        Case{7, "0;999999999999999999999999999999;0;0", false, 0}, Case{7, "0;1e308;0;0", false, 0},
                        Case{9, "", true, 0}}) {
    const std::optional<PrizeNotice> n = DecodePrizeNotice(PrizeNoticeFrame(c.kind, QString::fromUtf8(c.text)));
    ASSERT_EQ(n.has_value(), c.kept) << c.kind << " " << c.text;
    if (!n) continue;
    EXPECT_EQ(n->kind, c.kind);
    EXPECT_EQ(n->text, QString::fromUtf8(c.text));
    EXPECT_EQ(n->amount, c.amount) << c.text;
    EXPECT_EQ(n->jade, c.jade) << c.text;
  }
}

TEST(PrizeNotice, TextStartsAtByte19ForKinds7And8) {
  Frame f = PrizeNoticeFrame(8, QStringLiteral("x3"));
  f[18] = 'Z';  // not read
  EXPECT_EQ(DecodePrizeNotice(f)->text, QStringLiteral("x3"));
  f = PrizeNoticeFrame(6, QStringLiteral("hi"), {255, 0, 0});
  // The first colour byte is the lowest of the number: {1, 2, 3} becomes 0x030201, so pure red is
  // plain 255.
  EXPECT_EQ(DecodePrizeNotice(f)->colour, 255u);
  f = PrizeNoticeFrame(6, QStringLiteral("hi"), {1, 2, 3});
  EXPECT_EQ(DecodePrizeNotice(f)->colour, 0x030201u);
}

TEST(PrizeNotice, TextRunsToByte255AndALeadThereTakes256) {
  Frame f = PrizeNoticeFrame(5, QString());
  // Bytes 18 to 254 make 237 letters. The lead at 255 is still within the text and takes byte 256
  // with it for one more character, so the text has 238.
  for (int i = 18; i < 255; ++i) f[static_cast<std::size_t>(i)] = 'a';
  f[255] = 0xC4;
  f[256] = 0xE3;  // 你
  f[257] = 'b';   // never read
  const QString text = DecodePrizeNotice(f)->text;
  EXPECT_EQ(text.size(), 237 + 1);
  EXPECT_EQ(text.back(), QChar(0x4F60));
}

TEST(PrizeNotice, TickerText) {
  struct Case {
    const char *in, *out;
  };
  // The text after the second "XX" is the ticker's; with fewer than two marks the text stays as it
  // is. Marks don't overlap: "XXXX" holds two and leaves nothing, "XXX" holds only one and is
  // kept.
  for (const Case &c : {Case{"XX1XXhello", "hello"}, Case{"aXXbXXc", "c"}, Case{"XXhello", "XXhello"},
                        Case{"hello", "hello"}, Case{"XXXX", ""}, Case{"XXX", "XXX"}}) {
    EXPECT_EQ(TickerText(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
  }
}

// The bar's labels as one text: "." for a hidden label, its caption else.
QString Bar(const MyPrizeRoller &r) {
  QString s;
  for (const BarLabel &l : r.labels) s += l.visible ? l.caption : QStringLiteral(".");
  return s;
}

// A roll needs an old amount to start from: the first amount appears at once, and so does an
// amount equal to the one already held.
TEST(MyPrizeRoller, ShownAtOnceFromZeroOrTheSameAmount) {
  MyPrizeRoller r;
  r.NewAmount(150000, 1000);
  EXPECT_FALSE(r.MyPrizeRolling);
  EXPECT_EQ(Bar(r), QStringLiteral("......150000"));
  r.NewAmount(150000, 1100);
  EXPECT_FALSE(r.MyPrizeRolling);
  EXPECT_EQ(Bar(r), QStringLiteral("......150000"));

  // The same amount again while it rolls stops the roll and shows it whole.
  r.NewAmount(170000, 1200);
  ASSERT_TRUE(r.MyPrizeRolling);
  r.NewAmount(170000, 1300);
  EXPECT_FALSE(r.MyPrizeRolling);
  EXPECT_EQ(Bar(r), QStringLiteral("......170000"));
}

// Twelve places, the most the decoder lets through for kind 1, use all twelve labels; a thirteenth
// would have no label.
TEST(MyPrizeRoller, TheWidestAmountFillsTheBar) {
  MyPrizeRoller r;
  const std::optional<PrizeNotice> n = DecodePrizeNotice(PrizeNoticeFrame(1, QStringLiteral("999999999999")));
  ASSERT_TRUE(n.has_value());
  r.NewAmount(n->amount, 0);
  EXPECT_EQ(Bar(r), QStringLiteral("999999999999"));
}

TEST(MyPrizeRoller, RollsPlaceByPlaceFromTheRight) {
  MyPrizeRoller r;
  r.NewAmount(120000, 0);
  r.NewAmount(150000, 0);
  ASSERT_TRUE(r.MyPrizeRolling);
  std::int64_t t = 10000;
  // The roll was asked for at 0 but is first refreshed at 10000, so the times below count from
  // this tick.
  r.Refresh(t);  // the first step at once
  EXPECT_EQ(Bar(r), QStringLiteral("......000000"));
  r.Refresh(t += 50);
  EXPECT_EQ(Bar(r), QStringLiteral("..........00"));  // the upper places hidden between steps
  for (int i = 0; i < 3; ++i) r.Refresh(t += 50);
  EXPECT_EQ(Bar(r), QStringLiteral("..........00"));  // 200 ms are not more than 200
  r.Refresh(t += 50);                                  // 250 ms
  EXPECT_EQ(Bar(r), QStringLiteral("......111111"));
  // Steps 2 to 4 slow, 5 to 9 every tick past 100 ms.
  std::int64_t lastStep = t;
  // MyPrizeStep is one ahead of the digit shown: it is 10 while the bar shows 9.
  while (r.MyPrizeStep < 10) {
    r.Refresh(t += 50);
    // RefreshMyPrizeTime changes only on a tick that makes a step, so equality with t picks those
    // ticks out.
    if (r.RefreshMyPrizeTime == t) {
      // MyPrizeStep has already moved on here, so values up to 5 stand for digits up to 4, the
      // slow half.
      EXPECT_GT(t - lastStep, r.MyPrizeStep <= 5 ? 200 : 100) << r.MyPrizeStep;
      lastStep = t;
    }
  }
  EXPECT_EQ(Bar(r).right(1), QStringLiteral("9"));
  r.Refresh(t += 50);  // the units stop at their digit
  EXPECT_EQ(r.ReMyPrizeWeiState, 1);
  EXPECT_EQ(Bar(r).right(1), QStringLiteral("0"));
  // The guard ends the loop after 1000 ticks, 50 s of fake time, so a roll that never stops fails
  // the next check instead of hanging the test.
  for (int guard = 0; r.MyPrizeRolling && guard < 1000; ++guard) r.Refresh(t += 50);
  EXPECT_FALSE(r.MyPrizeRolling);
  EXPECT_EQ(Bar(r), QStringLiteral("......150000"));
  // On 50 ms ticks "more than 200" means 250 ms and "more than 100" means 150 ms. Five slow and
  // five fast steps take about 2 s a place, 12 s for six.
  EXPECT_GT(t - 10000, 11000);  // about 12 s for six places
  EXPECT_LT(t - 10000, 13000);
}

// The frame's digit sprites as one text: "." hidden, else the cell, "*"
// after a running one.
QString Digits(const PoolRoller &p) {
  QString s;
  for (const Sprite &e : p.digits) s += e.visible ? QString::number(e.cell) + (e.intervalMs ? "*" : "") : ".";
  return s;
}

// In this test t is moved on only when a phase ends; the calls with t + 1000, t + 2000 and t +
// 5000 probe the last moment of a phase, which must still belong to it.
TEST(PoolRoller, PhasesOnAFakeClock) {
  // The source's 0.5 picks cell 4, the middle of the start cells 0 to 8.
  PoolRoller p([] { return 0.5; });  // start cells 4
  AwardState award;
  award.AwardPending = true;
  p.NewPrizePool = 150000;
  p.Start();
  EXPECT_TRUE(p.frame.visible);
  EXPECT_EQ(p.frame.intervalMs, 200);
  std::int64_t t = 5000;
  p.Refresh(t, award);
  EXPECT_EQ(p.PoolPhase, PoolRoller::kRolling);
  // 150000 has six places, so sprites 5 to 10 run and the five on the left stay hidden.
  EXPECT_EQ(Digits(p), QStringLiteral(".....4*4*4*4*4*4*"));
  EXPECT_EQ(p.digits[5].intervalMs, 100);
  p.Refresh(t + 1000, award);
  EXPECT_EQ(p.PoolPhase, PoolRoller::kRolling);
  p.Refresh(t += 1050, award);
  EXPECT_EQ(p.PoolPhase, PoolRoller::kFast);
  EXPECT_EQ(p.digits[10].intervalMs, 50);
  p.Refresh(t + 2000, award);
  EXPECT_EQ(p.PoolPhase, PoolRoller::kFast);
  p.Refresh(t += 2050, award);
  EXPECT_EQ(p.PoolPhase, PoolRoller::kStopping);
  p.Refresh(t += 50, award);
  EXPECT_EQ(p.PoolPhase, PoolRoller::kStanding);
  EXPECT_EQ(Digits(p), QStringLiteral(".....150000"));
  p.Refresh(t + 5000, award);
  EXPECT_TRUE(p.PoolRolling);
  p.Refresh(t + 5050, award);
  // The end of the roll also clears AwardPending, which lets the caller see that this award has
  // been shown.
  EXPECT_FALSE(p.PoolRolling);
  EXPECT_FALSE(award.AwardPending);
  EXPECT_EQ(Digits(p), QStringLiteral("..........."));
  EXPECT_FALSE(p.frame.visible);
}

TEST(PoolRoller, StopsWhenTheAwardWasTakenOver) {
  PoolRoller p([] { return 0.0; });
  AwardState award;
  award.AwardPending = true;
  p.NewPrizePool = 2000;
  p.Start();
  p.Refresh(0, award);
  // AwardPending is shared with the rest of the client: cleared elsewhere, it ends the roll at the
  // next tick, before the phase is looked at.
  award.AwardPending = false;
  p.Refresh(50, award);
  EXPECT_FALSE(p.PoolRolling);
  EXPECT_EQ(p.PoolPhase, PoolRoller::kRolling);  // nothing else moved
}

TEST(PoolRoller, RandomStartCellsStayDigitsZeroToEight) {
  // A source that returns 1.0 or a negative number is outside the usual range from 0 up to but not
  // including 1; the cell has to be held within 0 to 8 all the same.
  for (double r : {0.0, 0.11, 0.999999999, 1.0, -1.0}) {
    PoolRoller p([r] { return r; });
    AwardState award;
    award.AwardPending = true;
    p.NewPrizePool = 7000;
    p.Start();
    p.Refresh(0, award);
    EXPECT_GE(p.digits[10].cell, 0) << r;
    EXPECT_LE(p.digits[10].cell, 8) << r;
  }
}

TEST(PoolRoller, FinalDigitsAndHiding) {
  // No random source is given, as the digits checked here come from the pool amount alone. Its
  // eleven places fill all eleven sprites.
  PoolRoller p(nullptr);
  p.NewPrizePool = 12345678901;
  p.ShowAnimation();
  p.ShowFinalDigits();
  EXPECT_EQ(Digits(p), QStringLiteral("12345678901"));
  EXPECT_TRUE(p.frame.visible);
  p.HideDisplay();
  EXPECT_EQ(Digits(p), QStringLiteral("..........."));
  EXPECT_FALSE(p.frame.visible);
}

}  // namespace
}  // namespace mj
