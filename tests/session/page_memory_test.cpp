#include "session/page_memory.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <csignal>
#include <unistd.h>
#include <chrono>
#include <condition_variable>
#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>
#include <cerrno>
#include <map>
#include <tuple>
#include <sys/resource.h>

namespace mj {
namespace {

// Each text of /proc as 'parse' reads it.
template <typename Parse>
void ExpectReadings(Parse parse, std::initializer_list<std::pair<const char *, std::optional<qint64>>> cases) {
  for (const auto &[text, expected] : cases) {
    EXPECT_EQ(parse(QByteArrayView(text, qsizetype(std::strlen(text)))), expected) << text;
  }
}

TEST(PageMemory, ReadsRssAnonFromAStatusText) {
  ExpectReadings(RssAnonBytes,
                 {
                     {"Name:\tmj-table\nRssFile:\t  9000 kB\nRssAnon:\t   81234 kB\nRssShmem:\t 0 kB\n", qint64{81234} * 1024},
                     {"RssAnon:\t0 kB", 0},
                     {"RssAnon:        12 kB\n", 12 * 1024},
                     {"Name:\tx\nRssFile:\t  9000 kB\n", std::nullopt},
                     {"RssAnon:\t12 MB\n", std::nullopt},
                     {"RssAnon:\t-5 kB\n", std::nullopt},
                     {"RssAnon:\tlots kB\n", std::nullopt},
                     {"RssAnon:\t999999999999999999 kB\n", std::nullopt},
                     {"XRssAnon:\t12 kB\n", std::nullopt},
                     {"", std::nullopt},
                 });
}

// The client's own figure counts what it holds: a block it fills is there
// while it lives, in either tree.
TEST(PageMemory, TheOwnFigureCountsWhatTheClientHolds) {
  const std::optional<qint64> before = OwnMemoryBytes();
  ASSERT_TRUE(before.has_value());
  EXPECT_GT(*before, 0);
  std::vector<char> block(size_t{96} << 20);
  std::memset(block.data(), 1, block.size());
  const std::optional<qint64> with = OwnMemoryBytes();
  ASSERT_TRUE(with.has_value());
  EXPECT_GT(*with - *before, qint64{80} << 20);
  EXPECT_EQ(block[block.size() / 2], 1);
}

// A process of the client's own is ended, its child's child too (the
// browser's render processes are children of a helper of its); a process
// that is not the client's is left alone.
TEST(PageMemory, EndsOnlyAProcessOfTheClientsOwn) {
  // A child whose own child waits on the pipe, and one it leaves behind
  // (taken over by the system once the child has ended): each prints the
  // process id of that second process.
  struct Case {
    const char *name;
    const char *script;
    bool ended;
  };
  const Case cases[] = {
      {"a child", "echo $$; read x", true},
      {"a child's child", "sh -c 'echo $$; read x'; :", true},
      {"a process that is not the client's", "sleep 30 </dev/null >/dev/null 2>&1 & echo $!", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    QProcess child;
    child.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QString::fromLatin1(c.script)});
    ASSERT_TRUE(child.waitForStarted(10000));
    ASSERT_TRUE(child.waitForReadyRead(10000));
    const qint64 pid = child.readLine().trimmed().toLongLong();
    ASSERT_GT(pid, 1);
    if (!c.ended) {
      ASSERT_TRUE(child.waitForFinished(10000)) << "the second process is left behind";
    }
    EXPECT_EQ(EndRenderProcess(pid), c.ended);
    if (c.ended) {
      ASSERT_TRUE(child.waitForFinished(10000)) << "the process it waited on was ended";
    } else {
      EXPECT_EQ(::kill(static_cast<pid_t>(pid), 0), 0) << "left alone";
      ::kill(static_cast<pid_t>(pid), SIGKILL);
    }
  }
  EXPECT_FALSE(EndRenderProcess(0));
  EXPECT_FALSE(EndRenderProcess(-1));
  EXPECT_FALSE(EndRenderProcess(::getpid()));
}

// What the guard reads from a schedstat text: the time run and waited.
// What the guard reads from a schedstat text: the time run.
// What the guard reads from a schedstat text: the time run and waited.
TEST(PageMemory, ReadsTheTimeAProcessWantedAProcessor) {
  ExpectReadings(WantedProcessorNs, {
                                        {"1200 300 7\n", 1500},
                                        {"0 0 0", 0},
                                        {"5 6", 11},
                                        {"5", std::nullopt},
                                        {"", std::nullopt},
                                        {"x 6 1", std::nullopt},
                                        {"-5 6 1", std::nullopt},
                                        {"99999999999999999999 1 1", std::nullopt},
                                    });
  // This process has run to get here.
  const std::optional<qint64> own = ProcessWorkNs(::getpid());
  ASSERT_TRUE(own.has_value());
  EXPECT_GT(*own, 0);
  EXPECT_FALSE(ProcessWorkNs(0).has_value());
}

// A process of the client's own has all its threads put at the lowest
// priority; one that is not the client's is left as it is.
TEST(PageMemory, LowersOnlyAProcessOfTheClientsOwn) {
  QProcess child;
  child.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("echo $$; read x")});
  ASSERT_TRUE(child.waitForStarted(10000));
  ASSERT_TRUE(child.waitForReadyRead(10000));
  const qint64 pid = child.readLine().trimmed().toLongLong();
  ASSERT_GT(pid, 1);
  EXPECT_TRUE(LowerRenderPriority(pid));
  errno = 0;
  EXPECT_EQ(::getpriority(PRIO_PROCESS, static_cast<id_t>(pid)), 19);
  child.closeWriteChannel();
  ASSERT_TRUE(child.waitForFinished(10000));
  EXPECT_FALSE(LowerRenderPriority(::getpid()));
  EXPECT_FALSE(LowerRenderPriority(1));
  EXPECT_FALSE(LowerRenderPriority(0));
}

