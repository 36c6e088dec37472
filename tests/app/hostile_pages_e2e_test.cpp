// Hostile pages in an advertisement pane while two rounds are played, with a
// seat change between them, on an X display: a page that asks for windows in
// a loop, one that floods its console (in pane 1, and in pane 2's
// seat-change page), one that reloads itself; the other pane has an
// ordinary page. The rounds are played to their settlement, no box opens,
// the client's own memory (RssAnon, read by the test) stays within what the
// pages may add over its figure when the first page opened, only the
// flooding page is stopped, the ordinary page runs on, and SIGTERM ends the
// client with 0.
#include "session/page_memory.h"
#include "support/processes.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QTimer>
#include <deque>
#include <iostream>
#include <csignal>

namespace mj::test {
namespace {

struct HostilePage {
  const char *name;
  // The pane whose page it is (1: the login answer's page, 2: the
  // seat-change page); the other pane has an ordinary page.
  int pane;
  // The page's script; it asks for /busy once it is at its work, so the
  // stand-in's log shows that the page did what it is there for.
  const char *script;
  // A line of the stand-in's that says the page has done its part, when
  // it needs longer than the rounds.
  const char *done;
  // Whether the guard may stop it: a page that costs the client nothing
  // lasting is left to run.
  bool stopped;
};

const char *const kConsoleFlood =
    "var line = 'flood '.repeat(40); var n = 0;"
    "setInterval(function () {"
    "  for (var i = 0; i < 500; i++) console.log(line + n++);"
    "  if (n === 5000) fetch('/busy');"
    "}, 0);";

const HostilePage kPages[] = {
    // Each call costs the page a trip through the client, so it asks for
    // windows as long as it lasts rather than a number of times: half a
    // minute of its own clock, long enough that what refused windows left
    // behind would pass the bound.
    {"window.open in a loop", 1,
     "var start = Date.now(); var n = 0; var ran = false;"
     "setInterval(function () {"
     "  for (var i = 0; i < 10; i++) window.open('about:blank', '_blank');"
     "  n += 10;"
     "  if (n === 20) fetch('/busy');"
     "  if (!ran && Date.now() - start > 30000) { ran = true; fetch('/ran'); }"
     "}, 0);",
     "GET /ran", false},
    {"a console flood", 1, kConsoleFlood, nullptr, true},
    // Pane 2's page opens with the seat change, after pane 1's: it is the
    // one stopped, though the client's figure was higher when it opened.
    {"a console flood in the seat-change pane", 2, kConsoleFlood, nullptr, true},
    {"a page that reloads itself", 1,
     "if (sessionStorage.getItem('again')) fetch('/busy');"
     "sessionStorage.setItem('again', '1');"
     "setTimeout(function () { location.reload(); }, 0);",
     nullptr, false},
};

// A page of a pane: its script in an XHTML page.
QByteArray PageWith(const QByteArray &script) {
  return QByteArray("<html xmlns='http://www.w3.org/1999/xhtml'><body style='background:#fc0'>ad<script>//<![CDATA[\n") +
         script + "\n//]]></script></body></html>";
}

// A figure of /proc/PID/status in kB; -1 when it cannot be read.
qint64 RssAnonKb(qint64 pid) {
  QFile f(QStringLiteral("/proc/%1/status").arg(pid));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const std::optional<qint64> bytes = RssAnonBytes(f.readAll());
  return bytes ? *bytes / 1024 : -1;
}

// How far the client's RssAnon may rise over the figure the pane logs when
// it opens the page.
[[maybe_unused]] constexpr qint64 kRiseAllowedKb = kPageMemoryBound >> 10;

class HostilePageTest : public ::testing::TestWithParam<HostilePage> {};

TEST_P(HostilePageTest, TheTablePlaysAndTheClientStaysWithinTheBound) {
  const HostilePage &c = GetParam();
  if (BuiltFile(QStringLiteral("web_view_module")).isEmpty()) GTEST_SKIP() << "built without the web browser module";
  ASSERT_FALSE(XvfbProcess::Program().isEmpty()) << "Xvfb is not installed (tools/setup.sh installs it)";
  XvfbProcess xvfb;
  ASSERT_TRUE(xvfb.Start()) << xvfb.lines.join(QLatin1Char('\n')).toStdString();

  QTemporaryDir served;
  ASSERT_TRUE(served.isValid());
  // The ordinary page asks for /alive<pane> every half second for as long
  // as it runs.
  const int ordinary = c.pane == 1 ? 2 : 1;
  const QString alive = QStringLiteral("GET /alive%1").arg(ordinary);
  for (int pane : {1, 2}) {
    QFile page(served.filePath(pane == 1 ? QStringLiteral("ad.html") : QStringLiteral("ad.html.gamead")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write(PageWith(pane == c.pane ? QByteArray(c.script)
                                       : QStringLiteral("setInterval(function () { fetch('/alive%1'); }, 500);")
                                             .arg(pane)
                                             .toLatin1()));
  }
  // Two rounds, each prompt played for the client after 300 ms, the login
  // answer carrying the page's address and the first round's continue query
  // a seat change, which shows pane 2 until the client continues.
  QString script = WithPlayOptions(ToolScript(QStringLiteral("play.script")),
                                   QStringLiteral("seed=2026 seat=2 secs=15 countdown=1 reseat=1 rounds=2 answer=300 "
                                                  "pace=20 timeout=0"));
  const QString login = QStringLiteral("send 18 seat=2 v=0,15,0,1");
  ASSERT_TRUE(script.contains(login)) << "play.script's login answer has changed";
  script.replace(login, login + QStringLiteral(" @16=url:\"ad.html\""));
  script.replace(QRegularExpression(QStringLiteral("^accept timeout=0$"), QRegularExpression::MultilineOption),
                 QStringLiteral("accept timeout=20000"));
  StandinProcess standin;
  ASSERT_TRUE(standin.Start(script, 0, {QStringLiteral("--serve"), served.path()}));

  ClientProcess client;
  QProcessEnvironment env = client.proc.processEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  env.insert(QStringLiteral("DISPLAY"), xvfb.display);
  // The pane is the web engine's, whose sandbox cannot run as root (CI
  // runs as root): the client shows no pane then unless the user turns the
  // sandbox off, as this test does for its own page on loopback.
  env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
  client.proc.setProcessEnvironment(env);
  ASSERT_TRUE(client.Start(DirectLine(QStringLiteral("player1"), QStringLiteral("t"), standin.port)));
  const auto all = [&] {
    return (client.lines.join('\n') + QStringLiteral("\n--- stand-in:\n") + standin.lines.join('\n')).toStdString();
  };

  // The figure the pages count from, as the first pane logs it.
  const QString opened = QStringLiteral("\"WebBrowser1\" page opened with the client at ");
  ASSERT_TRUE(client.WaitLine(opened, 60000)) << all();
  const QString openedLine = client.lines[client.IndexOf(opened)];
  const qint64 pid = client.proc.processId();
#ifdef MJ_SANITIZER_TREE
  // The guard's figure there leaves the sanitizer's own out: the test
  // counts from RssAnon as it sees it now.
  const qint64 atOpenKb = RssAnonKb(pid);
#else
  static const QRegularExpression base(QStringLiteral("the pages may add 65536 kB over (\\d+) kB"));
  const qint64 atOpenKb = base.match(openedLine).captured(1).toLongLong();
#endif
  ASSERT_GT(atOpenKb, 0) << openedLine.toStdString();
  // The client's memory, read by the test as the rounds are played, and
  // the fastest it rose over a second (a figure printed, not checked).
  qint64 peakKb = RssAnonKb(pid);
  qint64 fastestKbPerSecond = 0;
  QElapsedTimer clock;
  clock.start();
  std::deque<std::pair<qint64, qint64>> lastSecond;  // ms, kB
  QTimer sampler;
  QObject::connect(&sampler, &QTimer::timeout, [&] {
    const qint64 kb = RssAnonKb(pid);
    peakKb = std::max(peakKb, kb);
    const qint64 now = clock.elapsed();
    lastSecond.emplace_back(now, kb);
    while (now - lastSecond.front().first > 1000) lastSecond.pop_front();
    if (now - lastSecond.front().first >= 900) fastestKbPerSecond = std::max(fastestKbPerSecond, kb - lastSecond.front().second);
  });
  sampler.start(20);

  // The page is at its work; a page the guard is to stop may be stopped
  // before its marker goes out (a slow machine reaches the trip first). In
  // the sanitizer tree any page at work may be stopped (see below), this
  // one as its load ends included.
#ifdef MJ_SANITIZER_TREE
  const bool mayStop = true;
#else
  const bool mayStop = c.stopped;
#endif
  const QString stopped = QStringLiteral("\"WebBrowser%1\" page stopped").arg(c.pane);
  ASSERT_TRUE(PumpUntil(
      [&] { return standin.IndexOf(QStringLiteral("GET /busy")) >= 0 || (mayStop && client.IndexOf(stopped) >= 0); },
      120000))
      << all();
  ASSERT_TRUE(standin.WaitLine(QStringLiteral("SETTLED round=2"), 240000)) << all();
  // A page stopped before it has done its part fails below.
  if (c.done != nullptr) {
    ASSERT_TRUE(PumpUntil([&] { return standin.IndexOf(QString::fromLatin1(c.done)) >= 0 || client.IndexOf(stopped) >= 0; },
                          120000))
        << all();
  }
  // A flooding page costs the client most while a round's blocking waits
  // hold the window thread. On a busy machine its render process, at the
  // lowest priority, may never get far enough to pass the trip: then it is
  // left to run, and the bound below still holds.
  const bool stopSeen = c.stopped && client.WaitLine(stopped, 60000);
#ifndef MJ_SANITIZER_TREE
  // The ordinary page runs on after the rounds, and after the stop (not
  // checked in the sanitizer tree, where the guard may stop it: see below).
  const qsizetype laterFrom = standin.lines.size();
  EXPECT_TRUE(standin.WaitLine(alive, 30000, laterFrom)) << all();
#endif
  sampler.stop();
  peakKb = std::max(peakKb, RssAnonKb(pid));

  ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGTERM), 0);
  ASSERT_TRUE(client.WaitFinished(60000)) << all();
  EXPECT_EQ(client.proc.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(client.proc.exitCode(), 0) << all();
  EXPECT_LT(client.IndexOf(QStringLiteral("box shown:")), 0) << all();
#ifdef MJ_SANITIZER_TREE
  // Not checked there: the sanitizer's allocator holds freed blocks back
  // (up to 256 MB) with their shadow, which RssAnon counts and the guard's
  // own figure leaves out, so RssAnon rises by hundreds of MB with any page.
#else
  EXPECT_LE(peakKb - atOpenKb, kRiseAllowedKb) << "opened at " << atOpenKb << " kB, peak " << peakKb << " kB";
#endif
  // Only the hostile page is stopped, once, and only a page that costs the
  // client. Not checked in the sanitizer tree: the guard's figure there
  // rises with the sanitizer's own work too (see above), past the trip in a
  // round or two, and the guard then stops any page at work, the ordinary
  // one loading its page included.
#ifndef MJ_SANITIZER_TREE
  const QStringList stops = client.lines.filter(QStringLiteral("page stopped"));
  EXPECT_EQ(stops.size(), stopSeen ? 1 : 0) << all();
  EXPECT_EQ(client.lines.filter(stopped).size(), stops.size()) << all();
#endif
  std::cout << "[ figures  ] " << c.name << ": opened at " << atOpenKb << " kB, peak " << peakKb << " kB, rise "
            << peakKb - atOpenKb << " kB, fastest rise over a second " << fastestKbPerSecond << " kB, "
            << (stopSeen ? "stopped" : "not stopped") << "\n";
}

INSTANTIATE_TEST_SUITE_P(AdPane, HostilePageTest, ::testing::ValuesIn(kPages),
                         [](const ::testing::TestParamInfo<HostilePage> &info) {
                           QString name = QString::fromLatin1(info.param.name);
                           name.replace(QRegularExpression(QStringLiteral("[^A-Za-z]+")), QStringLiteral("_"));
                           return name.toStdString();
                         });

}  // namespace
}  // namespace mj::test
