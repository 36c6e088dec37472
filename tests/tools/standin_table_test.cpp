// The stand-in's table on its own (deal, wall, claims, winning hands,
// seeds and the checks of the client's answers), and the play step against
// a scripted client over loopback.
#include "support/test_paths.h"
#include "script.h"
#include "standin.h"
#include "table.h"
#include "wire.h"

#include "support/pump.h"
#include "support/standin_run.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <map>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace mj::standin {
namespace {

// Every frame the engine hands out until it waits for the client or ends.
std::vector<WireFrame> Drain(TableEngine &e) {
  std::vector<WireFrame> out;
  while (auto f = e.NextFrame()) {
    out.push_back(*f);
  }
  return out;
}

std::vector<int> Commands(const std::vector<WireFrame> &frames) {
  std::vector<int> out;
  for (const WireFrame &f : frames) {
    out.push_back(CommandOf(f));
  }
  return out;
}

// A wall that deals the given hands (13 tiles, 14 for the banker, in the
// order taken) and holds the other tiles after them in suit order.
std::vector<int> DealWall(int bankerIndex, const std::array<std::vector<int>, 4> &hands) {
  std::vector<int> wall(kWallSize, 0);
  std::vector<int> rest = FullTileSet();
  auto place = [&](int pos, int tile) {
    wall[static_cast<std::size_t>(pos)] = tile;
    rest.erase(std::find(rest.begin(), rest.end(), tile));
  };
  for (int p = 0; p < 3; ++p) {
    for (int k = 0; k < 4; ++k) {
      const auto &h = hands[static_cast<std::size_t>((bankerIndex + k) % 4)];
      for (int i = 0; i < 4; ++i) {
        place(16 * p + 4 * k + i, h[static_cast<std::size_t>(4 * p + i)]);
      }
    }
  }
  for (int k = 0; k < 4; ++k) {
    place(48 + k, hands[static_cast<std::size_t>((bankerIndex + k) % 4)][12]);
  }
  place(52, hands[static_cast<std::size_t>(bankerIndex)][13]);
  std::copy(rest.begin(), rest.end(), wall.begin() + 53);
  return wall;
}

WireFrame Answer(int cmd, int seatBit, int tag, std::array<int, 4> values, int byte16 = 0) {
  WireFrame f = FrameOf(cmd);
  f[wire_at::kSeat] = static_cast<std::uint8_t>(seatBit);
  f[wire_at::kAux] = static_cast<std::uint8_t>(tag);
  for (int k = 0; k < 4; ++k) {
    PutValue(f, k, values[static_cast<std::size_t>(k)]);
  }
  f[16] = static_cast<std::uint8_t>(byte16);
  return f;
}

WireFrame Discard(int seatBit, int tag, int tile) { return Answer(2, seatBit, tag, {0, 0, 0, kTileDiscardFlag | tile}); }
WireFrame Pass(int seatBit, int tag) { return Answer(7, seatBit, tag, {op::kPass, 0, 0, 0}); }

TEST(StandinTable, WinningHands) {
  struct Case {
    const char *what;
    std::vector<int> tiles;
    bool wins;
  };
  const std::vector<Case> cases = {
      {"four sets and a pair", {0x21, 0x22, 0x23, 0x44, 0x44, 0x44, 0x87, 0x88, 0x89, 0x25, 0x26, 0x27, 0x49, 0x49}, true},
      {"runs sharing tiles", {0x21, 0x21, 0x22, 0x22, 0x23, 0x23, 0x41, 0x41}, true},
      {"a pair alone", {0x85, 0x85}, true},
      {"seven pairs", {0x21, 0x21, 0x23, 0x23, 0x45, 0x45, 0x47, 0x47, 0x81, 0x81, 0x89, 0x89, 0x29, 0x29}, true},
      {"no pair", {0x21, 0x22, 0x23, 0x44, 0x45}, false},
      {"a run across suits", {0x28, 0x29, 0x41, 0x45, 0x45}, false},
      {"a gap in the run", {0x21, 0x22, 0x24, 0x45, 0x45}, false},
      {"thirteen tiles", {0x21, 0x22, 0x23, 0x44, 0x44, 0x44, 0x87, 0x88, 0x89, 0x25, 0x26, 0x27, 0x49}, false},
      {"a code that is no tile", {0x20, 0x20, 0x21, 0x21, 0x21}, false},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(IsWinningHand(c.tiles), c.wins) << c.what;
  }
}

TEST(StandinTable, SeededWallsAreFullAndRepeatable) {
  EXPECT_TRUE(IsFullWall(ShuffledWall(1)));
  EXPECT_EQ(ShuffledWall(77), ShuffledWall(77));
  EXPECT_NE(ShuffledWall(77), ShuffledWall(78));
  EXPECT_NE(ShuffledWall(77), FullTileSet());
  std::vector<int> short_wall = FullTileSet();
  short_wall.pop_back();
  EXPECT_FALSE(IsFullWall(short_wall));
}

// The round start, the deal and the five single draws, up to the prompt of
// the client, who is the banker, with a wall in suit order.
TEST(StandinTable, DealsThirteenTilesAndFourteenToTheBanker) {
  TableOptions o;
  o.wall = FullTileSet();
  o.clientSeat = 8;
  o.banker = 8;
  TableEngine e(o);
  const std::vector<WireFrame> frames = Drain(e);
  EXPECT_EQ(Commands(frames), (std::vector<int>{4, 1, 5, 5, 5, 5, 5, 6}));
  ASSERT_EQ(frames.size(), 8U);
  EXPECT_EQ(frames[0][wire_at::kSeat], 8);
  for (int k = 0; k < 4; ++k) {
    EXPECT_GE(ValueOf(frames[0], k), 1);
    EXPECT_LE(ValueOf(frames[0], k), 6);
  }
  // The banker's packets are wall positions 0-3, 16-19 and 32-35.
  const WireFrame &deal = frames[1];
  EXPECT_EQ(ValueOf(deal, 1), 12);
  const std::vector<int> wall = FullTileSet();
  for (int i = 0; i < 12; ++i) {
    const int code = wall[static_cast<std::size_t>(16 * (i / 4) + i % 4)];
    EXPECT_EQ(deal[static_cast<std::size_t>(16 + 2 * i)], code & 0x0F) << i;
    EXPECT_EQ(deal[static_cast<std::size_t>(17 + 2 * i)], code >> 4) << i;
  }
  // Draws go 8 (the client), 1, 2, 4, 8; only the client's show their tiles.
  const std::vector<int> drawSeats = {8, 1, 2, 4, 8};
  for (int k = 0; k < 5; ++k) {
    const WireFrame &d = frames[static_cast<std::size_t>(2 + k)];
    const int seat = drawSeats[static_cast<std::size_t>(k)];
    EXPECT_EQ(d[wire_at::kSeat], seat);
    EXPECT_EQ(ValueOf(d, 1), 1);
    EXPECT_EQ(ValueOf(d, 3), seat == 8 ? wall[static_cast<std::size_t>(48 + k)] : 0);
  }
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(e.Concealed(s).size(), s == 3 ? 14U : 13U) << s;
  }
  EXPECT_EQ(e.FrontTaken(), 53);
  EXPECT_EQ(e.TailTaken(), 0);
  EXPECT_EQ(e.WallLeft(), 55);
  // The prompt: the first tag, the countdown, a pass and the three
  // concealed gangs of 1 tiao, 5 tiao and 9 tiao on offer.
  const WireFrame &prompt = frames[7];
  EXPECT_EQ(prompt[wire_at::kSeat], 8);
  EXPECT_EQ(prompt[wire_at::kAux], 1);
  EXPECT_EQ(prompt[100], 10);
  EXPECT_EQ(ValueOf(prompt, 0), op::kPass | op::kConcealedGang);
  EXPECT_EQ(prompt[16], 3);
  EXPECT_EQ((std::vector<int>{prompt[17], prompt[18], prompt[19]}), (std::vector<int>{0x21, 0x25, 0x29}));
  EXPECT_TRUE(e.AwaitingClient());

