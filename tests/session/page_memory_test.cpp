#include "session/page_memory.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <csignal>
#include <unistd.h>
#include <chrono>
#include <condition_variable>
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
    if (!c.ended) ASSERT_TRUE(child.waitForFinished(10000)) << "the second process is left behind";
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

// A fake world: the client's figure, each render process's work and the
// clock the guard reads, and what it ended, lowered and reported.
struct FakeWorld {
  std::mutex mutex;
  qint64 figure = 300 * kMiB;
  qint64 clock = 0;
  std::map<qint64, qint64> work;  // pid -> ns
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
  // 'ms' of the clock pass; each render process in 'busy' wants a
  // processor for that share of the time.
  void Pass(int ms, const std::map<qint64, double> &busy) {
    std::lock_guard lock(mutex);
    clock += ms * kMsNs;
    for (const auto &[pid, share] : busy) work[pid] += static_cast<qint64>(share * ms * kMsNs);
  }
};

// Steps the guard by hand through 'ms' of the clock, a reading every 50 ms.
void Step(PageMemoryGuard &guard, FakeWorld &world, int ms, const std::map<qint64, double> &busy) {
  for (int t = 0; t < ms; t += 50) {
    world.Pass(50, busy);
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
  for (const auto &[page, mb, pid] : {std::tuple{one, 300, 11}, std::tuple{two, 330, 22}}) {
    world.SetFigure(mb * kMiB);
    const auto opening = guard.Opened(page);
    ASSERT_TRUE(opening.has_value());
    EXPECT_EQ(opening->figure, mb * kMiB);
    EXPECT_EQ(opening->base, 300 * kMiB);
    guard.SetRenderer(page, pid);
  }
  world.SetFigure(340 * kMiB);
  EXPECT_EQ(guard.Opened(one)->base, 300 * kMiB) << "a page opened again";
  guard.SetRenderer(one, 11);

  // Pane 2's page at work, pane 1's idle: at the trip over the first
  // figure, pane 2's render process is ended.
  world.SetFigure(300 * kMiB + kPageMemoryTrip);
  Step(guard, world, 1500, {{11, 0.02}, {22, 1.0}});
  EXPECT_TRUE(world.stops.empty()) << "at most the trip over the first figure";
  world.SetFigure(300 * kMiB + kPageMemoryTrip + 1);
  Step(guard, world, 50, {{11, 0.02}, {22, 1.0}});
  EXPECT_EQ(world.ended, std::vector<qint64>{22});
  EXPECT_EQ(world.stops, (std::vector<std::pair<int, qint64>>{{2, kPageMemoryTrip + 1}}));
  EXPECT_EQ(world.lowered, (std::vector<qint64>{11, 22})) << "each render process lowered once";
  EXPECT_TRUE(world.idle.empty());
  // The trip is below the bound by what a page adds between two readings.
  EXPECT_LT(kPageMemoryTrip, kPageMemoryBound);
}

// Which page is stopped: the one whose render process is at work, whichever
// pane it is in and whichever opened first; a render process that is not
// at work is never ended, and once one page is stopped the client's figure,
// which stays up, stops nothing more unless the other page is at work.
TEST(PageMemory, OnlyThePageAtWorkIsStopped) {
  struct Case {
    const char *name;
    double one;  // the share of time each page's render process wants
    double two;
    std::vector<qint64> ended;
  };
  const Case cases[] = {
      {"pane 2 floods, pane 1 idle", 0.03, 1.0, {22}},
      {"pane 1 floods, pane 2 idle", 0.97, 0.01, {11}},
      {"pane 1 floods, pane 2 loads its page", 0.9, 0.3, {11}},
      {"both flood, pane 2 more", 0.8, 0.95, {22, 11}},
      {"both idle, the client grows", 0.05, 0.1, {}},
      {"just under at work", kPageAtWorkShare - 0.02, 0.0, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    FakeWorld world;
    PageMemoryGuard guard(world.Ports(kNoReadingsOfItsOwn), world.Idle());
    const int one = guard.AddPage(world.Stopped(1));
    const int two = guard.AddPage(world.Stopped(2));
    ASSERT_TRUE(guard.Opened(one).has_value());
    guard.SetRenderer(one, 11);
    ASSERT_TRUE(guard.Opened(two).has_value());
    guard.SetRenderer(two, 22);
    Step(guard, world, 2000, {{11, c.one}, {22, c.two}});
    EXPECT_TRUE(world.ended.empty());
    // Past the trip, and further past it after a stop: the figure does
    // not fall back.
    for (qint64 over : {kMiB, 2 * kMiB, 8 * kMiB}) {
      world.SetFigure(300 * kMiB + kPageMemoryTrip + over);
      Step(guard, world, 1000, {{11, c.one}, {22, c.two}});
    }
    EXPECT_EQ(world.ended, c.ended);
    ASSERT_EQ(world.stops.size(), c.ended.size());
    for (std::size_t i = 0; i < c.ended.size(); ++i) EXPECT_EQ(world.stops[i].first, c.ended[i] / 11);
    // The figure stays over the trip with no page at work left: noted once.
    EXPECT_EQ(world.idle.size(), 1u);
    // A stopped page is not watched again, whatever it is given.
    guard.SetRenderer(c.ended.empty() ? 0 : static_cast<int>(c.ended[0] / 11), 33);
    EXPECT_EQ(guard.Opened(c.ended.empty() ? 0 : static_cast<int>(c.ended[0] / 11)), std::nullopt);
  }
}

// At work is judged over the last window only: a page that worked a while
// ago and has been idle since is not at work, one that has just started is.
TEST(PageMemory, AtWorkIsTheLastWindows) {
  FakeWorld world;
  PageMemoryGuard guard(world.Ports(kNoReadingsOfItsOwn));
  const int one = guard.AddPage(world.Stopped(1));
  const int two = guard.AddPage(world.Stopped(2));
  ASSERT_TRUE(guard.Opened(one).has_value());
  ASSERT_TRUE(guard.Opened(two).has_value());
  guard.SetRenderer(one, 11);
  guard.SetRenderer(two, 22);
  Step(guard, world, 3000, {{11, 1.0}, {22, 0.0}});
  Step(guard, world, kPageWorkWindowMs + 100, {{11, 0.0}, {22, 0.0}});
  Step(guard, world, 700, {{11, 0.0}, {22, 1.0}});
  world.SetFigure(300 * kMiB + kPageMemoryTrip + kMiB);
  Step(guard, world, 50, {{11, 0.0}, {22, 1.0}});
  EXPECT_EQ(world.ended, std::vector<qint64>{22});
}

// A render process the guard cannot read, a page with none, a page whose
// pane is gone: nothing is ended.
TEST(PageMemory, NoRendererOrNoPage) {
  FakeWorld world;
  PageMemoryGuard guard(world.Ports(kNoReadingsOfItsOwn), world.Idle());
  const int one = guard.AddPage(world.Stopped(1));
  const int two = guard.AddPage(world.Stopped(2));
  ASSERT_TRUE(guard.Opened(one).has_value());
  ASSERT_TRUE(guard.Opened(two).has_value());
  guard.SetRenderer(two, 22);
  guard.RemovePage(two);
  world.SetFigure(world.figure + 100 * kMiB);
  Step(guard, world, 2000, {{22, 1.0}});
  EXPECT_TRUE(world.ended.empty());
  EXPECT_TRUE(world.stops.empty());
  EXPECT_EQ(world.idle.size(), 1u);
  // A new render process of the page starts a new window.
  guard.SetRenderer(one, 44);
  Step(guard, world, 50, {{44, 1.0}});
  EXPECT_TRUE(world.ended.empty()) << "one reading is no window";
  Step(guard, world, 200, {{44, 1.0}});
  EXPECT_EQ(world.ended, std::vector<qint64>{44});
}

// The guard reads on a thread of its own: the test's thread (standing for
// the window thread, held in a wait) does nothing until it is told.
TEST(PageMemory, TheGuardsOwnThreadStopsThePage) {
  FakeWorld world;
  // The real clock, and a render process always at work.
  PageMemoryGuard::Ports ports = world.Ports(1);
  ports.clockNs = nullptr;
  const auto start = std::chrono::steady_clock::now();
  ports.work = [start](qint64) -> std::optional<qint64> {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
  };
  PageMemoryGuard guard(ports);
  const int page = guard.AddPage(world.Stopped(1));
  ASSERT_TRUE(guard.Opened(page).has_value());
  guard.SetRenderer(page, 99);
  world.SetFigure(world.figure + 49 * kMiB);
  std::unique_lock lock(world.mutex);
  ASSERT_TRUE(world.stopped.wait_for(lock, std::chrono::seconds(30), [&] { return !world.stops.empty(); }));
  EXPECT_EQ(world.ended, std::vector<qint64>{99});
  EXPECT_EQ(world.stops, (std::vector<std::pair<int, qint64>>{{1, 49 * kMiB}}));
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
