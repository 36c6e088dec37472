#include "session/page_memory.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <sys/resource.h>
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

constexpr qint64 kSecondNs = qint64{1000} * 1000 * 1000;

// The nice value of the render processes' threads: the lowest priority.
constexpr int kLowestPriority = 19;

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

std::optional<qint64> WantedProcessorNs(QByteArrayView schedstat) {
  // "run wait slices": nanoseconds on a processor, nanoseconds waiting for
  // one, and the count of turns.
  const QList<QByteArray> fields = schedstat.toByteArray().trimmed().split(' ');
  if (fields.size() < 2) return std::nullopt;
  bool runOk = false;
  bool waitOk = false;
  const qint64 run = fields[0].toLongLong(&runOk);
  const qint64 wait = fields[1].toLongLong(&waitOk);
  if (!runOk || !waitOk || run < 0 || wait < 0 || run > (qint64{1} << 62) || wait > (qint64{1} << 62)) {
    return std::nullopt;
  }
  return run + wait;
}

std::optional<qint64> ProcessWorkNs(qint64 pid) {
  if (pid <= 0) return std::nullopt;
  return WantedProcessorNs(ReadProcFile(QStringLiteral("/proc/%1/schedstat").arg(pid)));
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

// Whether pid is one of the client's own processes: the browser starts its
// render processes from a helper of its own, so a page's render process is
// a child of a child of the client. A process id that is no longer one of
// the client's own is left alone.
bool OwnDescendant(qint64 pid) {
  const qint64 self = ::getpid();
  if (pid <= 0 || pid == self) return false;
  qint64 up = pid;
  for (int depth = 0; depth < 4; ++depth) {
    up = ParentOf(up);
    if (up <= 1) return false;
    if (up == self) return true;
  }
  return false;
}

}  // namespace

bool EndRenderProcess(qint64 pid) {
  return OwnDescendant(pid) && ::kill(static_cast<pid_t>(pid), SIGKILL) == 0;
}

bool LowerRenderPriority(qint64 pid) {
  if (!OwnDescendant(pid)) return false;
  // A priority is a thread's own: each thread the process has now; the
  // threads it starts later take their starter's.
  const QStringList tasks = QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  bool any = false;
  for (const QString &task : tasks) {
    bool ok = false;
    const qint64 tid = task.toLongLong(&ok);
    if (ok && tid > 0) any = ::setpriority(PRIO_PROCESS, static_cast<id_t>(tid), kLowestPriority) == 0 || any;
  }
  return any;
}

PageMemoryGuard::PageMemoryGuard(Ports ports, std::function<void(qint64)> noPageAtWork)
    : ports_(std::move(ports)), noPageAtWork_(std::move(noPageAtWork)) {}

PageMemoryGuard::~PageMemoryGuard() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

