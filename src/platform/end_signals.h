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
  // Installs the handlers and their pipe. It needs no application object,
  // so the program calls it as its first step: a signal that comes before
  // anything can read it waits in the pipe for the object below. The end
  // signals are unblocked too (a parent may have started the process with
  // them blocked). Once per process until an object below takes them over
  // and goes; false when there is no pipe (the signals then keep their
  // default actions).
  static bool InstallEarly();

  // Reads the pipe in the event loop (installing the handlers when
  // InstallEarly did not); onEnd(signal) runs there for the first signal
  // that arrives (later ones find the end under way and are only logged).
  // One object per process.
  explicit EndSignals(std::function<void(int)> onEnd = {}, QObject *parent = nullptr);
  // Puts the default actions back, unless the signals are ignored by then.
  ~EndSignals() override;
  // The handlers are in place.
  bool Installed() const { return notifier_ != nullptr; }
  // What runs for the first signal. A signal read before it was set is not
  // lost: it runs from the event loop once it is set.
  void SetOnEnd(std::function<void(int)> onEnd);
  // The process is on its way out with its code: from now until it has
  // exited the signals are ignored (one could only cut the exit short) and
  // nothing more is read or run. Safe inside the end's own call.
  void IgnoreFromNow();

 private:
  void Read();
  void Fire(int sig);

  std::function<void(int)> onEnd_;
  int pendingSignal_ = 0;  // read before onEnd_ was set
  bool fired_ = false;
  bool ignoring_ = false;
  QSocketNotifier *notifier_ = nullptr;
};

}  // namespace mj
