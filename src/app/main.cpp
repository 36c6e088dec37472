// mj-table: the table client the lobby starts.
#include "app/client_app.h"
#include "platform/end_signals.h"
#include "platform/log_sink.h"
#include "session/ui/web_ad_pane.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QStringList>

int main(int argc, char **argv) {
  // The log lines leave through a thread of their own from the first one
  // on: a reader of standard error that stops reading never holds the
  // window. Made first, so it takes the last lines of every object below.
  mj::LogSink logSink(mj::WriteToStandardError);
  const mj::QtMessagesToSink logToSink(logSink);
  // The client's debug lines (the tournament records, the ticker and system
  // lines and the like) stay off unless QT_LOGGING_RULES switches them on,
  // for example "mj.match*=true"; its rules come after this one.
  QLoggingCategory::setFilterRules(QStringLiteral("mj.*.debug=false"));
  mj::WebAdPane::PrepareBeforeApplication();
  QApplication app(argc, argv);
  QStringList args = QCoreApplication::arguments();
  args.removeFirst();
  // A request to end is read by the event loop: at a start-up box it ends
  // the program as the box's OK would; at a table it leaves the table first.
  // The handlers are installed before the client is made and outlive it:
  // once its orderly end begins the signals are ignored until the process
  // has exited, so none can cut the exit short or change its code.
  mj::ClientApp *running = nullptr;
  mj::EndSignals endSignals([&running](int) {
    if (running != nullptr) running->session().EndOnRequest();
  });
  mj::ClientApp client;
  running = &client;
  client.beforeOrderlyEnd = [&endSignals] { endSignals.IgnoreFromNow(); };
  // The lobby's line may arrive split into several arguments.
  const int early = client.Start(args.join(QLatin1Char(' ')));
  const int code = early >= 0 ? early : app.exec();
  endSignals.IgnoreFromNow();
  running = nullptr;
  return code;
}
