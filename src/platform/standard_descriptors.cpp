#include "platform/standard_descriptors.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace mj {

namespace {

// Opens something harmless on exactly 'fd', which is closed. Not close on
// exec: a program this one starts gets the same standard descriptors.
bool OpenOn(int fd) {
  int opened = ::open("/dev/null", O_RDWR);
  if (opened < 0) opened = ::open("/", O_RDONLY | O_DIRECTORY);
  if (opened < 0) return false;
  if (opened == fd) return true;
  // The lowest free number is taken, and every lower standard one is open
  // by now unless its own open failed: this moves it where it belongs.
  const bool moved = ::dup2(opened, fd) == fd;
  ::close(opened);
  return moved;
}

}  // namespace

bool OpenClosedStandardDescriptors() {
  bool all = true;
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    if (!OpenOn(fd)) all = false;
  }
  return all;
}

}  // namespace mj
