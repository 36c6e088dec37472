#include "session/regular_file.h"

#include <QFileInfo>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mj {

bool OpenRegularFile(QFile &file, const QString &path) {
  const QByteArray name = QFile::encodeName(path);
  // Without O_NONBLOCK the open of a FIFO waits for a writer.
  const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) {
    ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  }
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return false;
  }
  return true;
}

bool IsOtherThanRegularFile(const QString &path) {
  const QFileInfo info(path);
  return (info.exists() || info.isSymLink()) && !info.isFile();
}

}  // namespace mj
