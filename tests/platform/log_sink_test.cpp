#include "platform/log_sink.h"

#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

Q_LOGGING_CATEGORY(lcSinkTest, "mj.test.logsink")

namespace mj {
namespace {

// Stands for whatever reads standard error: it takes what is written, or,
// while it is held, keeps the writer waiting (as a reader that stops
// reading keeps a writer to a full pipe waiting). A write from the thread
// that adds the lines is recorded and never held: that thread must never
// reach it.
class Reader {
 public:
  LogSink::Write Writer() {
    return [this](const char *data, std::size_t size) {
      std::unique_lock lock(mutex_);
      if (std::this_thread::get_id() == adder_) {
        writesOnAdder_ = true;
      } else {
        ++waiting_;
        changed_.notify_all();
        changed_.wait(lock, [&] { return !held_; });
        --waiting_;
      }
      taken_.append(data, static_cast<qsizetype>(size));
      changed_.notify_all();
      return true;
    };
  }
  void Hold() {
    const std::lock_guard lock(mutex_);
    held_ = true;
  }
  void Release() {
    const std::lock_guard lock(mutex_);
    held_ = false;
    changed_.notify_all();
  }
  // Until a writer waits on the held reader (bounded so a fault fails
  // instead of hanging).
  bool AWriterWaits() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(60), [&] { return waiting_ > 0; });
  }
  bool Took(const QByteArray &bytes) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(60), [&] { return taken_ == bytes; });
  }
  QByteArray taken() {
    const std::lock_guard lock(mutex_);
    return taken_;
  }
  bool writesOnAdder() {
    const std::lock_guard lock(mutex_);
    return writesOnAdder_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  const std::thread::id adder_ = std::this_thread::get_id();
  bool held_ = false;
  int waiting_ = 0;
  bool writesOnAdder_ = false;
  QByteArray taken_;
};

TEST(LogSink, AStoppedReaderHoldsTheWriterNotTheThreadThatLogs) {
  Reader reader;
  reader.Hold();
  LogSink sink(reader.Writer());
  sink.Add("first\n");
  ASSERT_TRUE(reader.AWriterWaits());
  // The writer waits on the reader; lines go on being taken meanwhile.
  for (int i = 0; i < 50; ++i) sink.Add("more " + QByteArray::number(i) + '\n');
  EXPECT_FALSE(reader.writesOnAdder());
  EXPECT_FALSE(sink.Drain(0));
  reader.Release();
  QByteArray all = "first\n";
  for (int i = 0; i < 50; ++i) all += "more " + QByteArray::number(i) + '\n';
  EXPECT_TRUE(reader.Took(all)) << reader.taken().toStdString();
  EXPECT_TRUE(sink.Drain(60000));
  EXPECT_EQ(sink.Dropped(), 0u);
}

TEST(LogSink, BeyondTheBoundLinesAreDroppedAndTheCountFollowsTheLinesKept) {
  Reader reader;
  reader.Hold();
  LogSink sink(reader.Writer(), 30);
  sink.Add("taken\n");
  ASSERT_TRUE(reader.AWriterWaits());
  // Seven bytes each: four fit in the 30 held, six do not.
  for (int i = 0; i < 10; ++i) sink.Add("line " + QByteArray::number(i) + '\n');
  EXPECT_EQ(sink.Dropped(), 6u);
  reader.Release();
  const QByteArray kept = "taken\nline 0\nline 1\nline 2\nline 3\n";
  const QByteArray note = "mj.log: 6 log lines dropped: standard error did not take them in time\n";
  EXPECT_TRUE(reader.Took(kept + note)) << reader.taken().toStdString();
  // Once lines leave again, new ones are kept.
  sink.Add("after\n");
  EXPECT_TRUE(reader.Took(kept + note + "after\n")) << reader.taken().toStdString();
  EXPECT_EQ(sink.Dropped(), 6u);
}

TEST(LogSink, TheEndLeavesAWriterThatWaitsOnItsReader) {
  auto reader = std::make_shared<Reader>();
  reader->Hold();
  auto sink = std::make_unique<LogSink>(reader->Writer(), LogSink::kHeldBytes, 0);
  sink->Add("last\n");
  ASSERT_TRUE(reader->AWriterWaits());
  // The end is bounded: it returns although the reader takes nothing.
  auto ended = std::make_shared<std::promise<void>>();
  std::future<void> end = ended->get_future();
  std::thread([s = std::move(sink), ended]() mutable {
    s.reset();
    ended->set_value();
  }).detach();
  const std::future_status status = end.wait_for(std::chrono::seconds(60));
  if (status != std::future_status::ready) reader->Release();  // lets an end that waits finish
  ASSERT_EQ(status, std::future_status::ready);
  // The writer left behind still hands its line on once the reader takes.
  reader->Release();
  EXPECT_TRUE(reader->Took("last\n"));
}

TEST(LogSink, QtMessagesGoToTheSinkWhileItIsInstalled) {
  Reader reader;
  LogSink sink(reader.Writer());
  {
    const QtMessagesToSink install(sink);
    qCInfo(lcSinkTest) << "dealt";
    ASSERT_TRUE(sink.Drain(60000));
  }
  const QByteArray taken = reader.taken();
  EXPECT_TRUE(taken.contains("dealt")) << taken.toStdString();
  EXPECT_TRUE(taken.endsWith('\n')) << taken.toStdString();
  EXPECT_FALSE(reader.writesOnAdder());
  // Removed, Qt's messages no longer reach it.
  qCInfo(lcSinkTest) << "after";
  ASSERT_TRUE(sink.Drain(60000));
  EXPECT_EQ(reader.taken(), taken);
}

// Lines still held when the end comes leave before it returns, to a reader
// slower than the program's last steps: it takes nothing until the end has
// begun.
TEST(LogSink, LinesHeldAtTheEndAllReachASlowReader) {
  auto reader = std::make_shared<Reader>();
  reader->Hold();
  auto sink = std::make_unique<LogSink>(reader->Writer(), LogSink::kHeldBytes, 60000);
  sink->Add("first\n");
  ASSERT_TRUE(reader->AWriterWaits());
  QByteArray all = "first\n";
  for (int i = 0; i < 100; ++i) {
    const QByteArray line = "last " + QByteArray::number(i) + '\n';
    sink->Add(line);
    all += line;
  }
  std::thread slow([reader] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    reader->Release();
  });
  sink.reset();
  // Taken by the time the end returned.
  const QByteArray taken = reader->taken();
  slow.join();
  EXPECT_EQ(taken, all);
}

// A fatal message is written at once, after what the sink holds, although
// the writer is slow: the process aborts right after it, which would cut
// off a line left to the writer. Standard error is what the death test
// reads of the child.
TEST(LogSinkDeathTest, AFatalMessageIsWrittenAtOnceAfterTheLinesHeld) {
  EXPECT_DEATH(
      {
        LogSink sink([](const char *data, std::size_t size) {
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
          return WriteToStandardError(data, size);
        });
        const QtMessagesToSink install(sink);
        qCInfo(lcSinkTest) << "held 1";
        qCInfo(lcSinkTest) << "held 2";
        qFatal("the end of it");
      },
      "mj.test.logsink: held 1\nmj.test.logsink: held 2\n(.|\n)*the end of it");
}

}  // namespace
}  // namespace mj
