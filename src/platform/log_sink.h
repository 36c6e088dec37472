// The program's log lines leave through a thread of their own. Whatever
// reads standard error (a terminal, a pipe to a script or a test) may stop
// taking lines for a while; the write then waits in that thread and never
// in the window's, which would otherwise stop painting, ticking and
// answering until the reader took lines again. Lines wait in memory up to a
// bound; lines beyond it are dropped and counted, and the count is written
// once lines leave again.
#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

namespace mj {

class LogSink {
 public:
  // Writes all the bytes, waiting as long as that takes; false on an error,
  // after which nothing more is written.
  using Write = std::function<bool(const char *data, std::size_t size)>;
  static constexpr std::size_t kHeldBytes = 256 * 1024;
  // What is still held at the end gets this long to leave; a writer still
  // waiting on its reader then is left to the process's exit.
  static constexpr int kEndDrainMs = 2000;

  // endDrainMs: how long the end waits for what is still held.
  explicit LogSink(Write write, std::size_t heldBytes = kHeldBytes, int endDrainMs = kEndDrainMs);
  ~LogSink();
  LogSink(const LogSink &) = delete;
  LogSink &operator=(const LogSink &) = delete;

  // Hands one line (its newline included) to the writer without waiting
  // for it. Safe from any thread.
  void Add(QByteArray line);
  // Waits at most ms for every line handed on (and the note of any dropped)
  // to be written; true when they were.
  bool Drain(int ms);
  // Lines dropped so far because the bound was full.
  std::uint64_t Dropped() const;

 private:
  struct Shared;
  static void Run(const std::shared_ptr<Shared> &s);

  std::shared_ptr<Shared> s_;
  int endDrainMs_;
  std::thread thread_;
};

// Standard error as a LogSink's writer.
bool WriteToStandardError(const char *data, std::size_t size);

// While it lives, Qt's messages (every category, every thread) go to the
// sink, each formatted as Qt's own handler formats it (QT_MESSAGE_PATTERN
// applies). A fatal message is written at once, after what the sink holds
// has had a bounded while to leave, since the process stops right after it.
class QtMessagesToSink {
 public:
  explicit QtMessagesToSink(LogSink &sink);
  ~QtMessagesToSink();
  QtMessagesToSink(const QtMessagesToSink &) = delete;
  QtMessagesToSink &operator=(const QtMessagesToSink &) = delete;

 private:
  QtMessageHandler previous_;
};

}  // namespace mj
