#include "session/md5.h"

#include "session/regular_file.h"
#include "session/text.h"

#include <QCryptographicHash>
#include <QFile>
#include <algorithm>

namespace mj {

namespace {

QString HexDigest(const QCryptographicHash &hash) { return QString::fromLatin1(hash.result().toHex()); }

// The digest's byte count is 32-bit and its bit length is formed from it:
// a file of this many bytes or more lies outside what it takes.
constexpr qint64 kMaxFileBytes = qint64{1} << 28;

}  // namespace

QString Md5OfBytes(qsizetype byteCount, QByteArrayView bytes) {
  const qsizetype n = std::clamp<qsizetype>(byteCount, 0, bytes.size());
  QCryptographicHash hash(QCryptographicHash::Md5);
  hash.addData(bytes.first(n));
  return HexDigest(hash);
}

QString Md5OfString(QStringView text) {
  if (text.isEmpty()) {
    return QString();
  }
  const QByteArray encoded = ToGbk(text);
  return Md5OfBytes(text.size(), encoded);
}

QString Md5OfFile(const QString &path) {
  QFile file;
  if (!OpenRegularFile(file, path) || file.size() >= kMaxFileBytes) {
    return QString();
  }
  QCryptographicHash hash(QCryptographicHash::Md5);
  if (!hash.addData(&file) || file.error() != QFileDevice::NoError) {
    return QString();
  }
  return HexDigest(hash);
}

}  // namespace mj
