// mj-lobby: a stand-in game-centre lobby for trying the table client.
//
//   mj-lobby --caption TEXT [--client PATH] [--line LINE] [--listen-only]
//            [--script FILE]
//
// Listens on the lobby endpoint of TEXT, starts the client with LINE (unless
// --listen-only), prints one line per event on standard output
// ("LOBBY RECV msg=771 w=0 l=0") and runs commands from FILE, then from
// standard input (see stand_in_lobby.h).
#include "stand_in_lobby.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <unistd.h>

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  QCommandLineParser p;
  p.addHelpOption();
  const QCommandLineOption caption("caption", "Caption of the lobby window.", "text");
  const QCommandLineOption client("client", "The table client to start.", "path",
                                   QCoreApplication::applicationDirPath() + "/mj-table");
  const QCommandLineOption line("line", "The command line given to the client.", "line");
  const QCommandLineOption listenOnly("listen-only", "Start no client.");
  const QCommandLineOption script("script", "Commands to run first.", "file");
  p.addOptions({caption, client, line, listenOnly, script});
  p.process(app);
  if (!p.isSet(caption)) {
    p.showHelp(2);
  }

  QTextStream out(stdout);
  mjlobby::StandInLobby lobby(out);
  QObject::connect(&lobby, &mjlobby::StandInLobby::Finished, &app, &QCoreApplication::exit, Qt::QueuedConnection);
  if (!lobby.Listen(p.value(caption))) {
    return 1;
  }

  if (p.isSet(script)) {
    QFile f(p.value(script));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
      out << "LOBBY ERROR cannot read " << p.value(script) << Qt::endl;
      return 1;
    }
    for (const QByteArray &l : f.readAll().split('\n')) {
      lobby.Command(QString::fromUtf8(l));
    }
  }

  QByteArray inBuf;
  QSocketNotifier stdinNotifier(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&stdinNotifier, &QSocketNotifier::activated, [&] {
    char chunk[4096];
    const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (n <= 0) {
      stdinNotifier.setEnabled(false);  // end of input: keep running
      return;
    }
    inBuf.append(chunk, n);
    qsizetype nl;
    while ((nl = inBuf.indexOf('\n')) >= 0) {
      const QString cmd = QString::fromUtf8(inBuf.left(nl));
      inBuf.remove(0, nl + 1);
      lobby.Command(cmd);
    }
  });

  if (!p.isSet(listenOnly)) {
    lobby.StartClient(p.value(client), p.value(line));
  }
  return app.exec();
}