constexpr qint64 kMiB = qint64{1} << 20;
constexpr qint64 kMsNs = 1000 * 1000;
// Long enough that the guard's own thread takes no reading while a test
// steps it by hand.
constexpr int kNoReadingsOfItsOwn = 3600 * 1000;

// A fake world: the client's figure, the time each render process wanted a
// processor, and the clock the guard reads; what it ended, lowered and
// reported.
struct FakeWorld {
  std::mutex mutex;
  qint64 figure = 300 * kMiB;
  qint64 clock = 0;
  std::map<qint64, qint64> work;  // pid -> ns wanting a processor
  std::vector<qint64> ended;
  std::vector<qint64> lowered;
  std::vector<std::pair<int, qint64>> stops;  // pane, rise
  std::vector<qint64> idle;
  std::condition_variable stopped;

  PageMemoryGuard::Ports Ports(int intervalMs) {
    PageMemoryGuard::Ports p;
    p.read = [this]() -> std::optional<qint64> {
      std::lock_guard lock(mutex);
      return figure;
    };
    p.work = [this](qint64 pid) -> std::optional<qint64> {
      std::lock_guard lock(mutex);
      const auto it = work.find(pid);
      if (it == work.end()) return std::nullopt;
      return it->second;
    };
    p.endRenderer = [this](qint64 pid) {
      std::lock_guard lock(mutex);
      ended.push_back(pid);
      work.erase(pid);
      return true;
    };
    p.lowerRenderer = [this](qint64 pid) {
      std::lock_guard lock(mutex);
      lowered.push_back(pid);
      return true;
    };
    p.clockNs = [this] {
      std::lock_guard lock(mutex);
      return clock;
    };
    p.intervalMs = intervalMs;
    return p;
  }
  std::function<void(qint64)> Stopped(int pane) {
    return [this, pane](qint64 rise) {
      // Called with the guard's lock held, never with this one.
      std::lock_guard lock(mutex);
      stops.emplace_back(pane, rise);
      stopped.notify_all();
    };
  }
  std::function<void(qint64)> Idle() {
    return [this](qint64 rise) {
      std::lock_guard lock(mutex);
      idle.push_back(rise);
    };
  }
  void SetFigure(qint64 bytes) {
    std::lock_guard lock(mutex);
    figure = bytes;
  }
};

// A stretch of time: the share of it each render process wanted a
// processor (by pid), and how fast the client's figure rose meanwhile.
struct Stretch {
  int ms;
  std::map<qint64, double> pages;
  qint64 bytesPerSecond;
};

// Steps the guard by hand through the stretch, a reading every 50 ms.
void Step(PageMemoryGuard &guard, FakeWorld &world, const Stretch &s) {
  for (int t = 0; t < s.ms; t += 50) {
    {
      std::lock_guard lock(world.mutex);
      world.clock += 50 * kMsNs;
      for (const auto &[pid, share] : s.pages) {
        // An ended process runs no more.
        if (std::find(world.ended.begin(), world.ended.end(), pid) == world.ended.end()) {
          world.work[pid] += static_cast<qint64>(share * 50 * kMsNs);
        }
      }
      world.figure += s.bytesPerSecond * 50 / 1000;
    }
    guard.Check();
  }
}


