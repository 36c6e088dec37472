// mj-table: the table client the lobby starts.
#include "app/client_app.h"
#include "platform/end_signals.h"
#include "platform/loaded_libraries.h"
#include "platform/log_sink.h"
#include "platform/standard_descriptors.h"
#include "session/ui/web_ad_pane.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QStringList>

int main(int argc, char **argv) {
  // Before anything makes a descriptor: standard input, output and error
  // closed by the parent are opened on /dev/null, so no pipe or socket of
  // the program takes their numbers (the log lines written to standard
  // error would otherwise go into it).
  mj::OpenClosedStandardDescriptors();
  // The end signals are heard from the first step: a request to end that
  // comes while the application and the client are still being made waits
  // in the handlers' pipe and ends the program through its orderly end once
  // the event loop reads it.
  mj::EndSignals::InstallEarly();
  // The log lines leave through a thread of their own from the first one
  // on: a reader of standard error that stops reading never holds the
  // window. Made before the objects below, so it takes their last lines.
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
  // The reader outlives the client: once its orderly end begins the signals
  // are ignored until the process has exited, so none can cut the exit
  // short or change its code.
  mj::EndSignals endSignals;
  mj::ClientApp client;
  endSignals.SetOnEnd([&client](int) { client.session().EndOnRequest(); });
  client.beforeOrderlyEnd = [&endSignals] { endSignals.IgnoreFromNow(); };
  // The lobby's line may arrive split into several arguments.
  const int early = client.Start(args.join(QLatin1Char(' ')));
  const int code = early >= 0 ? early : app.exec();
  endSignals.IgnoreFromNow();
#ifdef MJ_SANITIZER_TREE
  // The sanitizer tree's leak check at the exit reads the globals of the
  // libraries still loaded then. On an X display Qt's GL support loads the
  // system's GL driver, which keeps blocks in its globals and is unloaded
  // when the application object closes the display connection: those
  // blocks would be reported as the client's. Every library loaded now
  // stays loaded to the end; what the client itself keeps is checked as
  // before.
  mj::KeepLoadedLibrariesToTheEnd();
#endif
  return code;
}
