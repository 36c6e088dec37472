// The snapshot tool renders both table sizes into PNG files.
#include "support/test_paths.h"
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

namespace {

TEST(TableSnapTest, WritesBothTableSizes) {
  QTemporaryDir out;
  ASSERT_TRUE(out.isValid());
  QProcess tool;
  tool.start(mj::test::BinPath(QStringLiteral("mj-tablesnap")), {out.path()});
  ASSERT_TRUE(tool.waitForFinished(60000));
  EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
  for (const QSize size : {QSize(1024, 768), QSize(800, 600)}) {
    const QString file =
        QDir(out.path()).filePath(QStringLiteral("table-%1x%2.png").arg(size.width()).arg(size.height()));
    const QImage image(file);
    ASSERT_FALSE(image.isNull()) << file.toStdString();
    EXPECT_EQ(image.size(), size);
  }
}

}  // namespace
