/*
 * Checks how a prize list frame is decoded into records, and how the held records are then kept,
 * asked for and drawn. ListFrame lays records into a frame and DecodePrizeList reads them back,
 * refusing the whole frame when one record is bad. PrizeLists takes records one at a time through
 * InsertPrizeRecord, into nine own slots sorted by falling key and three big prize slots fed by
 * what leaves the own rows. DrawnRows joins both lists into the rows on screen, and ToggleClicked
 * decides from the records held and the news flag whether opening the popup asks for more.
 */
#include "rewards/prize_list.h"

#include "rewards/fake_goods.h"
#include "rewards/reward_test_frames.h"
#include "session/text.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

using testing::ListFrame;

TEST(PrizeListDecode, ReadsRecords) {
  ListFrame lf(4, 255);
  lf.Add(77, ToGbk(QStringLiteral("头奖")), "nick", 12, 5000, {{9, 10}, {40000, 7}}, 2, 3600);
  const std::optional<PrizeListFrame> f = DecodePrizeList(lf.f);
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->news);
  ASSERT_EQ(f->records.size(), 1u);
  const PrizeRec &r = f->records[0];
  EXPECT_EQ(r.key, 77);
  EXPECT_EQ(r.prizeName, QStringLiteral("头奖"));
  EXPECT_EQ(r.nickname, QStringLiteral("nick"));
  EXPECT_EQ(r.cigarettes, 12);
  EXPECT_EQ(r.coins, 5000);
  EXPECT_EQ(r.time, 3600);
  EXPECT_EQ(r.itemCount(), 2);
  // The item vectors count from 1: index 0 is a zero filler, so itemCount() is 2 while each vector
  // holds three values. Id 40000 has to come back positive; a signed 16-bit read would make it
  // -25536.
  EXPECT_EQ(r.itemIds, (std::vector<std::int32_t>{0, 9, 40000}));
  EXPECT_EQ(r.itemCounts, (std::vector<std::int32_t>{0, 10, 7}));
  EXPECT_EQ(r.kind, 2);
  // Only 255 in byte 17 tells of new records.
  for (int news : {254, 1, 0}) EXPECT_FALSE(DecodePrizeList(ListFrame(4, news).f)->news) << news;
}

// The name field starts at r + 24 and at most 22 of its bytes are shown, r + 24 to r + 45. A byte
// other than zero at r + 46 means the name goes on, so "..." is added. A two-byte character counts
// only when both bytes fit: with its lead at r + 45 its second byte would be r + 46, so the whole
// character gives way to the dots.
TEST(PrizeListDecode, NicknameCut) {
  struct Case {
    QByteArray nick;
    QString shown;
  };
  const QByteArray wide = ToGbk(QStringLiteral("你"));
  const std::vector<Case> cases = {
      {QByteArray(24, 'a'), QString(22, u'a') + QStringLiteral("...")},
      {QByteArray(22, 'a'), QString(22, u'a')},  // a zero at r + 46 ends it plainly
      {QByteArray(23, 'a'), QString(22, u'a') + QStringLiteral("...")},
      {QByteArray(20, 'a') + wide, QString(20, u'a') + QStringLiteral("你")},  // lead at r + 44
      {QByteArray(21, 'a') + wide, QString(21, u'a') + QStringLiteral("...")},  // lead at r + 45
  };
  for (const Case &c : cases) {
    ListFrame lf;
    lf.Add(1, "p", c.nick, 0, 0, {}, 1);
    const std::optional<PrizeListFrame> f = DecodePrizeList(lf.f);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->records[0].nickname, c.shown) << c.nick.toStdString();
  }
}

