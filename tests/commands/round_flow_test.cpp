// The round's flow: round start, deal, draws, discards and the action
// prompt, through the dispatcher with a recording table.
#include "commands/round_rules.h"
#include "hands/claim_choosers.h"
#include "hands/claim_state.h"
#include "session/frame_reader.h"
#include "support/command_fixture.h"
#include "support/tile_steps.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

using testing::CommandFixture;
using testing::SecondsUntil;
using testing::ServerFrame;
using M = testing::RecordingRound::Move;

// A frame with the low bytes of its four values.
Frame WithValues(int cmd, int seat, std::array<int, 4> v, std::initializer_list<std::pair<int, int>> more = {}) {
  Frame f = ServerFrame(cmd, more);
  f[6] = static_cast<std::uint8_t>(seat);
  for (int k = 0; k < 4; ++k) f[static_cast<std::size_t>(9 + 2 * k)] = static_cast<std::uint8_t>(v[static_cast<std::size_t>(k)]);
  return f;
}

struct RoundFixture : CommandFixture {
  RoundFixture(std::uint8_t ownSeat = 1) {
    LogIn();
    testing_support::SetUpTable(d, 1.0, ownSeat);
  }
  void Handle(const Frame &f) {
    d.Msg = f;
    d.Rinfo = DecodeHeader(f);
    dispatcher->ProcessServerMsg();
  }
  void GiveOwnTiles(int n) {
    Player &me = d.custom[0];
    me.count = static_cast<std::int16_t>(n);
    for (int i = 0; i < n; ++i) me.hand[static_cast<std::size_t>(me.first + i)] = HandEntry{StateInHand, 0x21, static_cast<std::int16_t>(108 + i)};
  }
};

// ---------------------------------------------------------------- command 4

TEST(RoundStart, WallPointersFollowTheDice) {
  struct Case {
    std::uint8_t own;
    int banker;
    std::array<std::int16_t, 4> dice;
    WallPointers want;
  };
  const Case cases[] = {
      {2, 1, {3, 5, 2, 6}, {86, 84}},  // side 2 from stack 27
      {4, 0, {6, 6, 6, 6}, {76, 74}},  // side 1 from stack 14
      {8, 3, {1, 1, 1, 1}, {62, 60}},  // side 2 from stack 27
      {1, 1, {5, 6, 1, 1}, {0, 106}},  // side 3 from stack 41: front 0
      {2, 0, {1, 2, 3, 4}, {74, 72}},  // side 2 from stack 27
      {8, 2, {6, 6, 6, 6}, {20, 18}},  // side 3 from stack 40: 2 x 64 wraps to 20
      {1, 3, {6, 5, 6, 6}, {74, 72}},  // side 1 from stack 14
  };
  for (const Case &c : cases) {
    EXPECT_EQ(WallPointersFromDice(c.own, c.banker, c.dice), c.want) << int(c.own) << " " << c.banker;
  }
}

TEST(RoundStart, TheRestartNoticesGoAndOtherLinesStay) {
  const QString hint = QStringLiteral("请点击【继续】按钮继续游戏！");
  const QString soon = QStringLiteral("游戏将在15秒内开始");
  const QString chat = QStringLiteral("p1说道: 快点");
  const struct {
    QString before[2];
    QString after[2];
  } cases[] = {
      {{hint, soon}, {QString(), QString()}},  // the round's result asked for the click
      {{soon, QString()}, {QString(), QString()}},  // the table filled
      {{soon, chat}, {QString(), chat}},  // a chat line pushed the notice up
      {{chat, hint}, {chat, QString()}},
      {{chat, QStringLiteral("p2说道: 好")}, {chat, QStringLiteral("p2说道: 好")}},
  };
  for (const auto &c : cases) {
    RoundFixture f(2);
    for (int line : {0, 1}) f.view.AddSysMsgLine(line, c.before[line]);
    f.Handle(WithValues(4, 1, {3, 5, 2, 6}));
    for (int line : {0, 1}) EXPECT_EQ(f.view.SysMsgText(line), c.after[line]) << c.before[0].toStdString() << line;
  }
}

TEST(RoundStart, FlagsWallAndBankerOfASeatedClient) {
  RoundFixture f(2);
  ClientData &d = f.d;
  d.session.TableCleared = 0;
  d.session.BossKey = -1;
  d.session.TimeoutCount = 3;
  d.net.HoldFlag1 = -1;
  d.net.HoldFlag2 = -1;
  d.ResultShown = -1;
  d.commands.SeenTiles[2][5] = 4;
  d.claim.OpCount = 2;
  d.session.RoundNo = 4;
  d.claim.isMyClickMJ = 0x23;
  d.commands.ContinueQuery = -1;
  d.session.RoundPlayed = 0;
  d.session.SessionClosed = -1;
  d.session.BlinkTick = 7;
  for (int i = 0; i < 4; ++i) f.table.ShowReadyMark(i);
  const int resets = f.hooks.resets;
  f.Handle(WithValues(4, 1, {3, 5, 2, 6}));
  EXPECT_TRUE(d.session.BlinkOn);
  EXPECT_EQ(d.session.BlinkTick, 0);
  EXPECT_EQ(d.claim.isMyClickMJ, 0);
  EXPECT_EQ(d.commands.ContinueQuery, 0);
  EXPECT_EQ(d.session.RoundPlayed, -1);
  EXPECT_EQ(d.session.SessionClosed, 0);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(f.table.ReadyMarkShown(i)) << i;
  EXPECT_EQ(d.session.TableCleared, 0);  // only a watching client clears here
  EXPECT_EQ(f.hooks.resets, resets);
  EXPECT_EQ(d.session.BossKey, 0);
  EXPECT_EQ(d.session.TimeoutCount, 0);
  EXPECT_EQ(d.net.HoldFlag1, 0);
  EXPECT_EQ(d.net.HoldFlag2, -1);
  EXPECT_EQ(d.ResultShown, 0);
  EXPECT_EQ(d.session.RoundStartSeen, 1);
  EXPECT_EQ(d.RoundRunning, -1);
  EXPECT_EQ(d.settle.RoundUnsaved, -1);
  EXPECT_EQ(d.commands.CanBuyNow, -1);
  EXPECT_EQ(d.session.RoundNo, 5);
  EXPECT_EQ(d.commands.SeenTiles[2][5], 0);
  EXPECT_EQ(d.claim.OpCount, 0);
  // Own seat 2: seat 1 sits at table position 1.
  EXPECT_EQ(d.custom[1].isBanker, -1);
  ASSERT_EQ(f.round.startDice.size(), 1u);
  EXPECT_EQ(f.round.startDice[0].first, 1);
  EXPECT_EQ(d.table.WallFront, 86);
  EXPECT_EQ(d.table.WallBack, 84);
  EXPECT_EQ(f.round.calls, (QStringList{"exit", "wall", "animate", "no badge", "no wealth", "banker 北", "close"}));
  EXPECT_EQ(d.settle.doubling.WealthText, "0");
  EXPECT_EQ(d.settle.doubling.DiceMultiple, 0);
}

