// Fonts made with the families the client installs (media/font_families.h):
// every place that names a family goes through here.
#pragma once

#include <QFont>
#include <QString>

namespace mj {

// 'font' with the families a window asking for 'named' draws with; its
// size, weight and the rest are kept.
void SetDrawingFamily(QFont &font, const QString &named);
// A font of the families for 'named', at the default size.
QFont DrawingFont(const QString &named);

// The application's default font, which every window and control that
// names no family inherits: the default families at the default size.
// Set once at start-up, before the first window is made.
QFont ClientDefaultFont();
void UseClientDefaultFont();

}  // namespace mj
