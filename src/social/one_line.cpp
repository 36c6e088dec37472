/*
 * Replaces line-breaking characters one for one in a copy, so the text keeps its length and
 * character positions.
 */
#include "social/one_line.h"

namespace mj {

namespace {

bool BreaksALine(char16_t c) {
  return (c >= 0x01 && c < 0x20) || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

}  // namespace

QString OneLineText(QStringView text) {
  QString out = text.toString();
  for (QChar &c : out) {
    if (BreaksALine(c.unicode())) c = QLatin1Char(' ');
  }
  return out;
}

}  // namespace mj
