#include "platform/instance_lock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcInstance, "mj.platform.instance")

namespace mj {

namespace {
// A lock file names its owner in a few short lines.
constexpr qint64 kLockInfoMaxBytes = 4096;
}  // namespace

InstanceLock::InstanceLock(const QString &path) : path_(path), lock_(path) { lock_.setStaleLockTime(0); }

void InstanceLock::ClearUnreadable() {
  const QFileInfo info(path_);
  if (!info.exists() && !info.isSymLink()) {
    return;
  }
  if (!info.isFile()) {
    // A FIFO would block the owner's read for ever; a folder or a dangling
    // link can never name an owner.
    qCWarning(lcInstance) << "the lock is not a regular file; removing it:" << path_;
    if (info.isDir() && !info.isSymLink()) {
      QDir().rmdir(path_);
    } else {
      QFile::remove(path_);
    }
    return;
  }
  qint64 pid = 0;
  QString host;
  QString app;
  if (info.size() > kLockInfoMaxBytes || !lock_.getLockInfo(&pid, &host, &app) || pid <= 0) {
    qCWarning(lcInstance) << "the lock names no owner that can be read; it is stale:" << path_;
    QFile::remove(path_);
  }
}

InstanceLock::Result InstanceLock::Acquire() {
  ClearUnreadable();
  if (lock_.tryLock(0)) {
    return Result::Held;
  }
  const QFileInfo info(path_);
  if (lock_.error() == QLockFile::LockFailedError && info.isFile()) {
    return Result::Refused;
  }
  qCWarning(lcInstance) << "the lock cannot be made; a second copy is not detected:" << path_;
  return Result::Unavailable;
}

}  // namespace mj
