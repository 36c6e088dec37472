// Finished artwork for the picture generator. The generator asks this module
// first and draws a labelled placeholder for whatever it does not (yet) draw.
#pragma once

#include <QImage>
#include <QSize>
#include <vector>

namespace art {

// Draws picture 'id' of the inventory at 'size' device-independent pixels
// times 'scale' (1, or 2 for high-density screens). A null image means this
// module has no art for the id.
QImage Draw(int id, QSize size, int scale);

// The frames of an animated picture, in order; empty when this module has no
// art for the id.
std::vector<QImage> DrawFrames(int id, QSize size, int scale);

}  // namespace art

namespace art {

// Pictures that have no inventory id: the windows' own design-time pictures
// ("Pic1", "Pic2", "TitleSkin", "CloseBtn0", ...). A null image means no art.
QImage DrawNamed(const QString &name, QSize size, int scale);

}  // namespace art
