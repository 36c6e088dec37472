/*
 * Asks the file system afresh on each call, keeping no result, so the answer follows the program
 * folder's permissions at that moment.
 */
#include "platform/app_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace mj {

QString WritableFolder() {
  const QString programDir = QCoreApplication::applicationDirPath();
  if (QFileInfo(programDir).isWritable()) {
    return programDir;
  }
  const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  QDir().mkpath(dataDir);
  return dataDir;
}

}  // namespace mj