  // A concealed gang: announced, a replacement from the tail, a new prompt.
  e.ClientFrame(Answer(7, 8, 1, {op::kConcealedGang, 0x2025, 0x2025, 0x2025}, 1));
  EXPECT_TRUE(e.TakeViolations().isEmpty());
  const std::vector<WireFrame> after = Drain(e);
  EXPECT_EQ(Commands(after), (std::vector<int>{7, 5, 6}));
  ASSERT_EQ(after.size(), 3U);
  EXPECT_EQ(after[0][16], 1);
  EXPECT_EQ(ValueOf(after[1], 3), wall[107]);
  EXPECT_EQ(e.TailTaken(), 1);
  EXPECT_EQ(after[2][wire_at::kAux], 2);
  EXPECT_EQ(e.Concealed(3).size(), 11U);
}

// With the countdown option every round's start countdown (13, value 0 =
// 2, the banker's seat) stands between the round start and the deal.
TEST(StandinTable, TheStartCountdownComesBeforeTheDeal) {
  for (const bool countdown : {false, true}) {
    TableOptions o;
    o.wall = FullTileSet();
    o.clientSeat = 8;
    o.banker = 2;
    o.countdown = countdown;
    TableEngine e(o);
    const std::vector<WireFrame> frames = Drain(e);
    const std::vector<int> start = countdown ? std::vector<int>{4, 13, 1} : std::vector<int>{4, 1};
    const std::vector<int> cmds = Commands(frames);
    ASSERT_GE(cmds.size(), start.size());
    EXPECT_EQ(std::vector<int>(cmds.begin(), cmds.begin() + static_cast<std::ptrdiff_t>(start.size())), start);
    EXPECT_EQ(std::count(cmds.begin(), cmds.end(), 13), countdown ? 1 : 0);
    if (countdown) {
      EXPECT_EQ(frames[1][wire_at::kSeat], 2);
      EXPECT_EQ(ValueOf(frames[1], 0), 2);
    }
  }
}

