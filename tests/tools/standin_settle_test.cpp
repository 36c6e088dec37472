// The stand-in table's round ends: results, settlement details, the
// continue query, the client's continue, the new banker and further rounds.
#include "support/test_paths.h"
#include "commands/settlement.h"
#include "script.h"
#include "table.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <map>

namespace mj::standin {
namespace {

std::vector<WireFrame> Drain(TableEngine &e) {
  std::vector<WireFrame> out;
  while (auto f = e.NextFrame()) out.push_back(*f);
  return out;
}

Frame AsClientFrame(const WireFrame &w) {
  Frame f{};
  std::copy(w.begin(), w.end(), f.begin());
  return f;
}

WireFrame Continue(int seatBit) {
  WireFrame f = FrameOf(16);
  f[wire_at::kSeat] = static_cast<std::uint8_t>(seatBit);
  PutValue(f, 3, 1);
  return f;
}

// Plays until the engine waits for a continue or is over, letting every
// prompt run out; returns the frames handed out.
std::vector<WireFrame> PlayToRoundEnd(TableEngine &e) {
  std::vector<WireFrame> all;
  for (int guard = 0; guard < 3000 && !e.Over() && !e.AwaitingContinue(); ++guard) {
    for (const WireFrame &f : Drain(e)) all.push_back(f);
    if (e.AwaitingClient() && !e.AwaitingContinue()) e.ClientTimedOut();
  }
  for (const WireFrame &f : Drain(e)) all.push_back(f);
  return all;
}

TEST(StandinSettle, FramesReadByTheClientsDecoders) {
  for (qint64 coins : {0LL, 300LL, -300LL, 9223372036854775807LL, -9223372036854775807LL - 1}) {
    const auto r = DecodePlayerResult(AsClientFrame(ResultFrame(4, coins)));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->coins, static_cast<double>(coins));
  }
  SettleCells c;
  c.finalScore = -1200;
  c.winScore = 1200;
  c.selfDrawn = true;
  c.title = QStringLiteral("雀士");
  const auto d = DecodeSettleDetail(AsClientFrame(SettleFrame(8, 100, c)));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->value1, 100);
  EXPECT_EQ(d->value3, 1);
  HuRow row{};
  for (std::size_t k = 0; k < d->cells.size(); ++k) row[k + 2] = d->cells[k];
  EXPECT_EQ(CellAmount(row, 13), -1200);
  EXPECT_EQ(CellAmount(row, 55), 1200);
  EXPECT_EQ(row[12], 1);
  EXPECT_EQ(row[42], 0x02);
  EXPECT_EQ(LevelTitle(row), QStringLiteral("雀士"));
}