// One bad record costs the frame its good ones too: in the first case four sound records stand
// before the fifth, and still nothing is returned.
TEST(PrizeListDecode, BadFramesAreDroppedWhole) {
  struct Case {
    const char *what;
    ListFrame frame;
  };
  std::vector<Case> cases;
  {
    ListFrame lf;
    for (int i = 0; i < 5; ++i) lf.Add(10 + i, "p", "n", 1, 1, {}, 1);  // 4 x 56 bytes end at 242
    EXPECT_TRUE(lf.spilled);  // the fifth runs past byte 271
    cases.push_back({"fifth record past the end", lf});
  }
  {
    ListFrame lf;
    for (int i = 0; i < 9; ++i) lf.Add(10 + i, "p", "n", 1, 1, {{3, 1}, {4, 2}}, 1);
    cases.push_back({"nine records with goods", lf});
  }
  {
    ListFrame lf;
    lf.Add(1, "p", "n", 1, 1, {}, 1);
    // Byte 54 of a record holds its item count, and the first record starts at byte 19. Each item
    // takes 6 bytes, a 2-byte id and a 4-byte count, so forty of them would run to 19 + 56 + 240 =
    // 315, past the frame's 272 bytes.
    lf.f[19 + 54] = 40;  // forty items cannot fit
    cases.push_back({"items past the end", lf});
  }
  {
    ListFrame lf;
    // The keys are kept as signed 32-bit numbers: with the top bit set this one would read as
    // -2147483648 and sort below the 0 of an empty slot.
    lf.Add(0x80000000u, "p", "n", 1, 1, {}, 1);
    cases.push_back({"negative key", lf});
  }
  {
    ListFrame lf;
    lf.Add(1, "p", "n", 40000, 1, {}, 1);
    cases.push_back({"cigarettes above 32767", lf});
  }
  {
    ListFrame lf;
    lf.Add(1, "p", "n", 1, 0xFFFFFFFFu, {}, 1);
    cases.push_back({"negative coins", lf});
  }
  {
    ListFrame lf;
    lf.Add(1, "p", "n", 1, 1, {{3, 0x90000000u}}, 1);
    cases.push_back({"negative item count", lf});
  }
  {
    ListFrame lf;
    lf.Add(1, "p", "n", 1, 1, {}, 1, 0xF0000000u);
    cases.push_back({"negative time", lf});
  }
  for (const Case &c : cases) EXPECT_FALSE(DecodePrizeList(c.frame.f)) << c.what;

  // Frames filled as far as records go: every record is read, the last
  // one's kind from the frame's last bytes.
  struct Full {
    const char *what;
    std::vector<int> items;  // goods per record
    int lastByte;            // where the last record's kind stands
  };
  // A record takes 56 bytes and 6 more for each item, its kind in the last one. From byte 19 on,
  // four records with four goods end at 19 + 224 + 24 - 1 = 266, and three with fourteen at 19 +
  // 168 + 84 - 1 = 270.
  const std::vector<Full> fulls = {
      {"four records without goods", {0, 0, 0, 0}, 242},
      {"four records, four goods", {1, 0, 2, 1}, 266},
      {"three records, fourteen goods", {5, 5, 4}, 270},
  };
  for (const Full &c : fulls) {
    ListFrame lf;
    for (std::size_t i = 0; i < c.items.size(); ++i) {
      std::vector<std::pair<std::uint16_t, std::uint32_t>> goods;
      for (int g = 0; g < c.items[i]; ++g) goods.push_back({static_cast<std::uint16_t>(g + 1), 7});
      // Keys fall from 20 while kinds rise from 1, so the last record's kind equals the number of
      // records. A decoder that lost its place among the goods would read another value there.
      lf.Add(static_cast<std::uint32_t>(20 - i), "p", "n", 1, 1, goods, static_cast<std::uint8_t>(i + 1));
    }
    ASSERT_FALSE(lf.spilled) << c.what;
    ASSERT_EQ(lf.r - 1, c.lastByte) << c.what;
    const std::optional<PrizeListFrame> f = DecodePrizeList(lf.f);
    ASSERT_TRUE(f) << c.what;
    ASSERT_EQ(f->records.size(), c.items.size()) << c.what;
    EXPECT_EQ(f->records.back().kind, static_cast<int>(c.items.size())) << c.what;
    EXPECT_EQ(f->records.back().itemCount(), c.items.back()) << c.what;
    // One record more than fits makes the frame bad.
    lf.Add(1, "p", "n", 1, 1, {}, 1);
    EXPECT_TRUE(lf.spilled) << c.what;
    EXPECT_FALSE(DecodePrizeList(lf.f)) << c.what;
  }

  ListFrame otherKind(3, 255);
  otherKind.Add(5, "p", "n", 1, 1, {}, 1);
  EXPECT_FALSE(DecodePrizeList(otherKind.f));  // another list: ignored
}

