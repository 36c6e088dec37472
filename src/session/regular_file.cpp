#include "session/regular_file.h"

#include "session/log_text.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

Q_LOGGING_CATEGORY(lcFiles, "mj.session.files")

namespace mj {

namespace {

// A new file's name beside the one it replaces is tried this many times.
constexpr int kTempNameTries = 100;

QString ErrnoText(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

void SetError(QString *error, const QString &text) {
  if (error != nullptr) *error = text;
}

// The name's own type (links not followed); false when nothing has it or it
// cannot be examined (errno tells).
bool LStat(const QByteArray &name, struct stat &st) { return ::lstat(name.constData(), &st) == 0; }

// An open descriptor, closed when it goes.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd &) = delete;
  Fd &operator=(const Fd &) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }
  void Reset(int fd) {
    Close();
    fd_ = fd;
  }
  // Closes now; false when the close reported an error.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, QByteArrayView bytes) {
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, static_cast<size_t>(bytes.size() - done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += n;
  }
  return true;
}

// The folder of path, opened to create names in it, and the last name.
struct Place {
  Fd dir{-1};
  QByteArray name;
};

bool OpenPlace(const QString &path, Place &place, QString *error) {
  const QFileInfo info(path);
  place.name = QFile::encodeName(info.fileName());
  if (place.name.isEmpty() || place.name == "." || place.name == "..") {
    SetError(error, QStringLiteral("no file name"));
    return false;
  }
  const QByteArray folder = QFile::encodeName(info.absolutePath());
  place.dir.Reset(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!place.dir.ok()) {
    SetError(error, ErrnoText(errno));
    return false;
  }
  return true;
}

// Writes bytes to a file just created at name in the folder; the file is
// removed again when that fails.
bool FillNewFile(int dir, const QByteArray &name, int fd, QByteArrayView bytes, QString *error) {
  Fd file(fd);
  if (!WriteAll(file.get(), bytes) || ::fsync(file.get()) != 0 || !file.Close()) {
    SetError(error, ErrnoText(errno));
    ::unlinkat(dir, name.constData(), 0);
    return false;
  }
  return true;
}

// The name of a replacement's new file: beside the file, hidden, with the
// writer's process id and the try's number.
QByteArray ReplacementName(const QByteArray &name, qint64 pid, int n) {
  return '.' + name + '.' + QByteArray::number(pid) + '.' + QByteArray::number(n) + ".new";
}

// A number as QByteArray::number writes it: digits, no sign, no leading zero.
std::optional<qint64> PlainNumber(QByteArrayView digits, int maxDigits) {
  if (digits.isEmpty() || digits.size() > maxDigits || (digits.size() > 1 && digits.front() == '0')) return std::nullopt;
  qint64 v = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

// The writer's process id when entry is a name ReplacementName gives for
// the file called name.
std::optional<qint64> ReplacementWriter(QByteArrayView entry, const QByteArray &name) {
  const QByteArray head = '.' + name + '.';
  static constexpr QByteArrayView kTail(".new");
  // At least "<pid>.<n>" between the two ends, which may otherwise overlap.
  if (entry.size() < head.size() + 3 + kTail.size() || !entry.startsWith(head) || !entry.endsWith(kTail)) {
    return std::nullopt;
  }
  const QByteArrayView middle = entry.sliced(head.size(), entry.size() - head.size() - kTail.size());
  const qsizetype dot = middle.indexOf('.');
  if (dot < 0) return std::nullopt;
  const auto pid = PlainNumber(middle.first(dot), 10);
  const auto n = PlainNumber(middle.sliced(dot + 1), 3);
  if (!pid || *pid == 0 || !n || *n >= kTempNameTries) return std::nullopt;
  return pid;
}

// The bytes of a name just found to be a regular file: opened again without
// blocking (something else may have taken the name since), its size checked
// before anything is read.
std::optional<QByteArray> ReadExamined(const QString &path, qsizetype maxBytes, AtLink links) {
  QFile f;
  if (!OpenRegularFile(f, path, links)) {
    qCWarning(lcFiles).noquote() << "cannot be read:" << LogSafe(path);
    return std::nullopt;
  }
  if (f.size() > maxBytes) {
    qCWarning(lcFiles).noquote() << "too large to read:" << LogSafe(path);
    return std::nullopt;
  }
  QByteArray bytes = ReadUpTo(f, maxBytes);
  if (bytes.size() > maxBytes || f.error() != QFileDevice::NoError) {
    qCWarning(lcFiles).noquote() << "too large or unreadable:" << LogSafe(path);
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

bool OtherProcessRunning(qint64 pid) {
  if (pid <= 0 || pid == static_cast<qint64>(::getpid())) return false;
  if (pid != static_cast<qint64>(static_cast<pid_t>(pid))) return false;  // no such id on this system
  // Signal 0 only asks; a process of another user answers EPERM.
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

int RemoveStaleReplacements(const QString &path, const std::function<bool(qint64 pid)> &running) {
  Place place;
  QString error;
  if (!OpenPlace(path, place, &error)) {
    qCWarning(lcFiles).noquote() << "leftovers of earlier saves not looked for:" << LogSafe(path) << error;
    return 0;
  }
  // The listing reads a descriptor of its own; place.dir stays for the
  // removals.
  const int listed = ::fcntl(place.dir.get(), F_DUPFD_CLOEXEC, 0);
  DIR *listing = listed < 0 ? nullptr : ::fdopendir(listed);
  if (listing == nullptr) {
    qCWarning(lcFiles).noquote() << "the folder cannot be listed:" << LogSafe(path) << ErrnoText(errno);
    if (listed >= 0) ::close(listed);
    return 0;
  }
  std::vector<QByteArray> stale;
  while (const dirent *e = ::readdir(listing)) {
    const QByteArrayView entry(e->d_name);
    const auto pid = ReplacementWriter(entry, place.name);
    if (pid && !running(*pid)) stale.emplace_back(entry.toByteArray());
  }
  ::closedir(listing);
  int removed = 0;
  for (const QByteArray &entry : stale) {
    struct stat st {};
    if (::fstatat(place.dir.get(), entry.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
      qCWarning(lcFiles).noquote() << "not a file; left:" << LogSafe(QFile::decodeName(entry));
      continue;
    }
    if (::unlinkat(place.dir.get(), entry.constData(), 0) == 0) {
      ++removed;
    } else if (errno != ENOENT) {
      qCWarning(lcFiles).noquote() << "cannot be removed:" << LogSafe(QFile::decodeName(entry)) << ErrnoText(errno);
    }
  }
  if (removed > 0) qCInfo(lcFiles).noquote() << removed << "leftover(s) of interrupted saves removed beside" << LogSafe(path);
  return removed;
}

bool OpenRegularFile(QFile &file, const QString &path, AtLink links) {
  const QByteArray name = QFile::encodeName(path);
  // Without O_NONBLOCK the open of a FIFO waits for a writer.
  int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  if (links == AtLink::Refuse) flags |= O_NOFOLLOW;
  const int fd = ::open(name.constData(), flags);
  if (fd < 0) {
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  const int fl = ::fcntl(fd, F_GETFL);
  if (fl >= 0) {
    ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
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

bool IsOwnRegularFile(const QString &path) {
  struct stat st {};
  return LStat(QFile::encodeName(path), st) && S_ISREG(st.st_mode);
}

QByteArray ReadUpTo(QIODevice &device, qsizetype maxBytes) {
  QByteArray bytes;
  char chunk[16 * 1024];
  while (bytes.size() <= maxBytes) {
    const qint64 want = std::min<qint64>(sizeof chunk, maxBytes + 1 - bytes.size());
    const qint64 got = device.read(chunk, want);
    if (got < 0) return {};
    if (got == 0) break;
    bytes.append(chunk, static_cast<qsizetype>(got));
  }
  return bytes;
}

std::optional<QByteArray> ReadOwnFile(const QString &path, qsizetype maxBytes) {
  struct stat st {};
  if (!LStat(QFile::encodeName(path), st)) {
    if (errno == ENOENT) return QByteArray();
    qCWarning(lcFiles).noquote() << "cannot be examined:" << LogSafe(path) << ErrnoText(errno);
    return std::nullopt;
  }
  if (S_ISLNK(st.st_mode)) {
    qCWarning(lcFiles).noquote() << "a link in place of the file is not followed; read as absent:" << LogSafe(path);
    return QByteArray();
  }
  if (!S_ISREG(st.st_mode)) {
    qCWarning(lcFiles).noquote() << "not a regular file; neither read nor replaced:" << LogSafe(path);
    return std::nullopt;
  }
  return ReadExamined(path, maxBytes, AtLink::Refuse);
}

std::optional<QByteArray> ReadRegularFile(const QString &path, qsizetype maxBytes) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
    if (errno == ENOENT) return QByteArray();  // a dangling link too
    qCWarning(lcFiles).noquote() << "cannot be examined:" << LogSafe(path) << ErrnoText(errno);
    return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) {
    qCWarning(lcFiles).noquote() << "not a regular file; not read:" << LogSafe(path);
    return std::nullopt;
  }
  return ReadExamined(path, maxBytes, AtLink::Follow);
}

bool ReplaceOwnFile(const QString &path, QByteArrayView bytes, QString *error) {
  Place place;
  if (!OpenPlace(path, place, error)) return false;
  const int dir = place.dir.get();
  struct stat st {};
  const bool exists = ::fstatat(dir, place.name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
  if (exists && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
    SetError(error, QStringLiteral("not a regular file"));
    return false;
  }
  if (exists && S_ISLNK(st.st_mode)) {
    qCWarning(lcFiles).noquote() << "a link in place of the file is replaced, not followed:" << LogSafe(path);
  }
  // The new file: a name of its own beside the old one, created here and
  // now (O_EXCL also refuses a link put there meanwhile).
  QByteArray temp;
  int fd = -1;
  for (int n = 0; n < kTempNameTries && fd < 0; ++n) {
    temp = ReplacementName(place.name, static_cast<qint64>(::getpid()), n);
    fd = ::openat(dir, temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    SetError(error, ErrnoText(errno));
    return false;
  }
  if (exists && S_ISREG(st.st_mode)) ::fchmod(fd, st.st_mode & 07777);
  if (!FillNewFile(dir, temp, fd, bytes, error)) return false;
  if (::renameat(dir, temp.constData(), dir, place.name.constData()) != 0) {
    SetError(error, ErrnoText(errno));
    ::unlinkat(dir, temp.constData(), 0);
    return false;
  }
  return true;
}

bool CreateOwnFile(const QString &path, QByteArrayView bytes, bool *taken, QString *error) {
  if (taken != nullptr) *taken = false;
  Place place;
  if (!OpenPlace(path, place, error)) return false;
  const int fd = ::openat(place.dir.get(), place.name.constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (taken != nullptr) *taken = errno == EEXIST;
    SetError(error, ErrnoText(errno));
    return false;
  }
  return FillNewFile(place.dir.get(), place.name, fd, bytes, error);
}

bool RemoveOwnFile(const QString &path) {
  const QByteArray name = QFile::encodeName(path);
  struct stat st {};
  if (!LStat(name, st)) return errno == ENOENT;
  if (S_ISDIR(st.st_mode)) {
    qCWarning(lcFiles).noquote() << "a folder in place of the file is left:" << LogSafe(path);
    return false;
  }
  // unlink removes the name itself, a link included, and never its target.
  return ::unlink(name.constData()) == 0 || errno == ENOENT;
}

bool MakeOwnFolder(const QString &path) {
  const QByteArray name = QFile::encodeName(path);
  if (::mkdir(name.constData(), 0777) == 0) return true;
  const int err = errno;
  struct stat st {};
  if (err == EEXIST && LStat(name, st) && S_ISDIR(st.st_mode)) return true;
  if (err == EEXIST) {
    qCWarning(lcFiles).noquote() << "a link or a file in place of the folder; not used:" << LogSafe(path);
  } else {
    qCWarning(lcFiles).noquote() << "the folder cannot be made:" << LogSafe(path) << ErrnoText(err);
  }
  return false;
}

}  // namespace mj
