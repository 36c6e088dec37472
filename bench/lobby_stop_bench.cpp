// The client's stop with a busy lobby (its endpoint there, its backlog full)
// that holds what the client told it: the real client, the stand-in server
// and the stand-in lobby as processes on loopback. The stop gives the held
// records their bounded while (2 s), trying the lobby again with pauses
// between; the figure is the CPU time the client spends on its whole stop
// (a link that tried again without pause would spend the while on a core).
#include "bench_app.h"
#include "support/processes.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using mj::test::ClientProcess;
using mj::test::LobbyStandin;
using mj::test::StandinProcess;

// What /proc tells of a process: its state letter and the CPU time it has
// used so far with that of the children it has waited for, in milliseconds.
struct ProcStat {
  char state = 0;  // 0: the process is gone
  double cpuMs = 0;
};
ProcStat ReadProcStat(qint64 pid) {
  QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray stat = f.readAll();
  // The fields after the command name, which may hold blanks: the state is
  // the third field, utime the 14th, stime, cutime and cstime the next three.
  const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
  if (fields.size() < 15 || fields[0].isEmpty()) return {};
  double ticks = 0;
  for (int i = 11; i <= 14; ++i) ticks += fields[i].toDouble();
  return {fields[0].at(0), ticks * 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK))};
}

// The CPU time of the children this process has waited for, in milliseconds.
double WaitedChildrenCpuMs() {
  rusage u{};
  ::getrusage(RUSAGE_CHILDREN, &u);
  const auto ms = [](const timeval &t) { return static_cast<double>(t.tv_sec) * 1000.0 + t.tv_usec / 1000.0; };
  return ms(u.ru_utime) + ms(u.ru_stime);
}

// Ends the client with SIGTERM and measures the CPU time its stop takes:
// what /proc says once it has exited and is not yet waited for (the event
// loop, which waits for it, does not run meanwhile), less what it said just
// before the signal. When the exit is not seen there, what the client cost
// in all when it was waited for stands in: more than the stop, never less.
// -1 when the client did not end.
double TerminateAndMeasureStopCpuMs(ClientProcess &client) {
  const qint64 pid = client.proc.processId();
  const double waitedBefore = WaitedChildrenCpuMs();
  const ProcStat before = ReadProcStat(pid);
  client.proc.terminate();
  QElapsedTimer bound;
  bound.start();
  ProcStat last = before;
  for (ProcStat now; (now = ReadProcStat(pid)).state != 0 && bound.elapsed() < 20000;) {
    last = now;
    if (now.state == 'Z') break;
    ::usleep(2000);
  }
  if (!client.WaitFinished(20000)) return -1;
  if (last.state == 'Z') return last.cpuMs - before.cpuMs;
  return WaitedChildrenCpuMs() - waitedBefore - before.cpuMs;
}

void BM_ClientStopWithABusyLobby(benchmark::State &state) {
  mj::bench::App();
  // The processes' own runtime folder: the lobby's endpoint and the
  // client's single-copy lock live there.
  QTemporaryDir runtime;
  QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QByteArray runtimeBefore = qgetenv("XDG_RUNTIME_DIR");
  qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
  const auto restore = qScopeGuard([&] {
    if (runtimeBefore.isEmpty()) {
      qunsetenv("XDG_RUNTIME_DIR");
    } else {
      qputenv("XDG_RUNTIME_DIR", runtimeBefore);
    }
  });
  double cpuMs = 0;
  for (auto _ : state) {
    StandinProcess server;
    if (!server.Start(QStringLiteral("ignore 24\naccept timeout=10000\nexpect 18 timeout=10000\n"
                                     "send 18 seat=1 v=0,0,0,1\nexpect-close timeout=60000\n"))) {
      state.SkipWithError("the stand-in server did not start");
      return;
    }
    const QString caption = QStringLiteral("Game centre %1").arg(server.port);
    LobbyStandin lobby;
    if (!lobby.Start(caption)) {
      state.SkipWithError("the stand-in lobby did not start");
      return;
    }
    lobby.Command(QStringLiteral("busy"));
    ClientProcess client;
    if (!lobby.WaitLine(QStringLiteral("LOBBY BUSY"), 5000) ||
        !client.Start(
            QStringLiteral("jo$tok$127.0.0.1$%1$Room$0$$0$$$1$%2$Table$0$0$").arg(server.port).arg(caption)) ||
        !client.WaitLine(QStringLiteral("login accepted"), 20000)) {
      state.SkipWithError("the client did not log in beside the busy lobby");
      return;
    }
    QElapsedTimer stop;
    stop.start();
    const double ms = TerminateAndMeasureStopCpuMs(client);
    state.SetIterationTime(static_cast<double>(stop.elapsed()) / 1000.0);
    if (ms < 0) {
      state.SkipWithError("the client did not end");
      return;
    }
    cpuMs += ms;
  }
  state.counters["stop_cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ClientStopWithABusyLobby)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
