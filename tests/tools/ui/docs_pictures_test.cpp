// The pictures in docs/ that a quick tool draws offscreen are what that tool
// draws from today's code and art: a change of the art or of a window that
// leaves its picture in docs/ behind fails here, with the picture's name and
// the script that takes it again. The tools run with a font configuration
// of the test's own, so the machine's font settings do not change what they
// draw, and their pictures are compared area by area within a tolerance
// that lets text rasterised by another build of the font libraries through
// while a changed picture on a large sheet still fails. The pictures that
// end-to-end tests take (the real client playing against the stand-in) are
// not taken here; every picture in docs/ is one or the other.
#include "support/image_compare.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <ostream>
#include <vector>

namespace {

using mj::test::CompareImagesByArea;

// How closely a sheet of the art preview must agree: it is drawn wholly
// from the generated pictures' painters and the font file's outlines, as
// the pictures are, so only rounding may differ, pixel by pixel (the same
// bounds as the committed pictures' check, counted in each area of 64 x 64
// pixels): one small picture redrawn otherwise fails.
constexpr mj::test::AreaTolerance kSheet{1, 16, 64, 8};

// A tool that takes pictures for docs/: the program in the build's bin/
// folder, the arguments before the output folder (none when the folder is
// given in MJ_SNAP_DIR, as the test programs that take pictures have it),
// the pictures it writes there, the script that takes them for docs/, and
// how closely they must agree (windows with text from the machine's font
// libraries: area by area, as the default says).
struct DocsTool {
  const char *name;
  const char *program;
  std::vector<const char *> args;
  bool snapDir;
  std::vector<const char *> pictures;
  const char *retake;
  mj::test::AreaTolerance tolerance = {};
};

void PrintTo(const DocsTool &tool, std::ostream *os) { *os << tool.program; }

const std::vector<DocsTool> &Tools() {
  static const std::vector<DocsTool> tools = {
      {"ArtPreview", "mj-artpreview", {}, false,
       {"tile-sampler.png", "art-overview.png", "art-animations.png", "table-mock.png"}, "tools/art-preview.sh", kSheet},
      {"TableSnap", "mj-tablesnap", {}, false, {"table-1024x768.png", "table-800x600.png"},
       "tools/table-screenshots.sh"},
      {"ChromeSnap", "mj-chromesnap", {}, false, {"player-card.png", "exit-dialog.png"},
       "tools/chrome-screenshots.sh"},
      {"ResultSnap", "mj-resultsnap", {}, false, {"result-screen.png", "history-window.png"},
       "tools/result-screenshots.sh"},
      {"InputSnap", "mj-inputsnap", {}, false, {"exit-countdown.png"}, "tools/input-screenshots.sh"},
      {"ChestSnap", "mj-chestsnap", {}, false, {"chests-offer.png", "chests-result.png"},
       "tools/chest-screenshots.sh"},
      {"RewardSnap", "mj-rewardsnap", {}, false, {"exchange-window.png", "member-card.png"},
       "tools/reward-screenshots.sh"},
      {"ChatWindows", "test_social_ui", {"--gtest_filter=ChatWindows.*"}, true,
       {"chat-bubble.png", "chat-emoticons.png", "chat-log.png", "chat-quick-replies.png", "chat-settings.png"},
       "tools/chat-screenshots.sh"},
      {"JadeAward", "test_rewards_ui", {"--gtest_filter=JadeAwardWidgetsTest.AnAwardShowsItsDigitsThenGoes"}, true,
       {"jade-award.png"}, "tools/reward-screenshots.sh"},
  };
  return tools;
}

// The pictures end-to-end tests take: the real client against the stand-in,
// seconds to a minute each, the advertisement panes' with the web engine
// (tools/docs-pictures.sh takes them with the others).
const char *const kTakenByEndToEndTests[] = {
    "ad-panes.png",       "match-goods.png",      "match-panel.png",       "match-ranks.png",
    "stakes-prize-list.png", "stakes-purchase.png", "stakes-rules.png",    "table-chat.png",
    "table-round-1280.png", "table-round-800.png", "table-seat-layout.png", "table-seated.png",
    "table-watching.png", "video-seats.png",
};

// The font settings the tools draw with: the machine's fonts and matching,
// with the rendering the pictures in docs/ were taken with (antialiased,
// no hinting, no subpixel colours), whatever the machine's or the user's
// configuration says.
constexpr char kFontConfig[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <match target="font">
    <edit name="antialias" mode="assign"><bool>true</bool></edit>
    <edit name="hinting" mode="assign"><bool>false</bool></edit>
    <edit name="hintstyle" mode="assign"><const>hintslight</const></edit>
    <edit name="autohint" mode="assign"><bool>false</bool></edit>
    <edit name="rgba" mode="assign"><const>none</const></edit>
    <edit name="lcdfilter" mode="assign"><const>lcddefault</const></edit>
    <edit name="embeddedbitmap" mode="assign"><bool>false</bool></edit>
  </match>
</fontconfig>
)";

QString DocsPath(const QString &name) { return mj::test::SourcePath(QStringLiteral("docs/") + name); }

class DocsPictures : public ::testing::TestWithParam<DocsTool> {};

TEST_P(DocsPictures, AreWhatTheirToolDrawsNow) {
#ifdef MJ_SANITIZER_TREE
  // The instrumented tools need minutes for the sheets; the normal tree
  // draws the same pictures.
  GTEST_SKIP() << "checked in the normal tree";
#endif
  const DocsTool &tool = GetParam();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString out = dir.filePath(QStringLiteral("pictures"));
  ASSERT_TRUE(QDir().mkpath(out));
  const QString fontConfig = dir.filePath(QStringLiteral("fonts.conf"));
  {
    QFile f(fontConfig);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(kFontConfig), static_cast<qint64>(sizeof kFontConfig - 1));
  }

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("FONTCONFIG_FILE"), fontConfig);
  for (const char *name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI", "QT_QPA_PLATFORMTHEME",
                           "QT_ENABLE_HIGHDPI_SCALING", "MJ_SNAP_DIR"}) {
    env.remove(QString::fromLatin1(name));
  }
  QStringList args;
  for (const char *a : tool.args) args << QString::fromLatin1(a);
  if (tool.snapDir) {
    env.insert(QStringLiteral("MJ_SNAP_DIR"), out);
  } else {
    args << out;
  }
  QProcess proc;
  proc.setProcessEnvironment(env);
  proc.setProcessChannelMode(QProcess::MergedChannels);
  proc.start(mj::test::BinPath(QString::fromLatin1(tool.program)), args);
  ASSERT_TRUE(proc.waitForFinished(240000)) << tool.program << " did not finish";
  const std::string output = QString::fromLocal8Bit(proc.readAll()).toStdString();
  ASSERT_EQ(proc.exitStatus(), QProcess::NormalExit) << output;
  ASSERT_EQ(proc.exitCode(), 0) << output;

  QStringList expected;
  for (const char *p : tool.pictures) expected << QString::fromLatin1(p);
  expected.sort();
  QStringList made = QDir(out).entryList(QDir::Files, QDir::Name);
  EXPECT_EQ(made, expected) << "the pictures " << tool.program << " writes";
  for (const QString &name : expected) {
    if (!made.contains(name)) continue;
    const QImage now(QDir(out).filePath(name));
    const QImage committed(DocsPath(name));
    ASSERT_FALSE(now.isNull()) << name.toStdString();
    ASSERT_FALSE(committed.isNull()) << "docs/" << name.toStdString() << " unreadable";
    const QString problem = CompareImagesByArea(now, committed, tool.tolerance);
    EXPECT_TRUE(problem.isEmpty()) << "docs/" << name.toStdString() << " is not what " << tool.program
                                   << " draws now: " << problem.toStdString() << "; run " << tool.retake
                                   << " and look at the picture";
  }
}

