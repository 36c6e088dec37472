// The table while the browser starts for its first page, on an X display of
// the test's own (Xvfb): the real client, started by the stand-in lobby,
// logs in to the stand-in, whose login answer carries a page's address.
// From the login answer until well after the page has shown, a grabber (this
// program again, as a client of the display) takes the screen as fast as it
// can: no picture of the table may be black or blank, and the window
// thread keeps answering the lobby, which asks every 200 ms.
#include "support/lobby_process.h"
#include "table/table_layout.h"
#include "support/processes.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <poll.h>
#include <unistd.h>

namespace mj {
namespace {

using namespace mj::test;

// Set in the environment of the grabber's own process: the part of the
// screen it takes, as X,Y,WIDTH,HEIGHT.
constexpr char kGrabberVar[] = "MJ_TEST_SCREEN_GRABBER";
// The X display's screen, on which the table window takes the place its
// fit gives it.
constexpr QSize kScreen(1280, 1024);
// The page's own colour, which nothing on the table has.
constexpr QRgb kPage = 0xffe0148c;

// What one picture of the screen holds, counted over every second pixel of
// every second row: pure black pixels, the commonest colour's pixels and
// the page's colour's.
struct Picture {
  qint64 sampled = 0;
  qint64 black = 0;
  qint64 commonest = 0;
  qint64 page = 0;
};

Picture Look(const QImage &image) {
  Picture p;
  QHash<QRgb, qint64> counts;
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < rgb.height(); y += 2) {
    const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); x += 2) {
      const QRgb c = line[x] | 0xff000000;
      ++p.sampled;
      p.black += c == 0xff000000 ? 1 : 0;
      p.page += c == kPage ? 1 : 0;
      ++counts[c];
    }
  }
  for (const qint64 n : counts) p.commonest = std::max(p.commonest, n);
  return p;
}

// The grabber: takes the table window's part of the screen as fast as it
// can and prints what each picture holds ("PICTURE sampled black commonest
// page"), until its standard input ends.
TEST(ScreenGrabber, TakesTheScreenUntilItsInputEnds) {
  const QStringList part = qEnvironmentVariable(kGrabberVar).split(QLatin1Char(','));
  if (part.size() != 4) GTEST_SKIP() << "run by BrowserStartEndToEnd in a process of its own";
  const QRect window(part[0].toInt(), part[1].toInt(), part[2].toInt(), part[3].toInt());
  ASSERT_FALSE(window.isEmpty());
  QScreen *screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->size(), kScreen);
  std::printf("GRABBER READY\n");
  std::fflush(stdout);
  QElapsedTimer lasted;
  lasted.start();
  // Bounded: a test that forgets the grabber still ends.
  while (lasted.elapsed() < 300000) {
    pollfd in{STDIN_FILENO, POLLIN, 0};
    if (::poll(&in, 1, 0) > 0) {
      char c = 0;
      if (::read(STDIN_FILENO, &c, 1) <= 0) break;
    }
    const Picture p = Look(screen->grabWindow(0, window.x(), window.y(), window.width(), window.height()).toImage());
    std::printf("PICTURE %lld %lld %lld %lld\n", static_cast<long long>(p.sampled), static_cast<long long>(p.black),
                static_cast<long long>(p.commonest), static_cast<long long>(p.page));
    std::fflush(stdout);
  }
}

// A picture of the window is black or blank when a third of it is pure
// black, or nine tenths of it one colour: the table has neither.
bool BlackOrBlank(const Picture &p) { return p.sampled == 0 || p.black * 3 >= p.sampled || p.commonest * 10 >= p.sampled * 9; }

Picture Parse(const QString &line) {
  const QStringList f = line.split(QLatin1Char(' '));
  if (f.size() != 5) return {};
  return Picture{f[1].toLongLong(), f[2].toLongLong(), f[3].toLongLong(), f[4].toLongLong()};
}

