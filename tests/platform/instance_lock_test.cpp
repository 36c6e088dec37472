/*
 * Checks what InstanceLock::Acquire returns for a lock path in different states, using real files
 * in temporary folders. What already stands at the path decides the first lock's answer, and a
 * lock object still in scope decides the answer of a second one on the same path. Each test or
 * case makes its own QTemporaryDir, so nothing left by one reaches another.
 */
#include "platform/instance_lock.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>

namespace mj {
namespace {

using Result = InstanceLock::Result;

TEST(InstanceLock, AnUnreadableOwnerIsStale) {
  struct Case {
    const char *name;
    std::function<bool(const QString &)> make;
  };
  // The inner lambda copies the bytes, because the argument is gone by the time the loop calls the
  // maker.
  const auto write = [](const QByteArray &bytes) {
    return [bytes](const QString &path) {
      QFile f(path);
      return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
  };
  const Case cases[] = {
      {"empty", write({})},
      {"garbage", write(QByteArray("\xff\xfe junk\x01\nnot a pid\n"))},
      {"long junk", write(QByteArray(100000, 'z'))},
      {"fifo", [](const QString &p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; }},
      {"empty folder", [](const QString &p) { return QDir().mkdir(p); }},
      {"dangling link", [](const QString &p) { return QFile::link(p + QStringLiteral(".gone"), p); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mj-table.lock"));
    ASSERT_TRUE(c.make(path));
    InstanceLock lock(path);
    EXPECT_EQ(lock.Acquire(), Result::Held);
    // The live copy still refuses the next one.
    InstanceLock second(path);
    EXPECT_EQ(second.Acquire(), Result::Refused);
  }
}

TEST(InstanceLock, AFolderThatCannotGoLeavesTheCopyRunningUnchecked) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("mj-table.lock"));
  // This makes the lock path itself a folder with something in it, which a plain folder removal
  // refuses.
  ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inside")));
  InstanceLock lock(path);
  EXPECT_EQ(lock.Acquire(), Result::Unavailable);
}

TEST(InstanceLock, ALiveCopyRefusesTheSecondAndItsEndFreesTheLock) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("mj-table.lock"));
  {
    InstanceLock first(path);
    ASSERT_EQ(first.Acquire(), Result::Held);
    InstanceLock second(path);
    EXPECT_EQ(second.Acquire(), Result::Refused);
  }
  // Both earlier locks have been destroyed by now, the refused one first.
  InstanceLock third(path);
  EXPECT_EQ(third.Acquire(), Result::Held);
}

}  // namespace
}  // namespace mj