// Plays whole rounds for a client that never answers: each ends, every
// prompt raises the tag, the wall's tiles are all accounted for and every
// hand keeps its size.
TEST(StandinTable, RoundsEndAndKeepTheirCounts) {
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    TableOptions o;
    o.seed = seed;
    TableEngine e(o);
    int lastTag = 0;
    int timeouts = 0;
    std::vector<int> commands;
    for (int guard = 0; guard < 2000 && !e.Over(); ++guard) {
      for (const WireFrame &f : Drain(e)) {
        commands.push_back(CommandOf(f));
        if (CommandOf(f) == 6) {
          EXPECT_EQ(f[wire_at::kAux], lastTag + 1) << "seed " << seed;
          lastTag = f[wire_at::kAux];
        }
      }
      if (e.AwaitingClient()) {
        e.ClientTimedOut();
        ++timeouts;
      }
    }
    ASSERT_TRUE(e.Over()) << "seed " << seed;
    EXPECT_EQ(e.TakeViolations().size(), static_cast<qsizetype>(timeouts));
    EXPECT_FALSE(e.Outcome().isEmpty());
    EXPECT_EQ(e.FrontTaken() + e.TailTaken() + e.WallLeft(), kWallSize);
    const bool won = e.Outcome().startsWith(QLatin1String("win"));
    // A win ends with the birds unless the wall is empty; a drawn round
    // empties the wall and has none.
    const auto birds = std::count(commands.begin(), commands.end(), 8);
    if (won) {
      EXPECT_TRUE((birds == 1 && commands.back() == 8) || (birds == 0 && e.WallLeft() == 0)) << "seed " << seed;
    } else {
      EXPECT_EQ(birds, 0) << "seed " << seed;
      EXPECT_EQ(e.WallLeft(), 0) << "seed " << seed;
    }
    for (int s = 0; s < 4; ++s) {
      const std::size_t size = e.Concealed(s).size() + 3 * static_cast<std::size_t>(e.MeldCount(s));
      EXPECT_TRUE(size == 13 || size == 14) << "seed " << seed << " seat " << s << " size " << size;
    }
  }
}

TEST(StandinTable, SameSeedSameRound) {
  auto play = [](std::uint64_t seed) {
    TableOptions o;
    o.seed = seed;
    TableEngine e(o);
    std::vector<WireFrame> all;
    while (!e.Over()) {
      for (const WireFrame &f : Drain(e)) {
        all.push_back(f);
      }
      if (e.AwaitingClient()) {
        e.ClientTimedOut();
      }
    }
    return all;
  };
  EXPECT_EQ(play(9), play(9));
  EXPECT_NE(play(9), play(10));
}

// The banker (seat 8) throws away its lone 9 wan; the client (seat 1, next
// in turn) may chi or peng it; seat 2 waits on it and seat 4 may hold a pair.
struct ClaimTable {
  explicit ClaimTable(bool seat2Waits, bool seat4Pair, bool clientPair) {
    const std::vector<int> banker = {0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x81, 0x82, 0x83, 0x85, 0x49};
    std::vector<int> client = {0x47, 0x48, 0x49, 0x86, 0x87, 0x88, 0x41, 0x41, 0x42, 0x43, 0x44, 0x45, 0x84};
    std::vector<int> seat2 = {0x21, 0x21, 0x21, 0x22, 0x22, 0x22, 0x23, 0x23, 0x23, 0x89, 0x89, 0x89, 0x86};
    std::vector<int> seat4 = {0x24, 0x24, 0x24, 0x25, 0x25, 0x25, 0x26, 0x26, 0x26, 0x81, 0x83, 0x86, 0x88};
    if (seat2Waits) {
      seat2.back() = 0x49;
    }
    if (seat4Pair) {
      seat4[11] = 0x49;
      seat4[12] = 0x49;
    }
    if (clientPair) {
      client.back() = 0x49;
    }
    TableOptions o;
    o.clientSeat = 1;
    o.banker = 8;
    o.wall = DealWall(3, {client, seat2, seat4, banker});
    engine = std::make_unique<TableEngine>(o);
    frames = Drain(*engine);
  }
  std::unique_ptr<TableEngine> engine;
  std::vector<WireFrame> frames;
};

