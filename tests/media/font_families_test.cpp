#include "media/font_families.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

TEST(FontFamilies, EveryNamedFamilyIsDrawnWithTheInstalledOnes) {
  const QString chinese = QStringLiteral("WenQuanYi Micro Hei");
  const QString latin = QStringLiteral("DejaVu Sans");
  struct Case {
    QString named;
    QStringList families;
  };
  const Case cases[] = {
      // The windows' Windows fonts, and fonts some machines have under
      // names a window might ask for.
      {QStringLiteral("宋体"), {chinese, latin}},
      {QStringLiteral("SimSun"), {chinese, latin}},
      {QStringLiteral("华文新魏"), {chinese, latin}},
      {QStringLiteral("Noto Sans CJK SC"), {chinese, latin}},
      {QStringLiteral("Droid Sans Fallback"), {chinese, latin}},
      {QStringLiteral("DejaVu Serif"), {chinese, latin}},
      {QString(), {chinese, latin}},
      // The installed families stay, however they are written.
      {chinese, {chinese, latin}},
      {QStringLiteral("wenquanyi micro hei"), {chinese, latin}},
      {latin, {latin, chinese}},
      {QStringLiteral("DEJAVU SANS"), {latin, chinese}},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(DrawingFamilies(c.named), c.families) << c.named.toStdString();
  }
  EXPECT_EQ(DefaultFamilies(), (QStringList{latin, chinese}));
}

}  // namespace
}  // namespace mj
