// mj-table: the table client the lobby starts.
#include "app/client_app.h"
#include "platform/end_signals.h"
#include "session/ui/web_ad_pane.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QStringList>

int main(int argc, char **argv) {
  // The client's debug lines (the tournament records, the ticker and system
  // lines and the like) stay off unless QT_LOGGING_RULES switches them on,
  // for example "mj.match*=true"; its rules come after this one.
  QLoggingCategory::setFilterRules(QStringLiteral("mj.*.debug=false"));
  mj::WebAdPane::PrepareBeforeApplication();
  QApplication app(argc, argv);
  QStringList args = QCoreApplication::arguments();
  args.removeFirst();
  mj::ClientApp client;
  // A request to end is read by the event loop: at a start-up box it ends
  // the program as the box's OK would; at a table it leaves the table first.
  mj::EndSignals endSignals([&client](int) { client.session().EndOnRequest(); });
  // The lobby's line may arrive split into several arguments.
  const int early = client.Start(args.join(QLatin1Char(' ')));
  if (early >= 0) {
    return early;
  }
  return app.exec();
}
