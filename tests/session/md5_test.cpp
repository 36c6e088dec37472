#include "session/md5.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace mj {
namespace {

// A new file of size bytes in dir, each of them fill. A file of zeros is
// sparse, so a large one takes no room on disk.
QString NewFile(const QTemporaryDir &dir, qint64 size, char fill) {
  const QString path = dir.filePath(QStringLiteral("f%1_%2").arg(size).arg(int(fill)));
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << size;
  EXPECT_TRUE(fill == 0 ? f.resize(size) : f.write(QByteArray(size, fill)) == size) << size;
  return path;
}

TEST(Md5, Rfc1321Vectors) {
  struct Case {
    QByteArray in;
    const char *digest;
  };
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Md5OfBytes(c.in.size(), c.in), QLatin1String(c.digest)) << c.in.toStdString();
    if (!c.in.isEmpty()) {
      EXPECT_EQ(Md5OfString(QString::fromLatin1(c.in)), QLatin1String(c.digest)) << c.in.toStdString();
    }
  }
}

TEST(Md5, ByteCountIsHeldToTheBytes) {
  EXPECT_EQ(Md5OfBytes(2, "abc"), Md5OfBytes(2, "ab"));
  EXPECT_EQ(Md5OfBytes(10, "abc"), QLatin1String("900150983cd24fb0d6963f7d28e17f72"));
  EXPECT_EQ(Md5OfBytes(-1, "abc"), QLatin1String("d41d8cd98f00b204e9800998ecf8427e"));
}

TEST(Md5, StringDigestsAsManyBytesAsCharacters) {
  EXPECT_EQ(Md5OfString(QString()), QString());
  // 中a is D6 D0 61 in GBK; its two characters digest the first two bytes.
  EXPECT_EQ(Md5OfString(QString::fromUtf8("中a")), QLatin1String("5301da37e5ffca1823a5cef67488d4bf"));
  EXPECT_EQ(Md5OfString(QString::fromUtf8("中a")), Md5OfBytes(2, "\xD6\xD0"));
}

TEST(Md5, FilesAtThePaddingBoundaries) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  struct Case {
    int size;
    const char *digest;
  };
  const Case cases[] = {
      {0, "d41d8cd98f00b204e9800998ecf8427e"},  {55, "ef1772b6dff9a122358552954ad0df65"},
      {56, "3b0c8ac703f828b04c6c197006d17218"}, {63, "b06521f39153d618550606be297466d5"},
      {64, "014842d480b571495a4a0363793f7367"}, {65, "c743a45e0d2e6a95cb859adae0248435"},
  };
  const QRegularExpression lowerHex(QStringLiteral("^[0-9a-f]{32}$"));
  for (const Case &c : cases) {
    const QString digest = Md5OfFile(NewFile(dir, c.size, 'a'));
    EXPECT_EQ(digest, QLatin1String(c.digest)) << c.size;
    EXPECT_TRUE(lowerHex.match(digest).hasMatch()) << c.size;
    EXPECT_EQ(Md5OfBytes(c.size, QByteArray(c.size, 'a')), digest) << c.size;
  }
}

TEST(Md5, FilesThatMatchNoDigest) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  EXPECT_EQ(Md5OfFile(dir.filePath(QStringLiteral("absent.xml"))), QString());
  EXPECT_EQ(Md5OfFile(dir.path()), QString());  // a folder cannot be read as a file
  // The digest's 32-bit byte count takes files below 256 MiB only.
  EXPECT_EQ(Md5OfFile(NewFile(dir, (qint64{1} << 28) - 1, 0)), QLatin1String("11049ccfce66d876d2620c8f53c3762f"));
  EXPECT_EQ(Md5OfFile(NewFile(dir, qint64{1} << 28, 0)), QString());
}

}  // namespace
}  // namespace mj
