// The font families the client draws its text with. The windows name the
// fonts a player's system is expected to have (宋体, 华文新魏 and the like);
// a machine here seldom has them, and one that has a font under such a name,
// or another Chinese font its font system falls back to, would draw every
// window differently from the next machine. So every family a window asks
// for is turned, here and nowhere else, into families the client's setup
// installs on every machine (fonts-wqy-microhei, fonts-dejavu-core), used
// whatever else the machine has.
#pragma once

#include <QString>
#include <QStringList>

namespace mj {

// The Chinese family: its glyphs cover the GBK texts the table shows, Latin
// letters and digits included.
inline constexpr const char16_t *kChineseFamily = u"WenQuanYi Micro Hei";
// The Latin family of the windows' default font.
inline constexpr const char16_t *kLatinFamily = u"DejaVu Sans";
// The default font's size in points.
inline constexpr int kDefaultFontPoints = 9;

// The families, in the order they are tried for each character, that a
// window asking for 'named' draws with: one of the two installed families
// asked by name stays first; any other name (the Windows fonts, an empty
// one) gives the Chinese family. The other installed family follows, for a
// character the first lacks, so the font system's own fallback comes last.
QStringList DrawingFamilies(const QString &named);

// The families of the windows' default font: Latin letters and digits in
// the Latin family, the rest in the Chinese family.
QStringList DefaultFamilies();

}  // namespace mj
