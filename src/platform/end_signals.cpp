#include "platform/end_signals.h"

#include <QLoggingCategory>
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

// The write end of the pipe: a signal handler can reach nothing but a
// process-wide value. Set while an EndSignals object lives.
volatile std::sig_atomic_t gWriteFd = -1;

void OnSignal(int sig) {
  const int saved = errno;
  const unsigned char b = static_cast<unsigned char>(sig);
  const int fd = gWriteFd;
  // Non-blocking: a full pipe already holds a request to end.
  if (fd >= 0) (void)!::write(fd, &b, 1);
  errno = saved;
}

void SetAction(void (*action)(int)) {
  struct sigaction sa {};
  sa.sa_handler = action;
  sigemptyset(&sa.sa_mask);
  for (int sig : kSignals) ::sigaction(sig, &sa, nullptr);
}

}  // namespace

EndSignals::EndSignals(std::function<void(int)> onEnd, QObject *parent) : QObject(parent), onEnd_(std::move(onEnd)) {
  if (gWriteFd >= 0) {
    qCWarning(lcEndSignals) << "the end signals are already handled";
    return;
  }
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds_) != 0) {
    qCWarning(lcEndSignals) << "no pipe for the end signals; they end the program at once";
    fds_[0] = fds_[1] = -1;
    return;
  }
  gWriteFd = fds_[1];
  notifier_ = new QSocketNotifier(fds_[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] { Read(); });
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (int sig : kSignals) ::sigaction(sig, &sa, nullptr);
}

void EndSignals::IgnoreFromNow() {
  if (notifier_ == nullptr || ignoring_) return;
  ignoring_ = true;
  SetAction(SIG_IGN);
  notifier_->setEnabled(false);
  onEnd_ = nullptr;
}

EndSignals::~EndSignals() {
  if (notifier_ == nullptr) return;
  if (!ignoring_) SetAction(SIG_DFL);
  gWriteFd = -1;
  delete notifier_;
  notifier_ = nullptr;
  ::close(fds_[0]);
  ::close(fds_[1]);
}

void EndSignals::Read() {
  if (ignoring_) return;
  // The whole batch is read and said first: the end below may run to the
  // program's exit before it returns.
  unsigned char buf[16];
  int first = 0;
  ssize_t n;
  while ((n = ::read(fds_[0], buf, sizeof buf)) > 0) {
    for (ssize_t i = 0; i < n; ++i) {
      qCInfo(lcEndSignals) << "signal" << buf[i] << "asks the program to end";
      if (first == 0) first = buf[i];
    }
  }
  if (first == 0 || fired_) return;
  // Set first: the end runs waits of its own, in which this is read again.
  fired_ = true;
  if (onEnd_) onEnd_(first);
}

}  // namespace mj
