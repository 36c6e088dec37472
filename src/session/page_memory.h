// What a page in an advertisement pane may cost the client. A page is
// outside input: whatever it does, the client's own memory rises at most
// kPageMemoryBound over its figure when the pane opened the page. The
// figure is the process's anonymous resident memory (RssAnon of
// /proc/self/status); the browser's helper processes are not counted.
//
// The browser does a page's work on the window thread, which a blocking
// wait of a round holds for seconds, and what the page sends meanwhile
// queues inside the client. So the guard reads the figure on a thread of
// its own and, once the rise passes kPageMemoryTrip, ends the page's render
// process there and then, so that nothing more is queued. The rest (hiding
// the pane, dropping the page, the log line) is the window thread's, once
// it runs again.
#pragma once

#include <QByteArrayView>
#include <QtGlobal>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace mj {

// The stated bound: what a page may add to the client's memory.
inline constexpr qint64 kPageMemoryBound = qint64{64} << 20;
// Where the guard stops the page: below the bound by what a page can add
// between two readings and while its render process ends.
inline constexpr qint64 kPageMemoryTrip = qint64{48} << 20;
inline constexpr int kPageMemoryIntervalMs = 50;

// RssAnon of a /proc/PID/status text, in bytes; nothing when the text has no
// such figure.
std::optional<qint64> RssAnonBytes(QByteArrayView status);

// The client's own figure now. Under the address sanitizer the figure
// leaves out what the sanitizer's allocator keeps for itself (freed blocks
// held back to catch late uses, the shadow of its heap), which rises with
// the client's ordinary work and is no page's doing.
std::optional<qint64> OwnMemoryBytes();

// Whether a page's rise from 'atOpen' to 'now' passes the trip.
constexpr bool PageMemoryPassed(qint64 atOpen, qint64 now) { return now - atOpen > kPageMemoryTrip; }

// Ends the process 'pid' (SIGKILL) when it is one of the client's own
// (its child, or a child's child, as the browser's render processes are);
// false when it is not, or is gone.
bool EndRenderProcess(qint64 pid);

// Watches the client's memory for one pane's page on a thread of its own.
class PageMemoryGuard {
 public:
  struct Ports {
    // The client's figure; called on the guard's thread.
    std::function<std::optional<qint64>()> read = OwnMemoryBytes;
    // Ends the page's render process; called on the guard's thread.
    std::function<bool(qint64 pid)> endRenderer = EndRenderProcess;
    int intervalMs = kPageMemoryIntervalMs;
  };

  // tripped: called on the guard's thread, once per watched page that
  // passes, with the rise in bytes (after its render process was ended).
  PageMemoryGuard(Ports ports, std::function<void(qint64 rise)> tripped);
  ~PageMemoryGuard();
  PageMemoryGuard(const PageMemoryGuard &) = delete;
  PageMemoryGuard &operator=(const PageMemoryGuard &) = delete;

  // A page is opened: the figure now is where its rise counts from (the
  // figure, or nothing when it cannot be read: then nothing is watched).
  // The first call starts the thread.
  std::optional<qint64> Watch();
  // The page's render process (0: none known).
  void SetRenderer(qint64 pid);
  // No page to watch any more.
  void Stop();

  // One reading and the rule applied to it: the thread's step.
  void Check();

 private:
  void Run();

  Ports ports_;
  std::function<void(qint64)> tripped_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool watching_ = false;
  bool quit_ = false;
  qint64 atOpen_ = 0;
  qint64 renderer_ = 0;
  std::thread thread_;
};

}  // namespace mj
