/*
 * Tells picture formats apart by their leading bytes, turns id text into a number and loads the
 * external resource file into Qt's resource tree. The functions keep no state of their own; only
 * the registration has a lasting effect, on the whole process.
 */
#include "media/picture_format.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QResource>

Q_LOGGING_CATEGORY(lcPictures, "mj.media.pictures")

namespace mj {

// Each length test comes before the bytes it guards, so short or empty input falls through to
// nullopt.
std::optional<PictureFormat> DetectPictureFormat(QByteArrayView bytes) {
  if (bytes.size() >= 6 && (bytes.first(6) == "GIF89a" || bytes.first(6) == "GIF87a")) {
    return PictureFormat::Gif;
  }
  // The casts matter where char is signed: there 0xFF would read as -1 and never match.
  if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF) {
    return PictureFormat::Jpeg;
  }
  if (bytes.size() >= 8 && bytes.first(8) == QByteArrayView("\x89PNG\r\n\x1a\n", 8)) {
    return PictureFormat::Png;
  }
  return std::nullopt;
}

const char *PictureFormatName(PictureFormat format) {
  switch (format) {
    case PictureFormat::Gif: return "gif";
    case PictureFormat::Jpeg: return "jpeg";
    case PictureFormat::Png: return "png";
  }
  return "";
}

int ParseResourceId(const QString &text) {
  bool ok = false;
  // Base 10 is fixed, so " 103 " gives 103, while "0x65" and "65536" both give -1.
  const int id = text.trimmed().toInt(&ok, 10);
  return ok && id >= 0 && id <= 65535 ? id : -1;
}

bool RegisterPictureResources(const QString &programDir) {
  // The resource tree is process-wide: once it is there, it stays.
  if (QFileInfo(QStringLiteral(":/pictures")).isDir()) return true;
  const QString file = QDir(programDir).filePath(QString::fromLatin1(kPictureResourceFile));
  // canonicalFilePath is empty for a file that does not exist, which separates the missing file
  // from the unreadable one below.
  const QString canonical = QFileInfo(file).canonicalFilePath();
  if (canonical.isEmpty()) {
    qCWarning(lcPictures) << "picture resources not found:" << file;
    return false;
  }
  if (!QResource::registerResource(canonical)) {
    qCWarning(lcPictures) << "picture resources unreadable:" << canonical;
    return false;
  }
  return true;
}

}  // namespace mj
