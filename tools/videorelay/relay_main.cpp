// mj-videorelay: the video relay between the seats of a table.
//
//   mj-videorelay [--port N] [--listen ADDR] [--cert FILE --key FILE]
//                 [--login-limit SECONDS]
//
// Without a certificate it makes a self-signed one for 127.0.0.1 with
// openssl in a temporary folder and prints "CERT <path>" (the file a client
// names as its CA file). Prints "PORT <n>" once it listens.
#include "relay_server.h"

#include "print_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>
#include <QTemporaryDir>
#include <cstdio>

using mj::tools::PrintLine;

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  QCommandLineParser cli;
  cli.setApplicationDescription(QStringLiteral("Video relay between the seats of a table (TLS)."));
  cli.addHelpOption();
  const QCommandLineOption portOpt(QStringLiteral("port"), QStringLiteral("Port to listen on (0: any free port)."),
                                   QStringLiteral("n"), QStringLiteral("8888"));
  const QCommandLineOption listenOpt(QStringLiteral("listen"), QStringLiteral("Address to listen on."),
                                     QStringLiteral("addr"), QStringLiteral("127.0.0.1"));
  const QCommandLineOption certOpt(QStringLiteral("cert"), QStringLiteral("Certificate (PEM)."), QStringLiteral("file"));
  const QCommandLineOption keyOpt(QStringLiteral("key"), QStringLiteral("Private key (PEM)."), QStringLiteral("file"));
  const QCommandLineOption limitOpt(QStringLiteral("login-limit"),
                                    QStringLiteral("Seconds a connection may stay without logging in."),
                                    QStringLiteral("seconds"), QString::number(mj::relay::kLoginLimitMs / 1000));
  cli.addOptions({portOpt, listenOpt, certOpt, keyOpt, limitOpt});
  cli.process(app);

  bool portOk = false;
  const uint port = cli.value(portOpt).toUInt(&portOk);
  const QHostAddress address(cli.value(listenOpt));
  bool limitOk = false;
  const double limit = cli.value(limitOpt).toDouble(&limitOk);
  if (!portOk || port > 65535 || address.isNull() || cli.isSet(certOpt) != cli.isSet(keyOpt) || !limitOk ||
      !(limit > 0 && limit <= 3600)) {
    std::fputs("usage: mj-videorelay [--port N] [--listen ADDR] [--cert FILE --key FILE] [--login-limit SECONDS]\n",
               stderr);
    return 2;
  }

  QTemporaryDir made;
  QString cert = cli.value(certOpt);
  QString key = cli.value(keyOpt);
  QString error;
  if (!cli.isSet(certOpt)) {
    if (!made.isValid() || !mj::relay::MakeSelfSignedCertificate(made.path(), &cert, &key, &error)) {
      PrintLine(QStringLiteral("FAIL %1").arg(error));
      return 1;
    }
    PrintLine(QStringLiteral("CERT %1").arg(cert));
  }
  mj::relay::RelayServer server;
  server.SetLoginLimit(static_cast<int>(limit * 1000));
  if (!server.SetCertificate(cert, key, &error) || !server.Listen(address, static_cast<quint16>(port), &error)) {
    PrintLine(QStringLiteral("FAIL %1").arg(error));
    return 1;
  }
  PrintLine(QStringLiteral("PORT %1").arg(server.Port()));
  return app.exec();
}
