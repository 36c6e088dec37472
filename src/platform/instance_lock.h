// The second-copy check: a lock file in the user's runtime folder that names
// the copy holding it.
#pragma once

#include <QLockFile>
#include <QString>

namespace mj {

class InstanceLock {
 public:
  enum class Result {
    Held,         // this copy holds the lock
    Refused,      // a live copy holds it
    Unavailable,  // the lock cannot be made here; the copy runs unchecked
  };

  explicit InstanceLock(const QString &path);

  // Never waits. A lock whose owner cannot be read (empty, garbage, too
  // long) is stale, and so is anything in its place that is not a regular
  // file; both are removed first.
  Result Acquire();

 private:
  void ClearUnreadable();

  QString path_;
  QLockFile lock_;
};

}  // namespace mj