qint64 PageMemoryGuard::NowNs() const {
  if (ports_.clockNs) return ports_.clockNs();
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

int PageMemoryGuard::AddPage(std::function<void(qint64)> stopped) {
  std::lock_guard lock(mutex_);
  const int page = nextPage_++;
  pages_[page].stopped = std::move(stopped);
  return page;
}

void PageMemoryGuard::RemovePage(int page) {
  std::lock_guard lock(mutex_);
  pages_.erase(page);
}

std::optional<PageMemoryGuard::Opening> PageMemoryGuard::Opened(int page) {
  std::optional<Opening> opening;
  bool start = false;
  {
    std::lock_guard lock(mutex_);
    const auto it = pages_.find(page);
    if (it == pages_.end() || it->second.done) return std::nullopt;
    const std::optional<qint64> figure = ports_.read();
    if (!figure) return std::nullopt;
    if (!base_) {
      base_ = figure;
      start = !thread_.joinable();
    }
    opening = Opening{*figure, *base_};
  }
  if (start) thread_ = std::thread([this] { Run(); });
  return opening;
}

void PageMemoryGuard::SetRenderer(int page, qint64 pid) {
  std::lock_guard lock(mutex_);
  const auto it = pages_.find(page);
  if (it == pages_.end() || it->second.done || it->second.renderer == pid) return;
  it->second.renderer = pid;
  it->second.lowered = false;
  it->second.samples.clear();
}

double PageMemoryGuard::Demand(const Page &page, qint64 windowNs) {
  if (page.samples.size() < 2) return 0;
  const auto &last = page.samples.back();
  // The last reading at or before the window's start, or the first.
  auto first = page.samples.begin();
  for (auto it = page.samples.begin(); it != page.samples.end() && it->first <= last.first - windowNs; ++it) first = it;
  if (last.first <= first->first) return 0;
  return static_cast<double>(last.second - first->second) / static_cast<double>(last.first - first->first);
}

void PageMemoryGuard::Check() {
  std::lock_guard lock(mutex_);
  if (!base_) return;
  const qint64 now = NowNs();
  const qint64 window = qint64{kPageWorkWindowMs} * 1000 * 1000;
  for (auto &[id, page] : pages_) {
    if (page.done || page.renderer <= 0) continue;
    if (!page.lowered) {
      page.lowered = true;
      if (ports_.lowerRenderer) ports_.lowerRenderer(page.renderer);
    }
    const std::optional<qint64> work = ports_.work ? ports_.work(page.renderer) : std::nullopt;
    if (!work) {
      page.samples.clear();
      continue;
    }
    page.samples.emplace_back(now, *work);
    while (page.samples.size() > 2 && page.samples[1].first <= now - window) page.samples.pop_front();
  }
  const std::optional<qint64> figure = ports_.read();
  if (!figure) return;
  figures_.emplace_back(now, *figure);
  while (figures_.size() > 2 && figures_[1].first <= now - kSecondNs) figures_.pop_front();
  const qint64 trip = *base_ + kPageMemoryTrip + tripMoved_;
  const qint64 rise = *figure - *base_;
  const bool fast = !pageStopped_ && rise > kPageFastTrip && RisingFast(now);
  if (*figure <= trip && !fast) return;
  Page *atWork = nullptr;
  double most = 0;
  for (auto &[id, page] : pages_) {
    if (page.done || page.renderer <= 0) continue;
    const double lastSecond = Demand(page, kSecondNs);
    const double lastWindow = Demand(page, window);
    if (lastSecond < kPageAtWorkShare && lastWindow < kPageWorkedShare) continue;
    if (lastSecond + lastWindow > most) {
      most = lastSecond + lastWindow;
      atWork = &page;
    }
  }
  if (atWork == nullptr) {
    // Noted once the client has grown 8 MB past the trip with no page at
    // work.
    if (*figure > trip && *figure - trip >= (qint64{8} << 20) && !noPageNoted_) {
      noPageNoted_ = true;
      if (noPageAtWork_) noPageAtWork_(rise);
    }
    return;
  }
  // Every page the process serves is stopped with it; the client takes a
  // while yet for what it had sent, which moves the trip.
  const qint64 pid = atWork->renderer;
  if (ports_.endRenderer) ports_.endRenderer(pid);
  for (auto &[id, page] : pages_) {
    if (page.done || page.renderer != pid) continue;
    page.done = true;
    page.renderer = 0;
    page.samples.clear();
    if (page.stopped) page.stopped(rise);
  }
  tripMoved_ = std::min(std::max(rise, kPageMemoryTrip) + kPageAfterStop, kPageTripCeiling) - kPageMemoryTrip;
  pageStopped_ = true;
}

bool PageMemoryGuard::RisingFast(qint64 now) const {
  if (figures_.empty()) return false;
  // The last reading at or before a second ago, or the first there is.
  auto first = figures_.begin();
  for (auto it = figures_.begin(); it != figures_.end() && it->first <= now - kSecondNs; ++it) first = it;
  const qint64 span = now - first->first;
  if (span < kSecondNs / 2) return false;
  const double perSecond = static_cast<double>(figures_.back().second - first->second) * kSecondNs / span;
  return perSecond >= static_cast<double>(kPageFastRise);
}

void PageMemoryGuard::Run() {
  const auto interval = std::chrono::milliseconds(ports_.intervalMs);
  std::unique_lock lock(mutex_);
  while (!quit_) {
    if (wake_.wait_for(lock, interval, [this] { return quit_; })) break;
    lock.unlock();
    Check();
    lock.lock();
  }
}

}  // namespace mj
