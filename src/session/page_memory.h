// What the pages in the advertisement panes may cost the client. A page is
// outside input: whatever the pages do, the client's own memory rises at
// most kPageMemoryBound over its figure when the first page opened. That
// base is taken once for the run: no later page, load or reload moves it.
// The figure is the process's anonymous resident memory (RssAnon of
// /proc/self/status); the browser's helper processes are not counted.
//
// The browser does a page's work on the window thread, which a blocking
// wait of a round holds for seconds, and what a page sends meanwhile queues
// inside the client. So one guard for all the pages reads the figure on a
// thread of its own, with the time each page's render process has wanted a
// processor (run, or waited to run). Once the rise passes the trip
// (kPageMemoryTrip), or passes kPageFastTrip while the client grows as
// only a flood makes it grow, it ends, there and then, the render process
// of the page at work: one whose render process wanted a processor for
// kPageAtWorkShare of the last second, or kPageWorkedShare of the last
// kPageWorkWindowMs (what a page sent while it worked reaches the client a
// while later when the window thread was held); of those, the one that
// wanted it most. A page that floods the client keeps its render process
// at work; an advertisement that only shows itself, or loads its page now
// and then, hardly runs it. A render process not at work is never ended,
// so growth of the client's own stops no page. A stop moves the trip to
// kPageAfterStop over the figure then (at most to kPageTripCeiling), which
// covers what the client still takes for what the stopped page had sent:
// the other page keeps its page though the client's figure stays up. The
// rest of a stop (hiding the pane, dropping the page, the log line) is the
// window thread's, once it runs again.
//
// The render processes run at the lowest priority: on a busy machine a
// page's render process waits for a processor before the guard does, and
// a flooding page floods slower.
#pragma once

#include <QByteArrayView>
#include <QtGlobal>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace mj {

// The stated bound: what the pages may add to the client's memory.
inline constexpr qint64 kPageMemoryBound = qint64{64} << 20;
// Where the guard stops the page that grows the client: below the bound by
// what a page can add between two readings and while its render process
// ends, by what the client takes after the stop for what the page had sent
// (some 8 MB), and with room for a reading held up on a busy machine.
inline constexpr qint64 kPageMemoryTrip = qint64{40} << 20;
inline constexpr int kPageMemoryIntervalMs = 50;
// A page is at work when its render process wanted a processor for at
// least kPageAtWorkShare of the last second, or kPageWorkedShare of the
// last kPageWorkWindowMs.
inline constexpr double kPageAtWorkShare = 0.5;
inline constexpr double kPageWorkedShare = 0.2;
inline constexpr int kPageWorkWindowMs = 30000;
// A page that floods the client grows it by tens of MB a second; ordinary
// play, a page's load among it, by a few MB a second at most. Until a page
// has been stopped, a client past kPageFastTrip that rose kPageFastRise or
// more over the last second has the page at work stopped there, well
// before the trip: a reading held up on a busy machine, and what the
// client still takes after the stop, then leave it far from the bound.
inline constexpr qint64 kPageFastTrip = qint64{24} << 20;
inline constexpr qint64 kPageFastRise = qint64{16} << 20;
// How far a stop moves the trip over the figure then, or over the trip
// when the stop came before it (a fast rise's), and never past
// kPageTripCeiling, so that the whole client stays within the bound
// whatever the pages do (a stop taken late, both pages flooding).
inline constexpr qint64 kPageAfterStop = qint64{12} << 20;
inline constexpr qint64 kPageTripCeiling = kPageMemoryBound - (qint64{8} << 20);
static_assert(kPageFastTrip < kPageMemoryTrip && kPageMemoryTrip < kPageTripCeiling &&
              kPageTripCeiling < kPageMemoryBound);

// RssAnon of a /proc/PID/status text, in bytes; nothing when the text has no
// such figure.
std::optional<qint64> RssAnonBytes(QByteArrayView status);

// The client's own figure now. Under the address sanitizer the figure
// leaves out what the sanitizer's allocator keeps for itself (freed blocks
// held back to catch late uses, the shadow of its heap), which rises with
// the client's ordinary work and is no page's doing.
std::optional<qint64> OwnMemoryBytes();