TEST(StandinTable, ClaimPriority) {
  struct Setup {
    const char *what;
    bool seat2Waits, seat4Pair, clientPair;
    int offered;
    int answerOp;
    int winnerSeat, winnerOp;
  };
  const std::vector<Setup> setups = {
      {"hu beats the client's peng", true, false, true, op::kPass | op::kChi | op::kPeng, op::kPeng, 2, op::kHu},
      {"a peng beats the client's chi", false, true, false, op::kPass | op::kChi, op::kChi, 4, op::kPeng},
      {"the client's peng beats nothing", false, false, true, op::kPass | op::kChi | op::kPeng, op::kPeng, 1, op::kPeng},
      {"the client's chi when nobody else claims", false, false, false, op::kPass | op::kChi, op::kChi, 1, op::kChi},
  };
  for (const Setup &s : setups) {
    ClaimTable t(s.seat2Waits, s.seat4Pair, s.clientPair);
    ASSERT_TRUE(t.engine->AwaitingClient()) << s.what;
    const WireFrame &discard = t.frames[t.frames.size() - 2];
    EXPECT_EQ(CommandOf(discard), 2) << s.what;
    EXPECT_EQ(ValueOf(discard, 3), 0x49) << s.what;
    const WireFrame &prompt = t.frames.back();
    ASSERT_EQ(CommandOf(prompt), 6) << s.what;
    EXPECT_EQ(prompt[wire_at::kSeat], 1);
    EXPECT_EQ(ValueOf(prompt, 0), s.offered) << s.what;
    const int tag = prompt[wire_at::kAux];
    const WireFrame answer =
        s.answerOp == op::kChi
            ? Answer(7, 1, tag, {op::kChi, kTileOpFlag | 0x48, kTileOpFlag | 0x47, kTileOpFlag | 0x49})
            : Answer(7, 1, tag, {op::kPeng, kTileOpFlag | 0x49, kTileOpFlag | 0x49, kTileOpFlag | 0x49});
    t.engine->ClientFrame(answer);
    EXPECT_TRUE(t.engine->TakeViolations().isEmpty()) << s.what;
    const std::vector<WireFrame> after = Drain(*t.engine);
    ASSERT_FALSE(after.empty()) << s.what;
    EXPECT_EQ(CommandOf(after[0]), 7) << s.what;
    EXPECT_EQ(after[0][wire_at::kSeat], s.winnerSeat) << s.what;
    EXPECT_EQ(ValueOf(after[0], 0), s.winnerOp) << s.what;
    if (s.winnerOp == op::kChi) {
      // Announced as a run, whatever order the claim listed.
      EXPECT_EQ((std::vector<int>{ValueOf(after[0], 1), ValueOf(after[0], 2), ValueOf(after[0], 3)}),
                (std::vector<int>{0x47, 0x48, 0x49}));
    }
    if (s.winnerOp == op::kHu) {
      EXPECT_EQ(t.engine->Outcome(), QStringLiteral("win seat=2 by=discard"));
      // The three other seats' hands, four tiles a frame, then the birds.
      const std::vector<int> cmds = Commands(after);
      EXPECT_EQ(std::count(cmds.begin(), cmds.end(), 15), 3 * 4);
      EXPECT_EQ(cmds.back(), 8);
      EXPECT_TRUE(t.engine->Over());
    }
    if (s.winnerSeat == 1) {
      // The client claimed: its turn to discard comes with a new prompt.
      EXPECT_EQ(CommandOf(after.back()), 6) << s.what;
      EXPECT_EQ(after.back()[wire_at::kAux], tag + 1) << s.what;
      EXPECT_EQ(t.engine->Concealed(0).size(), 11U) << s.what;
    }
  }
}

// The pairs of a seat layout frame from byte 16: tiles tagged 0x20, then 0x10.
std::pair<std::vector<int>, std::vector<int>> LayoutTiles(const WireFrame &f) {
  std::vector<int> melds, concealed;
  for (int i = 0; i < 24; ++i) {
    const int tag = f[static_cast<std::size_t>(16 + 2 * i)];
    const int tile = f[static_cast<std::size_t>(17 + 2 * i)];
    if (tag == 0x20) melds.push_back(tile);
    if (tag == 0x10) concealed.push_back(tile);
  }
  return {melds, concealed};
}

