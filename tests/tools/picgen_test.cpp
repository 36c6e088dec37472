// The committed pictures show what the generator draws now (nobody forgot to
// regenerate), the generator gives the same bytes on every run, and the
// comparison behind the first check lets rounding through while a real
// change to a picture still fails with the picture's name.
#include "support/test_paths.h"
#include "support/image_compare.h"

#include "media/gif_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <memory>

namespace {

using mj::test::ComparePictureFiles;
using mj::test::ComparePictureFolders;
using mj::test::FilesUnder;

const QString kCommitted = mj::test::SourcePath(QStringLiteral("resources/pictures"));
const char *const kRegenerate = "run tools/gen-pictures.sh";

QByteArray ReadAll(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteAll(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Two runs of the generator, side by side, once for the whole suite.
class PictureGenerator : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
#ifndef MJ_SANITIZER_TREE
    runs_ = std::make_unique<Runs>();
    QProcess gen[2];
    for (int i = 0; i < 2; ++i) {
      if (!runs_->out[i].isValid()) return;
      gen[i].start(mj::test::BinPath(QStringLiteral("mj-picgen")), {runs_->out[i].path()});
    }
    for (int i = 0; i < 2; ++i) {
      runs_->ok[i] = gen[i].waitForFinished(180000) && gen[i].exitStatus() == QProcess::NormalExit &&
                     gen[i].exitCode() == 0;
      runs_->errors[i] = QString::fromLocal8Bit(gen[i].readAllStandardError());
    }
#endif
  }
  static void TearDownTestSuite() { runs_.reset(); }

  void SetUp() override {
#ifdef MJ_SANITIZER_TREE
    // The instrumented generator needs minutes for the whole set; the
    // normal tree makes the same pictures.
    GTEST_SKIP() << "checked in the normal tree";
#endif
    ASSERT_TRUE(runs_ && runs_->ok[0]) << runs_->errors[0].toStdString();
    ASSERT_TRUE(runs_->ok[1]) << runs_->errors[1].toStdString();
  }

  struct Runs {
    QTemporaryDir out[2];
    bool ok[2] = {false, false};
    QString errors[2];
  };
  static std::unique_ptr<Runs> runs_;
};
std::unique_ptr<PictureGenerator::Runs> PictureGenerator::runs_;

TEST_F(PictureGenerator, CommittedPicturesAreUpToDate) {
  for (const QString &problem : ComparePictureFolders(runs_->out[0].path(), kCommitted)) {
    ADD_FAILURE() << problem.toStdString() << ": " << kRegenerate;
  }
}

TEST_F(PictureGenerator, TwoRunsGiveIdenticalBytes) {
  const QStringList first = FilesUnder(runs_->out[0].path());
  ASSERT_EQ(first, FilesUnder(runs_->out[1].path()));
  for (const QString &name : first) {
    EXPECT_EQ(ReadAll(runs_->out[0].filePath(name)), ReadAll(runs_->out[1].filePath(name)))
        << name.toStdString() << " differs between two runs";
  }
}

// A few committed pictures copied into a folder of their own, to be altered
// the way a stale picture or a machine's rounding would alter them.
class CommittedCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("GIF")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("NAMED")));
    for (const char *name : kNames) {
      const QString n = QString::fromLatin1(name);
      ASSERT_TRUE(QFile::copy(kCommitted + u'/' + n, Path(n))) << name;
    }
  }

  QString Path(const QString &name) const { return dir.filePath(name); }
  QImage Image(const QString &name) const { return QImage(Path(name)).convertToFormat(QImage::Format_ARGB32); }
  void Save(const QString &name, const QImage &img) const { ASSERT_TRUE(img.save(Path(name), "PNG")) << name.toStdString(); }
  QStringList Problems() const {
    QStringList all;
    for (const char *name : kNames) {
      const QString n = QString::fromLatin1(name);
      if (!QFile::exists(Path(n))) {
        all << n + QStringLiteral(": missing");
        continue;
      }
      const QString problem = ComparePictureFiles(Path(n), kCommitted + u'/' + n);
      if (!problem.isEmpty()) all << n + QStringLiteral(": ") + problem;
    }
    return all;
  }

  // Every entry of a GIF's global colour table shifted by 'delta' on each
  // channel (clamped): every pixel of every frame changes colour.
  void ShiftGifColours(const QString &name, int delta) const {
    QByteArray bytes = ReadAll(Path(name));
    ASSERT_TRUE(bytes.size() > 13 && bytes.startsWith("GIF") && (bytes[10] & 0x80)) << "no global colour table";
    const int entries = 2 << (bytes[10] & 7);
    ASSERT_LE(13 + entries * 3, bytes.size());
    for (int i = 13; i < 13 + entries * 3; ++i) {
      bytes[i] = static_cast<char>(std::clamp(static_cast<unsigned char>(bytes[i]) + delta, 0, 255));
    }
    ASSERT_TRUE(WriteAll(Path(name), bytes));
  }

  static constexpr const char *kNames[] = {"NAMED/DlgOK1.png", "NAMED/DlgOK1@2x.png", "NAMED/Pic1.png",
                                           "GIF/103.gif", "GIF/668.gif"};
  QTemporaryDir dir;
};

