#include "media/font_families.h"

namespace mj {

QStringList DrawingFamilies(const QString &named) {
  const QString chinese = QString::fromUtf16(kChineseFamily);
  const QString latin = QString::fromUtf16(kLatinFamily);
  // Font names are matched without regard to case, as the font system does.
  if (named.trimmed().compare(latin, Qt::CaseInsensitive) == 0) return {latin, chinese};
  return {chinese, latin};
}

QStringList DefaultFamilies() { return DrawingFamilies(QString::fromUtf16(kLatinFamily)); }

}  // namespace mj
