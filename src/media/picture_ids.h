// The tables that map a picture's role to its resource id, filled once at
// start-up after the layout scale is known.
#pragma once

#include <array>
#include <cstdint>

namespace mj {

// Index helpers for the tile pictures: five blocks of 36 entries, block b
// (0-3) for the table side at position b, block 4 for the own upright hand.
inline constexpr int kTilePicBlock = 36;
inline constexpr int kTileStandingBack = 7;
inline constexpr int kTileLyingBack = 8;

struct PictureIds {
  std::array<int, 20> BtnPicId{};
  std::array<int, 3> MiscPicId{};
  std::array<int, 180> TilePicId{};
  std::array<int, 22> OpPicId{};
  std::array<int, 16> LayoutPicId{};
  std::array<std::array<int, 9>, 4> WordPicId{};
  std::array<int, 20> FacePicId{};
  std::array<int, 8> DlgPicId{};
  std::array<int, 4> CompassPicId{};
  std::array<int, 6> VideoPicId{};
  std::array<int, 16> VideoBtnPicId{};
  std::array<int, 6> DicePicId{};
};

// Fills every table. The button bar uses its reduced pictures whenever
// scaleX is not exactly 1.
void InitPictureIds(PictureIds &ids, double scaleX);

// The resource id of tile picture picIndex (0-179), or 0 when the index is
// out of range. Entries at block offsets 0-6 name ids that have no picture.
int TilePictureId(const PictureIds &ids, int picIndex);

}  // namespace mj