TEST_F(CommittedCopy, AnUntouchedCopyAgrees) {
  EXPECT_EQ(Problems(), QStringList());
  // Re-encoded pixels are the same picture, whatever the bytes.
  Save(QStringLiteral("NAMED/Pic1.png"), Image(QStringLiteral("NAMED/Pic1.png")).convertToFormat(QImage::Format_RGB32));
  EXPECT_EQ(Problems(), QStringList());
}

TEST_F(CommittedCopy, RoundingOfAFewHundredPixelsPasses) {
  // 300 pixels of each PNG, spread by a fixed sequence, moved by 2 levels
  // up or down on every colour channel.
  for (const QString &name : {QStringLiteral("NAMED/DlgOK1@2x.png"), QStringLiteral("NAMED/Pic1.png")}) {
    QImage img = Image(name);
    quint32 seed = 12345;
    for (int i = 0; i < 300; ++i) {
      seed = seed * 1103515245u + 12345u;
      const int x = static_cast<int>((seed >> 8) % static_cast<quint32>(img.width()));
      const int y = static_cast<int>((seed >> 16) % static_cast<quint32>(img.height()));
      const int d = (seed & 1) ? 2 : -2;
      const QRgb p = img.pixel(x, y);
      auto ch = [d](int v) { return std::clamp(v + d, 0, 255); };
      img.setPixel(x, y, qRgba(ch(qRed(p)), ch(qGreen(p)), ch(qBlue(p)), qAlpha(p)));
    }
    Save(name, img);
  }
  // Every colour of a still and of an animated GIF, likewise.
  ShiftGifColours(QStringLiteral("GIF/103.gif"), 2);
  ShiftGifColours(QStringLiteral("GIF/668.gif"), -2);
  EXPECT_EQ(Problems(), QStringList());
}

