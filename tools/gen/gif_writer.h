// Writes GIF89a files through giflib: one shared 256-colour palette, an
// optional transparent colour, and for several frames a loop-forever
// animation.
#pragma once

#include <QByteArray>
#include <QImage>
#include <vector>

namespace picgen {

// Encodes frames (all of one size) as a GIF. delayCs is each frame's delay
// in hundredths of a second; loop adds the endless-loop extension. Returns
// empty bytes on failure.
QByteArray EncodeGif(const std::vector<QImage> &frames, int delayCs, bool loop);

}  // namespace picgen