TEST(RoundStart, WatchingClientClearsTheTableAndTheLastResultFirst) {
  RoundFixture f;
  f.d.IsWatching = -1;
  f.d.session.TableCleared = 0;
  const int resets = f.hooks.resets;
  f.Handle(WithValues(4, 1, {1, 1, 1, 1}));
  EXPECT_EQ(f.hooks.resets, resets + 1);
  EXPECT_EQ(f.d.session.TableCleared, -1);
  // The spectator's result and history windows go with the round they
  // showed (a seated player's both went with the continue click, before the
  // round start).
  EXPECT_EQ(f.round.calls.count("results"), 1);
  EXPECT_LT(f.round.calls.indexOf("results"), f.round.calls.indexOf("wall"));
}

TEST(RoundStart, DiceBadgeWealthAndOutOfRangeDice) {
  RoundFixture f;
  f.d.table.WealthRate = 5;
  // Dice 0 and 9 are kept inside 1 to 6 before any use.
  f.Handle(WithValues(4, 1, {0, 9, 2, 5}, {{16, 1}}));
  ASSERT_EQ(f.round.startDice.size(), 1u);
  EXPECT_EQ(f.round.startDice[0].second, (std::array<std::int16_t, 4>{1, 6, 2, 5}));
  EXPECT_EQ(f.round.badges, (std::vector<std::tuple<int, int, int>>{{7, 1, 4}}));
  // The settlement's subtotals read these very fields.
  EXPECT_EQ(f.d.settle.doubling.DiceMultiple, 1);
  EXPECT_EQ(f.d.settle.doubling.DiceCaption, "7");
  EXPECT_EQ(f.d.settle.doubling.WealthText, "3");
  EXPECT_TRUE(f.round.calls.contains("wealth"));
  EXPECT_EQ(f.d.table.WallFront, WallPointersFromDice(1, 0, {1, 6, 2, 5}).front);

  RoundFixture g;
  g.Handle(WithValues(4, 0, {6, 6, 0, 200}, {{16, 1}}));
  EXPECT_EQ(g.round.badges, (std::vector<std::tuple<int, int, int>>{{7, 0, 5}}));
}