TEST(StandinTable, TheSeatLayoutGroupDescribesTheTable) {
  // The client's chi of the banker's discard: three meld tiles, the
  // discard gone from the banker's row.
  ClaimTable t(false, false, false);
  const int tag = t.frames.back()[wire_at::kAux];
  t.engine->ClientFrame(Answer(7, 1, tag, {op::kChi, kTileOpFlag | 0x47, kTileOpFlag | 0x48, kTileOpFlag | 0x49}));
  Drain(*t.engine);
  std::vector<WireFrame> group = t.engine->SeatLayoutGroup();
  ASSERT_EQ(group.size(), 4U);
  const std::vector<int> seats = {1, 2, 4, 8};  // the client's first
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(CommandOf(group[k]), 40);
    EXPECT_EQ(group[k][wire_at::kSeat], seats[k]);
    EXPECT_EQ(group[k][wire_at::kAux], 0) << k;  // nothing lies in a row
    EXPECT_EQ(ValueOf(group[k], 1), 53);
    EXPECT_EQ(ValueOf(group[k], 3), 107);
    const auto [melds, concealed] = LayoutTiles(group[k]);
    EXPECT_EQ(concealed, t.engine->Concealed(static_cast<int>(k))) << k;
    EXPECT_EQ(melds, k == 0 ? (std::vector<int>{0x47, 0x48, 0x49}) : std::vector<int>{}) << k;
  }

  // A concealed gang of the client's: four meld tiles and one from the tail.
  TableOptions o;
  o.wall = FullTileSet();
  o.clientSeat = 8;
  o.banker = 8;
  TableEngine e(o);
  Drain(e);
  e.ClientFrame(Answer(7, 8, 1, {op::kConcealedGang, 0x2025, 0x2025, 0x2025}, 1));
  Drain(e);
  e.ClientFrame(Answer(2, 8, 2, {0, 0, 0, kTileDiscardFlag | 0x21}));
  Drain(e);
  group = e.SeatLayoutGroup();
  EXPECT_EQ(group[0][wire_at::kSeat], 8);
  ASSERT_GE(e.TailTaken(), 1);
  EXPECT_EQ(ValueOf(group[0], 1), e.FrontTaken());
  EXPECT_EQ(ValueOf(group[0], 3), 107 - e.TailTaken());
  const auto [melds, concealed] = LayoutTiles(group[0]);
  EXPECT_EQ(melds, (std::vector<int>{0x25, 0x25, 0x25, 0x25}));
  EXPECT_EQ(concealed, e.Concealed(3));

  // Ahead of the client's draw: its tile is left in the wall (here the
  // tail, after the gang) and out of the hand.
  TableEngine g(o);
  Drain(g);
  g.ClientFrame(Answer(7, 8, 1, {op::kConcealedGang, 0x2025, 0x2025, 0x2025}, 1));
  Drain(g);
  const WireFrame before = g.SeatLayoutGroup(true)[0];
  EXPECT_EQ(ValueOf(before, 1), g.FrontTaken());
  EXPECT_EQ(ValueOf(before, 3), 107);
  std::vector<int> held = g.Concealed(3);
  held.pop_back();
  EXPECT_EQ(LayoutTiles(before).second, held);
}

