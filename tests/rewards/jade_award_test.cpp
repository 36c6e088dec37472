/*
 * Drives the jade award from the prize notice to the moment the client sends its continue. A rig
 * owns a rewards object on a hand-moved clock: a test feeds it a notice, moves the clock, calls
 * PeriodicWork and reads the display state back. Time passes only through that clock, so a display
 * changes after the clock is moved and the work is run, not by waiting. The layout, the digits,
 * the timing, the clean-up on leaving the table and the reading of the task file are covered in
 * turn.
 */
#include "rewards/jade_award.h"

#include "rewards/reward_test_frames.h"
#include "rewards/table_rewards.h"
#include "support/session_fixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace mj {
namespace {

using testing::PrizeNoticeFrame;

// Positions scale and round, while the panel and the banner keep their size. At 0.78125 the
// animation's left is 340 * 0.78125 = 265.6, so 266, and its side is 350 * 0.78125 = 273.4, so
// 273. The banner hangs on the rounded animation: 30 pixels to its left become 23, and the overlap
// of 50 becomes 39.
TEST(JadeAwardLayout, AtBothScales) {
  const JadeAwardLayout full = PlanJadeAward(1.0, 1.0);
  EXPECT_EQ(full.Pic_Jadetask, QRect(680, 88, 200, 70));
  EXPECT_EQ(full.APNG_Jadefinish, QRect(340, 171, 350, 350));
  // The banner overlaps the animation's lower part, its size unscaled.
  EXPECT_EQ(full.APNG_JadeKuang, QRect(310, 471, 418, 86));
  const JadeAwardLayout small = PlanJadeAward(0.78125, 0.78125);
  EXPECT_EQ(small.Pic_Jadetask, QRect(531, 69, 200, 70));
  EXPECT_EQ(small.APNG_Jadefinish, QRect(266, 134, 273, 273));
  EXPECT_EQ(small.APNG_JadeKuang, QRect(266 - 23, 134 + 273 - 39, 418, 86));
  // Across by ScaleX, down by ScaleY; the animation's side and the banner's
  // overlap as given (ScaleY and ScaleX).
  const JadeAwardLayout wide = PlanJadeAward(0.78125, 0.9375);
  // The top follows ScaleY: 88 * 0.9375 = 82.5 rounds up to 83, while the left stays at 531 as in
  // the small layout.
  EXPECT_EQ(wide.Pic_Jadetask, QRect(531, 83, 200, 70));
  EXPECT_EQ(wide.APNG_Jadefinish, QRect(266, 160, 328, 328));
  EXPECT_EQ(wide.APNG_JadeKuang, QRect(266 - 23, 160 + 328 - 39, 418, 86));
}

// A rewards object on a fake clock with the jade display laid out.
struct JadeRig {
  // Member order matters: the rewards object goes on reading the clock, so it is declared last and
  // destroyed first. The folder is declared first and so removed last.
  QTemporaryDir dir;
  ClientData d;
  testing::FakeClock clock;
  std::unique_ptr<TableRewards> rewards;
  explicit JadeRig(double scale = 1.0) {
    clock.ms = 1000000;
    d.table.scale = {scale, scale};
    d.custom[0].seat = 1;
    RewardsPorts ports;
    ports.userInfoPath = dir.filePath(QStringLiteral("userinfo.ini"));
    // A fixed value in place of chance keeps each run the same.
    ports.random = [] { return 0.5; };
    rewards = std::make_unique<TableRewards>(d, clock, ports);
    rewards->InitJadeTask();
  }
  // The text holds fields split by semicolons. These tests put the pool in the second field and
  // the jade amount in the fourth.
  void Award(const char *text) { rewards->PrizePoolMsg(PrizeNoticeFrame(7, QString::fromUtf8(text))); }
  // The digits on screen: (x from the banner's left, cell), left to right.
  std::vector<std::pair<int, int>> Digits() const {
    std::vector<std::pair<int, int>> out;
    const JadeDisplay &j = rewards->jade();
    const QPoint banner = rewards->jadeLayout().APNG_JadeKuang.topLeft();
    for (std::size_t i = 0; i < j.digits.size(); ++i) {
      // Hidden digits are left out, so an empty result means none is on screen, even if the list
      // still has entries.
      if (!j.digits[i].visible) continue;
      // The height is checked here for each visible digit, so every caller tests it too: 30 pixels
      // below the banner's top at full scale, 23 at 0.78125.
      EXPECT_EQ(j.digitAt[i].y() - banner.y(), qRound(30 * d.table.scale.x));
      out.emplace_back(j.digitAt[i].x() - banner.x(), j.digits[i].cell);
    }
    return out;
  }
};

// The digits stay centred as the number grows. Up to four stand 20 apart and start at 200 - 10 *
// n, so 305 starts at 170. Five move closer, 16 apart from 140, and so overlap.
TEST(JadeAward, DigitsInTheBannersGap) {
  struct Case {
    const char *jade;
    std::vector<std::pair<int, int>> digits;
  };
  for (const Case &c : {Case{"5", {{190, 5}}},
                        Case{"20", {{180, 2}, {200, 0}}},
                        Case{"305", {{170, 3}, {190, 0}, {210, 5}}},
                        Case{"2000", {{160, 2}, {180, 0}, {200, 0}, {220, 0}}},
                        Case{"12345", {{140, 1}, {156, 2}, {172, 3}, {188, 4}, {204, 5}}}}) {
    JadeRig rig;
    rig.Award((QByteArray("0;0;0;") + c.jade).constData());
    EXPECT_TRUE(rig.rewards->jade().banner.visible) << c.jade;
    EXPECT_TRUE(rig.rewards->jade().finish.visible) << c.jade;
    EXPECT_EQ(rig.rewards->jade().finish.intervalMs, 200) << c.jade;
    EXPECT_EQ(rig.rewards->jade().digits.size(), std::strlen(c.jade)) << c.jade;
    EXPECT_EQ(rig.Digits(), c.digits) << c.jade;
  }
}

TEST(JadeAward, OverlappingDigitsKeepTheLeftOneOnTop) {
  JadeRig rig;
  rig.Award("0;0;0;12345");
  const JadeDisplay &j = rig.rewards->jade();
  // Each digit lies above its right neighbour, so the last one is the lowest. Comparing that one
  // with the banner therefore covers them all.
  for (std::size_t i = 0; i + 1 < j.digits.size(); ++i) EXPECT_GT(j.digits[i].z, j.digits[i + 1].z);
  EXPECT_GT(j.digits.back().z, j.banner.z);
  EXPECT_GT(j.banner.z, j.finish.z);
}

TEST(JadeAward, DigitsAtTheSmallScale) {
  JadeRig rig(0.78125);
  rig.Award("0;0;0;2000");
  // Each place is scaled and rounded by itself: 160, 180, 200 and 220 become 125, 140.6, 156.25
  // and 171.9. The steps are thus 16, 15 and 16; adding up one rounded step would drift.
  EXPECT_EQ(rig.Digits(), (std::vector<std::pair<int, int>>{{125, 2}, {141, 0}, {156, 0}, {172, 0}}));
}

TEST(JadeAward, ASecondAwardRebuildsTheDigitsAndStartsItsTimeAgain) {
  JadeRig rig;
  rig.Award("0;0;0;12345");
  // The second award comes 4 s into the first one's 5 s. If the old time still counted, the banner
  // would be gone 1 s later, long before the check at 4950 ms.
  rig.clock.ms += 4000;
  rig.rewards->PeriodicWork();
  rig.Award("0;0;0;5");
  // One entry, not five: the first award's digits are removed, not just hidden.
  EXPECT_EQ(rig.rewards->jade().digits.size(), 1u);
  EXPECT_EQ(rig.Digits(), (std::vector<std::pair<int, int>>{{190, 5}}));
  rig.clock.ms += 4950;
  rig.rewards->PeriodicWork();
  EXPECT_TRUE(rig.rewards->jade().banner.visible);
  rig.clock.ms += 50;
  rig.rewards->PeriodicWork();
  EXPECT_FALSE(rig.rewards->jade().banner.visible);
  EXPECT_TRUE(rig.Digits().empty());
}

// The amount is read as whole decimal digits, at most the banner's eight:
// anything else is not put up (the award's pool still comes), and blanks or
// leading zeros never show as digits.
TEST(JadeAward, OnlyWholeDecimalAmountsTheBannerHoldsAreShown) {
  // Eight nines still fit and nine do not. Signs, fractions, exponents and tails are refused
  // outright instead of being cut to a leading number, so 7x does not show as 7. Zero counts as no
  // award.
  struct Case {
    const char *jade;
    const char *shown;  // empty: no award on screen
  };
  for (const Case &c : {Case{"99999999", "99999999"}, Case{" 7", "7"}, Case{"0007\t", "7"}, Case{"999999999", ""},
                        Case{"1e308", ""}, Case{"1e5", ""}, Case{"1.5", ""}, Case{"+7", ""}, Case{"-7", ""},
                        Case{"7x", ""}, Case{"", ""}, Case{"0", ""}, Case{"12345678901234567", ""}}) {
    JadeRig rig;
    rig.Award((QByteArray("0;5000;0;") + c.jade).constData());
    const QString shown = QString::fromUtf8(c.shown);
    EXPECT_EQ(rig.rewards->award().JadeAwardVisible, !shown.isEmpty()) << c.jade;
    EXPECT_EQ(rig.rewards->jade().banner.visible, !shown.isEmpty()) << c.jade;
    EXPECT_EQ(rig.rewards->award().JadeAwardText, shown) << c.jade;
    QString digits;
    // Joins the cells back into a number, which proves that the sprites agree with the stored
    // text.
    for (const auto &[x, cell] : rig.Digits()) digits += QString::number(cell);
    EXPECT_EQ(digits, shown) << c.jade;
    EXPECT_TRUE(rig.rewards->award().AwardPending) << c.jade << ": the pool still comes";
  }
}

// What the award displays show at a moment: the jade display, the pool
// frame with its digits rolling or standing at the pool's value.
std::string Shown(const TableRewards &r) {
  std::string s;
  if (r.jade().banner.visible) s += "jade";
  const PoolRoller &pool = r.pool();
  if (pool.frame.visible) {
    bool rolling = false, final = true;
    const QString text = PrizeAmountText(pool.NewPrizePool);
    for (int i = 0; i < kPoolDigits; ++i) {
      const Sprite &e = pool.digits[static_cast<std::size_t>(i)];
      const int k = kPoolDigits - 1 - i;  // place from the right
      rolling = rolling || (e.visible && e.intervalMs > 0);
      // Places beyond the text's length must be hidden. With a text of six characters, place 0 is
      // compared with the last character, and places from 6 up may not be visible.
      const bool want = k < text.size();
      if (e.visible != want || (want && e.cell != DigitCell(text.at(text.size() - 1 - k)))) final = false;
    }
    s += s.empty() ? "" : "+";
    s += rolling ? "pool rolling" : final ? "pool final" : "pool";
  }
  return s;
}

// The award timelines: a command 95 at 0, the continue button at press (or
// never), what is on screen at the checkpoints and when the continue
// leaves.
TEST(JadeAward, Timelines) {
  // A press during the jade ends it 2 s later, but not after its own 5 s: pressed at 1000 it ends
  // at 3000, pressed at 4500 still at 5000. The pool then follows and is final 2 s after the press
  // at the latest, or at once if it is already rolling. It stands for 2 s before the continue goes
  // out, so the press at 4500 gives 6500 and 8500. Without a press no continue is sent.
  struct Check {
    std::int64_t at;
    const char *shown;
  };
  struct Case {
    const char *what;
    const char *award;
    std::int64_t press;  // -1: none
    std::vector<Check> checks;
    std::int64_t continueAt;  // -1: none within 14 s
  };
  const Case cases[] = {
      {"2000 jade, no pool, no press", "0;0;0;2000", -1, {{0, "jade"}, {4950, "jade"}, {5000, ""}}, -1},
      {"2000 jade, no pool, press after", "0;0;0;2000", 6000, {{5000, ""}, {7950, ""}}, 8000},
      {"a pool without jade", "0;150000;0;0", 1000, {{0, ""}, {950, ""}, {1000, "pool final"}, {2950, "pool final"}},
       3000},
      {"press 1 s into jade with a pool", "0;150000;0;2000", 1000,
       {{1000, "jade"}, {2950, "jade"}, {3000, "pool final"}, {4950, "pool final"}}, 5000},
      {"press 4.5 s into jade with a pool", "0;150000;0;2000", 4500,
       {{4950, "jade"}, {5000, "pool"}, {5100, "pool rolling"}, {6450, "pool rolling"}, {6500, "pool final"}}, 8500},
      {"press while the pool rolls", "0;150000;0;2000", 6000,
       {{5950, "pool rolling"}, {6000, "pool final"}, {7950, "pool final"}}, 8000},
      {"press 1 s into jade, no pool", "0;0;0;2000", 1000, {{2950, "jade"}, {3000, ""}}, 3000},
      {"the pool rolls to its end without a press", "0;150000;0;2000", -1,
       {{5100, "pool rolling"}, {9000, "pool final"}, {13200, "pool final"}, {13250, ""}}, -1},
  };
  for (const Case &c : cases) {
    JadeRig rig;
    const std::int64_t start = rig.clock.ms;
    rig.Award(c.award);
    std::int64_t continueAt = -1;
    std::size_t next = 0;
    // Steps are 50 ms, so press times and checkpoints must be multiples of 50. Others would never
    // be matched.
    for (std::int64_t t = 0; t <= 14000; t += 50) {
      rig.clock.ms = start + t;
      // The press comes before the step's periodic work, so a checkpoint at the same time already
      // sees its effect.
      if (t == c.press) {
        EXPECT_TRUE(rig.rewards->FinishAwardAnimations()) << c.what;
      }
      // Skipped at 0, so the first checkpoint sees what the notice alone has put up.
      if (t > 0) rig.rewards->PeriodicWork();
      // The sent frames are taken at each step, which ties a continue to the step that sent it.
      // Only the first one sets the time.
      for (const Frame &f : testing::TakeSent(rig.d)) {
        if (f[3] == 16 && continueAt < 0) {
          continueAt = t;
          EXPECT_EQ(f[6] & 0x0F, 1) << c.what;
        }
      }
      while (next < c.checks.size() && c.checks[next].at == t) {
        EXPECT_EQ(Shown(*rig.rewards), c.checks[next].shown) << c.what << " at " << t;
        ++next;
      }
    }
    // Fails if a checkpoint was passed over, for example one out of order or off the 50 ms grid.
    EXPECT_EQ(next, c.checks.size()) << c.what;
    EXPECT_EQ(continueAt, c.continueAt) << c.what;
    if (continueAt >= 0) {
      EXPECT_EQ(Shown(*rig.rewards), "") << c.what;
    }
  }
}

TEST(JadeAward, LeavingTheTableHidesTheAwardAndStopsTheSequence) {
  JadeRig rig;
  rig.Award("0;150000;0;2000");
  // The press starts the sequence that ends in a continue, so leaving has something to stop.
  rig.rewards->FinishAwardAnimations();
  ASSERT_TRUE(rig.rewards->jade().banner.visible);
  rig.rewards->LeaveTable();
  EXPECT_FALSE(rig.rewards->jade().banner.visible);
  EXPECT_FALSE(rig.rewards->jade().finish.visible);
  EXPECT_TRUE(rig.Digits().empty());
  EXPECT_FALSE(rig.rewards->award().JadeAwardVisible);
  EXPECT_FALSE(rig.rewards->award().JadeDigitsRolling);
  EXPECT_FALSE(rig.rewards->award().AwardPending);
  EXPECT_EQ(rig.rewards->award().JadeAwardTime, 0);
  EXPECT_FALSE(rig.rewards->sequence().AwardSequenceOn);
  // The hidden animation runs on at its slower pace.
  EXPECT_EQ(rig.rewards->jade().finish.intervalMs, 100);
  // Runs 10 s of work. In the timelines above a continue follows its press within 4 s, so one left
  // over would show up here.
  for (int i = 0; i < 200; ++i) {
    rig.clock.ms += 50;
    rig.rewards->PeriodicWork();
  }
  EXPECT_TRUE(testing::TakeSent(rig.d).empty());
}

TEST(JadeAward, TheRoundResetHidesTheTaskPanelAndEmptiesTheTasksDone) {
  JadeRig rig;
  const JadeTaskPanel &panel = rig.rewards->jadePanel();
  EXPECT_FALSE(panel.visible);
  // The emptied list still has one entry, an empty string, so its size is 1 and not 0.
  EXPECT_EQ(panel.done, QStringList(QString()));
  EXPECT_EQ(panel.doneCount, 0);
  RewardsHooks &hooks = *rig.rewards;
  hooks.ResetJadeTask();
  EXPECT_FALSE(panel.visible);
  EXPECT_EQ(panel.done.size(), 1);
}

TEST(JadeAward, TheTaskFileIsReadAgainAtEachStart) {
  QTemporaryDir dir;
  ClientData d;
  testing::FakeClock clock;
  RewardsPorts ports;
  ports.userInfoPath = dir.filePath(QStringLiteral("userinfo.ini"));
  ports.jadeTaskPath = dir.filePath(QString::fromLatin1(kJadeTaskFileName));
  TableRewards rewards(d, clock, ports);
  rewards.InitJadeTask();
  // There is no file yet, which leaves only the empty entry 0.
  EXPECT_EQ(rewards.jadeTables().JadeTasks.size(), 1u);
  QFile f(ports.jadeTaskPath);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("<j><task n=\"1\"><task_1 id=\"9\" des=\"a\" des2=\"b\" prize=\"1:2\"/></task></j>");
  f.close();
  // Leaving the table reads the file again, and so picks up the task written since InitJadeTask.
  rewards.LeaveTable();
  ASSERT_EQ(rewards.jadeTables().JadeTasks.size(), 2u);
  EXPECT_EQ(rewards.jadeTables().JadeTasks[1].id, 9);
}

}  // namespace
}  // namespace mj