// The time a process's main thread has run and waited to run, in
// nanoseconds, from a /proc/PID/schedstat text; nothing for another text.
std::optional<qint64> WantedProcessorNs(QByteArrayView schedstat);
// The same for the process pid now (nothing when it is gone). A page's
// scripts, layout and messages run on its render process's main thread.
std::optional<qint64> ProcessWorkNs(qint64 pid);

// Ends the process 'pid' (SIGKILL) when it is one of the client's own
// (its child, or a child's child, as the browser's render processes are);
// false when it is not, or is gone.
bool EndRenderProcess(qint64 pid);
// Gives every thread of the process 'pid' the lowest priority, when it is
// one of the client's own; false when it is not, or is gone.
bool LowerRenderPriority(qint64 pid);

// Whether the pages' rise from 'base' to 'now' passes the trip.
constexpr bool PageMemoryPassed(qint64 base, qint64 now) { return now - base > kPageMemoryTrip; }

// The guard on what the pages may cost, one for the client.
class PageMemoryGuard {
 public:
  struct Ports {
    // The client's figure; called on the guard's thread (and on the window
    // thread when a page opens).
    std::function<std::optional<qint64>()> read = OwnMemoryBytes;
    // A render process's time wanting a processor so far (ProcessWorkNs).
    std::function<std::optional<qint64>(qint64 pid)> work = ProcessWorkNs;
    // Ends a page's render process.
    std::function<bool(qint64 pid)> endRenderer = EndRenderProcess;
    // Lowers a render process's priority, once per process.
    std::function<bool(qint64 pid)> lowerRenderer = LowerRenderPriority;
    // A steady clock, in nanoseconds (the steady clock when not given).
    std::function<qint64()> clockNs;
    int intervalMs = kPageMemoryIntervalMs;
  };
  struct Opening {
    qint64 figure = 0;  // the client's figure now
    qint64 base = 0;    // the figure when the first page opened
  };

  // noPageAtWork: called on the guard's thread, once per run, when the
  // client has grown past the trip by 8 MB with no page at work.
  explicit PageMemoryGuard(Ports ports, std::function<void(qint64 rise)> noPageAtWork = {});
  ~PageMemoryGuard();
  PageMemoryGuard(const PageMemoryGuard &) = delete;
  PageMemoryGuard &operator=(const PageMemoryGuard &) = delete;

  // A pane that may open pages. stopped: called on the guard's thread, once,
  // when the pane's page is stopped (its render process already ended),
  // with the rise in bytes. After RemovePage it is never called again.
  int AddPage(std::function<void(qint64 rise)> stopped);
  void RemovePage(int page);

  // The pane opens a page: the figure now, and the base, which the first
  // opening whose figure can be read takes (and starts the thread).
  // Nothing when the figure cannot be read, or the pane's page was stopped.
  std::optional<Opening> Opened(int page);
  // The page's render process (0: none known).
  void SetRenderer(int page, qint64 pid);

  // One reading and the rule applied to it: the thread's step.
  void Check();

 private:
  struct Page {
    std::function<void(qint64)> stopped;
    qint64 renderer = 0;
    bool lowered = false;
    bool done = false;
    // Its render process's time wanting a processor over the last window
    // (clock, time), each at a reading.
    std::deque<std::pair<qint64, qint64>> samples;
  };
  qint64 NowNs() const;
  // The share of the last 'windowNs' (or of the time since its render
  // process is known) that the page's render process wanted a processor.
  static double Demand(const Page &page, qint64 windowNs);
  void Run();

  Ports ports_;
  std::function<void(qint64)> noPageAtWork_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<qint64> base_;
  // Whether the client's figure rose kPageFastRise or more a second over
  // about the last second (at least half of one read).
  bool RisingFast(qint64 now) const;

  // How far stops have moved the trip; whether a page was stopped.
  qint64 tripMoved_ = 0;
  bool pageStopped_ = false;
  // The client's figure at the readings of about the last second (clock,
  // figure).
  std::deque<std::pair<qint64, qint64>> figures_;
  bool quit_ = false;
  bool noPageNoted_ = false;
  int nextPage_ = 1;
  std::map<int, Page> pages_;
  std::thread thread_;
};

}  // namespace mj