// The client is the banker and holds its fourteen tiles: answers that break
// the rules are logged and change nothing.
TEST(StandinTable, ViolationsOfTheClientsFrames) {
  auto fresh = [] {
    TableOptions o;
    o.seed = 5;
    o.clientSeat = 2;
    o.banker = 2;
    auto e = std::make_unique<TableEngine>(o);
    Drain(*e);
    return e;
  };
  const auto probe = fresh();
  ASSERT_TRUE(probe->AwaitingClient());
  const int tag = probe->ActionTag();
  const std::vector<int> hand = probe->Concealed(1);
  int notHeld = 0;
  for (int t : FullTileSet()) {
    if (std::find(hand.begin(), hand.end(), t) == hand.end()) {
      notHeld = t;
      break;
    }
  }
  struct Case {
    const char *what;
    WireFrame frame;
    const char *expected;
  };
  const std::vector<Case> cases = {
      {"a tile not held", Discard(2, tag, notHeld), "which the client does not hold"},
      {"a stale tag", Discard(2, tag - 1 == 0 ? 255 : tag - 1, hand[0]), "the open prompt's is"},
      {"another seat", Discard(4, tag, hand[0]), "the client sits at seat 2"},
      {"no discard flag", Answer(2, 2, tag, {0, 0, 0, hand[0]}), "not a tile with the flag"},
      {"an operation not offered", Answer(7, 2, tag, {op::kPeng, 0x2000 | hand[0], 0x2000 | hand[0], 0x2000 | hand[0]}),
       "did not offer"},
      {"a pass with tiles", Answer(7, 2, tag, {op::kPass, 0, 0, 0x2000 | hand[0]}), "pass with tiles"},
  };
  for (const Case &c : cases) {
    const auto e = fresh();
    e->ClientFrame(c.frame);
    const QStringList v = e->TakeViolations();
    ASSERT_FALSE(v.isEmpty()) << c.what;
    EXPECT_TRUE(v.join('\n').contains(QLatin1String(c.expected))) << c.what << ": " << v.join('\n').toStdString();
  }
  // Two passes for one prompt; then the discard of a held tile is taken.
  const auto e = fresh();
  e->ClientFrame(Pass(2, tag));
  EXPECT_TRUE(e->TakeViolations().isEmpty());
  e->ClientFrame(Pass(2, tag));
  EXPECT_TRUE(e->TakeViolations().join('\n').contains(QLatin1String("a second pass")));
  e->ClientFrame(Discard(2, tag, hand[0]));
  EXPECT_TRUE(e->TakeViolations().isEmpty());
  const std::vector<WireFrame> after = Drain(*e);
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(CommandOf(after[0]), 2);
  EXPECT_EQ(ValueOf(after[0], 3), hand[0]);
  // An answer while nothing waits for the client.
  if (!e->AwaitingClient()) {
    e->ClientFrame(Pass(2, e->ActionTag()));
    EXPECT_TRUE(e->TakeViolations().join('\n').contains(QLatin1String("no prompt waits")));
  }
}

// ---- the play step over loopback ----

// A client that keeps its own tiles from the frames, wins when it may,
// pengs when it may, passes on other claims and otherwise discards its last
// tile, sending at most one frame per 50 ms tick. 'sloppy' sends its pass and discard together and
// with a wrong session tag.
class FakeClient {
 public:
  FakeClient(int seatBit, bool sloppy) : seat_(seatBit), sloppy_(sloppy) {
    QObject::connect(&socket_, &QTcpSocket::readyRead, [this] { Read(); });
    QObject::connect(&tick_, &QTimer::timeout, [this] { Tick(); });
    tick_.start(50);
  }
  bool Connect(quint16 port) {
    socket_.connectToHost(QHostAddress::LocalHost, port);
    return test::PumpUntil([this] { return socket_.state() == QAbstractSocket::ConnectedState; }, 5000);
  }
  // The frame the client writes straight to the socket as it connects (a
  // reconnect frame, 28), and at once, in the same write, the first frame
  // of its send ring (a heartbeat, 24), as a tick may do.
  void WriteStraightThenRingFrame() {
    const WireFrame straight = FrameOf(28);
    const WireFrame ring = FrameOf(24);
    QByteArray both(reinterpret_cast<const char *>(straight.data()), kFrameLen);
    both.append(reinterpret_cast<const char *>(ring.data()), kFrameLen);
    socket_.write(both);
    socket_.flush();
  }
  // A chat line at the table (command 19), sent on the next tick.
  void SayALine() { Queue(FrameOf(19)); }

 private:
  void Read() {
    buffer_.append(socket_.readAll());
    while (buffer_.size() >= kFrameLen) {
      WireFrame f;
      std::copy_n(reinterpret_cast<const std::uint8_t *>(buffer_.constData()), kFrameLen, f.begin());
      buffer_.remove(0, kFrameLen);
      Handle(f);
    }
  }
  void Handle(const WireFrame &f) {
    if (ClientTakesTag(f[wire_at::kCmdLow])) {
      tag_ = TagOf(f);
    }
    const bool mine = (f[wire_at::kSeat] & 0x0F) == seat_;
    switch (CommandOf(f)) {
      case 1:
        for (int i = 0; i < ValueOf(f, 1); ++i) {
          hand_.push_back(f[static_cast<std::size_t>(17 + 2 * i)] * 16 + f[static_cast<std::size_t>(16 + 2 * i)]);
        }
        break;
      case 5:
        if (mine) {
          hand_.push_back(ValueOf(f, 3) & 0xFF);
        }
        break;
      case 2:
        lastDiscard_ = ValueOf(f, 3) & 0xFF;
        if (mine) {
          hand_.erase(std::find(hand_.begin(), hand_.end(), lastDiscard_));
        }
        break;
      case 7:
        if (mine && ValueOf(f, 0) == op::kPeng) {
          for (int i = 0; i < 2; ++i) {
            hand_.erase(std::find(hand_.begin(), hand_.end(), ValueOf(f, 1)));
          }
          ++pengs;
        }
        break;
      case 6: {
        if (!mine) {
          break;
        }
        const int action = f[wire_at::kAux];
        const int ops = ValueOf(f, 0);
        if ((ops & op::kHu) != 0) {
          Queue(Answer(7, seat_, action, {op::kHu, 0, 0, 0}));
        } else if ((ops & op::kPeng) != 0) {
          const int t = kTileOpFlag | lastDiscard_;
          Queue(Answer(7, seat_, action, {op::kPeng, t, t, t}));
        } else if (hand_.size() % 3 == 2) {
          Queue(Pass(seat_, action));
          Queue(Discard(seat_, action, hand_.back()));
        } else {
          Queue(Pass(seat_, action));
        }
        break;
      }
      default:
        break;
    }
  }
  void Queue(WireFrame f) {
    if (!sloppy_) {
      f[wire_at::kTag] = tag_[0];
      f[wire_at::kTag + 1] = tag_[1];
    }
    queue_.push_back(f);
  }
  void Tick() {
    const int n = sloppy_ ? 2 : 1;
    for (int i = 0; i < n && !queue_.empty(); ++i) {
      socket_.write(reinterpret_cast<const char *>(queue_.front().data()), kFrameLen);
      queue_.pop_front();
    }
    socket_.flush();
  }

