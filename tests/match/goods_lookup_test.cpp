/*
 * Checks the lookups over the match records: goods by id, owned counts, the chip limit of a room,
 * and the splitting of owned goods into display slots. The goods tables count from 1, with slot 0
 * a placeholder that must not answer a search, and where an id occurs twice the first entry wins.
 * A stored count may be larger than its table, so the searches have to respect both. The last test
 * reads the same answers through the view interface while the records change under it.
 */
#include "match/goods_lookup.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace mj {
namespace {

GoodsRec Goods(std::int32_t id, std::int32_t price, const char *na = "", const char *un = "") {
  GoodsRec g;
  g.id = id;
  g.price = price;
  g.na = QString::fromUtf8(na);
  g.un = QString::fromUtf8(un);
  return g;
}

// Id 3 stands in slots 1 and 3 with different prices, so a search that ran on to the last match
// would answer 99 and not 20. GoodsNum is 3 although the list has four elements, since slot 0 is
// not counted.
MatchRecords Catalogue() {
  MatchRecords m;
  m.GoodsList = {GoodsRec{}, Goods(3, 20, "香烟", "包"), Goods(7, 40000, "钻石", "颗"), Goods(3, 99, "second", "x")};
  m.GoodsNum = 3;
  return m;
}

// Index 0 doubles as "not found", and then the price is 0 and the texts are empty.
TEST(GoodsLookup, CatalogueAnswersFromItsFirstEntryWithTheId) {
  const MatchRecords m = Catalogue();
  struct Case {
    std::int32_t id;
    std::int16_t index;
    std::int32_t price;
    const char *name, *unit;
  } cases[] = {
      {3, 1, 20, "香烟", "包"},
      {7, 2, 40000, "钻石", "颗"},  // a price past 16 bits is kept whole
      {0, 0, 0, "", ""},            // slot 0 carries id 0 but is never read
      {8, 0, 0, "", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(GoodsListIndex(m, c.id), c.index);
    EXPECT_EQ(GetGoodsPrice(m, c.id), c.price);
    EXPECT_EQ(GoodsName(m, c.id), QString::fromUtf8(c.name));
    EXPECT_EQ(GoodsUnit(m, c.id), QString::fromUtf8(c.unit));
  }
}

TEST(GoodsLookup, NoCatalogueReadMeansEveryPriceIsZero) {
  MatchRecords m = Catalogue();
  // The entries are still in the list; the count alone hides them.
  m.GoodsNum = 0;
  EXPECT_EQ(GetGoodsPrice(m, 3), 0);
  // A count larger than the table never reads past it.
  m.GoodsNum = 20;
  EXPECT_EQ(GetGoodsPrice(m, 9), 0);
  EXPECT_EQ(GetGoodsPrice(m, 7), 40000);
}

TEST(GoodsLookup, CatalogueEntryZeroIsNeverRead) {
  MatchRecords m = Catalogue();
  // Id 7 now stands in slots 0 and 2, so an answer of 5 or "zero" would show that the search began
  // too early.
  m.GoodsList[0] = Goods(7, 5, "zero", "z");
  EXPECT_EQ(GoodsListIndex(m, 7), 2);
  EXPECT_EQ(GetGoodsPrice(m, 7), 40000);
  EXPECT_EQ(GoodsName(m, 7), QStringLiteral("钻石"));
  m.GoodsNum = 0;
  EXPECT_EQ(GetGoodsPrice(m, 7), 0);
}

TEST(GoodsLookup, OwnedCountIsTheFirstEntrysAndSlotZeroIsNeverRead) {
  MatchRecords m;
  m.MyGoods[0] = MyGoodsRec{3, 50, 1};
  EXPECT_EQ(GetMyGoodsNum(m, 3), 0);
  m.MyGoods.push_back({5, 2, 0});
  m.MyGoods.push_back({3, 10, 1});
  m.MyGoods.push_back({3, 11, 1});
  // The first entry's 10, neither the sum 21 nor the 50 in slot 0.
  EXPECT_EQ(GetMyGoodsNum(m, 3), 10);
  EXPECT_EQ(GetMyGoodsNum(m, 5), 2);
  EXPECT_EQ(GetMyGoodsNum(m, 6), 0);
}

// The level is the room number divided by 65536 and rounded: 2.5 gives 2, 3.5 gives 4, and
// anything just above 2.5 gives 3. Only the low eight bits stay, so 258 becomes 258 - 256 = 2.
TEST(GoodsLookup, RoomLevelRoundsHalvesToEvenAndKeepsEightBits) {
  struct Case {
    double room;
    int level;
  } cases[] = {
      {0, 0},
      {2 * 65536.0, 2},
      {2 * 65536.0 + 32767, 2},
      {2 * 65536.0 + 32768, 2},  // exactly half: the even level
      {3 * 65536.0 + 32768, 4},
      {2 * 65536.0 + 32769, 3},
      {258 * 65536.0, 2},
      {1e300, 0},
  };
  for (const Case &c : cases) EXPECT_EQ(RoomLevel(c.room), c.level) << c.room;
}

// The level's own entry comes first if its value is at least 1, then "other". With neither, the
// answer is 99 for an empty table or for level 0, and 0 for a higher level whose table has
// entries. An own entry wins even when "other" differs widely, as 199 does over 5.
TEST(GoodsLookup, RoomMaxChip) {
  struct Case {
    const char *what;
    int level;
    std::vector<NameNum> chips;
    std::int32_t want;
  } cases[] = {
      {"no table", 2, {}, 99},
      {"level 0, empty table", 0, {}, 99},
      {"level 0 takes other's value", 0, {{"other", 150}}, 150},
      {"level 0 without a zero entry", 0, {{"1", 80}}, 99},
      {"own entry", 2, {{"1", 99}, {"2", 199}, {"other", 5}}, 199},
      {"read by its number", 2, {{"02", 120}}, 120},
      {"first entry wins", 2, {{"2", 30}, {"2", 40}}, 30},
      {"no own entry takes other", 3, {{"1", 99}, {"2", 199}, {"other", 70}}, 70},
      {"no own entry and no other", 4, {{"1", 99}, {"2", 199}}, 0},
      {"other must be written exactly", 4, {{"Other", 99}}, 0},
      {"an own entry below 1 takes other", 2, {{"2", 0}, {"other", 66}}, 66},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    MatchRecords m;
    for (const NameNum &e : c.chips) m.RoomChip.push_back(e);
    m.RoomChipNum = static_cast<std::int16_t>(c.chips.size());
    EXPECT_EQ(GetRoomMaxChip(m, c.level * 65536.0), c.want);
  }
}

TEST(GoodsLookup, RoomMaxChipReadsNoEntryPastTheTable) {
  MatchRecords m;
  // The count claims nine entries where one was added; level 5 has none of its own, so the search
  // goes through the whole table before it settles for "other".
  m.RoomChipNum = 9;
  m.RoomChip.push_back({QStringLiteral("other"), 12});
  EXPECT_EQ(GetRoomMaxChip(m, 5 * 65536.0), 12);
}

// A count above 999999 is cut into full slots and a rest: 1000001 gives 999999 and 2. An exact
// multiple such as 1999998 gives two full slots and no empty third. Owned order is kept.
TEST(SplitGoodsInfo, EachOwnedEntryTakesSlotsOf999999AtMost) {
  struct Case {
    std::vector<MyGoodsRec> owned;
    std::vector<std::array<std::int32_t, 2>> want;  // id, count
  } cases[] = {
      {{}, {}},
      {{{3, 999999, 1}}, {{3, 999999}}},
      {{{3, 1000000, 1}}, {{3, 999999}, {3, 1}}},
      {{{3, 1999998, 1}}, {{3, 999999}, {3, 999999}}},
      {{{4, 5, 0}, {3, 0, 1}, {3, -2, 1}}, {}},  // not in the catalogue, or none owned
      {{{7, 2, 2}, {3, 1000001, 1}, {8, 4, 3}}, {{7, 2}, {3, 999999}, {3, 2}, {8, 4}}},
  };
  for (const Case &c : cases) {
    MatchRecords m;
    m.MyGoodsShow.push_back({9, 9, 9});  // the old slots go
    m.MyGoods.insert(m.MyGoods.end(), c.owned.begin(), c.owned.end());
    splitGoodsInfo(m);
    // The list is rebuilt from nothing, with a blank slot 0 ahead of the wanted ones; the size is
    // asserted first because the loop indexes by it.
    ASSERT_EQ(m.MyGoodsShow.size(), c.want.size() + 1);
    EXPECT_EQ(m.MyGoodsShow[0].id, 0);
    for (std::size_t i = 0; i < c.want.size(); ++i) {
      EXPECT_EQ(m.MyGoodsShow[i + 1].id, c.want[i][0]) << i;
      EXPECT_EQ(m.MyGoodsShow[i + 1].count, c.want[i][1]) << i;
      EXPECT_GT(m.MyGoodsShow[i + 1].flag, 0);
    }
  }
}

TEST(RecordsGoodsView, AnswersFromTheRecordsAsTheyChange) {
  MatchRecords m = Catalogue();
  double room = 0;
  // The view refers to both the records and 'room', so the later changes to either show up without
  // building it again.
  const RecordsGoodsView view(m, room);
  const GoodsView &v = view;
  EXPECT_EQ(v.GetGoodsPrice(7), 40000);
  EXPECT_EQ(v.GoodsName(3), QStringLiteral("香烟"));
  EXPECT_EQ(v.GoodsUnit(7), QStringLiteral("颗"));
  EXPECT_EQ(v.GetMyGoodsNum(3), 0);
  m.MyGoods.push_back({3, 6, 1});
  EXPECT_EQ(v.GetMyGoodsNum(3), 6);
  // Still the empty-table answer; the entry added next counts only once 'room' moves to level 2.
  EXPECT_EQ(v.GetRoomMaxChip(), 99);
  m.RoomChip.push_back({QStringLiteral("2"), 150});
  m.RoomChipNum = 1;
  room = 2 * 65536.0;
  EXPECT_EQ(v.GetRoomMaxChip(), 150);
  EXPECT_EQ(v.ListColor(0), 0xE5FFu);
  EXPECT_EQ(v.ListColor(3), 0xFFFFFFu);
  EXPECT_EQ(v.ListColor(9), 0xFFFFFFu);
  // A negative row gets the colour of row 0.
  EXPECT_EQ(v.ListColor(-1), 0xE5FFu);
  m.G_MatchType = 1;
  EXPECT_EQ(v.MatchType(), 1);
}

}  // namespace
}  // namespace mj
