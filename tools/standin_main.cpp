// mj-standin: a table-server stand-in on loopback that plays a script.
//
//   mj-standin --script FILE [--port N] [--port-file F] [--linger] [--serve DIR]
//
// Prints "PORT <n>" once it listens, then one line per event (see
// tools/standin/README.md); ends with "DONE" (exit 0) or "FAIL <reason>"
// (exit 1; 2 for a bad command line or script).
#include "script.h"
#include "standin.h"

#include "platform/print_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <cstdio>

using mj::PrintLine;

// The set-up steps run before the event loop, and one that fails prints its reason and returns the
// exit code directly; once the loop runs, the code comes from the Finished handler. The order is
// parse, listen, port file, PORT line, HTTP line, play, so a reader that has seen PORT can already
// connect.
int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  QCommandLineParser cli;
  cli.setApplicationDescription(QStringLiteral("Table-server stand-in on 127.0.0.1 that plays a script."));
  cli.addHelpOption();
  const QCommandLineOption portOpt(QStringLiteral("port"), QStringLiteral("Port to listen on (0: any free port)."),
                                   QStringLiteral("n"), QStringLiteral("0"));
  const QCommandLineOption portFileOpt(QStringLiteral("port-file"),
                                       QStringLiteral("Write the port listened on to this file."),
                                       QStringLiteral("file"));
  const QCommandLineOption scriptOpt(QStringLiteral("script"), QStringLiteral("The script to play."),
                                     QStringLiteral("file"));
  const QCommandLineOption lingerOpt(QStringLiteral("linger"),
                                     QStringLiteral("After DONE, keep taking clients and logging their frames."));
  const QCommandLineOption serveOpt(QStringLiteral("serve"),
                                    QStringLiteral("Serve the files of this folder over HTTP on 127.0.0.1."),
                                    QStringLiteral("dir"));
  cli.addOptions({portOpt, portFileOpt, scriptOpt, lingerOpt, serveOpt});
  cli.process(app);

  bool portOk = false;
  const uint port = cli.value(portOpt).toUInt(&portOk);
  // A port above 65535 would be cut to 16 bits by the cast at Listen(): 70000 would become 4464.
  // Text such as "-1" or "abc" already leaves portOk false.
  if (!portOk || port > 65535 || !cli.isSet(scriptOpt)) {
    std::fputs("usage: mj-standin --script FILE [--port N] [--port-file F] [--linger] [--serve DIR]\n", stderr);
    return 2;
  }

  QFile file(cli.value(scriptOpt));
  if (!file.open(QIODevice::ReadOnly)) {
    // Both strings go into one arg() call, so a "%2" inside the file name is not taken for a place
    // marker.
    PrintLine(QStringLiteral("FAIL cannot read the script %1: %2").arg(file.fileName(), file.errorString()));
    return 2;
  }
  mj::standin::ParsedScript script = mj::standin::ParseScript(QString::fromUtf8(file.readAll()));
  if (!script.ok()) {
    PrintLine(QStringLiteral("FAIL script line %1: %2").arg(script.errorLine).arg(script.error));
    return 2;
  }

  mj::standin::Standin standin(std::move(script.steps));
  QObject::connect(&standin, &mj::standin::Standin::Output, &PrintLine);
  QString error;
  if (!standin.Listen(static_cast<quint16>(port), &error)) {
    PrintLine(QStringLiteral("FAIL cannot listen on 127.0.0.1:%1: %2").arg(port).arg(error));
    return 1;
  }
  if (cli.isSet(portFileOpt)) {
    QSaveFile out(cli.value(portFileOpt));
    // QSaveFile writes to a temporary file and commit() renames it into place, so a process
    // waiting for the port file does not read half a number. If open or write fails, commit() is
    // skipped and an earlier file stays as it was.
    if (!out.open(QIODevice::WriteOnly) || out.write(QByteArray::number(standin.Port()) + '\n') < 0 ||
        !out.commit()) {
      PrintLine(QStringLiteral("FAIL cannot write the port file %1").arg(out.fileName()));
      return 1;
    }
  }
  // Port() gives the real number where --port 0 left the choice to the system.
  PrintLine(QStringLiteral("PORT %1").arg(standin.Port()));
  if (cli.isSet(serveOpt)) {
    if (!standin.Serve(cli.value(serveOpt), &error)) {
      PrintLine(QStringLiteral("FAIL cannot serve %1: %2").arg(cli.value(serveOpt), error));
      return 1;
    }
    PrintLine(QStringLiteral("HTTP %1").arg(standin.HttpPort()));
  }

  const bool linger = cli.isSet(lingerOpt);
  standin.SetLinger(linger);
  // With --linger a success matches neither branch, so the loop keeps running; a failure ends the
  // program with 1 in both modes.
  QObject::connect(&standin, &mj::standin::Standin::Finished, &app, [linger](bool ok) {
    if (!ok) {
      QCoreApplication::exit(1);
    } else if (!linger) {
      QCoreApplication::exit(0);
    }
  });
  standin.Start();
  return app.exec();
}
