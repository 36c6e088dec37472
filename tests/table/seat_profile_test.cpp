/*
 * Checks the helpers that turn a player's profile into what a seat shows, and the rule that places
 * the other players around a watched seat. Most take plain values and are compared with literal
 * results. VipBadgeTick differs: it carries its counter and picture number from call to call in
 * the caller's variables, so its test runs the ticks in order.
 */
#include "table/seat_profile.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

// For m and w, numbers 1 to 10 give ten pictures each: m10 is 9, w1 is 10, w10 is 19. A number out
// of range or unreadable falls back to the letter's first picture, so w12 gives 10, and another
// letter gives 0.
TEST(SeatProfileTest, AvatarIndex) {
  const std::pair<const char *, int> cases[] = {
      {"m1", 0},  {"m9", 8},  {"m10", 9}, {"m12", 0}, {"m99", 0}, {"w1", 10}, {"w3", 12}, {"w10", 19},
      {"w12", 10}, {"m0", 0}, {"", 0},    {"w", 10},  {"mx", 0},  {"wab", 10}, {"x5", 0}, {"m1234", 0},
  };
  for (auto [face, k] : cases) EXPECT_EQ(AvatarIndex(QString::fromLatin1(face)), k) << face;
}

TEST(SeatProfileTest, NameColourAndBadge) {
  const Rgb colours[7] = {{128, 255, 255}, {112, 245, 137}, {2, 101, 237}, {255, 255, 0},
                          {235, 36, 36},   {181, 46, 238},  {255, 132, 0}};
  for (int v = 0; v <= 6; ++v) {
    ASSERT_TRUE(NameColour(v).has_value());
    EXPECT_EQ(*NameColour(v), colours[v]);
    // Four picture ids per level: level 1 starts at 900 and level 6 at 920. Level 0 has a name
    // colour but no badge.
    EXPECT_EQ(VipBadgeResId(v), v == 0 ? 0 : 896 + 4 * v);
  }
  for (int v : {7, 255, -1}) {
    EXPECT_FALSE(NameColour(v).has_value());
    EXPECT_EQ(VipBadgeResId(v), 0);
  }
}

TEST(SeatProfileTest, Texts) {
  SeatProfile p;
  p.nick = QStringLiteral("<b>雀</b>");
  p.username = QStringLiteral("你好");
  EXPECT_EQ(NameLine(p), QStringLiteral("[<b>雀</b>] 你好"));
  EXPECT_EQ(CoinsText(1000000), QStringLiteral("1000000金币"));
  EXPECT_EQ(CoinsText(0), QStringLiteral("0金币"));
  // Fifteen significant digits are kept: this value just fits, while 1e15 needs a sixteenth and
  // turns to exponent form.
  EXPECT_EQ(CoinsText(999999999999999.0), QStringLiteral("999999999999999金币"));
  EXPECT_EQ(CoinsText(18446744073709551615.0), QStringLiteral("1.84467440737096E+19金币"));
  EXPECT_EQ(CoinsText(1e15), QStringLiteral("1E+15金币"));
}

// The record is a type local to this test, so ProfileOf has to work on any type with these member
// names; the extra member is ignored.
TEST(SeatProfileTest, ProfileOfCopiesByFieldName) {
  struct Record {
    QString username = QStringLiteral("u"), face = QStringLiteral("w2"), nick = QStringLiteral("n"),
            levelText = QStringLiteral("l"), uid = QStringLiteral("id");
    double ucoin = 5;
    std::uint8_t vip = 3;
    double watchNo = 77;
    int other = 1;
  } r;
  const SeatProfile p = ProfileOf(r);
  EXPECT_EQ(p.face, QStringLiteral("w2"));
  EXPECT_EQ(p.uid, QStringLiteral("id"));
  EXPECT_EQ(p.vip, 3);
  EXPECT_EQ(p.watchNo, 77);
}

