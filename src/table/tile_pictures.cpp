/*
 * Changes the plain record of the tile pictures, where an index outside the range leaves
 * everything as it was; stacking steps are queued in call order for the widgets to apply later.
 */
#include "table/tile_pictures.h"

#include "table/table_math.h"

namespace mj {

void TilePictures::Move(int img, double left, double top, double width, double height) {
  if (TilePicture *p = at(img)) p->rect = QRectF(left, top, width, height);
}

// Both indexes are tested before anything is written, so a refused face leaves the old one and its
// visibility.
bool TilePictures::ShowFace(int img, int picIndex) {
  TilePicture *p = at(img);
  if (p == nullptr || !tablemath::ValidPicIndex(picIndex)) return false;
  p->face = picIndex;
  p->visible = true;
  return true;
}

void TilePictures::SetVisible(int img, bool visible) {
  if (TilePicture *p = at(img)) p->visible = visible;
}

void TilePictures::Front(int img) {
  if (Valid(img)) zops.push_back({img, true});
}

void TilePictures::Back(int img) {
  if (Valid(img)) zops.push_back({img, false});
}

void TilePictures::MoveToMiddle(int img, double width, double height) {
  TilePicture *p = at(img);
  if (p == nullptr) return;
  const double left = (surface.width() - p->rect.width()) / 2;
  const double top = (surface.height() - p->rect.height()) / 2;
  p->rect = QRectF(left, top, width, height);
}

// Faces and places are kept; only visibility and the queued stacking steps go.
void TilePictures::HideAll() {
  for (TilePicture &p : pic) p.visible = false;
  zops.clear();
}

}  // namespace mj
