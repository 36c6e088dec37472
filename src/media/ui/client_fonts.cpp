/*
 * Puts the family list for a requested name onto a Qt font, with the default font supplying the
 * point size, and installs that default application-wide through QApplication.
 */
#include "media/ui/client_fonts.h"

#include "media/font_families.h"

#include <QApplication>

namespace mj {

void SetDrawingFamily(QFont &font, const QString &named) { font.setFamilies(DrawingFamilies(named)); }

QFont DrawingFont(const QString &named) {
  QFont f = ClientDefaultFont();
  SetDrawingFamily(f, named);
  return f;
}

QFont ClientDefaultFont() {
  QFont f;
  f.setFamilies(DefaultFamilies());
  f.setPointSize(kDefaultFontPoints);
  return f;
}

void UseClientDefaultFont() { QApplication::setFont(ClientDefaultFont()); }

}  // namespace mj