INSTANTIATE_TEST_SUITE_P(Tools, DocsPictures, ::testing::ValuesIn(Tools()),
                         [](const ::testing::TestParamInfo<DocsTool> &info) { return std::string(info.param.name); });

// Every picture in docs/ is checked above or taken by an end-to-end test,
// and each name listed here is a picture in docs/.
TEST(DocsPicturesCoverage, EveryPictureIsCheckedHereOrTakenByAnEndToEndTest) {
  QStringList listed;
  for (const DocsTool &tool : Tools())
    for (const char *p : tool.pictures) listed << QString::fromLatin1(p);
  for (const char *p : kTakenByEndToEndTests) listed << QString::fromLatin1(p);
  const QSet<QString> unique(listed.begin(), listed.end());
  EXPECT_EQ(unique.size(), listed.size()) << "a picture listed twice";
  listed.sort();
  const QStringList inDocs =
      QDir(mj::test::SourcePath(QStringLiteral("docs"))).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
  EXPECT_EQ(listed, inDocs);
}

// Labels of a documentation sheet: 120 short texts in rows, in the font the
// sheets and windows use, drawn by 'draw'.
QImage LabelSheet(const std::function<void(QPainter &, QPointF, const QFont &, const QString &)> &draw,
                  const QString &changed = QString()) {
  QImage img(1600, 400, QImage::Format_ARGB32_Premultiplied);
  img.fill(QColor(38, 42, 52));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QColor(235, 235, 225));
  QFont f(QStringLiteral("WenQuanYi Micro Hei"));
  f.setPixelSize(10);
  f.setHintingPreference(QFont::PreferNoHinting);
  for (int i = 0; i < 120; ++i) {
    QString text = i % 3 == 0   ? QStringLiteral("ImgShuffle%1").arg(i)
                   : i % 3 == 1 ? QStringLiteral("%1 (4 fr)").arg(1000 + i)
                                : QStringLiteral("庄家%1换座").arg(i);
    if (i == 50 && !changed.isNull()) text = changed;
    draw(p, QPointF(10 + (i % 12) * 130, 20 + (i / 12) * 38), f, text);
  }
  return img;
}