// The nickname spells the key, so a drawn row can be traced back to its record by its second text.
PrizeRec Rec(std::int32_t key, std::uint8_t kind = 1) {
  PrizeRec r;
  r.key = key;
  r.kind = kind;
  r.nickname = QStringLiteral("k%1").arg(key);
  return r;
}

// Slots count from 1 and an empty slot shows as key 0, so a list that isn't full ends in zeros.
std::vector<std::int32_t> Keys(const PrizeLists &l) {
  std::vector<std::int32_t> k;
  for (int i = 1; i <= PrizeLists::kOwnSlots; ++i) k.push_back(l.MyPrizeList[static_cast<std::size_t>(i)].key);
  return k;
}
std::vector<std::int32_t> BigKeys(const PrizeLists &l) {
  return {l.BigPrizeList[1].key, l.BigPrizeList[2].key, l.BigPrizeList[3].key};
}

// Fills all nine own slots with keys 90 down to 10, leaving the big slots empty. The kind of key
// 10 can be chosen because it is the first record a newer one pushes out.
PrizeLists NineHeld(std::uint8_t lastKind = 1) {
  PrizeLists l;
  for (int k = 90; k >= 10; k -= 10) l.InsertPrizeRecord(Rec(k, k == 10 ? lastKind : 1));
  return l;
}

