#include "platform/end_signals.h"

#include <QLoggingCategory>
#include <QMetaObject>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcEndSignals, "mj.platform.signals")

namespace mj {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The pipe's ends: a signal handler can reach nothing but a process-wide
// value. Set from InstallEarly until the object that read them goes.
volatile std::sig_atomic_t gWriteFd = -1;
int gReadFd = -1;
// An EndSignals object reads the pipe.
bool gTaken = false;

void OnSignal(int sig) {
  const int saved = errno;
  const unsigned char b = static_cast<unsigned char>(sig);
  const int fd = gWriteFd;
  // Non-blocking: a full pipe already holds a request to end.
  if (fd >= 0) (void)!::write(fd, &b, 1);
  errno = saved;
}

void SetAction(void (*action)(int), int flags = 0) {
  struct sigaction sa {};
  sa.sa_handler = action;
  sa.sa_flags = flags;
  sigemptyset(&sa.sa_mask);
  for (int sig : kSignals) ::sigaction(sig, &sa, nullptr);
}

}  // namespace

bool EndSignals::InstallEarly() {
  if (gWriteFd >= 0) return true;
  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds) != 0) {
    return false;
  }
  gReadFd = fds[0];
  gWriteFd = fds[1];
  SetAction(OnSignal, SA_RESTART);
  // Only now that each has its handler: one waiting since the start comes
  // in here and is written to the pipe.
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kSignals) sigaddset(&set, sig);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  return true;
}

EndSignals::EndSignals(std::function<void(int)> onEnd, QObject *parent) : QObject(parent), onEnd_(std::move(onEnd)) {
  if (gTaken) {
    qCWarning(lcEndSignals) << "the end signals are already handled";
    return;
  }
  if (!InstallEarly()) {
    qCWarning(lcEndSignals) << "no pipe for the end signals; they end the program at once";
    return;
  }
  gTaken = true;
  // Set again: what the application object installed meanwhile does not
  // take them over.
  SetAction(OnSignal, SA_RESTART);
  // A signal already in the pipe makes it readable: it is read at the
  // event loop's first pass.
  notifier_ = new QSocketNotifier(gReadFd, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] { Read(); });
}

void EndSignals::SetOnEnd(std::function<void(int)> onEnd) {
  onEnd_ = std::move(onEnd);
  if (pendingSignal_ != 0 && onEnd_ && !fired_ && !ignoring_) {
    // Read before anything could act on it: it runs from the event loop,
    // not inside the caller.
    QMetaObject::invokeMethod(this, [this] { Fire(pendingSignal_); }, Qt::QueuedConnection);
  }
}

void EndSignals::IgnoreFromNow() {
  if (notifier_ == nullptr || ignoring_) return;
  ignoring_ = true;
  SetAction(SIG_IGN);
  notifier_->setEnabled(false);
  // onEnd_ stays: the end may be running inside it. ignoring_ keeps it from
  // running again.
}

EndSignals::~EndSignals() {
  if (notifier_ == nullptr) return;
  if (!ignoring_) SetAction(SIG_DFL);
  // The handler stops writing before the write end closes.
  const int writeFd = gWriteFd;
  gWriteFd = -1;
  delete notifier_;
  notifier_ = nullptr;
  ::close(gReadFd);
  ::close(writeFd);
  gReadFd = -1;
  gTaken = false;
}

void EndSignals::Read() {
  if (ignoring_) return;
  // The whole batch is read and said first: the end below may run to the
  // program's exit before it returns.
  unsigned char buf[16];
  int first = 0;
  ssize_t n;
  while ((n = ::read(gReadFd, buf, sizeof buf)) > 0) {
    for (ssize_t i = 0; i < n; ++i) {
      qCInfo(lcEndSignals) << "signal" << buf[i] << "asks the program to end";
      if (first == 0) first = buf[i];
    }
  }
  if (first == 0 || fired_ || pendingSignal_ != 0) return;
  if (!onEnd_) {
    qCInfo(lcEndSignals) << "the end waits until the program can act on it";
    pendingSignal_ = first;
    return;
  }
  Fire(first);
}

void EndSignals::Fire(int sig) {
  if (fired_ || ignoring_ || !onEnd_) return;
  // Set first: the end runs waits of its own, in which this is read again.
  fired_ = true;
  // A copy: the end may clear or replace onEnd_ while it runs.
  const std::function<void(int)> onEnd = onEnd_;
  onEnd(sig);
}

}  // namespace mj