void DrawText(QPainter &p, QPointF at, const QFont &f, const QString &text) {
  p.setFont(f);
  p.drawText(at, text);
}

// Text rasterised another way: the glyphs' outlines filled as paths (a
// different rasteriser with its own antialiasing), or the whole text a
// third of a pixel further right and a quarter lower (glyph positions
// rounded otherwise). Neither is a change of the picture.
TEST(AreaComparison, TextRasterisedAnotherWayAgrees) {
  const QImage want = LabelSheet(DrawText);
  const QImage asPaths = LabelSheet([](QPainter &p, QPointF at, const QFont &f, const QString &text) {
    QPainterPath path;
    path.addText(at, f, text);
    p.fillPath(path, p.pen().color());
  });
  const QImage shifted = LabelSheet(
      [](QPainter &p, QPointF at, const QFont &f, const QString &text) { DrawText(p, at + QPointF(0.33, 0.25), f, text); });
  // Neither is the same pixels.
  EXPECT_GT(mj::test::DiffImages(asPaths, want).beyondChannel, 1000);
  EXPECT_GT(mj::test::DiffImages(shifted, want).beyondChannel, 1000);
  EXPECT_EQ(CompareImagesByArea(asPaths, want), QString());
  EXPECT_EQ(CompareImagesByArea(shifted, want), QString());
  // One label of the 120 changed is a changed sheet.
  EXPECT_NE(CompareImagesByArea(LabelSheet(DrawText, QStringLiteral("ImgShuffle5l")), want), QString());
  EXPECT_NE(CompareImagesByArea(LabelSheet(DrawText, QStringLiteral("1050 (3 fr)")), want), QString());
}