TEST(PrizeListUpkeep, KeepsTheLargestKeysInOrder) {
  PrizeLists l;
  // The second 20 is not stored again and key 0 is not stored at all, since 0 marks an empty slot.
  for (int k : {30, 10, 20, 20, 0}) l.InsertPrizeRecord(Rec(k));
  EXPECT_EQ(Keys(l), (std::vector<std::int32_t>{30, 20, 10, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(l.BigListCount, 0);
}

TEST(PrizeListUpkeep, ARecordPushedOutBecomesABigPrize) {
  PrizeLists l = NineHeld();
  EXPECT_EQ(l.BigListCount, 0);
  l.InsertPrizeRecord(Rec(95, 2));
  EXPECT_EQ(Keys(l), (std::vector<std::int32_t>{95, 90, 80, 70, 60, 50, 40, 30, 20}));
  EXPECT_EQ(BigKeys(l), (std::vector<std::int32_t>{10, 0, 0}));
  EXPECT_EQ(l.BigListCount, 1);
  testing::FakeGoods goods;
  // With one big prize the own list fills only 9 - 1 = 8 rows, so key 20 in own slot 9 is held but
  // not drawn.
  const std::vector<PrizeListRow> rows = l.DrawnRows(goods);
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(rows[7].texts[1], QStringLiteral("k30"));
  EXPECT_EQ(rows[8].texts[1], QStringLiteral("k10"));  // the big prize takes the last row
}

TEST(PrizeListUpkeep, KindTwoHundredFiftyFiveIsNeverABigPrize) {
  PrizeLists l = NineHeld(255);
  // Key 10 is pushed out just as before, but its kind 255 keeps it from being offered to the big
  // slots.
  l.InsertPrizeRecord(Rec(95, 2));
  EXPECT_EQ(BigKeys(l), (std::vector<std::int32_t>{0, 0, 0}));
  EXPECT_EQ(l.BigListCount, 0);
}

TEST(PrizeListUpkeep, AnOlderRecordIsOfferedAndSoIsTheLastShownRow) {
  PrizeLists l = NineHeld();
  l.InsertPrizeRecord(Rec(5, 1));
  EXPECT_EQ(Keys(l).back(), 10);
  // 5 takes big slot 1; then slot 9 - 1 = 8 (key 20) is offered: slot 1 is
  // of its kind and smaller, so it is replaced.
  EXPECT_EQ(BigKeys(l), (std::vector<std::int32_t>{20, 0, 0}));
  EXPECT_EQ(l.BigListCount, 1);
}

TEST(PrizeListUpkeep, BigSlotsOfAnotherKindArePassedOver) {
  PrizeLists l;
  l.BigPrizeList[1] = Rec(40, 1);
  l.BigPrizeList[2] = Rec(50, 2);
  l.BigPrizeList[3] = Rec(60, 3);
  l.BigListCount = 3;
  // These nine fill the own list with kind 9, which no big slot holds, and with all three slots
  // taken none of them can become a big prize.
  for (int k = 190; k >= 110; k -= 10) l.InsertPrizeRecord(Rec(k, 9));
  // Key 70 is below the smallest own key, 110, so it goes straight to the big slots: slot 1 is of
  // another kind, slot 2 is of kind 2 and smaller (50), so 70 replaces it there.
  l.InsertPrizeRecord(Rec(70, 2));
  EXPECT_EQ(BigKeys(l), (std::vector<std::int32_t>{40, 70, 60}));
}

// Records arriving after a big prize is held: the record that leaves the
// rows the own list fills (row 9 less the big prizes) is the one offered,
// every offer counts the big slots afresh, and a record already held as a
// big prize is not taken into a second slot.
TEST(PrizeListUpkeep, LaterRecordsOfferTheRowThatLeavesTheOwnRows) {
  struct Case {
    const char *what;
    std::int32_t kind255Key;  // the held record of kind 255, 0: none
    std::vector<std::pair<std::int32_t, std::uint8_t>> inserts;  // key, kind
    std::vector<std::int32_t> own, big;
    // In the first case 95 pushes 10 into big slot 1; then 99 moves 30 from row 8 to slot 9, and
    // 30 replaces the smaller 10 of its kind. In the third, 5 takes slot 1 and 20 slot 2, as the
    // kinds differ; the second 5 is refused as already held, and with two big prizes own slot 9 -
    // 2 = 7, key 30, is offered and replaces 20.
    int count;
  } cases[] = {
      {"a newer record pushes row 8 out to the big slot", 0, {{95, 2}, {99, 1}},
       {99, 95, 90, 80, 70, 60, 50, 40, 30}, {30, 0, 0}, 1},
      {"the last own row of kind 255 stays out", 20, {{5, 1}}, {90, 80, 70, 60, 50, 40, 30, 20, 10}, {5, 0, 0}, 1},
      {"an older record already a big prize", 0, {{5, 2}, {5, 2}}, {90, 80, 70, 60, 50, 40, 30, 20, 10},
       {5, 30, 0}, 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    PrizeLists l;
    for (int k = 90; k >= 10; k -= 10) l.InsertPrizeRecord(Rec(k, k == c.kind255Key ? 255 : 1));
    for (const auto &[key, kind] : c.inserts) l.InsertPrizeRecord(Rec(key, kind));
    EXPECT_EQ(Keys(l), c.own);
    EXPECT_EQ(BigKeys(l), c.big);
    EXPECT_EQ(l.BigListCount, c.count);
  }
}

TEST(PrizeListPopup, AsksFirstForEverythingThenOnlyWhenNew) {
  PrizeLists l;
  PrizeLists::Toggle t = l.ToggleClicked();
  EXPECT_TRUE(t.opened);
  // The request is optional, and 0 is a real one: it asks for everything. No request at all is the
  // empty optional that EXPECT_FALSE looks for.
  EXPECT_EQ(t.request, 0);
  t = l.ToggleClicked();
  EXPECT_FALSE(t.opened);
  EXPECT_FALSE(t.request);
  t = l.ToggleClicked();  // the list is still empty: ask again
  EXPECT_EQ(t.request, 0);
  l.ToggleClicked();
  l.InsertPrizeRecord(Rec(40));
  t = l.ToggleClicked();
  EXPECT_FALSE(t.request);  // records held and nothing new
  l.ToggleClicked();
  // A frame may tell of news without bringing records: only the news flag changes, and key 40
  // stays the largest held.
  l.Take(PrizeListFrame{true, {}});
  t = l.ToggleClicked();
  // The request carries the largest key held, and asking clears the flag, so the same news is not
  // asked for twice.
  EXPECT_EQ(t.request, 40);
  EXPECT_FALSE(l.PrizeListNews);
}

TEST(PrizeListDraw, RowsAtTheColumnCentres) {
  EXPECT_EQ(PrizeColumnCentres(), (std::array<int, 6>{60, 180, 310, 415, 555, 675}));
  testing::FakeGoods goods;
  goods.names[9] = {QStringLiteral("话费"), QStringLiteral("元")};
  PrizeLists l;
  PrizeRec r = Rec(50);
  r.prizeName = QStringLiteral("头奖");
  r.coins = 300;
  r.cigarettes = 4;
  // Times are drawn eight hours ahead of UTC, so second 0 shows as 01-01 08:00.
  r.time = 0;
  // Id 12345 has no name in the goods, so its item is left out of the row's text rather than drawn
  // as a bare number.
  r.itemIds = {0, 9, 12345};
  r.itemCounts = {0, 10, 7};
  l.InsertPrizeRecord(r);
  for (int k : {40, 30, 20}) l.InsertPrizeRecord(Rec(k));
  const std::vector<PrizeListRow> rows = l.DrawnRows(goods);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].y, 99);
  // Rows stand 20 pixels apart: 99 + 3 x 20 = 159.
  EXPECT_EQ(rows[3].y, 159);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(rows[static_cast<std::size_t>(i)].colour, goods.ListColor(i)) << i;
  EXPECT_EQ(rows[0].texts, (std::array<QString, 6>{QStringLiteral("01-01 08:00"), QStringLiteral("k50"),
                                                   QStringLiteral("头奖"), QStringLiteral("300"),
                                                   QStringLiteral("话费10元 "), QStringLiteral("4")}));
}

TEST(PrizeListDraw, TwoItemsEachWithItsCount) {
  testing::FakeGoods goods;
  goods.names[9] = {QStringLiteral("话费"), QStringLiteral("元")};
  goods.names[11] = {QStringLiteral("卡"), QStringLiteral("张")};
  PrizeRec r = Rec(1);
  r.itemIds = {0, 9, 11};
  r.itemCounts = {0, 5, 7};
  EXPECT_EQ(PrizeGoodsText(r, goods), QStringLiteral("话费5元 卡7张 "));
  // One day, one hour and 61 seconds give 01-02 01:01 UTC, hence 09:01; the odd second is not
  // shown.
  EXPECT_EQ(PrizeTimeText(86400 + 3600 + 61), QStringLiteral("01-02 09:01"));
}

TEST(PrizeListReset, EmptiesBothLists) {
  PrizeLists l = NineHeld();
  l.InsertPrizeRecord(Rec(95, 2));
  l.ToggleClicked();
  l.Reset();
  EXPECT_EQ(Keys(l), std::vector<std::int32_t>(9, 0));
  EXPECT_EQ(BigKeys(l), (std::vector<std::int32_t>{0, 0, 0}));
  EXPECT_EQ(l.BigListCount, 0);
  // Reset also takes back the first opening, so the next click asks for the whole list again and
  // not just for what is newer.
  EXPECT_TRUE(l.PrizeListFirstOpen);
  EXPECT_FALSE(l.popupVisible);
}

}  // namespace
}  // namespace mj