// The rise counts from the figure when the first page opened, for the run:
// neither the other pane's opening nor a page opened again moves it.
TEST(PageMemory, TheBaseIsTheFigureWhenTheFirstPageOpened) {
  FakeWorld world;
  PageMemoryGuard guard(world.Ports(kNoReadingsOfItsOwn), world.Idle());
  const int one = guard.AddPage(world.Stopped(1));
  const int two = guard.AddPage(world.Stopped(2));
  guard.Check();  // nothing opened: nothing read, nothing done
  // Each page opened with the client at a higher figure, its render
  // process then known.
  for (const auto &[page, mb, pid] : {std::tuple{one, 300, 11}, std::tuple{two, 320, 22}}) {
    world.SetFigure(mb * kMiB);
    const auto opening = guard.Opened(page);
    ASSERT_TRUE(opening.has_value());
    EXPECT_EQ(opening->figure, mb * kMiB);
    EXPECT_EQ(opening->base, 300 * kMiB);
    guard.SetRenderer(page, pid);
  }
  EXPECT_EQ(guard.Opened(one)->base, 300 * kMiB) << "a page opened again";
  guard.SetRenderer(one, 11);

  // Pane 2's page at work as the client rises to the trip over the first
  // figure (slower than a fast rise): nothing yet; one reading past it, its
  // render process is ended.
  const Stretch flood{2000, {{11, 0.02}, {22, 1.0}}, 10 * kMiB};
  Step(guard, world, flood);
  ASSERT_EQ(world.figure, 300 * kMiB + kPageMemoryTrip);
  EXPECT_TRUE(world.stops.empty()) << "at most the trip over the first figure";
  Step(guard, world, {50, flood.pages, flood.bytesPerSecond});
  EXPECT_EQ(world.ended, std::vector<qint64>{22});
  EXPECT_EQ(world.stops, (std::vector<std::pair<int, qint64>>{{2, kPageMemoryTrip + kMiB / 2}}));
  EXPECT_EQ(world.lowered, (std::vector<qint64>{11, 22})) << "each render process lowered once";
  EXPECT_TRUE(world.idle.empty());
  // The trip is below the bound by what a page adds between two readings.
  EXPECT_LT(kPageMemoryTrip, kPageMemoryBound);
}

// Two panes opened at 300 MB, their render processes 11 and 22.
struct TwoPages {
  explicit TwoPages(FakeWorld &world) : guard(world.Ports(kNoReadingsOfItsOwn), world.Idle()) {
    one = guard.AddPage(world.Stopped(1));
    two = guard.AddPage(world.Stopped(2));
    guard.Opened(one);
    guard.Opened(two);
    guard.SetRenderer(one, 11);
    guard.SetRenderer(two, 22);
  }
  PageMemoryGuard guard;
  int one = 0;
  int two = 0;
};

