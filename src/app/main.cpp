// mj-table: the table client the lobby starts.
#include "app/thin_client.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments();
  args.removeFirst();
  // The lobby's line may arrive split into several arguments.
  mj::ThinClient client(args.join(QLatin1Char(' ')));
  if (!client.Start()) {
    return 1;
  }
  return app.exec();
}