  int seat_;
  bool sloppy_;
  QTcpSocket socket_;
  QTimer tick_;
  QByteArray buffer_;
  TagBytes tag_{};
  std::vector<int> hand_;
  int lastDiscard_ = 0;
  std::deque<WireFrame> queue_;

 public:
  int pengs = 0;  // pengs of the client that the stand-in announced
};


TEST(StandinPlay, PlaysARoundWithAClientThatKeepsTheRules) {
  test::ScriptRun run(QStringLiteral("accept\ntag 3,4\nplay seed=11 seat=4 secs=5 pace=0 answer=5000 timeout=60000\n"));
  FakeClient client(4, false);
  ASSERT_TRUE(client.Connect(run.server->Port()));
  ASSERT_TRUE(run.WaitFinished(60000)) << run.lines.join('\n').toStdString();
  EXPECT_TRUE(run.succeeded) << run.lines.last().toStdString();
  EXPECT_TRUE(run.lines.filter(QRegularExpression("^violation:")).isEmpty())
      << run.lines.filter(QRegularExpression("^violation:")).join('\n').toStdString();
  EXPECT_EQ(run.lines.filter(QRegularExpression("^PLAYED (win seat=[1248] by=(self|discard)|drawn) ")).size(), 1);
  EXPECT_FALSE(run.lines.filter(QRegularExpression("^RECV cmd=2 seat=4 ")).isEmpty());
  EXPECT_GT(client.pengs, 0);  // this seed lets the client claim
}

// The reconnect frame goes straight to the socket, past the send ring:
// a ring frame right behind it keeps one frame per tick.
TEST(StandinPlay, ARingFrameRightBehindAStraightFrameKeepsTheRules) {
  test::ScriptRun run(QStringLiteral("accept\ntag 3,4\nplay seed=11 seat=4 secs=5 pace=0 answer=5000 timeout=60000\n"));
  FakeClient client(4, false);
  ASSERT_TRUE(client.Connect(run.server->Port()));
  client.WriteStraightThenRingFrame();
  ASSERT_TRUE(run.WaitFinished(60000)) << run.lines.join('\n').toStdString();
  EXPECT_TRUE(run.succeeded) << run.lines.last().toStdString();
  EXPECT_TRUE(run.lines.filter(QRegularExpression("^violation:")).isEmpty())
      << run.lines.filter(QRegularExpression("^violation:")).join('\n').toStdString();
  EXPECT_FALSE(run.lines.filter(QRegularExpression("^RECV cmd=24 ")).isEmpty());
}