TEST(RoundStart, NoSeatWithTheBankersBitKeepsThePointers) {
  RoundFixture f;
  f.d.table.WallFront = 40;
  f.d.table.WallBack = 38;
  f.Handle(WithValues(4, 3, {2, 2, 2, 2}));
  EXPECT_TRUE(f.round.startDice.empty());
  EXPECT_EQ(f.d.table.WallFront, 40);
  EXPECT_EQ(f.d.table.WallBack, 38);
  EXPECT_TRUE(f.d.session.BlinkOn);

  // The search ends at the first seat with the bit: with every seat bit
  // cleared by a departure, a banker bit of 0 names position 0 alone.
  RoundFixture g;
  for (Player &pl : g.d.custom) pl.seat = 0;
  g.Handle(WithValues(4, 0, {2, 2, 2, 2}));
  ASSERT_EQ(g.round.startDice.size(), 1u);
  EXPECT_EQ(g.round.startDice[0].first, 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(g.d.custom[static_cast<std::size_t>(i)].isBanker, i == 0 ? -1 : 0) << i;
}

// Each held props frame goes once, in slot order, with the own seat and the
// session tag, unless its slot is still armed (nothing was caught); the
// round start then disarms the first slot only.
TEST(RoundStart, HeldFramesAreSentOnceAndDisarmed) {
  struct Case {
    std::int16_t hold1, hold2;
    std::vector<int> sent;  // byte 20 of each frame sent, in order
  };
  const Case cases[] = {{0, -1, {7}}, {-1, 0, {8}}, {0, 0, {7, 8}}, {-1, -1, {}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.hold1 << " " << c.hold2);
    RoundFixture f(4);
    NetRings &n = f.d.net;
    n.HeldFrame1 = ServerFrame(45, {{20, 7}});
    n.HoldFlag1 = c.hold1;
    n.HeldFrame2 = ServerFrame(44, {{20, 8}});
    n.HoldFlag2 = c.hold2;
    f.Handle(WithValues(4, 4, {1, 1, 1, 1}, {{260, 0x31}, {261, 0x07}}));
    const std::vector<Frame> sent = testing_support::TakeSent(f.d);
    ASSERT_EQ(sent.size(), c.sent.size());
    for (std::size_t i = 0; i < sent.size(); ++i) {
      EXPECT_EQ(sent[i][3], c.sent[i] == 7 ? 45 : 44);
      EXPECT_EQ(sent[i][6], 4);
      EXPECT_EQ(sent[i][20], c.sent[i]);
      EXPECT_EQ(sent[i][260], 0x31);
      EXPECT_EQ(sent[i][261], 0x07);
    }
    EXPECT_EQ(n.HeldFrame1[3], c.hold1 == 0 ? 0 : 45);
    EXPECT_EQ(n.HeldFrame2[3], c.hold2 == 0 ? 0 : 44);
    EXPECT_EQ(n.HoldFlag1, 0);
    EXPECT_EQ(n.HoldFlag2, c.hold2);
    // The next round start sends nothing more, but a frame the first slot
    // held meanwhile.
    f.Handle(WithValues(4, 4, {1, 1, 1, 1}));
    EXPECT_EQ(testing_support::TakeSent(f.d).size(), c.hold1 == 0 ? 0u : 1u);
  }
}

// ---------------------------------------------------------------- command 1

TEST(Deal, PacketsPerCount) {
  const std::pair<int, int> cases[] = {{0, 0}, {1, 0}, {2, 1}, {4, 1}, {6, 1}, {7, 2}, {8, 2},
                                       {9, 2}, {10, 3}, {12, 3}, {14, 3}, {15, 4}, {255, 64}};
  for (auto [n, packets] : cases) EXPECT_EQ(PacketsAskedFor(n), packets) << n;
  EXPECT_EQ(DealSeatOrder(4), (std::array<std::uint8_t, 4>{4, 8, 1, 2}));
  EXPECT_EQ(DealSeatOrder(1), (std::array<std::uint8_t, 4>{1, 2, 4, 8}));
  EXPECT_EQ(DealSeatOrder(8), (std::array<std::uint8_t, 4>{8, 1, 2, 4}));
}

Frame DealFrame(int n) {
  Frame f = WithValues(1, 0, {0, n, 0, 0});
  for (int i = 0; i < 12; ++i) {
    f[static_cast<std::size_t>(16 + 2 * i)] = static_cast<std::uint8_t>(i % 9 + 1);
    f[static_cast<std::size_t>(17 + 2 * i)] = static_cast<std::uint8_t>(i < 9 ? 2 : 4);
  }
  return f;
}

TEST(Deal, OrderPacketsAndSounds) {
  for (int n : {0, 4, 6, 12, 14, 40}) {
    RoundFixture f(4);
    f.round.soundOn = true;
    f.d.claim.isMyClickMJ = 5;
    f.d.table.AfterGang = -1;
    f.Handle(DealFrame(n));
    const int packets = std::min(PacketsAskedFor(n), 3);
    ASSERT_EQ(f.round.deals.size(), static_cast<std::size_t>(4 * packets)) << n;
    for (int p = 0; p < packets; ++p) {
      std::array<std::int16_t, 4> codes{};
      for (int k = 0; k < 4; ++k) {
        const int i = 4 * p + k;
        codes[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(i % 9 + 1 + 16 * (i < 9 ? 2 : 4));
      }
      const std::uint8_t order[4] = {4, 8, 1, 2};
      for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(f.round.deals[static_cast<std::size_t>(4 * p + j)], (M{order[j], 4, codes, false})) << n;
      }
    }
    EXPECT_EQ(f.round.sounds, std::vector<int>(static_cast<std::size_t>(4 * packets), 3));
    EXPECT_EQ(f.d.claim.isMyClickMJ, 0);
    EXPECT_EQ(f.d.table.AfterGang, 0);
    EXPECT_TRUE(f.round.calls.contains("birds"));
    EXPECT_TRUE(f.round.calls.contains("match time"));
  }
}

TEST(Deal, SilentWithSoundOffAndPropButtonsOnlyBeforeTheFirstTiles) {
  RoundFixture f;
  f.props.state = 1;
  f.Handle(DealFrame(4));
  EXPECT_TRUE(f.round.sounds.empty());
  EXPECT_EQ(f.round.calls.count("props"), 1);
  f.GiveOwnTiles(4);
  f.Handle(DealFrame(4));
  EXPECT_EQ(f.round.calls.count("props"), 1);
  // A plug-in that is off or never started has no buttons to hide.
  for (const int state : {0, -1}) {
    RoundFixture off;
    off.props.state = state;
    off.Handle(DealFrame(4));
    EXPECT_EQ(off.round.calls.count("props"), 0) << state;
  }
}

// A start countdown (13) sent before the round's start or its deal plays on
// through them: its warning stays with the exit keys until it has shown its
// pictures (or a round's end, a reconnection or the exit stops it).
TEST(RoundStartAndDeal, LeaveAStartCountdownPlaying) {
  struct Case {
    const char *what;
    Frame frame;
    bool countdownFirst;
  };
  const Case cases[] = {
      {"round start", WithValues(4, 1, {3, 5, 2, 6}), true},
      {"deal", DealFrame(12), true},
      {"round start, no countdown", WithValues(4, 1, {3, 5, 2, 6}), false},
      {"deal, no countdown", DealFrame(12), false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    RoundFixture f(2);
    if (c.countdownFirst) {
      f.Handle(ServerFrame(13, {{9, 2}}));
      ASSERT_EQ(f.table.aniStarts, 1);
      ASSERT_EQ(f.d.commands.CountdownAniOn, -1);
    }
    f.Handle(c.frame);
    EXPECT_EQ(f.table.aniStops, 0);
    EXPECT_EQ(f.d.commands.CountdownAniOn, c.countdownFirst ? -1 : 0);
  }
}

// ---------------------------------------------------------------- command 5

TEST(Draw, KongBound) {
  struct Case {
    int front, back, bound;
    std::int16_t die, want;
  };
  const Case cases[] = {
      {10, 30, 11, 6, 6}, {28, 30, 2, 5, 1}, {11, 16, 2, 2, 2}, {11, 16, 2, 3, 1},
      {11, 20, 4, 4, 4},  {11, 20, 4, 5, 1}, {11, 11, -1, 1, 1}, {11, 11, -1, 6, 1},
      {30, 30, 1, 1, 1},  {0, 106, 54, 6, 6}, {12, 13, 0, 3, 1},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(KongBound(c.front, c.back), c.bound) << c.front << " " << c.back;
    EXPECT_EQ(KongDie(c.die, c.front, c.back), c.want) << c.front << " " << c.back << " " << c.die;
  }
}

TEST(Draw, KongDrawRollsTheDieAndPlacesTheDraw) {
  RoundFixture f;
  f.d.table.WallFront = 28;
  f.d.table.WallBack = 30;
  f.d.claim.isMyClickMJ = 4;
  f.d.MyTurn = -1;
  f.d.session.CountdownOn = true;
  f.Handle(WithValues(5, 2, {5, 2, 0x23, 0x24}));
  EXPECT_EQ(f.round.dice, std::vector<int>{5});
  EXPECT_EQ(f.round.diceValAtDraw, std::vector<std::int16_t>{1});
  EXPECT_EQ(f.round.deals, (std::vector<M>{{2, 2, {5, 2, 0x23, 0x24}, false}}));
  EXPECT_EQ(f.d.claim.isMyClickMJ, 0);
  EXPECT_EQ(f.d.MyTurn, 0);
  EXPECT_FALSE(f.d.session.CountdownOn);
  EXPECT_TRUE(f.round.calls.contains("close"));

  // A die of 9 is a 6 before the bound is applied.
  f.d.table.WallFront = 10;
  f.d.table.WallBack = 30;
  f.Handle(WithValues(5, 2, {9, 2, 0, 0}));
  EXPECT_EQ(f.round.dice.back(), 6);
  EXPECT_EQ(f.d.table.DiceVal, 6);
}

// A kong chosen with the gang button locks the own tiles against clicks
// until the replacement draw; the own draw (ordinary or kong draw) frees
// them, another seat's draw does not.
TEST(Draw, TheOwnDrawFreesTheHandTheKongLocked) {
  for (const bool kongDraw : {false, true}) {
    RoundFixture f;
    f.GiveOwnTiles(4);
    const auto enabled = [&] {
      std::vector<bool> out;
      for (int i = 0; i < 4; ++i) out.push_back(f.d.table.tiles.pic[static_cast<std::size_t>(108 + i)].enabled);
      return out;
    };
    DisableOwnHand(f.d);
    ASSERT_EQ(enabled(), std::vector<bool>(4, false));
    f.Handle(WithValues(5, 2, {3, kongDraw ? 2 : 1, 0, 0}));
    EXPECT_EQ(enabled(), std::vector<bool>(4, false)) << kongDraw;
    f.Handle(WithValues(5, 1, {3, kongDraw ? 2 : 1, 0, 0x25}));
    EXPECT_EQ(enabled(), std::vector<bool>(4, true)) << kongDraw;
  }
}

TEST(Draw, OrdinaryDrawKeepsTheDie) {
  // Only a second value of 2 is a kong draw.
  for (const std::int16_t kind : {0, 1, 3}) {
    RoundFixture o;
    o.d.table.DiceVal = 4;
    o.Handle(WithValues(5, 1, {6, kind, 0, 0x25}));
    EXPECT_EQ(o.d.table.DiceVal, 4) << kind;
    EXPECT_TRUE(o.round.dice.empty()) << kind;
    EXPECT_EQ(o.round.deals, (std::vector<M>{{1, 1, {6, kind, 0, 0x25}, false}})) << kind;
  }
  RoundFixture f;
  f.Handle(WithValues(5, 1, {6, 1, 0, 0x25}));
  // A seat value that is no seat bit is dropped.
  f.Handle(WithValues(5, 3, {0, 1, 0, 0x25}));
  EXPECT_EQ(f.round.deals.size(), 1u);
}

TEST(Draw, OpeningWinTilesStandUpBeforeTheDraw) {
  RoundFixture f;
  ClientData &d = f.d;
  Player &top = d.custom[2];
  top.first = 4;
  top.count = 3;
  for (int j = 4; j < 7; ++j) top.hand[static_cast<std::size_t>(j)].img = static_cast<std::int16_t>(110 + j);
  d.table.DrawMark[2] = 1;
  d.table.TileW = {1, 1, 1, 1};
  f.Handle(WithValues(5, 8, {0, 1, 0, 0}));
  EXPECT_EQ(d.table.DrawMark[2], 0);
  EXPECT_EQ(d.table.TileW, (std::array<std::int16_t, 4>{48, 35, 36, 35}));
  EXPECT_EQ(d.table.TileH, (std::array<std::int16_t, 4>{78, 66, 50, 66}));
  for (int j = 4; j < 7; ++j) {
    const TilePicture &p = d.table.tiles.pic[static_cast<std::size_t>(110 + j)];
    EXPECT_EQ(p.face, 36 * 2 + 7);
    EXPECT_TRUE(p.visible);
    EXPECT_EQ(p.rect, QRectF(top.x0 - j * 36, top.y0, 36, 50));
  }
  EXPECT_EQ(f.round.calls.mid(f.round.calls.indexOf("score")), (QStringList{"score", "tiles"}));
  EXPECT_EQ(f.round.deals.size(), 1u);

  // Positions 1 and 3 step sideways (by the width scale) and along their
  // columns; position 3's 10 px lift follows the height scale. At both
  // scales of the screen and at 1280 x 1024, where the two differ.
  struct Case {
    Scale scale;
    double w, h;  // the side seats' standing tiles
  };
  for (const Case &c : {Case{Scale{1, 1}, 35, 66}, Case{Scale{1.25, 1024.0 / 768}, 44, 88}}) {
    RoundFixture g;
    g.d.table.scale = c.scale;
    for (int k : {1, 3}) {
      Player &pl = g.d.custom[static_cast<std::size_t>(k)];
      pl.first = 4;
      pl.count = 1;
      pl.hand[4].img = static_cast<std::int16_t>(120 + k);
      g.d.table.DrawMark[static_cast<std::size_t>(k)] = 1;
    }
    g.Handle(WithValues(5, 8, {0, 1, 0, 0}));
    const Player &l = g.d.custom[1];
    const Player &r = g.d.custom[3];
    const double sx = c.scale.x;
    EXPECT_EQ(g.d.table.tiles.pic[121].rect, QRectF(l.x0 - 5 * 4 * sx, l.y0 + 4 * c.w * 0.5, c.w, c.h)) << sx;
    EXPECT_EQ(g.d.table.tiles.pic[123].rect,
              QRectF(r.x0 - 5 * 5 * sx, r.y0 - 5 * c.w * 0.5 - 10 * c.scale.y, c.w, c.h)) << sx;
    EXPECT_EQ(g.d.table.tiles.pic[123].face, 36 * 3 + 7);
  }

  // Without a mark nothing stands up and the score window stays.
  RoundFixture h;
  h.Handle(WithValues(5, 8, {0, 1, 0, 0}));
  EXPECT_FALSE(h.round.calls.contains("score"));
}

TEST(Draw, WatchingClientUsesTheSpectatorDraw) {
  RoundFixture f;
  f.d.IsWatching = -1;
  f.d.table.DrawMark[1] = 1;
  f.Handle(WithValues(5, 2, {3, 2, 0, 0}));
  EXPECT_EQ(f.round.deals, (std::vector<M>{{2, 1, {3, 2, 0, 0}, true}}));
  EXPECT_TRUE(f.round.dice.empty());
  EXPECT_EQ(f.d.table.DrawMark[1], 1);
}

// ---------------------------------------------------------------- command 2

TEST(Discard, ShownCountedAndHeard) {
  RoundFixture f;
  f.round.soundOn = true;
  f.d.MyTurn = -1;
  f.d.session.CountdownOn = true;
  f.d.session.CountdownSecs = 2;
  f.Handle(WithValues(2, 4, {0, 0, 0, 0x43}));
  f.Handle(WithValues(2, 4, {0, 0, 0, 0x43}));
  f.Handle(WithValues(2, 2, {0, 0, 0, 0x29}));
  f.Handle(WithValues(2, 2, {0, 0, 0, 0x20}));  // rank 0: not counted
  f.Handle(WithValues(2, 2, {0, 0, 0, 0x2A}));  // rank 10: not counted
  f.Handle(WithValues(2, 0, {0, 0, 0, 0x21}));  // no seat: dropped
  EXPECT_EQ(f.round.discards.size(), 5u);
  EXPECT_EQ(f.round.discards[0], (std::tuple<int, int, bool>{4, 0x43, false}));
  EXPECT_EQ(f.d.commands.SeenTiles[2][3], 2);  // wan
  EXPECT_EQ(f.d.commands.SeenTiles[3][3], 0);
  EXPECT_EQ(f.d.commands.SeenTiles[1][9], 1);  // tiao
  int total = 0;
  for (const auto &suit : f.d.commands.SeenTiles)
    for (int v : suit) total += v;
  EXPECT_EQ(total, 3);
  EXPECT_EQ(f.round.sounds, std::vector<int>(5, 2));
  EXPECT_EQ(f.d.MyTurn, 0);
  EXPECT_FALSE(f.d.session.CountdownOn);
  EXPECT_EQ(f.d.session.CountdownSecs, f.d.session.CountdownStart);
  EXPECT_GT(f.view.hides, 0);
}

// ---------------------------------------------------------------- command 6

Frame Prompt(int seat, int ops, std::initializer_list<std::pair<int, int>> more = {}) {
  Frame f = WithValues(6, seat, {ops, 0, 0, 0}, more);
  f[7] = 9;     // action tag
  f[100] = 12;  // seconds
  return f;
}

// The countdown goes by the clock: it steps when the clock has moved a
// second or more since its last step. A prompt of N seconds (frame byte 100)
// that finds the last step more than a second back therefore steps at once,
// in the tick that handles it, and runs out N seconds after it: the
// automatic answer (or, for another seat, the clock's end) comes within a
// tick of N s, not a second later. The fake clock moves 1/16 s a tick, which
// it adds exactly, so a second is exactly sixteen ticks.
TEST(Prompt, TheCountdownRunsOutItsSecondsAfterThePrompt) {
  struct Case {
    int seat;               // 1: the own prompt
    int secs;               // frame byte 100
    double lastStepAgo;     // the countdown's last step, before the prompt
  };
  constexpr double kTick = 1.0 / 16;
  for (const Case &c : {Case{1, 12, 1.5}, Case{1, 3, 30}, Case{4, 12, 1.5}, Case{4, 5, 30}}) {
    SCOPED_TRACE(::testing::Message() << "seat " << c.seat << ", " << c.secs << " s, last step " << c.lastStepAgo
                                      << " s back");
    const bool own = c.seat == 1;
    RoundFixture f;
    f.GiveOwnTiles(13);
    f.clock.secs = 36000.0;
    f.d.session.CountdownClock = f.clock.secs - c.lastStepAgo;
    const auto tick = [&f] {
      f.clock.Advance(kTick);
      f.session->Tick();
    };
    ASSERT_FALSE(f.d.session.CountdownOn);
    Frame prompt = Prompt(c.seat, OpPass);
    prompt[100] = static_cast<std::uint8_t>(c.secs);
    f.socket.Deliver(QByteArray(reinterpret_cast<const char *>(prompt.data()), kFrameSize));
    f.session->OnDataArrival();
    for (int i = 0; i < 4 && !f.d.session.CountdownOn; ++i) tick();
    ASSERT_TRUE(f.d.session.CountdownOn) << "the prompt was not handled";
    const double promptAt = f.clock.secs;
    // The first step came in the very tick.
    EXPECT_EQ(f.d.session.CountdownSecs, c.secs - 1);
    ASSERT_FALSE(f.view.countdown.empty());
    EXPECT_EQ(f.view.countdown.back().first, c.secs - 1);

    const double ranOut =
        SecondsUntil(f.clock, promptAt, 16 * (c.secs + 3), tick, [&f] { return !f.d.session.CountdownOn; });
    EXPECT_GE(ranOut, c.secs);
    EXPECT_LE(ranOut, c.secs + kTick);
    EXPECT_EQ(f.hooks.timeout, own ? 1 : 0);
    if (own) {
      EXPECT_EQ(f.d.session.PromptPhase, 3);
    }
  }
}

TEST(Prompt, PassOnlyLightsThePassButton) {
  RoundFixture f;
  f.GiveOwnTiles(13);
  f.d.claim.OpSent = -1;
  f.d.session.PromptPhase = 3;
  f.d.claim.OpAllowed = {2, 2, 2, 2, 0, 2};  // an earlier prompt's buttons
  f.Handle(Prompt(1, OpPass));
  ASSERT_EQ(f.round.buttons.size(), 1u);
  ClaimLights want;
  want.enabled[4] = true;
  want.picture[4] = 13;
  EXPECT_EQ(f.round.buttons[0], want);
  EXPECT_EQ(f.d.claim.OpAllowed, (std::array<std::int16_t, 6>{0, 0, 0, 0, 2, 0}));
  EXPECT_EQ(f.d.ActionTag, 9);
  EXPECT_EQ(f.d.claim.OpSent, 0);
  EXPECT_EQ(f.d.session.PromptPhase, 0);
  EXPECT_EQ(f.d.session.PromptCountdown, -1);
  EXPECT_EQ(f.d.session.CountdownSecs, 12);
  EXPECT_TRUE(f.d.session.CountdownOn);
  EXPECT_EQ(f.d.MyTurn, 0);  // 13 tiles: not the own discard
  ASSERT_FALSE(f.view.countdown.empty());
  EXPECT_EQ(f.view.countdown.back(), (std::pair<int, bool>{12, false}));
}

TEST(Prompt, ButtonsAndStateByOperation) {
  struct Case {
    const char *what;
    int ops;
    std::initializer_list<std::pair<int, int>> bytes;
    std::array<int, 6> picture;
    std::array<std::int16_t, 6> allowed;
    std::array<std::int16_t, 3> canGang;
    std::int16_t opMask;
    std::uint8_t noAutoDiscard;
  };
  const Case cases[] = {
      {"chi peng pass", OpChi | OpPeng | OpPass | 2, {}, {1, 4, 6, 9, 13, 18}, {2, 2, 0, 0, 2, 0}, {7, 7, 7}, 0, 0},
      {"gang 16+64, two tiles", 16 | 64, {{16, 2}, {17, 0x23}, {18, 0x45}}, {0, 3, 7, 9, 12, 19}, {0, 0, 2, 0, 0, 2},
       {0x23, 0x45, 7}, 80, 0},
      {"gang without tiles: bu only", 32, {{16, 0}}, {0, 3, 6, 9, 12, 19}, {0, 0, 0, 0, 0, 2}, {7, 7, 7}, 32, 0},
      {"more than three gang tiles", 32, {{16, 5}, {17, 1}, {18, 2}, {19, 3}, {20, 4}}, {0, 3, 7, 9, 12, 19},
       {0, 0, 2, 0, 0, 2}, {1, 2, 3}, 32, 0},
      {"hu with 捞", OpHu, {{16, 4}}, {0, 3, 6, 21, 12, 18}, {0, 0, 0, 2, 0, 0}, {7, 7, 7}, 0, 0},
      {"hu, another kind: 胡", OpHu, {{16, 3}}, {0, 3, 6, 10, 12, 18}, {0, 0, 0, 2, 0, 0}, {7, 7, 7}, 0, 0},
      {"hu, another discard mark", OpHu, {{101, 1}}, {0, 3, 6, 10, 12, 18}, {0, 0, 0, 2, 0, 0}, {7, 7, 7}, 0, 0},
      {"hu, no discard", OpHu | OpPass, {{101, 2}}, {0, 3, 6, 10, 13, 18}, {0, 0, 0, 2, 2, 0}, {7, 7, 7}, 0, 1},
      {"no discard mark without hu", OpPass, {{101, 2}}, {0, 3, 6, 9, 13, 18}, {0, 0, 0, 0, 2, 0}, {7, 7, 7}, 0, 0},
  };
  for (const Case &c : cases) {
    RoundFixture f;
    f.GiveOwnTiles(14);
    f.d.claim.canGang = {7, 7, 7};
    f.d.claim.NoAutoDiscard = 1;
    f.Handle(Prompt(1, c.ops, c.bytes));
    ASSERT_EQ(f.round.buttons.size(), 1u) << c.what;
    EXPECT_EQ(f.round.buttons[0].picture, c.picture) << c.what;
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(f.round.buttons[0].enabled[static_cast<std::size_t>(i)], c.allowed[static_cast<std::size_t>(i)] == 2)
          << c.what;
    }
    EXPECT_EQ(f.d.claim.OpAllowed, c.allowed) << c.what;
    EXPECT_EQ(f.d.claim.canGang, c.canGang) << c.what;
    EXPECT_EQ(f.d.claim.OpMask, c.opMask) << c.what;
    EXPECT_EQ(f.d.claim.NoAutoDiscard, c.noAutoDiscard) << c.what;
    EXPECT_EQ(f.d.MyTurn, c.noAutoDiscard ? 0 : -1) << c.what;
  }
}

TEST(Prompt, OwnTurnByTileCount) {
  for (auto [n, turn] : {std::pair{11, -1}, {13, 0}, {14, -1}, {2, -1}, {0, 0}}) {
    RoundFixture f;
    f.GiveOwnTiles(n);
    f.Handle(Prompt(1, OpPass));
    EXPECT_EQ(f.d.MyTurn, turn) << n;
  }
}

TEST(Prompt, BossKeyRunsAOneSecondClock) {
  RoundFixture f;
  f.d.session.BossKey = -1;
  f.Handle(Prompt(1, OpPass));
  EXPECT_EQ(f.d.session.CountdownSecs, 1);
  f.Handle(Prompt(4, OpPass));
  EXPECT_EQ(f.d.session.CountdownSecs, 1);
}

TEST(Prompt, AnotherSeatsPromptWithdrawsTheOwnButtons) {
  RoundFixture f;
  f.GiveOwnTiles(14);
  f.Handle(Prompt(1, OpPass | OpHu));
  const ClaimState before = f.d.claim;
  const std::uint8_t tag = f.d.ActionTag;
  f.round.calls.clear();
  f.d.claim.isMyClickMJ = 0x21;
  Frame other = Prompt(8, OpPass | OpPeng);
  other[7] = 44;
  f.Handle(other);
  EXPECT_EQ(f.round.calls, QStringList{"close"});
  EXPECT_EQ(f.round.buttons.size(), 1u);  // no new row
  EXPECT_EQ(f.d.MyTurn, 0);
  EXPECT_EQ(f.d.session.PromptCountdown, 0);
  EXPECT_EQ(f.d.claim.OpAllowed, before.OpAllowed);
  EXPECT_EQ(f.d.ActionTag, tag);
  EXPECT_EQ(f.d.claim.isMyClickMJ, 0);
  EXPECT_EQ(f.view.countdown.back(), (std::pair<int, bool>{12, false}));
}

TEST(Prompt, ClockBesideTheAwaitedSeat) {
  ClockAnchors a;
  a.wealth = QRect(700, 30, 60, 40);
  a.host = QRect(20, 200, 50, 60);
  a.tou2 = QRect(400, 10, 70, 70);
  a.mohe = QRect(900, 300, 80, 30);
  a.timeImg = QPoint(5, 6);
  struct Case {
    bool own;
    int pos;
    double scale;
    QPoint time, number;
  };
  const Case cases[] = {
      {true, 0, 1.0, {700, 230}, {748, 235}},
      {false, 1, 1.0, {20, 280}, {68, 285}},
      {false, 2, 1.0, {380, 160}, {428, 165}},
      {false, 3, 1.0, {900, 330}, {948, 335}},
      {false, 0, 1.0, {5, 6}, {53, 11}},  // no place: the clock stays
      {true, 0, 0.78125, {700, 186}, {738, 190}},
      {false, 1, 0.78125, {20, 276}, {58, 280}},
      {false, 2, 0.78125, {384, 169}, {422, 173}},
  };
  for (const Case &c : cases) {
    const ClockPlace p = PlaceClock(c.own, c.pos, a, Scale{c.scale, c.scale});
    EXPECT_EQ(p, (ClockPlace{c.time, c.number})) << c.own << " " << c.pos << " " << c.scale;
  }
  // The handler places by the table position of the prompted seat.
  RoundFixture f;  // own seat 1: seats 8, 4, 2 at positions 1, 2, 3
  f.round.anchors = a;
  f.Handle(Prompt(2, OpPass));
  f.Handle(Prompt(4, OpPass));
  f.Handle(Prompt(8, OpPass));
  f.Handle(Prompt(1, OpPass));
  ASSERT_EQ(f.round.clocks.size(), 4u);
  EXPECT_EQ(f.round.clocks[0].timeImg, QPoint(900, 330));
  EXPECT_EQ(f.round.clocks[1].timeImg, QPoint(380, 160));
  EXPECT_EQ(f.round.clocks[2].timeImg, QPoint(20, 280));
  EXPECT_EQ(f.round.clocks[3].timeImg, QPoint(700, 230));
}


// ---------------------------------------------------------------- command 7

// Another seat's claim: the seen tiles counted by operation before the
// claim is shown; while watching nothing is counted.
TEST(Claim, SeenTilesByOperation) {
  struct Case {
    const char *what;
    int op;
    std::array<int, 3> tiles;
    std::vector<std::pair<int, int>> cells;  // {tile, added}
  };
  const Case cases[] = {
      {"chow: the first two", OpChi, {0x22, 0x23, 0x24}, {{0x22, 1}, {0x23, 1}, {0x24, 0}}},
      {"peng: the first two", OpPeng, {0x45, 0x45, 0x45}, {{0x45, 2}}},
      {"exposed kong: three of the third", OpExposedGang, {0x83, 0x83, 0x83}, {{0x83, 3}}},
      {"added kong: one of the third", OpAddedGang, {0, 0, 0x29}, {{0x29, 1}}},
      {"concealed kong: none", OpConcealedGang, {0x41, 0x41, 0x41}, {{0x41, 0}}},
      {"win: none", OpHu, {0x41, 0x42, 0x43}, {{0x41, 0}, {0x42, 0}}},
  };
  for (const bool watching : {false, true}) {
    for (const Case &c : cases) {
      RoundFixture f;
      f.d.IsWatching = watching ? -1 : 0;
      f.Handle(WithValues(7, 4, {c.op, c.tiles[0], c.tiles[1], c.tiles[2]}, {{16, 1}}));
      const SeenTable &seen = f.d.commands.SeenTiles;
      for (const auto &[tile, added] : c.cells) {
        EXPECT_EQ(seen[BitIndex(static_cast<std::uint8_t>(tile >> 4))][static_cast<std::size_t>(tile & 0xF)],
                  watching ? 0 : added)
            << c.what << " watching " << watching << " tile " << tile;
      }
      EXPECT_EQ(f.round.watchedClaims.size(), watching ? 1u : 0u) << c.what;
      EXPECT_EQ(f.d.claim.OpCount, watching ? 0 : 1) << c.what;
    }
  }
}

// Every command 7 closes the claim bar first: buttons 0 to 4 closed and
// the bu button (5) left as it is, the turn over, the countdown stopped,
// hidden and set back, the own discard forgotten.
TEST(Claim, EveryAnnouncementClosesTheClaimBarButTheBuButton) {
  struct Case {
    const char *what;
    bool watching;
    int seat;
    int op;
    int kind;
  };
  const Case cases[] = {
      {"another seat's peng", false, 4, OpPeng, 0},
      {"the own concealed kong", false, 1, OpConcealedGang, 1},
      {"a win", false, 2, OpHu, 0},
      {"a peng while watching", true, 4, OpPeng, 0},
      {"another seat's opening-hand win", false, 8, 0, 3},
      {"the own opening-hand win", false, 1, 0, 3},
  };
  for (const Case &c : cases) {
    RoundFixture f;
    f.d.IsWatching = c.watching ? -1 : 0;
    f.d.MyTurn = -1;
    f.d.session.CountdownOn = true;
    f.d.session.CountdownStart = 8;
    f.d.session.CountdownSecs = 3;
    f.d.claim.isMyClickMJ = 0x21;
    const int hidesBefore = f.view.hides;
    f.Handle(WithValues(7, c.seat, {c.op, 0x45, 0x45, 0x45}, {{16, c.kind}, {19, 2}, {20, 0x21}, {21, 0x22}}));
    EXPECT_EQ(f.table.claimBarResets, std::vector<bool>{false}) << c.what;
    EXPECT_EQ(f.d.MyTurn, 0) << c.what;
    EXPECT_FALSE(f.d.session.CountdownOn) << c.what;
    EXPECT_EQ(f.d.session.CountdownSecs, 8) << c.what;
    EXPECT_GT(f.view.hides, hidesBefore) << c.what;
    EXPECT_EQ(f.d.claim.isMyClickMJ, 0) << c.what;
  }
  // A claim frame that is dropped touches nothing.
  RoundFixture f;
  f.d.MyTurn = -1;
  f.Handle(WithValues(7, 0, {OpPeng, 0x45, 0x45, 0x45}));
  EXPECT_TRUE(f.table.claimBarResets.empty());
  EXPECT_EQ(f.d.MyTurn, -1);
}

// An opening-hand win of another seat: the tiles read up to the first 0,
// sorted, laid on the seat's first pictures and marked to stand up at the
// next draw; the own seat's changes nothing.
// The frame's kind byte reaches the claim display: a kong declared as a
// gang (1) shows the gang's word, any other kind the bu word.
TEST(Claim, TheKindByteChoosesTheKongsWord) {
  const std::pair<int, int> cases[] = {{1, 3}, {0, 0}, {2, 0}};  // kind, word column
  for (const auto &[kind, column] : cases) {
    RoundFixture f;
    f.Handle(WithValues(7, 8, {OpExposedGang, 0x23, 0x23, 0x23}, {{16, kind}}));
    EXPECT_EQ(f.operations.announced, (std::vector<std::pair<int, int>>{{1, column}})) << kind;
  }
}

// A shown hand (command 15) reaches the lay-down with the low four bits of
// its seat byte and its four values, the last value first.
TEST(Claim, AShownHandReachesItsSeatsRow) {
  RoundFixture f;  // own seat 1: seat 4 sits opposite
  Player &top = f.d.custom[2];
  top.first = 4;
  top.count = 5;
  f.Handle(WithValues(15, 0x14, {0x21, 0x22, 0x23, 0x24}));
  EXPECT_EQ(top.count, 1);
  const std::array<std::int16_t, 5> row{0x24, 0x23, 0x22, 0x21, 0};
  for (std::size_t i = 0; i < row.size(); ++i) EXPECT_EQ(f.d.LaidTiles[1][i], row[i]) << i;
  // A seat value that is no seat bit is dropped.
  for (int k = 1; k <= 3; ++k) f.d.custom[static_cast<std::size_t>(k)].count = 2;
  const auto laid = f.d.LaidTiles;
  f.Handle(WithValues(15, 0x13, {0x25, 0, 0, 0}));
  EXPECT_EQ(f.d.LaidTiles, laid);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(f.d.custom[static_cast<std::size_t>(k)].count, 2) << k;
}

TEST(Claim, OpeningHandWinIsSortedAndLaidDown) {
  RoundFixture f;
  ClientData &d = f.d;
  Player &left = d.custom[1];  // seat 8
  left.first = 4;
  left.count = 13;
  for (int j = 0; j < 13; ++j) {
    left.hand[static_cast<std::size_t>(4 + j)] = HandEntry{StateInHand, 0, static_cast<std::int16_t>(110 + j)};
    d.table.tiles.Move(110 + j, 150, 170 + 20 * j, 35, 66);
  }
  f.Handle(WithValues(7, 8, {0, 0, 0, 0},
                      {{16, 3}, {19, 6}, {20, 0x21}, {21, 0x83}, {22, 0x41}, {23, 0x81}, {24, 0x29}, {25, 0x43}}));
  const std::vector<int> laid{0x81, 0x83, 0x41, 0x43, 0x21, 0x29};
  for (int i = 0; i < 13; ++i) {
    const TilePicture &p = d.table.tiles.pic[static_cast<std::size_t>(110 + i)];
    EXPECT_EQ(p.rect.topLeft(), QPointF(150, 170 + 20 * i)) << i;
    if (i < 6) {
      EXPECT_EQ(p.face, PicIndex(1, laid[static_cast<std::size_t>(i)])) << i;
      EXPECT_EQ(p.rect.size(), QSizeF(45, 35)) << i;
    } else {
      EXPECT_EQ(p.rect.size(), QSizeF(35, 66)) << i;
    }
  }
  EXPECT_EQ(d.table.DrawMark[1], 1);
  EXPECT_EQ(left.count, 13);
  EXPECT_EQ(d.claim.OpCount, 0);  // not a claim display
  EXPECT_EQ(d.commands.SeenTiles, SeenTable{});

  // The list ends at its first zero byte, whatever the count says; only the
  // tiles before it are laid (a zero is no tile to show).
  RoundFixture z;
  Player &zl = z.d.custom[1];
  zl.first = 4;
  zl.count = 13;
  for (int j = 0; j < 13; ++j) {
    zl.hand[static_cast<std::size_t>(4 + j)] = HandEntry{StateInHand, 0, static_cast<std::int16_t>(110 + j)};
    z.d.table.tiles.Move(110 + j, 150, 170 + 20 * j, 35, 66);
  }
  z.Handle(WithValues(7, 8, {0, 0, 0, 0}, {{16, 3}, {19, 6}, {20, 0x22}, {21, 0x21}, {22, 0}, {23, 0x23}, {24, 0x24}}));
  for (int i = 0; i < 13; ++i) {
    const TilePicture &p = z.d.table.tiles.pic[static_cast<std::size_t>(110 + i)];
    if (i < 2) {
      EXPECT_EQ(p.face, PicIndex(1, 0x21 + i)) << i;
      EXPECT_EQ(p.rect.size(), QSizeF(45, 35)) << i;
    } else {
      EXPECT_EQ(p.rect.size(), QSizeF(35, 66)) << i;
    }
  }
  EXPECT_EQ(z.d.table.DrawMark[1], 1);

  // The own seat's opening hand.
  RoundFixture g;
  g.GiveOwnTiles(6);
  const TilePictures before = g.d.table.tiles;
  g.Handle(WithValues(7, 1, {0, 0, 0, 0}, {{16, 3}, {19, 2}, {20, 0x21}, {21, 0x22}}));
  EXPECT_EQ(g.d.table.tiles.pic, before.pic);
  EXPECT_EQ(g.d.table.DrawMark[0], 0);
}

}  // namespace
}  // namespace mj