// A picture changed as a stale one would be; the comparison must name it.
TEST_F(CommittedCopy, RealChangesFailWithTheFilesName) {
  const QString ok = QStringLiteral("NAMED/DlgOK1.png");
  const QString ok2x = QStringLiteral("NAMED/DlgOK1@2x.png");
  struct Case {
    const char *what;
    QString file;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"caption moved 2 pixels right", ok2x,
       [&] {
         const QImage before = Image(ok2x);
         QImage img = before;
         // The caption's band: every pixel of it redrawn from 2 pixels to the left.
         for (int y = 8; y < img.height() - 8; ++y) {
           for (int x = 2; x < img.width(); ++x) img.setPixel(x, y, before.pixel(x - 2, y));
         }
         Save(ok2x, img);
       }},
      {"caption recoloured", ok2x,
       [&] {
         QImage img = Image(ok2x);
         for (int y = 0; y < img.height(); ++y) {
           for (int x = 0; x < img.width(); ++x) {
             const QRgb p = img.pixel(x, y);
             if (qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200) img.setPixel(x, y, qRgba(255, 230, 0, qAlpha(p)));
           }
         }
         Save(ok2x, img);
       }},
      {"one pixel narrower", ok, [&] { Save(ok, Image(ok).copy(0, 0, 69, 30)); }},
      {"an animation recoloured", QStringLiteral("GIF/668.gif"),
       [&] { ShiftGifColours(QStringLiteral("GIF/668.gif"), 60); }},
      {"dropped", QStringLiteral("GIF/103.gif"), [&] { QFile::remove(Path(QStringLiteral("GIF/103.gif"))); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const QByteArray kept = ReadAll(Path(c.file));
    c.change();
    const QStringList problems = Problems();
    ASSERT_EQ(problems.size(), 1) << problems.join(u'\n').toStdString();
    EXPECT_TRUE(problems.front().startsWith(c.file + u':')) << problems.front().toStdString();
    ASSERT_TRUE(WriteAll(Path(c.file), kept));
    EXPECT_EQ(Problems(), QStringList()) << "restored";
  }
}

// Folders: the same names on both sides, and every problem names its file.
TEST(PictureFolders, NameMissingAndExtraFiles) {
  QTemporaryDir a, b;
  ASSERT_TRUE(a.isValid() && b.isValid());
  for (const QTemporaryDir *d : {&a, &b}) {
    ASSERT_TRUE(QDir(d->path()).mkpath(QStringLiteral("NAMED")));
    ASSERT_TRUE(QFile::copy(kCommitted + QStringLiteral("/NAMED/Bank.png"), d->filePath(QStringLiteral("NAMED/Bank.png"))));
    ASSERT_TRUE(WriteAll(d->filePath(QStringLiteral("pictures.qrc")), "<RCC/>\n"));
  }
  EXPECT_EQ(ComparePictureFolders(a.path(), b.path()), QStringList());
  ASSERT_TRUE(WriteAll(a.filePath(QStringLiteral("pictures.qrc")), "<RCC></RCC>\n"));
  ASSERT_TRUE(QFile::copy(kCommitted + QStringLiteral("/NAMED/Host.png"), a.filePath(QStringLiteral("NAMED/Host.png"))));
  ASSERT_TRUE(QFile::remove(a.filePath(QStringLiteral("NAMED/Bank.png"))));
  EXPECT_EQ(ComparePictureFolders(a.path(), b.path()),
            (QStringList{QStringLiteral("NAMED/Bank.png: missing"), QStringLiteral("pictures.qrc: contents differ"),
                         QStringLiteral("NAMED/Host.png: extra file")}));
}

// The bounds on a 100 x 100 picture: any number of pixels within 8 levels,
// 2 + 0.5 % of them (52) within 48, 2 + 0.05 % (7) beyond.
TEST(PictureFiles, RoundingIsBoundedByHowFarAndHowMany) {
  using mj::test::CompareImages;
  struct Case {
    int pixels;
    int by;
    bool agrees;
  };
  const Case cases[] = {{10000, 8, true}, {10000, 9, false}, {52, 20, true}, {53, 20, false},
                        {52, 48, true},   {7, 255, true},    {8, 255, false}, {7, 49, true}};
  QImage want(100, 100, QImage::Format_ARGB32);
  want.fill(QColor(100, 100, 100));
  for (const Case &c : cases) {
    QImage got = want;
    // Red raised by 'by', or (255) the pixel made transparent.
    for (int i = 0; i < c.pixels; ++i) got.setPixel(i % 100, i / 100, c.by == 255 ? qRgba(0, 0, 0, 0) : qRgb(100 + c.by, 100, 100));
    EXPECT_EQ(CompareImages(got, want).isEmpty(), c.agrees)
        << c.pixels << " pixels off by " << c.by << ": " << CompareImages(got, want).toStdString();
  }
}

// Animations are compared frame by frame: the count, and each frame.
TEST(PictureFiles, CompareEveryFrameOfAnAnimation) {
  using mj::gif_fixture::Frame;
  using mj::gif_fixture::Gif;
  auto animation = [](std::vector<int> firstPixelOfFrames) {
    Gif g;
    for (int v : firstPixelOfFrames) {
      Frame f;
      f.width = 4;
      f.height = 4;
      f.pixels.assign(16, 1);
      f.pixels[0] = static_cast<std::uint8_t>(v);
      f.pixels[5] = static_cast<std::uint8_t>(v);
      f.pixels[10] = static_cast<std::uint8_t>(v);
      g.frames.push_back(f);
    }
    return mj::gif_fixture::Build(g);
  };
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString want = dir.filePath(QStringLiteral("want.gif"));
  const QString got = dir.filePath(QStringLiteral("got.gif"));
  ASSERT_TRUE(WriteAll(want, animation({1, 2, 3})));
  ASSERT_TRUE(WriteAll(got, animation({1, 2, 3})));
  EXPECT_EQ(ComparePictureFiles(got, want), QString());
  ASSERT_TRUE(WriteAll(got, animation({1, 2})));
  EXPECT_EQ(ComparePictureFiles(got, want), QStringLiteral("2 frames, expected 3"));
  ASSERT_TRUE(WriteAll(got, animation({1, 2, 0})));
  EXPECT_TRUE(ComparePictureFiles(got, want).startsWith(QStringLiteral("frame 3: 3 of 16 pixels differ")))
      << ComparePictureFiles(got, want).toStdString();
  ASSERT_TRUE(WriteAll(got, "GIF89a"));
  EXPECT_TRUE(ComparePictureFiles(got, want).startsWith(QStringLiteral("unreadable"))) << ComparePictureFiles(got, want).toStdString();
}

}  // namespace