// With hold=2 the stand-in sends nothing after its second claim until the
// client's chat line comes; then the round goes on to its end.
TEST(StandinPlay, HoldsAfterAClaimUntilTheClientsChatLine) {
  test::ScriptRun run(
      QStringLiteral("accept\ntag 3,4\nplay seed=11 seat=4 secs=5 pace=0 answer=5000 timeout=60000 hold=2\n"));
  FakeClient client(4, false);
  ASSERT_TRUE(client.Connect(run.server->Port()));
  const auto at = [&](const QString &prefix) {
    for (qsizetype i = 0; i < run.lines.size(); ++i) {
      if (run.lines[i].startsWith(prefix)) return i;
    }
    return qsizetype{-1};
  };
  ASSERT_TRUE(test::PumpUntil([&] { return at(QStringLiteral("HELD after claim 2")) >= 0; }, 60000))
      << run.lines.join('\n').toStdString();
  client.SayALine();
  ASSERT_TRUE(run.WaitFinished(60000)) << run.lines.join('\n').toStdString();
  EXPECT_TRUE(run.succeeded) << run.Last().toStdString();
  EXPECT_TRUE(run.lines.filter(QRegularExpression("^violation:")).isEmpty())
      << run.lines.filter(QRegularExpression("^violation:")).join('\n').toStdString();
  const qsizetype held = at(QStringLiteral("HELD after claim 2"));
  const qsizetype line = at(QStringLiteral("RECV cmd=19 "));
  const qsizetype released = at(QStringLiteral("RELEASED by the client's chat line"));
  ASSERT_GT(held, 0);
  // The hold came right after the second claim sent.
  EXPECT_TRUE(run.lines[held - 1].startsWith(QStringLiteral("SEND cmd=7 "))) << run.lines[held - 1].toStdString();
  EXPECT_EQ(run.lines.mid(0, held).filter(QRegularExpression("^SEND cmd=7 ")).size(), 2);
  // Nothing went out until the line came and let the round go on.
  EXPECT_LT(held, line);
  EXPECT_LT(line, released);
  EXPECT_TRUE(run.lines.mid(held, released - held).filter(QRegularExpression("^SEND ")).isEmpty())
      << run.lines.mid(held, released - held).join('\n').toStdString();
  EXPECT_GT(at(QStringLiteral("PLAYED ")), released);
  EXPECT_EQ(run.lines.filter(QRegularExpression("^HELD ")).size(), 1);
}

TEST(StandinPlay, LogsTheFaultsOfASloppyClient) {
  test::ScriptRun run(QStringLiteral("accept\ntag 3,4\nplay seed=11 seat=4 secs=5 pace=0 answer=5000 timeout=60000\n"));
  FakeClient client(4, true);
  ASSERT_TRUE(client.Connect(run.server->Port()));
  ASSERT_TRUE(run.WaitFinished(60000));
  EXPECT_TRUE(run.succeeded);
  const QStringList v = run.lines.filter(QRegularExpression("^violation:"));
  EXPECT_FALSE(v.filter(QStringLiteral("carries session tag 0,0, the client holds 3,4")).isEmpty()) << v.join('\n').toStdString();
  EXPECT_FALSE(v.filter(QStringLiteral("(one frame per tick)")).isEmpty()) << v.join('\n').toStdString();
}

TEST(StandinPlay, ScriptOptions) {
  struct Case {
    const char *line;
    const char *error;  // empty: accepted
  };
  const std::vector<Case> cases = {
      {"play", ""},
      {"play seed=3 seat=8 banker=2 secs=3 pace=10 answer=900 gap=15 timeout=0", ""},
      {"play countdown=1 rounds=2", ""},
      {"play hold=2 resume=3", ""},
      {"play hold=0", "hold"},
      {"play countdown=2", "countdown"},
      {"play seat=3", "seat bit"},
      {"play banker=16", "banker"},
      {"play secs=0", "secs"},
      {"play wall=0x21,0x22", "the wall must hold"},
      {"play wall=hex:2122", "hex digits"},
      {"play colour=red", "unknown option"},
      {"play now", "unexpected word"},
      {"play titles=雀师,新手,雀士,新手", ""},
      {"play titles=雀师,新手,雀士", "four titles"},
      {"play titles=雀师,,雀士,新手", "double-byte"},
      {"play titles=ab,新手,雀士,新手", "double-byte"},
      {"play titles=一二三四五六七八九,新手,雀士,新手", "double-byte"},
  };
  for (const Case &c : cases) {
    const ParsedScript p = ParseScript(QString::fromUtf8(c.line));
    if (*c.error == '\0') {
      EXPECT_TRUE(p.ok()) << c.line << ": " << p.error.toStdString();
    } else {
      EXPECT_TRUE(p.error.contains(QLatin1String(c.error))) << c.line << ": " << p.error.toStdString();
    }
  }
  QString wall;
  for (int t : ShuffledWall(4)) {
    wall += QStringLiteral("%1").arg(t, 2, 16, QLatin1Char('0'));
  }
  EXPECT_TRUE(ParseScript(QStringLiteral("play wall=hex:") + wall).ok());

  QFile table(mj::test::SourcePath(QStringLiteral("tools/scripts/play.script")));
  ASSERT_TRUE(table.open(QIODevice::ReadOnly));
  const ParsedScript p = ParseScript(QString::fromUtf8(table.readAll()));
  EXPECT_TRUE(p.ok()) << p.errorLine << ": " << p.error.toStdString();
}

}  // namespace
}  // namespace mj::standin