// Which page is stopped once the client passes the trip: the one at work,
// whichever pane it is in, also when what it sent reaches the client after
// it went quiet; a page not at work is never stopped. After a stop the
// client takes more for what the stopped page had sent, and the other
// page, loading its page as a round ends, is kept; unless it grows the
// client on past the moved trip itself.
TEST(PageMemory, OnlyThePageAtWorkIsStopped) {
  struct Case {
    const char *name;
    std::vector<Stretch> stretches;
    std::vector<qint64> ended;
    bool noted;  // the client well over the trip with no page at work
  };
  const Case cases[] = {
      {"pane 2 floods, pane 1 idle; then the client takes some more",
       {{2300, {{11, 0.02}, {22, 1.0}}, 20 * kMiB}, {3000, {{11, 0.02}}, 0}, {2000, {{11, 0.05}}, 5 * kMiB}},
       {22},
       false},
      {"pane 1 floods; the client takes some more; then pane 2 loads its page as a round ends",
       {{1400, {{11, 1.0}, {22, 0.0}}, 20 * kMiB},
        {1000, {{22, 0.0}}, 8 * kMiB},
        {1500, {{22, 1.0}}, 6 * kMiB},
        {3000, {{22, 0.02}}, 0}},
       {11},
       false},
      {"pane 2 floods while it shows, then quiet while what it sent reaches the client",
       {{10000, {{11, 0.02}, {22, 1.0}}, 3 * kMiB}, {2000, {{11, 0.02}, {22, 0.02}}, 10 * kMiB}},
       {22},
       false},
      {"the client grows on its own", {{6000, {{11, 0.05}, {22, 0.02}}, 10 * kMiB}}, {}, true},
      {"an animated page as the client grows on its own", {{10000, {{11, 0.1}, {22, 0.0}}, 6 * kMiB}}, {}, true},
      {"both flood, pane 2 more", {{4000, {{11, 0.7}, {22, 1.0}}, 30 * kMiB}}, {22, 11}, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    FakeWorld world;
    TwoPages pages(world);
    for (const Stretch &s : c.stretches) Step(pages.guard, world, s);
    ASSERT_GT(world.figure - 300 * kMiB, kPageMemoryTrip) << "the case passes the trip";
    EXPECT_EQ(world.ended, c.ended);
    ASSERT_EQ(world.stops.size(), c.ended.size());
    for (std::size_t i = 0; i < c.ended.size(); ++i) EXPECT_EQ(world.stops[i].first, c.ended[i] / 11);
    EXPECT_EQ(world.idle.size(), c.noted ? 1u : 0u) << "noted once";
    // A stopped page is not watched again, whatever it is given.
    if (!c.ended.empty()) {
      const int pane = c.ended[0] == 11 ? pages.one : pages.two;
      pages.guard.SetRenderer(pane, 33);
      EXPECT_EQ(pages.guard.Opened(pane), std::nullopt);
    }
  }
}

// A flood grows the client by tens of MB a second, ordinary play and a
// page's load by a few: past the fast trip, a second's rise that only a
// flood gives stops the page at work there, long before the trip; a slower
// rise, or one with no page at work, waits for the trip.
TEST(PageMemory, AFastRiseStopsThePageAtWorkBeforeTheTrip) {
  struct Case {
    const char *name;
    std::vector<Stretch> stretches;
    std::vector<qint64> ended;
    qint64 stoppedBy;  // the rise at the stop at most (0: no stop)
  };
  const Case cases[] = {
      {"pane 1 floods at 40 MB a second", {{1000, {{11, 1.0}, {22, 0.0}}, 40 * kMiB}}, {11}, kPageFastTrip + 4 * kMiB},
      {"pane 2 loads its page, 10 MB in a second, past the fast trip",
       {{3000, {{11, 0.02}, {22, 0.02}}, 7 * kMiB}, {1000, {{11, 0.02}, {22, 1.0}}, 10 * kMiB}},
       {},
       0},
      {"a flood slowed to 10 MB a second waits for the trip",
       {{3000, {{11, 1.0}}, 10 * kMiB}, {1200, {{11, 1.0}}, 10 * kMiB}},
       {11},
       kPageMemoryTrip + kMiB},
      {"the client rises fast with no page at work", {{1100, {{11, 0.02}, {22, 0.02}}, 30 * kMiB}}, {}, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    FakeWorld world;
    TwoPages pages(world);
    for (const Stretch &s : c.stretches) Step(pages.guard, world, s);
    ASSERT_GT(world.figure - 300 * kMiB, kPageFastTrip) << "the case passes the fast trip";
    EXPECT_EQ(world.ended, c.ended);
    if (c.stoppedBy > 0) {
      ASSERT_EQ(world.stops.size(), 1u);
      EXPECT_LE(world.stops[0].second, c.stoppedBy);
    }
    EXPECT_TRUE(world.idle.empty());
  }
}

// A stop moves the trip for the other page, but never so near the bound
// that the client could pass it: a stop taken late (the guard's readings
// held up, the client far past the trip) leaves the other page, still at
// work, the ceiling and no more.
TEST(PageMemory, AStopTakenLateMovesTheTripOnlyToTheCeiling) {
  FakeWorld world;
  TwoPages pages(world);
  const Stretch bothAtWork{1000, {{11, 0.8}, {22, 1.0}}, 0};
  Step(pages.guard, world, bothAtWork);
  world.SetFigure(300 * kMiB + kPageTripCeiling - 2 * kMiB);
  Step(pages.guard, world, {50, bothAtWork.pages, 0});
  ASSERT_EQ(world.ended, std::vector<qint64>{22});
  world.SetFigure(300 * kMiB + kPageTripCeiling);
  Step(pages.guard, world, {500, bothAtWork.pages, 0});
  EXPECT_EQ(world.ended, std::vector<qint64>{22}) << "at the ceiling, not past it";
  world.SetFigure(300 * kMiB + kPageTripCeiling + kMiB);
  Step(pages.guard, world, {50, bothAtWork.pages, 0});
  EXPECT_EQ(world.ended, (std::vector<qint64>{22, 11})) << "12 MB over the late stop would pass the bound";
  EXPECT_LE(kPageTripCeiling + kMiB, kPageMemoryBound);
}

// At work is judged over the last window only: a page that worked long
// ago and has been quiet since is not at work when the client later
// passes the trip on its own.
TEST(PageMemory, AtWorkIsTheLastWindows) {
  FakeWorld world;
  TwoPages pages(world);
  Step(pages.guard, world, {10000, {{11, 1.0}, {22, 0.0}}, 0});
  Step(pages.guard, world, {kPageWorkWindowMs + 1000, {{11, 0.01}, {22, 0.0}}, 0});
  Step(pages.guard, world, {5000, {{11, 0.01}, {22, 0.0}}, 20 * kMiB});
  ASSERT_GT(world.figure - 300 * kMiB, kPageMemoryTrip + (qint64{8} << 20));
  EXPECT_TRUE(world.ended.empty());
  EXPECT_EQ(world.idle.size(), 1u);
}

// A render process the guard cannot read, a page with none, a page whose
// pane is gone: nothing is ended. A page's new render process counts from
// its first reading.
TEST(PageMemory, NoRendererOrNoPage) {
  FakeWorld world;
  PageMemoryGuard guard(world.Ports(kNoReadingsOfItsOwn), world.Idle());
  const int one = guard.AddPage(world.Stopped(1));
  const int two = guard.AddPage(world.Stopped(2));
  ASSERT_TRUE(guard.Opened(one).has_value());
  ASSERT_TRUE(guard.Opened(two).has_value());
  guard.SetRenderer(two, 22);
  guard.RemovePage(two);
  Step(guard, world, {4000, {{22, 1.0}, {55, 1.0}}, 20 * kMiB});
  EXPECT_TRUE(world.ended.empty());
  EXPECT_TRUE(world.stops.empty());
  EXPECT_EQ(world.idle.size(), 1u);
  guard.SetRenderer(one, 44);
  Step(guard, world, {50, {{44, 1.0}}, 20 * kMiB});
  EXPECT_TRUE(world.ended.empty()) << "one reading is no time run";
  Step(guard, world, {1000, {{44, 1.0}}, 20 * kMiB});
  EXPECT_EQ(world.ended, std::vector<qint64>{44});
}

// The guard reads on a thread of its own: the test's thread (standing for
// the window thread, held in a wait) does nothing until it is told. The
// real clock; a render process always at work as the client rises.
TEST(PageMemory, TheGuardsOwnThreadStopsThePage) {
  FakeWorld world;
  PageMemoryGuard::Ports ports = world.Ports(1);
  ports.clockNs = nullptr;
  const auto start = std::chrono::steady_clock::now();
  const auto elapsedNs = [start] {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
  };
  ports.work = [elapsedNs](qint64) -> std::optional<qint64> { return elapsedNs(); };
  ports.read = [elapsedNs]() -> std::optional<qint64> {
    return 300 * kMiB + std::min<qint64>(60 * kMiB, elapsedNs() / kMsNs * kMiB / 4);
  };
  PageMemoryGuard guard(ports);
  const int page = guard.AddPage(world.Stopped(1));
  ASSERT_TRUE(guard.Opened(page).has_value());
  guard.SetRenderer(page, 99);
  std::unique_lock lock(world.mutex);
  ASSERT_TRUE(world.stopped.wait_for(lock, std::chrono::seconds(30), [&] { return !world.stops.empty(); }));
  EXPECT_EQ(world.ended, std::vector<qint64>{99});
  ASSERT_EQ(world.stops.size(), 1u);
  EXPECT_GT(world.stops[0].second, kPageMemoryTrip);
}

// A figure that cannot be read takes no base and starts no watch.
TEST(PageMemory, AnUnreadableFigureWatchesNothing) {
  PageMemoryGuard::Ports ports;
  ports.read = []() -> std::optional<qint64> { return std::nullopt; };
  bool stopped = false;
  PageMemoryGuard guard(ports);
  const int page = guard.AddPage([&](qint64) { stopped = true; });
  EXPECT_EQ(guard.Opened(page), std::nullopt);
  guard.Check();
  EXPECT_FALSE(stopped);
}

}  // namespace
}  // namespace mj