TEST(WatchPlacementTest, WatchedSeatFourPlacesTheOthers) {
  // Frames in arrival order: seat bits 8, 1, 4 (watched), 2.
  const WatchPlacement w = PlaceWatchedSeats({8, 1, 4, 2}, {10, 11, 77, 13}, 77);
  ASSERT_TRUE(w.found);
  EXPECT_EQ(w.watchedFrame, 2);
  EXPECT_EQ(w.ownSeat, 4);
  // Bits 8, 1, 4, 2 have indices 3, 0, 2, 1. From own index 2, bit 8 lands at (2 + 4 - 3) % 4 = 3,
  // bit 1 at 2 and bit 2 at 1; the watched frame itself gets -1.
  EXPECT_EQ(w.positionOfFrame, (std::array<int, 4>{3, 2, -1, 1}));
}

TEST(WatchPlacementTest, EveryOwnSeatGivesTheTablePositionRule) {
  const std::uint8_t bits[4] = {1, 2, 4, 8};
  for (int o = 0; o < 4; ++o) {
    std::array<std::uint8_t, 4> seats{1, 2, 4, 8};
    std::array<double, 4> nos{0, 0, 0, 0};
    nos[static_cast<std::size_t>(o)] = 5;
    const WatchPlacement w = PlaceWatchedSeats(seats, nos, 5);
    ASSERT_TRUE(w.found);
    EXPECT_EQ(w.ownSeat, bits[o]);
    for (int j = 0; j < 4; ++j) {
      EXPECT_EQ(w.positionOfFrame[static_cast<std::size_t>(j)], j == o ? -1 : (o + 4 - j) % 4);
    }
  }
}

TEST(WatchPlacementTest, HighBitsMaskedAndOtherValuesPlaceNobody) {
  const WatchPlacement w = PlaceWatchedSeats({0x41, 0xF8, 0, 3}, {9, 1, 2, 3}, 9);
  ASSERT_TRUE(w.found);
  EXPECT_EQ(w.ownSeat, 1);
  // The high bits drop away: 0x41 counts as 1 and 0xF8 as 8, which lands at (0 + 4 - 3) % 4 = 1. 0
  // and 3 are not single seat bits, so they stay at -1.
  EXPECT_EQ(w.positionOfFrame, (std::array<int, 4>{-1, 1, -1, -1}));
  EXPECT_FALSE(PlaceWatchedSeats({1, 2, 4, 8}, {1, 2, 3, 4}, 99).found);
  // An own seat that is no seat bit places nobody.
  const WatchPlacement z = PlaceWatchedSeats({0, 2, 4, 8}, {9, 1, 2, 3}, 9);
  EXPECT_EQ(z.positionOfFrame, (std::array<int, 4>{-1, -1, -1, -1}));
}

}  // namespace
}  // namespace mj

namespace mj {
namespace {

TEST(VipBadge, StepsEveryTenthTickThroughItsFourPictures) {
  std::int16_t count = 0, frame = 1;  // as the profile command leaves them
  std::vector<std::pair<int, int>> shown;  // (tick, picture)
  for (int t = 1; t <= 45; ++t) {
    const int r = VipBadgeTick(count, frame, 2);
    if (r != -1) shown.emplace_back(t, r);
  }
  // The picture number moves before it is shown: from 1 the tenth tick gives 904 + 2, then 3, then
  // it wraps to 0. Ticks in between return -1, for no change.
  EXPECT_EQ(shown, (std::vector<std::pair<int, int>>{{10, 906}, {20, 907}, {30, 904}, {40, 905}}));
  // One short of ten, so the very next call is the one that answers with a picture or with 0.
  count = 9;
  EXPECT_EQ(VipBadgeTick(count, frame, 0), 0);  // no member level: hidden
  count = 9;
  EXPECT_EQ(VipBadgeTick(count, frame, 7), 0);
}

}  // namespace
}  // namespace mj
