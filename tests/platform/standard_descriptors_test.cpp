// Closed standard descriptors are opened on the null device, open ones are
// left as they are, and what the program makes afterwards never takes 0, 1
// or 2. Each case runs in a child process, whose descriptors it may close.
#include "platform/standard_descriptors.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace mj {
namespace {

// What a child finds wrong, as bits of its exit code (nothing wrong: 0).
enum Fault {
  kNotAll = 1,         // the helper said one could not be opened
  kNotNull = 2,        // a closed one is not the null device
  kChanged = 4,        // an open one is no longer what it was
  kCloseOnExec = 8,    // a reopened one would not reach a started program
  kMadeOnStandard = 16 // a socket pair made afterwards took 0, 1 or 2
};

bool Same(const struct stat &a, const struct stat &b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Only calls that are safe after a fork.
[[noreturn]] void RunChild(unsigned closedMask) {
  struct stat before[3] {};
  // Each one left open is made something of its own, so that a change
  // shows; then the others are closed.
  for (int fd = 0; fd <= 2; ++fd) {
    if ((closedMask & (1u << fd)) != 0) continue;
    int p[2];
    if (::pipe(p) != 0) ::_exit(127);
    ::dup2(fd == 0 ? p[0] : p[1], fd);
    ::fstat(fd, &before[fd]);
  }
  for (int fd = 0; fd <= 2; ++fd) {
    if ((closedMask & (1u << fd)) != 0) ::close(fd);
  }
  int faults = OpenClosedStandardDescriptors() ? 0 : kNotAll;
  struct stat null {};
  ::stat("/dev/null", &null);
  for (int fd = 0; fd <= 2; ++fd) {
    struct stat now {};
    if (::fstat(fd, &now) != 0) {
      faults |= kNotNull;
      continue;
    }
    if ((closedMask & (1u << fd)) != 0) {
      if (!S_ISCHR(now.st_mode) || now.st_rdev != null.st_rdev) faults |= kNotNull;
      if ((::fcntl(fd, F_GETFD) & FD_CLOEXEC) != 0) faults |= kCloseOnExec;
      if ((::fcntl(fd, F_GETFL) & O_ACCMODE) != O_RDWR) faults |= kNotNull;
    } else if (!Same(now, before[fd])) {
      faults |= kChanged;
    }
  }
  int pair[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0 || pair[0] <= 2 || pair[1] <= 2) faults |= kMadeOnStandard;
  ::_exit(faults);
}

TEST(StandardDescriptors, ClosedOnesAreOpenedOnTheNullDeviceAndOpenOnesStay) {
  const struct {
    const char *name;
    unsigned closed;  // bit n: descriptor n
  } cases[] = {
      {"none", 0}, {"input", 1}, {"output", 2}, {"error", 4}, {"input and error", 5}, {"output and error", 6},
      {"input and output", 3}, {"all three", 7},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) RunChild(c.closed);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "faults (see Fault)";
  }
}

}  // namespace
}  // namespace mj