TEST(BrowserStartEndToEnd, TheTableStaysDrawnAndAnswersWhileTheBrowserStarts) {
  if (qEnvironmentVariableIsSet(kGrabberVar)) GTEST_SKIP() << "the grabber's own process";
#ifndef MJ_HAVE_WEBENGINE
  GTEST_SKIP() << "built without the web browser module";
#else
  ASSERT_FALSE(XvfbProcess::Program().isEmpty()) << "Xvfb is not installed (tools/setup.sh installs it)";
  XvfbProcess xvfb;
  ASSERT_TRUE(xvfb.Start()) << xvfb.lines.join(QLatin1Char('\n')).toStdString();
  QProcessEnvironment display = QProcessEnvironment::systemEnvironment();
  display.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  display.insert(QStringLiteral("DISPLAY"), xvfb.display);
  // The GL support Qt chooses by itself, which the web engine draws with.
  display.remove(QStringLiteral("QT_XCB_GL_INTEGRATION"));

  // The grabber, on the display before the client.
  LineProcess grabber;
  QProcessEnvironment grabberEnv = display;
  const QRect window = FitWindowToScreen(kScreen).window;
  grabberEnv.insert(QString::fromLatin1(kGrabberVar),
                    QStringLiteral("%1,%2,%3,%4").arg(window.x()).arg(window.y()).arg(window.width()).arg(window.height()));
  grabber.proc.setProcessEnvironment(grabberEnv);
  grabber.proc.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ScreenGrabber.*")});
  ASSERT_TRUE(grabber.proc.waitForStarted(10000));
  ASSERT_TRUE(grabber.WaitLine(QStringLiteral("GRABBER READY"), 60000)) << grabber.lines.join('\n').toStdString();

  QTemporaryDir served;
  ASSERT_TRUE(served.isValid());
  {
    QFile page(served.filePath(QStringLiteral("ad.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write(QStringLiteral("<!DOCTYPE html><html><head><style>html, body { margin: 0; height: 100%; }</style></head>"
                              "<body><script>document.body.style.background = '%1';</script></body></html>")
                   .arg(QColor(kPage).name())
                   .toUtf8());
  }
  QString script = DemoScript();
  const QString login = QStringLiteral("send 18 seat=1 v=0,3,0,1");
  ASSERT_TRUE(script.contains(login)) << "demo.script's login answer has changed";
  script.replace(login, login + QStringLiteral(" @16=url:\"ad.html\""));
  StandinProcess standin;
  ASSERT_TRUE(standin.Start(script, 0, {QStringLiteral("--serve"), served.path()}));

  const QString caption = QStringLiteral("Game centre %1").arg(standin.port);
  LobbyStandin lobby;
  ASSERT_TRUE(lobby.Start(caption));
  ClientProcess client;
  QProcessEnvironment env = client.proc.processEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  env.insert(QStringLiteral("DISPLAY"), xvfb.display);
  env.remove(QStringLiteral("QT_XCB_GL_INTEGRATION"));
  // The web engine's sandbox cannot run as root (CI runs as root): the
  // client shows no pane then unless the user turns the sandbox off, as
  // this test does for the stand-in's page on loopback.
  env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
  client.proc.setProcessEnvironment(env);
  ASSERT_TRUE(client.Start(
      QStringLiteral("player1$t$127.0.0.1$%1$Room$0$$0$$$1$%2$Table$0$0$").arg(standin.port).arg(caption)));
  const auto all = [&] {
    return (client.lines.join('\n') + QStringLiteral("\n--- stand-in:\n") + standin.lines.join('\n') +
            QStringLiteral("\n--- lobby:\n") + lobby.lines.join('\n'))
        .toStdString();
  };
  ASSERT_TRUE(lobby.WaitLine(QStringLiteral("LOBBY CONNECTED"), 60000)) << all();

  // The lobby asks every 200 ms; each question's answer is timed from the
  // question (answers come in order).
  QElapsedTimer clock;
  clock.start();
  QList<qint64> asked;
  qsizetype answered = 0;
  qint64 longest = 0;
  const auto answers = [&] {
    return lobby.lines.filter(QRegularExpression(QStringLiteral("^LOBBY RECV msg=(1125|1024) "))).size();
  };
  QTimer ask;
  QObject::connect(&ask, &QTimer::timeout, [&] {
    for (const qsizetype now = answers(); answered < now && answered < asked.size(); ++answered) {
      longest = std::max(longest, clock.elapsed() - asked[answered]);
    }
    if (answered < asked.size()) longest = std::max(longest, clock.elapsed() - asked[answered]);
    asked << clock.elapsed();
    lobby.Command(QStringLiteral("send 1125"));
  });
  ask.start(200);

  // From the login answer (which opens the page) on, every picture counts.
  const QString opened = QStringLiteral("\"WebBrowser1\" page opened");
  ASSERT_TRUE(client.WaitLine(opened, 60000)) << all();
  const qsizetype from = grabber.lines.size();
  // In the sanitizer tree the memory guard's figure rises fast with the
  // sanitizer's own work, and the guard may stop the page as its load ends:
  // the table is then looked at until the stop. Elsewhere a stop fails.
  const auto pageStopped = [&] { return client.IndexOf(QStringLiteral("\"WebBrowser1\" page stopped")) >= 0; };
  ASSERT_TRUE(PumpUntil(
      [&] { return client.IndexOf(QStringLiteral("\"WebBrowser1\" page loaded")) >= 0 || pageStopped(); }, 120000))
      << all();
#ifdef MJ_SANITIZER_TREE
  const bool mayStop = true;
#else
  const bool mayStop = false;
#endif
  // The page on screen, then pictures for two more seconds.
  EXPECT_TRUE(PumpUntil(
      [&] {
        const QString last = grabber.lines.isEmpty() ? QString() : grabber.lines.last();
        return (last.startsWith(QStringLiteral("PICTURE")) && Parse(last).page > 0) || (mayStop && pageStopped());
      },
      60000))
      << "the page never showed";
  EXPECT_TRUE(mayStop || !pageStopped()) << all();
  PumpUntil([] { return false; }, 2000);
  ask.stop();
  PumpUntil([&] { return answers() >= asked.size(); }, 30000);
  grabber.proc.closeWriteChannel();
  ASSERT_TRUE(grabber.WaitFinished(60000));

  int pictures = 0;
  int bad = 0;
  QString firstBad;
  for (qsizetype i = from; i < grabber.lines.size(); ++i) {
    if (!grabber.lines[i].startsWith(QStringLiteral("PICTURE"))) continue;
    ++pictures;
    if (BlackOrBlank(Parse(grabber.lines[i]))) {
      if (bad++ == 0) firstBad = grabber.lines[i];
    }
  }
  std::cout << "[ figures  ] " << pictures << " pictures from the login answer on, " << bad
            << " black or blank; the lobby's longest wait for an answer " << longest << " ms\n";
  EXPECT_GE(pictures, 5) << "the grabber took too few pictures to tell";
  EXPECT_EQ(bad, 0) << "the first: " << firstBad.toStdString() << " (sampled black commonest page)";
  // Every question answered, none after a long wait: a wide margin, which
  // only a window thread held for many seconds passes.
  EXPECT_EQ(answers(), asked.size()) << all();
  EXPECT_LT(longest, 15000) << all();

  const qint64 pid = client.proc.processId();
  ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGTERM), 0);
  ASSERT_TRUE(client.WaitFinished(60000)) << all();
  EXPECT_EQ(client.proc.exitCode(), 0) << all();
#endif
}

}  // namespace
}  // namespace mj
