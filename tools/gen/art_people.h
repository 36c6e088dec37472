// Faces: the players' avatars and the animated emoticons.
#pragma once

#include <QImage>
#include <QSize>
#include <vector>

namespace art {

// Avatars 191-200 (men) and 401-410 (women); null for other ids.
QImage DrawAvatar(int id, QSize size, int scale);

// The emoticon panel's icons 660-667; null for other ids.
QImage DrawEmoticonIcon(int id, QSize size, int scale);

// Animated pictures: the emoticons 668-685 and the celebration 420. Empty
// for other ids.
std::vector<QImage> DrawAnimation(int id, QSize size, int scale);

}  // namespace art
