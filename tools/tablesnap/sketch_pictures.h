// Stand-in artwork for the table snapshots: tiles, dice, avatars, badges,
// buttons and the table cloth, drawn with QPainter by resource id.
#pragma once

#include "table/ui/picture_source.h"

class SketchPictures : public mj::PictureSource {
 public:
  QPixmap Picture(int resId) override;
  QPixmap Named(const QString &name) override;
};
