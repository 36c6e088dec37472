// Table controls: captioned buttons, claim buttons, dice, compass, word
// bubbles, badges and the tournament and stake panel pictures.
#pragma once

#include <QImage>
#include <QSize>

namespace art {

// Each returns a null image for an id outside its own range.
QImage DrawButtonPicture(int id, QSize size, int scale);  // captioned buttons
QImage DrawClaimButton(int id, QSize size, int scale);    // 139-158, 877-878
QImage DrawDice(int id, QSize size, int scale);           // 161-176, 600-605
QImage DrawCompass(int id, QSize size, int scale);        // 126-129
QImage DrawWordBubble(int id, QSize size, int scale);     // 1810-1848
QImage DrawBadge(int id, QSize size, int scale);          // 123-125, 900-923
QImage DrawPanelPicture(int id, QSize size, int scale);   // 1510-1587, 1640-1659
QImage DrawMiscPicture(int id, QSize size, int scale);    // the remaining stills

}  // namespace art
