// The requests to end that reach the process as signals (SIGTERM from a
// desktop logging out, SIGHUP from a closed terminal, SIGINT from an
// interrupt) turned into one call on the GUI thread, so the program ends
// through its own exit path instead of being cut off.
#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace mj {

class EndSignals : public QObject {
  Q_OBJECT
 public:
  // Installs the handlers; onEnd(signal) runs in the event loop for the
  // first signal that arrives (later ones find the end under way and are
  // only logged). One object per process.
  explicit EndSignals(std::function<void(int)> onEnd, QObject *parent = nullptr);
  // Puts the default actions back, unless the signals are ignored by then.
  ~EndSignals() override;
  // The handlers are in place.
  bool Installed() const { return notifier_ != nullptr; }
  // The process is on its way out with its code: from now until it has
  // exited the signals are ignored (one could only cut the exit short) and
  // nothing more is read or run.
  void IgnoreFromNow();

 private:
  void Read();

  std::function<void(int)> onEnd_;
  int fds_[2] = {-1, -1};
  bool fired_ = false;
  bool ignoring_ = false;
  QSocketNotifier *notifier_ = nullptr;
};

}  // namespace mj
