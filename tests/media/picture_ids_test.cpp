/*
 * Checks that picture numbers agree between the tables that hand them out and the inventory that
 * describes the pictures. InitPictureIds fills a PictureIds for a given scale, and its entries are
 * compared with fixed numbers and looked up with FindPicture. The inventory is a list of number
 * ranges, each with one format, size and frame count. The last tests cover recognising a format
 * from leading bytes and reading a number from text.
 */
#include "media/claim_pictures.h"
#include "media/picture_format.h"
#include "media/picture_ids.h"
#include "media/picture_inventory.h"

#include <gtest/gtest.h>

#include <set>

namespace mj {
namespace {

// From entry 2 on, the bar has two sets of pictures: entry i is 101 + i at full scale and 379 + i
// otherwise, so entry 19 is 120 or 398. Entries 0 and 1 are the same at both scales.
TEST(PictureIds, ButtonBarFollowsTheScale) {
  PictureIds full, reduced;
  InitPictureIds(full, 1.0);
  InitPictureIds(reduced, 0.78125);
  EXPECT_EQ(full.BtnPicId[2], 103);
  EXPECT_EQ(full.BtnPicId[19], 120);
  EXPECT_EQ(reduced.BtnPicId[2], 381);
  EXPECT_EQ(reduced.BtnPicId[19], 398);
  for (const PictureIds *ids : {&full, &reduced}) {
    EXPECT_EQ(ids->BtnPicId[0], 101);
    EXPECT_EQ(ids->BtnPicId[1], 102);
  }
  PictureIds almost;
  InitPictureIds(almost, 0.99999);
  EXPECT_EQ(almost.BtnPicId[2], 381) << "only exactly 1 counts as full scale";
}

TEST(PictureIds, TableEntries) {
  PictureIds ids;
  InitPictureIds(ids, 1.0);
  struct Case {
    const char *what;
    int got;
    int want;
  };
  // The samples sit mostly at the ends of the tables and where the numbering jumps, as from 200 to
  // 401 in FacePicId and from 158 back to 139 in OpPicId. WordPicId is 1810 + 10 * row + column,
  // so row 1, column 4 gives 1824.
  const Case cases[] = {
      {"FacePicId(0)", ids.FacePicId[0], 191},   {"FacePicId(9)", ids.FacePicId[9], 200},
      {"FacePicId(10)", ids.FacePicId[10], 401}, {"FacePicId(19)", ids.FacePicId[19], 410},
      {"OpPicId(0)", ids.OpPicId[0], 141},       {"OpPicId(17)", ids.OpPicId[17], 158},
      {"OpPicId(18)", ids.OpPicId[18], 139},     {"OpPicId(19)", ids.OpPicId[19], 140},
      {"OpPicId(20)", ids.OpPicId[20], 877},     {"OpPicId(21)", ids.OpPicId[21], 878},
      {"WordPicId(0,0)", ids.WordPicId[0][0], 1810}, {"WordPicId(3,8)", ids.WordPicId[3][8], 1848},
      {"WordPicId(1,4)", ids.WordPicId[1][4], 1824}, {"MiscPicId(2)", ids.MiscPicId[2], 125},
      {"LayoutPicId(15)", ids.LayoutPicId[15], 176}, {"DlgPicId(7)", ids.DlgPicId[7], 137},
      {"CompassPicId(3)", ids.CompassPicId[3], 129}, {"VideoPicId(5)", ids.VideoPicId[5], 875},
      {"VideoBtnPicId(15)", ids.VideoBtnPicId[15], 865}, {"DicePicId(5)", ids.DicePicId[5], 605},
      {"TilePicId(0)", ids.TilePicId[0], 201},   {"TilePicId(179)", ids.TilePicId[179], 380},
  };
  for (const Case &c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(PictureIds, ClaimButtonsComeFromTheSharedTable) {
  PictureIds ids;
  InitPictureIds(ids, 0.78125);
  for (std::size_t i = 0; i < kClaimPictures.size(); ++i) {
    EXPECT_EQ(ids.OpPicId[i], kClaimPictures[i].id) << "entry " << i;
    // A number in the table is of use only if the inventory has a picture for it.
    EXPECT_NE(FindPicture(kClaimPictures[i].id), nullptr) << "entry " << i;
  }
  // Chi's lit picture is entry 1, hu's greyed one entry 9, lao's lit one 21.
  EXPECT_EQ(kClaimPictures[1].button, ClaimButton::Chi);
  EXPECT_EQ(kClaimPictures[1].look, 1);
  EXPECT_EQ(kClaimPictures[9].button, ClaimButton::Hu);
  EXPECT_EQ(kClaimPictures[9].look, 0);
  EXPECT_EQ(kClaimPictures[21].button, ClaimButton::Lao);
  EXPECT_EQ(kClaimPictures[21].look, 1);
}

TEST(PictureIds, TileIndexToId) {
  PictureIds ids;
  // Tile numbers start at 201 and each table position has 36 entries. The index below is 72 + 27 +
  // 4 = 103, and 201 + 103 = 304.
  InitPictureIds(ids, 1.0);
  // Five of circles (BitIndex 3) at table position 2.
  EXPECT_EQ(TilePictureId(ids, 36 * 2 + 9 * 3 + 5 - 1), 304);
  EXPECT_EQ(TilePictureId(ids, 151), 352);  // own standing back
  EXPECT_EQ(TilePictureId(ids, 152), 353);  // own lying back
  // An index outside 0 to 179 gives 0, which FindPicture does not know either.
  EXPECT_EQ(TilePictureId(ids, -1), 0);
  EXPECT_EQ(TilePictureId(ids, 180), 0);
  // Every entry at block offsets 0-6 names a picture that does not exist;
  // every other entry names one that does.
  for (int i = 0; i < 180; ++i) {
    const bool exists = FindPicture(TilePictureId(ids, i)) != nullptr;
    // Entry 6 is picture 207, which is absent, and entry 7 is 208, which exists. The next block
    // repeats this with 237 to 243 absent.
    EXPECT_EQ(exists, i % kTilePicBlock >= kTileStandingBack) << "entry " << i;
  }
}

TEST(PictureInventory, RowsAreOrderedAndDisjoint) {
  // Starting at 0 also requires the first number to be positive.
  int previous = 0;
  for (const PictureEntry &e : PictureInventory()) {
    EXPECT_GT(e.first, previous) << e.first;
    EXPECT_LE(e.first, e.last);
    EXPECT_GT(e.width, 0);
    EXPECT_GT(e.height, 0);
    EXPECT_GE(e.frames, 1);
    // Comparing the next row's first number with this row's last one proves order and disjointness
    // together.
    previous = e.last;
  }
}

TEST(PictureInventory, AbsentAndPresentIds) {
  // Many of these lie right at the edge of a range, where a wrong bound would show; 0 and -5 must
  // be refused as well.
  for (int id : {100, 121, 122, 138, 159, 160, 177, 190, 201, 207, 237, 243, 273, 279, 309, 315, 345,
                 351, 399, 400, 865, 1849, 0, -5}) {
    EXPECT_EQ(FindPicture(id), nullptr) << id;
  }
  for (int id : {101, 120, 139, 158, 192, 208, 380, 420, 680, 777, 801, 805, 870, 923, 1510, 1587, 1659,
                 1848}) {
    EXPECT_NE(FindPicture(id), nullptr) << id;
  }
  // The rows stand in order and no two hold the same id.
  const auto rows = PictureInventory();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_LE(rows[i].first, rows[i].last) << rows[i].first;
    if (i > 0) EXPECT_LT(rows[i - 1].last, rows[i].first) << rows[i].first;
  }
}

TEST(PictureInventory, FormatsAndExactSizes) {
  for (int id : {581, 582, 777, 870, 871, 872, 873, 874, 875, 1572, 1573}) {
    ASSERT_NE(FindPicture(id), nullptr);
    EXPECT_EQ(FindPicture(id)->format, PictureFormat::Jpeg) << id;
    // JPEG pictures are stored under the type "GIF", so the resource type does not tell the
    // format.
    EXPECT_EQ(PictureResourceType(*FindPicture(id)), "GIF");
  }
  for (int id = 801; id <= 805; ++id) EXPECT_EQ(PictureResourceType(*FindPicture(id)), "CUSTOM");
  struct Size {
    int id, w, h, frames;
  };
  const Size sizes[] = {{101, 48, 30, 1},  {192, 87, 92, 1},    {210, 50, 58, 1},    {354, 50, 77, 1},
                        {246, 59, 46, 1},  {282, 34, 37, 1},    {209, 36, 50, 1},    {420, 150, 143, 13},
                        {668, 85, 85, 5},  {685, 85, 85, 43},   {777, 1024, 768, 1}, {803, 1400, 1400, 1},
                        {1820, 90, 67, 1}, {1830, 79, 79, 1}};
  for (const Size &s : sizes) {
    const PictureEntry *e = FindPicture(s.id);
    // An assertion that ends the test, because the pointer is used in the lines after it.
    ASSERT_NE(e, nullptr) << s.id;
    EXPECT_EQ(e->width, s.w) << s.id;
    EXPECT_EQ(e->height, s.h) << s.id;
    EXPECT_EQ(e->frames, s.frames) << s.id;
  }
}

TEST(PictureFormat, RecognisedByContent) {
  EXPECT_EQ(DetectPictureFormat("GIF89a\x01\x00"), PictureFormat::Gif);
  EXPECT_EQ(DetectPictureFormat("GIF87a"), PictureFormat::Gif);
  EXPECT_EQ(DetectPictureFormat(QByteArrayView("\xFF\xD8\xFF\xE0", 4)), PictureFormat::Jpeg);
  EXPECT_EQ(DetectPictureFormat(QByteArrayView("\x89PNG\r\n\x1a\n", 8)), PictureFormat::Png);
  // "GIF8" begins both valid signatures, but a partial signature is not enough.
  EXPECT_EQ(DetectPictureFormat("GIF8"), std::nullopt);
  EXPECT_EQ(DetectPictureFormat(""), std::nullopt);
  EXPECT_EQ(DetectPictureFormat("BM6\x00\x00"), std::nullopt);
}

TEST(PictureFormat, ResourceIdText) {
  EXPECT_EQ(ParseResourceId(QStringLiteral("304")), 304);
  // Blanks around the number are ignored, while a stray letter makes the whole text invalid.
  EXPECT_EQ(ParseResourceId(QStringLiteral(" 101 ")), 101);
  EXPECT_EQ(ParseResourceId(QStringLiteral("")), -1);
  EXPECT_EQ(ParseResourceId(QStringLiteral("12a")), -1);
  EXPECT_EQ(ParseResourceId(QStringLiteral("-3")), -1);
  // 70000 does not fit the 16 bits of a resource number, so it gives -1 and is not cut down to a
  // smaller one.
  EXPECT_EQ(ParseResourceId(QStringLiteral("70000")), -1);
}

}  // namespace
}  // namespace mj