TEST(StandinSettle, TwoRoundsWithAContinueAndANewBanker) {
  TableOptions o;
  o.seed = 7;
  o.clientSeat = 2;
  o.rounds = 2;
  TableEngine e(o);
  std::vector<WireFrame> first = PlayToRoundEnd(e);
  ASSERT_TRUE(e.AwaitingContinue());
  EXPECT_EQ(e.RoundsSettled(), 1);
  // The round's end: four results, details after a win, the continue query.
  std::vector<int> tail;
  for (const WireFrame &f : first) {
    const int cmd = CommandOf(f);
    if (cmd == 9 || cmd == 17 || cmd == 16) tail.push_back(cmd);
  }
  const bool won = e.Outcome().startsWith(QLatin1String("win"));
  std::vector<int> expected{9, 9, 9, 9};
  if (won) expected.insert(expected.end(), {17, 17, 17, 17});
  expected.push_back(16);
  EXPECT_EQ(tail, expected);
  EXPECT_EQ(ValueOf(first.back(), 3), 0);
  qint64 sum = 0;
  for (qint64 v : e.LastCoins()) sum += v;
  EXPECT_EQ(sum, 0);
  const int winnerBit = won ? e.Outcome().section(QLatin1Char('='), 1, 1).section(QLatin1Char(' '), 0, 0).toInt() : 0;
  const int oldBanker = e.BankerIndex();

  // A frame that is not the continue changes nothing; the continue brings
  // the new banker and the next round's start.
  e.ClientFrame(FrameOf(24));
  EXPECT_TRUE(e.AwaitingContinue());
  e.ClientFrame(Continue(2));
  const std::vector<WireFrame> next = Drain(e);
  ASSERT_GE(next.size(), 2u);
  EXPECT_EQ(CommandOf(next[0]), 16);
  EXPECT_EQ(ValueOf(next[0], 3), 2);
  const int bankerBit = next[0][wire_at::kSeat];
  EXPECT_EQ(bankerBit, won ? winnerBit : 1 << ((oldBanker + 1) % 4));
  EXPECT_EQ(next[0][268] | (next[0][269] << 8), 200000 % 65536 + 1);
  EXPECT_EQ(CommandOf(next[1]), 4);
  EXPECT_EQ(next[1][wire_at::kSeat], bankerBit);
  EXPECT_TRUE(e.Outcome().isEmpty());
  EXPECT_GE(e.FrontTaken(), 53);
  EXPECT_EQ(e.FrontTaken() + e.TailTaken() + e.WallLeft(), kWallSize);

  PlayToRoundEnd(e);
  EXPECT_TRUE(e.Over());
  EXPECT_EQ(e.RoundsSettled(), 2);
}

// With reseat, every continue query asks for a re-seating (byte 11) shown
// at once (byte 13); without it, neither.
TEST(StandinSettle, TheContinueQueryAsksForTheSeatChangeWhenTold) {
  for (const bool reseat : {false, true}) {
    SCOPED_TRACE(reseat);
    TableOptions o;
    o.seed = 7;
    o.clientSeat = 2;
    o.rounds = 2;
    o.reseat = reseat;
    TableEngine e(o);
    for (int round = 1; round <= 2; ++round) {
      const std::vector<WireFrame> frames = PlayToRoundEnd(e);
      ASSERT_FALSE(frames.empty());
      const WireFrame &query = frames.back();
      ASSERT_EQ(CommandOf(query), 16);
      EXPECT_EQ(ValueOf(query, 3), 0);
      EXPECT_EQ(query[11], reseat ? 1 : 0);
      EXPECT_EQ(query[13], reseat ? 1 : 0);
      if (round == 1) e.ClientFrame(Continue(2));
    }
    EXPECT_TRUE(e.Over());
  }
}

TEST(StandinSettle, DrawnRoundHasZeroResultsAndNoDetails) {
  // Seed 81 plays to an empty wall when every prompt runs out.
  bool seen = false;
  for (std::uint64_t seed = 81; seed <= 3000 && !seen; ++seed) {
    TableOptions o;
    o.seed = seed;
    o.rounds = 1;
    TableEngine e(o);
    const std::vector<WireFrame> frames = PlayToRoundEnd(e);
    if (e.Outcome() != QLatin1String("drawn")) continue;
    seen = true;
    EXPECT_EQ(e.WallLeft(), 0);
    std::vector<WireFrame> results;
    for (const WireFrame &f : frames) {
      if (CommandOf(f) == 9) results.push_back(f);
      EXPECT_NE(CommandOf(f), 17);
    }
    ASSERT_EQ(results.size(), 4u);
    for (const WireFrame &f : results) EXPECT_EQ(DecodePlayerResult(AsClientFrame(f))->coins, 0);
    EXPECT_TRUE(e.Over());
  }
  EXPECT_TRUE(seen) << "no seed gave a drawn round";
}

