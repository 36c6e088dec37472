// A button picture stored without transparency (a JPEG) carries a flat
// ground around its shape, painted for wherever the art was first meant to
// stand. Shown over anything else, only the shape itself is drawn.
#pragma once

#include <QImage>
#include <QPixmap>

namespace mj {

// How far (in any of red, green and blue) a pixel may lie from the ground
// colour and still count as ground: what JPEG coding and a soft shadow on
// the ground leave of it.
inline constexpr int kGroundTolerance = 40;

// The picture with its ground made transparent: the pixels of the corners'
// colour (within kGroundTolerance) that reach the picture's edge through
// one another. A picture whose four corners differ has no flat ground and
// is returned as it is.
QImage WithoutGround(const QImage &picture);
QPixmap WithoutGround(const QPixmap &picture);

}  // namespace mj
