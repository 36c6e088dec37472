// Video icons and panes, the bird stamp, member cards, the full-screen cover
// and the PNG sprite sheets (801 and 804 digits, 802 prize frames, 803 jade
// award animation, 805 banner).
#pragma once

#include <QImage>
#include <QSize>

namespace art {

// Null for an id outside this group.
QImage DrawExtraPicture(int id, QSize size, int scale);

}  // namespace art
