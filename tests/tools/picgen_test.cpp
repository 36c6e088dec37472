// The committed pictures are exactly what the generator makes now: the
// generator is deterministic and nobody forgot to regenerate.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

QByteArray Digest(const QString &path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

QStringList Files(const QString &root) {
  QStringList out;
  QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) out << QDir(root).relativeFilePath(it.next());
  out.sort();
  return out;
}

TEST(PictureGenerator, CommittedPicturesAreUpToDate) {
#ifdef MJ_SANITIZER_TREE
  // The instrumented generator needs most of a minute and a half for the
  // whole set; the normal tree compares the same bytes.
  GTEST_SKIP() << "compared in the normal tree";
#endif
  QTemporaryDir out;
  ASSERT_TRUE(out.isValid());
  QProcess gen;
  gen.start(QStringLiteral(MJ_BIN_DIR "/mj-picgen"), {out.path()});
  ASSERT_TRUE(gen.waitForFinished(90000));
  ASSERT_EQ(gen.exitCode(), 0) << gen.readAllStandardError().toStdString();

  const QString committed = QStringLiteral(MJ_SOURCE_DIR "/resources/pictures");
  const QStringList made = Files(out.path());
  ASSERT_EQ(made, Files(committed)) << "run tools/gen-pictures.sh";
  for (const QString &name : made) {
    EXPECT_EQ(Digest(out.filePath(name)), Digest(committed + u'/' + name)) << name.toStdString()
                                                                           << ": run tools/gen-pictures.sh";
  }
}

}  // namespace
