// MD5 digests (RFC 1321) as 32 lower-case hexadecimal digits.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace mj {

// The digest of the first byteCount bytes of bytes (a count outside
// 0..bytes.size() is held to it).
QString Md5OfBytes(qsizetype byteCount, QByteArrayView bytes);

// The digest of a text's bytes in the system code page. As many bytes enter
// the digest as the text has characters (for a text of single-byte
// characters: all of them). An empty text gives an empty result.
QString Md5OfString(QStringView text);

// The digest of the whole file at path, read in pieces. A file that cannot be
// opened or read, or of 256 MiB or more, gives an empty result, which matches
// no digest.
QString Md5OfFile(const QString &path);

}  // namespace mj
