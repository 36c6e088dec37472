/*
 * Checks how a player's profile becomes the texts of the card, when hovering shows the card and
 * where the card goes on the table. Alice() supplies a complete profile, and tests that need a
 * variant change single fields of their own copy, so no state passes from one test to the next.
 * PlayerCardValues also takes the texts shown before, because the member level row can keep its
 * old text; {} means there are none.
 */
#include "session/player_card.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

PlayerCardInfo Alice() {
  PlayerCardInfo i;
  i.username = QStringLiteral("Alice");
  i.sex = 0;
  i.title = QStringLiteral("北京朝阳");
  i.cardAmount = 1234.5;
  i.memberLevel = 4;
  i.cardValue1 = 17;
  i.cardValue2 = 2;
  // These two halves pin down rounding to the even neighbour: 9.5 and 10.5 both show as 10,
  // whereas rounding halves up would show 10 and 11.
  i.cardValue3 = 9.5;
  i.cardValue4 = 10.5;
  return i;
}

TEST(PlayerCard, RowsShowTheProfile) {
  const PlayerCardTexts v = PlayerCardValues(Alice(), {});
  const PlayerCardTexts expect = {QStringLiteral("Alice"), QStringLiteral("女"), QStringLiteral("北京朝阳"),
                                  QStringLiteral("1234.5"), QStringLiteral("黄金会员"), QStringLiteral("17"),
                                  QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("10")};
  EXPECT_EQ(v, expect);
  EXPECT_EQ(PlayerCardCaptions()[0], QStringLiteral("玩家昵称"));
  EXPECT_EQ(PlayerCardCaptions()[8], QStringLiteral("败场次数"));
}

TEST(PlayerCard, SexAndMemberLevels) {
  struct Case {
    double sex;
    const char *sexText;
  };
  // Only 0 gives 女 here; 2 and -1 fall to 男 just as 1 does.
  for (const Case &c : {Case{1, "男"}, Case{0, "女"}, Case{2, "男"}, Case{-1, "男"}}) {
    PlayerCardInfo i = Alice();
    i.sex = c.sex;
    EXPECT_EQ(PlayerCardValues(i, {})[1], QString::fromUtf8(c.sexText)) << c.sex;
  }
  const std::vector<std::pair<double, const char *>> names = {
      {0, "非会员"},   {1, "初级会员"}, {2, "高级会员"}, {3, "白银会员"},
      {4, "黄金会员"}, {5, "铂金会员"}, {6, "钻石会员"},
  };
  for (const auto &[level, name] : names) {
    EXPECT_EQ(MemberLevelName(level), QString::fromUtf8(name)) << level;
  }
  // A level without a name keeps what the previous card showed.
  PlayerCardTexts previous;
  previous[4] = QStringLiteral("白银会员");
  // A level has to equal a listed number exactly: 2.5 is not cut down to 2, and NaN compares
  // unequal to everything.
  for (double level : {7.0, 2.5, -1.0, 1e300, std::numeric_limits<double>::quiet_NaN()}) {
    PlayerCardInfo i = Alice();
    i.memberLevel = level;
    EXPECT_FALSE(MemberLevelName(level).has_value()) << level;
    EXPECT_EQ(PlayerCardValues(i, previous)[4], QStringLiteral("白银会员")) << level;
  }
}

TEST(PlayerCard, OutlandishNumbersStayReadable) {
  PlayerCardInfo i = Alice();
  i.cardAmount = std::numeric_limits<double>::infinity();
  i.cardValue1 = std::numeric_limits<double>::quiet_NaN();
  i.cardValue2 = 1e30;
  const PlayerCardTexts v = PlayerCardValues(i, {});
  EXPECT_EQ(v[3], QStringLiteral("0"));
  EXPECT_EQ(v[5], QStringLiteral("0"));
  // 1e30 is written out in full as 31 digits, not in exponent form, while infinity and NaN become
  // 0.
  EXPECT_EQ(v[6].size(), 31);
}

TEST(PlayerCard, HoverShowsOnlyForAFilledSeatWhileHidden) {
  const PlayerCardInfo named = Alice();
  const PlayerCardInfo empty;
  EXPECT_TRUE(PlayerCardHoverShows(false, 2, named));
  EXPECT_FALSE(PlayerCardHoverShows(true, 2, named));
  EXPECT_FALSE(PlayerCardHoverShows(false, 2, empty));
  EXPECT_FALSE(PlayerCardHoverShows(false, -1, named));
  EXPECT_FALSE(PlayerCardHoverShows(false, 4, named));
}

TEST(PlayerCard, PlacementPerSeat) {
  // The table's own offset must reach the result. Seats 1 to 3 start at successive thirds of the
  // width (15360 / 3 = 5120) and at 11 % of the height (0.11 * 11520 = 1267.2). Seat 0 sits at the
  // left edge, at 42 % (4838.4).
  const QRectF table(120, 300, 15360, 11520);
  struct Case {
    int seat;
    double scaleX;
    QPointF expect;
  };
  const std::vector<Case> cases = {
      {1, 1.0, {120, 300 + 1267.2}},
      {2, 1.0, {120 + 5120, 300 + 1267.2}},
      {3, 1.0, {120 + 10240, 300 + 1267.2}},
      {0, 1.0, {120, 300 + 4838.4}},
      // Small screens put the own card at 30 % of the table height.
      {0, 0.78125, {120, 300 + 3456}},
      {2, 0.78125, {120 + 5120, 300 + 1267.2}},
  };
  for (const Case &c : cases) {
    const QPointF p = PlayerCardTopLeft(c.seat, {0, 0}, table, c.scaleX);
    EXPECT_NEAR(p.x(), c.expect.x(), 1e-6) << c.seat << " " << c.scaleX;
    EXPECT_NEAR(p.y(), c.expect.y(), 1e-6) << c.seat << " " << c.scaleX;
  }
  // The main window's position is added; a third is an integer division.
  const QPointF p = PlayerCardTopLeft(2, {1500, 750}, QRectF(120, 300, 1000, 900), 1.0);
  // 1000 / 3 counts as 333, not 333.33; 11 % of 900 is 99.
  EXPECT_DOUBLE_EQ(p.x(), 1500 + 120 + 333);
  EXPECT_DOUBLE_EQ(p.y(), 750 + 300 + 99);
}

}  // namespace
}  // namespace mj