// The details give each seat the title the play step was given for it, or
// without titles the client's seat 新手 and the others 雀士.
TEST(StandinSettle, TheDetailsCarryTheSeatsTitles) {
  const std::array<QString, 4> given{QStringLiteral("雀师"), QStringLiteral("新手"), QStringLiteral("雀士"),
                                     QStringLiteral("雀圣")};
  for (const bool withTitles : {true, false}) {
    SCOPED_TRACE(withTitles);
    std::vector<WireFrame> details;
    for (std::uint64_t seed = 1; seed <= 200 && details.empty(); ++seed) {
      TableOptions o;
      o.seed = seed;
      o.clientSeat = 2;
      o.rounds = 1;
      if (withTitles) o.titles = given;
      TableEngine e(o);
      for (const WireFrame &f : PlayToRoundEnd(e)) {
        if (CommandOf(f) == 17) details.push_back(f);
      }
    }
    ASSERT_EQ(details.size(), 4u) << "no seed gave a won round";
    for (const WireFrame &f : details) {
      const int seat = TableEngine::SeatIndex(f[wire_at::kSeat]);
      ASSERT_GE(seat, 0);
      const auto d = DecodeSettleDetail(AsClientFrame(f));
      ASSERT_TRUE(d);
      HuRow row{};
      for (std::size_t k = 0; k < d->cells.size(); ++k) row[k + 2] = d->cells[k];
      const QString expected = withTitles ? given[static_cast<std::size_t>(seat)]
                               : seat == 1 ? QStringLiteral("新手")
                                           : QStringLiteral("雀士");
      EXPECT_EQ(LevelTitle(row), expected) << seat;
    }
  }
}

// The tables of tools/run.sh settle with the titles of the seats' profiles:
// no title at the table changes after a round.
TEST(StandinSettle, TheToolScriptsSettleWithTheProfilesTitles) {
  for (const char *name : {"play.script", "stakes.script"}) {
    SCOPED_TRACE(name);
    QFile f(mj::test::SourcePath(QStringLiteral("tools/scripts/")) + QLatin1String(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    ASSERT_TRUE(ParseScript(text).ok());
    const QString script = QString(text).replace(QRegularExpression(QStringLiteral("\\\\\n\\s*")), QStringLiteral(" "));
    // The profiles' titles by seat bit (15: the client's own).
    std::map<int, QString> profiles;
    const QRegularExpression profile(QStringLiteral("^send 20 seat=(\\d+) .*@112=gbk:\"([^\"]*)\""),
                                     QRegularExpression::MultilineOption);
    for (auto it = profile.globalMatch(script); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      profiles[m.captured(1).toInt()] = m.captured(2);
    }
    const QRegularExpressionMatch play =
        QRegularExpression(QStringLiteral("^play .*seat=(\\d+).* titles=(\\S+)"), QRegularExpression::MultilineOption)
            .match(script);
    ASSERT_TRUE(play.hasMatch());
    profiles[play.captured(1).toInt()] = profiles[15];
    const QStringList titles = play.captured(2).split(QLatin1Char(','));
    ASSERT_EQ(titles.size(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(titles[i], profiles[1 << i]) << "seat " << (1 << i);
  }
}

TEST(StandinSettle, ContinueFaults) {
  TableOptions o;
  o.seed = 3;
  o.rounds = 2;
  o.clientSeat = 4;
  TableEngine e(o);
  e.ClientFrame(Continue(4));  // no query yet
  EXPECT_EQ(e.TakeViolations().size(), 1);
  PlayToRoundEnd(e);
  e.TakeViolations();
  ASSERT_TRUE(e.AwaitingContinue());
  // Letting the continue run out: the stand-in goes on for the client.
  e.ClientTimedOut();
  const QStringList v = e.TakeViolations();
  ASSERT_EQ(v.size(), 1);
  EXPECT_TRUE(v.first().contains(QStringLiteral("no continue")));
  const std::vector<WireFrame> next = Drain(e);
  ASSERT_FALSE(next.empty());
  EXPECT_EQ(CommandOf(next[0]), 16);
}

}  // namespace
}  // namespace mj::standin
