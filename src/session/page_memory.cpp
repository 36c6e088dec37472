#include "session/page_memory.h"

#include <QFile>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MJ_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(MJ_ADDRESS_SANITIZER)
#define MJ_ADDRESS_SANITIZER 1
#endif
#ifdef MJ_ADDRESS_SANITIZER
#include <sanitizer/allocator_interface.h>
#endif

namespace mj {

namespace {

// A small file of the kernel's, read whole (its size is not known
// beforehand: files under /proc say 0).
QByteArray ReadProcFile(const QString &path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return {};
  return f.read(64 * 1024);
}

}  // namespace

std::optional<qint64> RssAnonBytes(QByteArrayView status) {
  constexpr QByteArrayView kKey("RssAnon:");
  qsizetype at = 0;
  while (at < status.size()) {
    qsizetype end = status.indexOf('\n', at);
    if (end < 0) end = status.size();
    const QByteArrayView line = status.sliced(at, end - at);
    if (line.startsWith(kKey)) {
      const QByteArray rest = line.sliced(kKey.size()).trimmed().toByteArray();
      if (!rest.endsWith(" kB")) return std::nullopt;
      bool ok = false;
      const qint64 kb = rest.chopped(3).trimmed().toLongLong(&ok);
      if (!ok || kb < 0 || kb > (qint64{1} << 40)) return std::nullopt;
      return kb * 1024;
    }
    at = end + 1;
  }
  return std::nullopt;
}

std::optional<qint64> OwnMemoryBytes() {
  std::optional<qint64> rss = RssAnonBytes(ReadProcFile(QStringLiteral("/proc/self/status")));
#ifdef MJ_ADDRESS_SANITIZER
  if (rss) {
    const auto heap = static_cast<qint64>(__sanitizer_get_heap_size());
    const auto live = static_cast<qint64>(__sanitizer_get_current_allocated_bytes());
    // Held back by the allocator: its heap less the live blocks; and the
    // shadow of its heap, a byte for every eight.
    *rss -= std::max<qint64>(0, heap - live) + heap / 8;
  }
#endif
  return rss;
}

namespace {

// The parent of pid as /proc/PID/stat gives it; 0 when pid is gone.
qint64 ParentOf(qint64 pid) {
  const QByteArray stat = ReadProcFile(QStringLiteral("/proc/%1/stat").arg(pid));
  // After the name in parentheses (which may hold anything): state, parent.
  const qsizetype close = stat.lastIndexOf(')');
  if (close < 0) return 0;
  const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
  return fields.size() > 1 ? fields[1].toLongLong() : 0;
}

}  // namespace

bool EndRenderProcess(qint64 pid) {
  const qint64 self = ::getpid();
  if (pid <= 0 || pid == self) return false;
  // The browser starts its render processes from a helper of its own, so
  // a page's render process is a child of a child of the client; a process
  // id that is no longer one of the client's own is left alone.
  qint64 up = pid;
  for (int depth = 0; depth < 4; ++depth) {
    up = ParentOf(up);
    if (up <= 1) return false;
    if (up == self) return ::kill(static_cast<pid_t>(pid), SIGKILL) == 0;
  }
  return false;
}

PageMemoryGuard::PageMemoryGuard(Ports ports, std::function<void(qint64)> tripped)
    : ports_(std::move(ports)), tripped_(std::move(tripped)) {}

PageMemoryGuard::~PageMemoryGuard() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

std::optional<qint64> PageMemoryGuard::Watch() {
  const std::optional<qint64> figure = ports_.read();
  {
    std::lock_guard lock(mutex_);
    watching_ = figure.has_value();
    atOpen_ = figure.value_or(0);
  }
  if (figure && !thread_.joinable()) thread_ = std::thread([this] { Run(); });
  wake_.notify_all();
  return figure;
}

void PageMemoryGuard::SetRenderer(qint64 pid) {
  std::lock_guard lock(mutex_);
  renderer_ = pid;
}

void PageMemoryGuard::Stop() {
  std::lock_guard lock(mutex_);
  watching_ = false;
}

void PageMemoryGuard::Check() {
  std::lock_guard lock(mutex_);
  if (!watching_) return;
  const std::optional<qint64> now = ports_.read();
  if (!now || !PageMemoryPassed(atOpen_, *now)) return;
  watching_ = false;
  if (renderer_ > 0) ports_.endRenderer(renderer_);
  if (tripped_) tripped_(*now - atOpen_);
}

void PageMemoryGuard::Run() {
  const auto interval = std::chrono::milliseconds(ports_.intervalMs);
  std::unique_lock lock(mutex_);
  while (!quit_) {
    if (!watching_) {
      wake_.wait(lock, [this] { return quit_ || watching_; });
      continue;
    }
    if (wake_.wait_for(lock, interval, [this] { return quit_; })) break;
    lock.unlock();
    Check();
    lock.lock();
  }
}

}  // namespace mj