// The committed art sheet compared as its test compares it: rounding of a
// few levels anywhere (another processor's scaling and blending) agrees;
// one of its pictures changed the way a stale sheet differs from today's
// fails, each change confined to one small place of a sheet of millions
// of pixels, and names an area at that place.
TEST(AreaComparison, OnePictureChangedOnTheArtSheetFails) {
  // Its first 2,600 rows: 4 million pixels.
  const QImage sheet =
      QImage(DocsPath(QStringLiteral("art-overview.png"))).copy(0, 0, 1600, 2600).convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(sheet.size(), QSize(1600, 2600));
  EXPECT_EQ(CompareImagesByArea(sheet, sheet, kSheet), QString());
  EXPECT_EQ(CompareImagesByArea(sheet.convertToFormat(QImage::Format_RGB32), sheet, kSheet), QString())
      << "re-encoded";
  {
    // Every pixel moved by up to 3 levels on every colour channel, by a
    // fixed sequence.
    QImage rounded = sheet;
    quint32 seed = 12345;
    for (int y = 0; y < rounded.height(); ++y) {
      auto *row = reinterpret_cast<QRgb *>(rounded.scanLine(y));
      for (int x = 0; x < rounded.width(); ++x) {
        seed = seed * 1103515245u + 12345u;
        const int d = static_cast<int>((seed >> 16) % 7) - 3;
        auto ch = [d](int v) { return std::clamp(v + d, 0, 255); };
        row[x] = qRgba(ch(qRed(row[x])), ch(qGreen(row[x])), ch(qBlue(row[x])), qAlpha(row[x]));
      }
    }
    EXPECT_EQ(CompareImagesByArea(rounded, sheet, kSheet), QString()) << "rounded";
  }

  // The first square of 48 x 48 pixels, below the title, that is all
  // picture: many colours and none of the sheet's plain grounds.
  QRect place;
  for (int y = 40; y + 48 <= sheet.height() && place.isNull(); y += 16) {
    for (int x = 0; x + 48 <= sheet.width() && place.isNull(); x += 16) {
      QSet<QRgb> colours;
      bool ground = false;
      for (int yy = y; yy < y + 48 && !ground; ++yy)
        for (int xx = x; xx < x + 48 && !ground; ++xx) {
          const QRgb c = sheet.pixel(xx, yy);
          ground = c == qRgb(38, 42, 52) || c == qRgb(22, 96, 52);
          colours.insert(c);
        }
      if (!ground && colours.size() >= 400) place = QRect(x, y, 48, 48);
    }
  }
  ASSERT_FALSE(place.isNull()) << "no picture on the sheet";
  // Changes the pixels of 'r' with 'f'.
  auto recolour = [](QImage &img, const QRect &r, const std::function<QRgb(QRgb)> &f) {
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) img.setPixel(x, y, f(img.pixel(x, y)));
  };
  struct Case {
    const char *what;
    std::function<void(QImage &)> change;
  };
  const Case cases[] = {
      {"moved 2 pixels right",
       [&](QImage &img) {
         const QImage before = img.copy(place.adjusted(-2, 0, 0, 0));
         QPainter(&img).drawImage(place.topLeft(), before);
       }},
      {"recoloured", [&](QImage &img) {
         recolour(img, place, [](QRgb p) { return qRgba(qBlue(p), qRed(p), qGreen(p), qAlpha(p)); });
       }},
      {"a small icon's body in another blue",
       [&](QImage &img) {
         recolour(img, QRect(place.topLeft() + QPoint(10, 10), QSize(11, 9)), [](QRgb p) {
           return qRgba(qRed(p), std::min(255, qGreen(p) + 40), std::max(0, qBlue(p) - 50), qAlpha(p));
         });
       }},
      {"a title written into it",
       [&](QImage &img) {
         QPainter p(&img);
         p.setRenderHint(QPainter::Antialiasing);
         QFont f(QStringLiteral("WenQuanYi Micro Hei"));
         f.setPixelSize(14);
         p.setFont(f);
         p.setPen(QColor(236, 190, 80));
         p.drawText(place, Qt::AlignCenter, QStringLiteral("换座位"));
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    QImage changed = sheet;
    c.change(changed);
    const mj::test::AreaDifference d = mj::test::DiffImagesByArea(changed, sheet, kSheet);
    EXPECT_GT(d.worstArea, kSheet.perArea);
    EXPECT_TRUE(d.worstAreaRect.intersects(place))
        << "the area named: " << d.worstAreaRect.x() << "," << d.worstAreaRect.y();
  }
  EXPECT_TRUE(CompareImagesByArea(sheet.copy(0, 0, sheet.width(), sheet.height() - 1), sheet, kSheet)
                  .startsWith(u"size"));
}

}  // namespace
