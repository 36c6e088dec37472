// Every table tile picture (MJ_Image 0-135) as plain data: its unrounded
// place and size, its face and whether it is shown. The tile moves write
// and read this record; the widgets follow it.
#pragma once

#include <QRectF>
#include <QSizeF>
#include <array>
#include <vector>

namespace mj {

constexpr int kTablePictures = 136;

// One step of the stacking order: bring a picture to the front or send it
// to the back of its siblings.
struct ZOp {
  int image;
  bool front;
  bool operator==(const ZOp &) const = default;
};

struct TilePicture {
  QRectF rect;           // pixels of the table surface, unrounded
  int face = -1;         // tile picture index 0-179 shown, -1 none
  bool visible = false;
  bool enabled = true;   // takes the pointer's clicks
  bool operator==(const TilePicture &) const = default;
};

struct TilePictures {
  std::array<TilePicture, kTablePictures> pic{};
  // Stacking steps the widgets have not applied yet, in order.
  std::vector<ZOp> zops;
  // The table surface's size in pixels (the middle of the table).
  QSizeF surface{1024, 768};

  static bool Valid(int img) { return img >= 0 && img < kTablePictures; }
  // The picture, or nullptr for an index outside 0-135.
  TilePicture *at(int img) { return Valid(img) ? &pic[static_cast<std::size_t>(img)] : nullptr; }
  const TilePicture *at(int img) const { return Valid(img) ? &pic[static_cast<std::size_t>(img)] : nullptr; }

  // Moves a picture, all four values at once. Out of range: nothing.
  void Move(int img, double left, double top, double width, double height);
  // Shows face picIndex (0-179) in the picture and shows it. An index out
  // of range changes nothing and returns false.
  bool ShowFace(int img, int picIndex);
  void SetVisible(int img, bool visible);
  void Front(int img);
  void Back(int img);
  // The middle of the table for a picture of its present size; the picture
  // then takes the new size.
  void MoveToMiddle(int img, double width, double height);
  // Every picture hidden, nothing pending.
  void HideAll();
};

}  // namespace mj
