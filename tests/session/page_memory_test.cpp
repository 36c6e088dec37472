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

namespace mj {
namespace {

TEST(PageMemory, ReadsRssAnonFromAStatusText) {
  struct Case {
    const char *text;
    std::optional<qint64> bytes;
  };
  const Case cases[] = {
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
  };
  for (const Case &c : cases) {
    EXPECT_EQ(RssAnonBytes(QByteArrayView(c.text, qsizetype(std::strlen(c.text)))), c.bytes) << c.text;
  }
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

// A fake world: the figure the guard reads, and the processes it ended.
struct FakeWorld {
  std::mutex mutex;
  qint64 figure = qint64{300} << 20;
  std::vector<qint64> ended;
  std::vector<qint64> trips;
  std::condition_variable tripped;

  PageMemoryGuard::Ports Ports(int intervalMs) {
    PageMemoryGuard::Ports p;
    p.read = [this]() -> std::optional<qint64> {
      std::lock_guard lock(mutex);
      return figure;
    };
    p.endRenderer = [this](qint64 pid) {
      std::lock_guard lock(mutex);
      ended.push_back(pid);
      return true;
    };
    p.intervalMs = intervalMs;
    return p;
  }
  std::function<void(qint64)> Trip() {
    return [this](qint64 rise) {
      // Called with the guard's lock held, never with this one.
      std::lock_guard lock(mutex);
      trips.push_back(rise);
      tripped.notify_all();
    };
  }
  void Set(qint64 bytes) {
    std::lock_guard lock(mutex);
    figure = bytes;
  }
};

constexpr qint64 kMiB = qint64{1} << 20;
// Long enough that the guard's own thread takes no reading while a test
// steps it by hand.
constexpr int kNoReadingsOfItsOwn = 3600 * 1000;

// The rise counts from the figure at the page's opening; past the trip the
// page's render process is ended and the window thread told, once.
TEST(PageMemory, ThePageIsStoppedOnceItsRisePassesTheTrip) {
  FakeWorld world;
  PageMemoryGuard guard(world.Ports(kNoReadingsOfItsOwn), world.Trip());
  world.Set(300 * kMiB);
  ASSERT_EQ(guard.Watch(), 300 * kMiB);
  guard.SetRenderer(4321);
  for (qint64 mb : {320, 290, 348}) {
    world.Set(mb * kMiB);
    guard.Check();
  }
  EXPECT_TRUE(world.trips.empty()) << "at most the trip over the opening figure";
  EXPECT_TRUE(world.ended.empty());
  world.Set(348 * kMiB + 1);
  guard.Check();
  EXPECT_EQ(world.ended, std::vector<qint64>{4321});
  EXPECT_EQ(world.trips, std::vector<qint64>{kPageMemoryTrip + 1});
  world.Set(900 * kMiB);
  guard.Check();
  EXPECT_EQ(world.trips.size(), 1u) << "one page, one stop";

  // The next page counts from its own opening.
  ASSERT_EQ(guard.Watch(), 900 * kMiB);
  world.Set(940 * kMiB);
  guard.Check();
  EXPECT_EQ(world.trips.size(), 1u);
  world.Set(960 * kMiB);
  guard.Check();
  EXPECT_EQ(world.trips.size(), 2u);
  EXPECT_EQ(world.ended, (std::vector<qint64>{4321, 4321}));
  // The trip is below the bound by what a page adds between two readings.
  EXPECT_LT(kPageMemoryTrip, kPageMemoryBound);
}

// A page with no render process known yet is still reported; a dropped
// page is not watched.
TEST(PageMemory, NoRendererOrNoPage) {
  FakeWorld world;
  PageMemoryGuard guard(world.Ports(kNoReadingsOfItsOwn), world.Trip());
  ASSERT_TRUE(guard.Watch().has_value());
  world.Set(world.figure + 100 * kMiB);
  guard.Check();
  EXPECT_TRUE(world.ended.empty());
  EXPECT_EQ(world.trips.size(), 1u);

  ASSERT_TRUE(guard.Watch().has_value());
  guard.SetRenderer(77);
  guard.Stop();
  world.Set(world.figure + 100 * kMiB);
  guard.Check();
  EXPECT_EQ(world.trips.size(), 1u);
  EXPECT_TRUE(world.ended.empty());
}

// The guard reads on a thread of its own: the test's thread (standing for
// the window thread, held in a wait) does nothing until it is told.
TEST(PageMemory, TheGuardsOwnThreadStopsThePage) {
  FakeWorld world;
  PageMemoryGuard guard(world.Ports(1), world.Trip());
  ASSERT_TRUE(guard.Watch().has_value());
  guard.SetRenderer(99);
  world.Set(world.figure + 49 * kMiB);
  std::unique_lock lock(world.mutex);
  ASSERT_TRUE(world.tripped.wait_for(lock, std::chrono::seconds(30), [&] { return !world.trips.empty(); }));
  EXPECT_EQ(world.ended, std::vector<qint64>{99});
  EXPECT_EQ(world.trips, std::vector<qint64>{49 * kMiB});
}

// A figure that cannot be read starts no watch.
TEST(PageMemory, AnUnreadableFigureWatchesNothing) {
  PageMemoryGuard::Ports ports;
  ports.read = []() -> std::optional<qint64> { return std::nullopt; };
  bool tripped = false;
  PageMemoryGuard guard(ports, [&](qint64) { tripped = true; });
  EXPECT_EQ(guard.Watch(), std::nullopt);
  guard.Check();
  EXPECT_FALSE(tripped);
}

}  // namespace
}  // namespace mj
