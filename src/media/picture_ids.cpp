/*
 * Fills the role-to-id tables by arithmetic on consecutive id runs, except for the claim pictures,
 * whose ids are copied from kClaimPictures.
 */
#include "media/picture_ids.h"

#include "media/claim_pictures.h"

namespace mj {

void InitPictureIds(PictureIds &ids, double scaleX) {
  const bool fullScale = scaleX == 1.0;
  for (int i = 0; i < 20; ++i) {
    // Entries 0 and 1 are 101 and 102 at any scale. Entry 2 is 103 at full scale and 381
    // otherwise, entry 19 is 120 or 398.
    ids.BtnPicId[i] = (i < 2 || fullScale) ? 101 + i : 379 + i;
  }
  for (int i = 0; i < 3; ++i) ids.MiscPicId[i] = 123 + i;
  for (int i = 0; i < 180; ++i) ids.TilePicId[i] = 201 + i;
  // OpPicId has room for 22 ids, so kClaimPictures must not outgrow it.
  for (std::size_t i = 0; i < kClaimPictures.size(); ++i) ids.OpPicId[i] = kClaimPictures[i].id;
  for (int i = 0; i < 16; ++i) ids.LayoutPicId[i] = 161 + i;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 9; ++j) ids.WordPicId[i][j] = 1810 + 10 * i + j;
  }
  // Two separate runs: entries 0-9 are 191-200, entries 10-19 are 401-410.
  for (int i = 0; i < 20; ++i) ids.FacePicId[i] = i < 10 ? 191 + i : 391 + i;
  for (int i = 0; i < 8; ++i) ids.DlgPicId[i] = 130 + i;
  for (int i = 0; i < 4; ++i) ids.CompassPicId[i] = 126 + i;
  for (int i = 0; i < 6; ++i) ids.VideoPicId[i] = 870 + i;
  for (int i = 0; i < 16; ++i) ids.VideoBtnPicId[i] = 850 + i;
  for (int i = 0; i < 6; ++i) ids.DicePicId[i] = 600 + i;
}

// Index 43 is block 1, offset 7 (36 + 7), and gives 244.
int TilePictureId(const PictureIds &ids, int picIndex) {
  if (picIndex < 0 || picIndex >= static_cast<int>(ids.TilePicId.size())) return 0;
  return ids.TilePicId[picIndex];
}

}  // namespace mj
