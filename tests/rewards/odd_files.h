// Things other than a regular file of the client's own that may stand at
// the name of a file the stake code keeps.
#pragma once

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <sys/stat.h>
#include <unistd.h>

namespace mj::testing {

enum class OddFile { Fifo, LinkToZeros, LinkToRandom, Folder, SparseHuge };

// A file with a hole far past what an INI file may hold: nothing of it is
// on the disk.
constexpr qint64 kSparseHugeBytes = qint64{8} << 30;

inline const char *OddFileName(OddFile kind) {
  switch (kind) {
    case OddFile::Fifo: return "Fifo";
    case OddFile::LinkToZeros: return "LinkToZeros";
    case OddFile::LinkToRandom: return "LinkToRandom";
    case OddFile::Folder: return "Folder";
    case OddFile::SparseHuge: return "SparseHuge";
  }
  return "?";
}

inline bool IsLink(OddFile kind) { return kind == OddFile::LinkToZeros || kind == OddFile::LinkToRandom; }

inline bool MakeOddFile(OddFile kind, const QString &path) {
  const QByteArray name = QFile::encodeName(path);
  switch (kind) {
    case OddFile::Fifo: return ::mkfifo(name.constData(), 0600) == 0;
    case OddFile::LinkToZeros: return ::symlink("/dev/zero", name.constData()) == 0;
    case OddFile::LinkToRandom: return ::symlink("/dev/urandom", name.constData()) == 0;
    case OddFile::Folder: return ::mkdir(name.constData(), 0700) == 0;
    case OddFile::SparseHuge: {
      QFile f(path);
      return f.open(QIODevice::WriteOnly) && f.write("[user]\nnum=1\nusername1=ann\nchip1=9\n") > 0 &&
             f.resize(kSparseHugeBytes);
    }
  }
  return false;
}

// The name still holds what MakeOddFile put there.
inline bool StillOddFile(OddFile kind, const QString &path) {
  struct stat st {};
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return false;
  switch (kind) {
    case OddFile::Fifo: return S_ISFIFO(st.st_mode);
    case OddFile::LinkToZeros:
    case OddFile::LinkToRandom: return S_ISLNK(st.st_mode);
    case OddFile::Folder: return S_ISDIR(st.st_mode);
    case OddFile::SparseHuge: return S_ISREG(st.st_mode) && st.st_size == kSparseHugeBytes;
  }
  return false;
}

}  // namespace mj::testing
