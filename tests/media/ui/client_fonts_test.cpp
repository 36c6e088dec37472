// The fonts the windows draw with, as the font system resolves them.
#include "media/font_families.h"
#include "media/ui/client_fonts.h"
#include "media/ui/move_word.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>

namespace mj {
namespace {

const QString kChinese = QStringLiteral("WenQuanYi Micro Hei");
const QString kLatin = QStringLiteral("DejaVu Sans");

// A machine that has a font under the name a window asks for still draws
// with the installed family: DejaVu Serif, which comes with the client's
// Latin fonts, stands for a 宋体 or a Noto Sans CJK SC some machines have.
TEST(ClientFonts, ANamedFamilyIsDrawnWithTheInstalledOneEvenWhereTheMachineHasIt) {
  ASSERT_TRUE(QFontDatabase::families().contains(QStringLiteral("DejaVu Serif")));
  ASSERT_TRUE(QFontDatabase::families().contains(kChinese));
  for (const QString &named : {QStringLiteral("DejaVu Serif"), QStringLiteral("宋体"), QStringLiteral("华文新魏")}) {
    EXPECT_EQ(QFontInfo(DrawingFont(named)).family(), kChinese) << named.toStdString();
  }
  EXPECT_EQ(QFontInfo(DrawingFont(kLatin)).family(), kLatin);
  // Only the families change: size, weight and the rest stay as they were.
  QFont f;
  f.setPixelSize(15);
  f.setBold(true);
  SetDrawingFamily(f, QStringLiteral("宋体"));
  EXPECT_EQ(f.families(), DrawingFamilies(QStringLiteral("宋体")));
  EXPECT_EQ(f.pixelSize(), 15);
  EXPECT_TRUE(f.bold());
}

TEST(ClientFonts, ControlsThatNameNoFamilyDrawWithTheDefaultFont) {
  const QFont before = QApplication::font();
  UseClientDefaultFont();
  QLabel label;
  EXPECT_EQ(label.font().families(), DefaultFamilies());
  EXPECT_EQ(label.font().pointSize(), kDefaultFontPoints);
  EXPECT_EQ(QFontInfo(label.font()).family(), kLatin);
  QApplication::setFont(before);
}

TEST(ClientFonts, TheTickerDrawsWithTheInstalledFamily) {
  moveWord ticker;
  EXPECT_EQ(ticker.font().families(), DrawingFamilies(QStringLiteral("宋体")));
  EXPECT_EQ(QFontInfo(ticker.font()).family(), kChinese);
}

}  // namespace
}  // namespace mj
