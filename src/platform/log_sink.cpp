#include "platform/log_sink.h"

#include <QString>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <unistd.h>

namespace mj {

struct LogSink::Shared {
  Write write;
  std::size_t heldBytes = 0;
  std::mutex mutex;
  std::condition_variable wake;     // lines to write, drops to note, or the end
  std::condition_variable written;  // the writer has caught up, or has ended
  std::deque<QByteArray> lines;
  std::size_t bytes = 0;            // of the lines waiting
  std::uint64_t dropped = 0;
  std::uint64_t droppedNoted = 0;
  bool writing = false;             // the writer is out with lines it took
  bool broken = false;              // a write failed: lines are let go unwritten
  bool stop = false;
  bool ended = false;

  bool CaughtUp() const { return lines.empty() && !writing && dropped == droppedNoted; }
};

namespace {

QByteArray DroppedNote(std::uint64_t n) {
  return "mj.log: " + QByteArray::number(static_cast<qulonglong>(n)) +
         " log lines dropped: standard error did not take them in time\n";
}

}  // namespace

LogSink::LogSink(Write write, std::size_t heldBytes, int endDrainMs)
    : s_(std::make_shared<Shared>()), endDrainMs_(std::max(endDrainMs, 0)) {
  s_->write = std::move(write);
  s_->heldBytes = heldBytes;
  // The thread shares the state, so a writer left waiting at the end never
  // reaches freed memory.
  thread_ = std::thread([s = s_] { Run(s); });
}

LogSink::~LogSink() {
  std::unique_lock lock(s_->mutex);
  s_->stop = true;
  s_->wake.notify_all();
  const bool ended = s_->written.wait_for(lock, std::chrono::milliseconds(endDrainMs_), [this] { return s_->ended; });
  lock.unlock();
  if (ended) {
    thread_.join();
  } else {
    thread_.detach();
  }
}

void LogSink::Run(const std::shared_ptr<Shared> &s) {
  std::unique_lock lock(s->mutex);
  for (;;) {
    s->wake.wait(lock, [&] { return s->stop || !s->CaughtUp(); });
    if (s->CaughtUp()) break;  // the end, with everything written
    QByteArray out;
    for (const QByteArray &line : s->lines) out += line;
    s->lines.clear();
    s->bytes = 0;
    // Lines are dropped only while the bound is full, so those counted came
    // after the ones just taken; at the end the note goes before them, and
    // the program's own last line stays the last.
    if (s->dropped != s->droppedNoted) {
      const QByteArray note = DroppedNote(s->dropped - s->droppedNoted);
      out = s->stop ? note + out : out + note;
      s->droppedNoted = s->dropped;
    }
    s->writing = true;
    const bool broken = s->broken;
    lock.unlock();
    const bool ok = broken || s->write(out.constData(), static_cast<std::size_t>(out.size()));
    lock.lock();
    s->writing = false;
    if (!ok) s->broken = true;
    s->written.notify_all();
  }
  s->ended = true;
  s->written.notify_all();
}

void LogSink::Add(QByteArray line) {
  {
    const std::lock_guard lock(s_->mutex);
    if (s_->ended) return;
    if (s_->bytes + static_cast<std::size_t>(line.size()) > s_->heldBytes) {
      ++s_->dropped;
    } else {
      s_->bytes += static_cast<std::size_t>(line.size());
      s_->lines.push_back(std::move(line));
    }
  }
  s_->wake.notify_one();
}

bool LogSink::Drain(int ms) {
  std::unique_lock lock(s_->mutex);
  return s_->written.wait_for(lock, std::chrono::milliseconds(std::max(ms, 0)), [this] { return s_->CaughtUp(); });
}

std::uint64_t LogSink::Dropped() const {
  const std::lock_guard lock(s_->mutex);
  return s_->dropped;
}

bool WriteToStandardError(const char *data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(STDERR_FILENO, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

namespace {

std::atomic<LogSink *> gSink{nullptr};

void ToSink(QtMsgType type, const QMessageLogContext &context, const QString &text) {
  const QString formatted = qFormatLogMessage(type, context, text);
  if (formatted.isNull()) return;  // the pattern leaves this message out
  QByteArray line = formatted.toLocal8Bit();
  line += '\n';
  LogSink *sink = gSink.load();
  if (sink != nullptr && type != QtFatalMsg) {
    sink->Add(std::move(line));
    return;
  }
  if (sink != nullptr) sink->Drain(LogSink::kEndDrainMs);
  WriteToStandardError(line.constData(), static_cast<std::size_t>(line.size()));
}

}  // namespace

QtMessagesToSink::QtMessagesToSink(LogSink &sink) {
  gSink.store(&sink);
  previous_ = qInstallMessageHandler(ToSink);
}

QtMessagesToSink::~QtMessagesToSink() {
  qInstallMessageHandler(previous_);
  gSink.store(nullptr);
}

}  // namespace mj
