// mj-videorelay: the video relay between the seats of a table.
//
//   mj-videorelay [--port N] [--listen ADDR] [--cert FILE --key FILE]
//                 [--login-limit SECONDS] [--silent-limit SECONDS]
//                 [--handshake-limit SECONDS] [--connections N]
//                 [--connections-per-address N] [--handshakes N]
//                 [--handshakes-per-address N]
//
// Without a certificate it makes a self-signed one for 127.0.0.1 with
// openssl in a temporary folder and prints "CERT <path>" (the file a client
// names as its CA file). Prints "PORT <n>" once it listens. SIGTERM,
// SIGINT and SIGHUP end it through its ordinary exit, so the temporary
// folder goes with it.
#include "relay_server.h"

#include "platform/end_signals.h"
#include "platform/print_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

using mj::PrintLine;

namespace {

// Room for every connection and handshake the limits allow (and the files
// the relay keeps for itself), as far as the system's hard limit goes; the
// number of files the relay may then open, or -1 when there is no limit.
long long RaiseFileLimit(const mj::relay::RelayLimits &limits) {
#ifdef Q_OS_UNIX
  rlimit r{};
  if (getrlimit(RLIMIT_NOFILE, &r) != 0) return -1;
  const rlim_t want = static_cast<rlim_t>(limits.connections) + static_cast<rlim_t>(limits.handshakes) +
                      static_cast<rlim_t>(mj::relay::kReservedFiles);
  if (r.rlim_cur != RLIM_INFINITY && r.rlim_cur < want) {
    r.rlim_cur = r.rlim_max == RLIM_INFINITY ? want : std::min(want, r.rlim_max);
    if (setrlimit(RLIMIT_NOFILE, &r) != 0) getrlimit(RLIMIT_NOFILE, &r);
  }
  return r.rlim_cur == RLIM_INFINITY ? -1 : static_cast<long long>(r.rlim_cur);
#else
  (void)limits;
  return -1;
#endif
}

// A limit given in seconds (up to an hour), in milliseconds; false when it
// is no such number.
bool Seconds(const QString &text, int *ms) {
  bool ok = false;
  const double s = text.toDouble(&ok);
  if (!ok || !(s > 0 && s <= 3600)) return false;
  *ms = static_cast<int>(s * 1000);
  return *ms > 0;
}

// A count from 1 to 100000.
bool Count(const QString &text, int *n) {
  bool ok = false;
  const int v = text.toInt(&ok);
  if (!ok || v < 1 || v > 100000) return false;
  *n = v;
  return true;
}

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  QCommandLineParser cli;
  cli.setApplicationDescription(QStringLiteral("Video relay between the seats of a table (TLS)."));
  cli.addHelpOption();
  const mj::relay::RelayLimits defaults;
  const QCommandLineOption portOpt(QStringLiteral("port"), QStringLiteral("Port to listen on (0: any free port)."),
                                   QStringLiteral("n"), QStringLiteral("8888"));
  const QCommandLineOption listenOpt(QStringLiteral("listen"), QStringLiteral("Address to listen on."),
                                     QStringLiteral("addr"), QStringLiteral("127.0.0.1"));
  const QCommandLineOption certOpt(QStringLiteral("cert"), QStringLiteral("Certificate (PEM)."), QStringLiteral("file"));
  const QCommandLineOption keyOpt(QStringLiteral("key"), QStringLiteral("Private key (PEM)."), QStringLiteral("file"));
  auto seconds = [](const char *name, const char *what, int ms) {
    return QCommandLineOption(QString::fromLatin1(name), QString::fromLatin1(what), QStringLiteral("seconds"),
                              QString::number(ms / 1000.0));
  };
  auto count = [](const char *name, const char *what, int n) {
    return QCommandLineOption(QString::fromLatin1(name), QString::fromLatin1(what), QStringLiteral("n"),
                              QString::number(n));
  };
  const QCommandLineOption limitOpt =
      seconds("login-limit", "Seconds a connection may stay without logging in.", defaults.loginMs);
  const QCommandLineOption silentOpt =
      seconds("silent-limit", "Seconds a new connection may stay without sending anything.", defaults.silentMs);
  const QCommandLineOption handshakeOpt =
      seconds("handshake-limit", "Seconds a new connection may take for its TLS handshake.", defaults.handshakeMs);
  const QCommandLineOption connOpt = count("connections", "Connections at most.", defaults.connections);
  const QCommandLineOption connAddrOpt =
      count("connections-per-address", "Connections at most from one address.", defaults.connectionsPerAddress);
  const QCommandLineOption shakeOpt = count("handshakes", "Handshakes under way at most.", defaults.handshakes);
  const QCommandLineOption shakeAddrOpt = count("handshakes-per-address", "Handshakes under way at most from one address.",
                                                defaults.handshakesPerAddress);
  cli.addOptions({portOpt, listenOpt, certOpt, keyOpt, limitOpt, silentOpt, handshakeOpt, connOpt, connAddrOpt,
                  shakeOpt, shakeAddrOpt});
  cli.process(app);

  bool portOk = false;
  const uint port = cli.value(portOpt).toUInt(&portOk);
  const QHostAddress address(cli.value(listenOpt));
  mj::relay::RelayLimits limits;
  const bool limitsOk = Seconds(cli.value(limitOpt), &limits.loginMs) &&
                        Seconds(cli.value(silentOpt), &limits.silentMs) &&
                        Seconds(cli.value(handshakeOpt), &limits.handshakeMs) &&
                        Count(cli.value(connOpt), &limits.connections) &&
                        Count(cli.value(connAddrOpt), &limits.connectionsPerAddress) &&
                        Count(cli.value(shakeOpt), &limits.handshakes) &&
                        Count(cli.value(shakeAddrOpt), &limits.handshakesPerAddress) && limits.Valid();
  if (!portOk || port > 65535 || address.isNull() || cli.isSet(certOpt) != cli.isSet(keyOpt) || !limitsOk) {
    std::fputs("usage: mj-videorelay [--port N] [--listen ADDR] [--cert FILE --key FILE] [--login-limit SECONDS]\n"
               "       [--silent-limit SECONDS] [--handshake-limit SECONDS] [--connections N]\n"
               "       [--connections-per-address N] [--handshakes N] [--handshakes-per-address N]\n"
               "(each address's share at most the whole)\n",
               stderr);
    return 2;
  }
  // Out of files, the relay could take no connection and refuse none: the
  // limits stay within what it may open.
  const long long files = RaiseFileLimit(limits);
  if (files >= 0) {
    const mj::relay::RelayLimits fitted = mj::relay::FitToFiles(limits, files);
    if (fitted.connections != limits.connections || fitted.handshakes != limits.handshakes) {
      PrintLine(QStringLiteral("LIMITS %1 connections, %2 handshakes: the relay may open %3 files")
                    .arg(fitted.connections)
                    .arg(fitted.handshakes)
                    .arg(files));
    }
    limits = fitted;
  }

  // A request to end leaves the event loop, and the folder below is
  // removed on the way out; one that comes before the loop runs waits for
  // it.
  mj::EndSignals endSignals([](int) { QCoreApplication::quit(); });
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
  server.SetLimits(limits);
  if (!server.SetCertificate(cert, key, &error) || !server.Listen(address, static_cast<quint16>(port), &error)) {
    PrintLine(QStringLiteral("FAIL %1").arg(error));
    return 1;
  }
  PrintLine(QStringLiteral("PORT %1").arg(server.Port()));
  return app.exec();
}
