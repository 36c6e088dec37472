// The advertisement panes of the client, on an X display of the test's own
// (Xvfb, the web engine drawing through GL there), against the stand-in,
// which serves two pages whose scripts colour them: once the login answer's
// page has loaded, pane 1 stands on the bird picture with the bird's design
// size and the window shows the page's colour there; once the seat change
// shows, pane 2 stands under its picture, as wide and twice as high and
// wholly on the table, and the window shows the second page's colour
// there. At the three screen sizes, each in a process of its own on the
// display. tools/ad-panes-screenshot.sh runs the same scenario offscreen
// for docs/ad-panes.png.
#include "app/client_app.h"
#include "commands/round_settlement.h"
#include "session/ui/web_ad_pane.h"
#include "support/client_on_standin.h"
#include "support/processes.h"
#include "support/still_pictures.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <cmath>
#include <iostream>

namespace mj {
namespace {

// Set in the environment of the scenario's own process: the screen size
// the client lays its table out for, as WIDTHxHEIGHT.
constexpr char kScenarioVar[] = "MJ_TEST_AD_PANES_SCREEN";

// The two pages' own colours, which nothing on the table has.
constexpr QRgb kPageOne = 0xffe0148c;
constexpr QRgb kPageTwo = 0xff14c8e0;

// A page that its own script colours: only a page taken as a web page
// runs it.
QByteArray Page(QRgb colour) {
  return QStringLiteral("<!DOCTYPE html><html><head><style>html, body { margin: 0; height: 100%; }</style></head>"
                        "<body><script>document.body.style.background = '%1';</script></body></html>")
      .arg(QColor(colour).name())
      .toUtf8();
}

// The demo table with the address of the served page ad.html in its login
// answer, and, once the players are seated, a continue query that asks for
// a re-seating (byte 11) and shows the seat change at once (byte 13).
QString AdPagesScript() {
  QString s = test::DemoScript();
  const QString login = QStringLiteral("send 18 seat=1 v=0,3,0,1");
  const QString keep = QStringLiteral("# Keep the table");
  if (!s.contains(login) || !s.contains(keep)) return {};
  s.replace(login, login + QStringLiteral(" @16=url:\"ad.html\""));
  s.replace(keep, QStringLiteral("send 16 seat=1 v=0,1,1,0\n\n") + keep);
  return s;
}

// The share of the pixels of 'part' (window coordinates) that have the
// colour, as the window system shows the window.
double ShareOfColour(QWidget &window, const QRect &part, QRgb colour) {
  if (part.isEmpty()) return 0;
  const QImage shot =
      window.screen()->grabWindow(window.winId(), part.x(), part.y(), part.width(), part.height()).toImage();
  if (shot.size() != part.size()) return 0;
  qint64 hits = 0;
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) hits += (shot.pixel(x, y) | 0xff000000) == colour ? 1 : 0;
  }
  return static_cast<double>(hits) / (static_cast<double>(shot.width()) * shot.height());
}

// What of the pane's view the window shows (the table clips it), in window
// coordinates.
QRect ShownPart(QWidget &window, QWidget &table, QWidget &view) {
  const QRect onTable = view.geometry().intersected(table.rect());
  return QRect(table.mapTo(&window, onTable.topLeft()), onTable.size());
}

TEST(AdPanesScenario, OnTheTable) {
  const QStringList size = qEnvironmentVariable(kScenarioVar).split(QLatin1Char('x'));
  if (size.size() != 2) {
    GTEST_SKIP() << "run by AdPanesEndToEnd in a process of its own, and by tools/ad-panes-screenshot.sh";
  }
  const QSize screen(size[0].toInt(), size[1].toInt());
  ASSERT_FALSE(screen.isEmpty());

  QTemporaryDir served;
  ASSERT_TRUE(served.isValid());
  for (const auto &[name, colour] : {std::pair{"ad.html", kPageOne}, std::pair{"ad.html.gamead", kPageTwo}}) {
    QFile f(served.filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Page(colour));
  }
  const QString script = AdPagesScript();
  ASSERT_FALSE(script.isEmpty()) << "demo.script's login answer has changed";

  test::ClientOnStandin run(screen);
  ASSERT_TRUE(run.server.Start(script, 0, {QStringLiteral("--serve"), served.path()}));
  ASSERT_EQ(run.client.Start(test::DirectLine(QStringLiteral("player1"), QStringLiteral("t"), run.server.port)), -1);
  MainForm &window = run.client.form();
  TableSurface &table = window.surface();
  WebAdPanes *ads = window.ads();
  ASSERT_NE(ads, nullptr);
  const Scale scale = run.client.data().table.scale;
  EXPECT_EQ(scale.Small(), screen.width() < 1024);

  // Pane 1: shown by the login answer, placed again by its page's load.
  // Both views are made as the client starts, hidden; a view goes only
  // with its page, stopped by the memory guard.
  WebAdPane &one = ads->pane1();
  WebAdPane &two = ads->pane2();
  QPointer<QWidget> view1 = one.view();
  QPointer<QWidget> view2 = two.view();
  ASSERT_FALSE(view1.isNull());
  ASSERT_FALSE(view2.isNull());
  // In the sanitizer tree the guard's figure rises with the sanitizer's own
  // work too, fast enough for the guard to stop a page that is at work:
  // there the scenario ends where a page was stopped (the normal tree sees
  // both pages to the end). Elsewhere a stop fails it.
  const auto gone = [&] { return view1.isNull() || view2.isNull(); };
  const auto stopped = [&] {
    if (!gone()) return false;
#ifdef MJ_SANITIZER_TREE
    std::cout << "a page was stopped by the memory guard on the sanitizer's own growth; the scenario ends here\n";
    return true;
#else
    ADD_FAILURE() << "a page was stopped: pane " << (view1.isNull() ? 1 : 2);
    return true;
#endif
  };
  ASSERT_TRUE(test::PumpUntil([&] { return gone() || view1->isVisible(); }, 20000))
      << run.server.lines.join('\n').toStdString();
  if (stopped()) return;
  const QRect bird = table.Bird()->geometry();
  const QSize birdSize(static_cast<int>(std::lround(82 * scale.x)), static_cast<int>(std::lround(80 * scale.y)));
  const QRect expected1(bird.topLeft() + QPoint(2, 2), birdSize);
  EXPECT_TRUE(test::PumpUntil(
      [&] { return gone() || ShareOfColour(window, ShownPart(window, table, *view1), kPageOne) > 0.9; }, 20000));
  if (stopped()) return;
  EXPECT_EQ(view1->geometry(), expected1);
  EXPECT_EQ(view1->parentWidget(), &table);
  EXPECT_GE(run.server.IndexOf(QStringLiteral("GET /ad.html 200")), 0) << run.server.lines.join('\n').toStdString();

  // Pane 2: shown under the seat-change picture while the seat change runs.
  // The seat change's picture is made when it is first placed.
  QLabel *shuffle = nullptr;
  ASSERT_TRUE(test::PumpUntil(
      [&] {
        shuffle = table.findChild<QLabel *>(QStringLiteral("ImgShuffle"));
        return gone() || (shuffle != nullptr && shuffle->isVisible() && view2->isVisible());
      },
      20000))
      << "picture " << (shuffle != nullptr && shuffle->isVisible()) << ", pane 2 "
      << (view2.isNull() ? "none" : (view2->isVisible() ? "shown" : "hidden"));
  if (stopped()) return;
  const QRect picture = shuffle->geometry();
  EXPECT_EQ(view2->geometry(), QRect(picture.left(), picture.bottom() + 1, picture.width(), 2 * picture.height()));
  // The table shows the whole pane.
  EXPECT_TRUE(table.rect().contains(view2->geometry()))
      << "pane 2 at " << view2->geometry().x() << "," << view2->geometry().y() << " " << view2->geometry().width()
      << "x" << view2->geometry().height() << " on a table of " << table.width() << "x" << table.height();
  const QRect shown2 = ShownPart(window, table, *view2);
  ASSERT_FALSE(shown2.isEmpty()) << "the table leaves the second pane no room";
  EXPECT_TRUE(test::PumpUntil(
      [&] { return gone() || ShareOfColour(window, shown2, kPageTwo) > 0.9; }, 20000));
  if (stopped()) return;
  EXPECT_GE(run.server.IndexOf(QStringLiteral("GET /ad.html.gamead 200")), 0);
  // Pane 1 still shows its page.
  EXPECT_GT(ShareOfColour(window, ShownPart(window, table, *view1), kPageOne), 0.9);

  if (test::TakesPictures()) {
    // The member badges' shine held at its first picture; then the seat
    // change's caption held at its first text, whatever step its timer had
    // come to (nothing runs between it and the picture).
    test::SettleForPicture(run.client.data().table, table);
    auto *caption = table.findChild<QLabel *>(QStringLiteral("LblShuffle"));
    ASSERT_NE(caption, nullptr);
    caption->setText(ShuffleText()[0]);
    EXPECT_TRUE(window.grab().save(qEnvironmentVariable("MJ_SNAP_DIR") + QStringLiteral("/ad-panes.png")));
  }
}

TEST(AdPanesEndToEnd, ThePagesShowOnTheTableAtEveryScreenSize) {
  if (qEnvironmentVariableIsSet(kScenarioVar)) GTEST_SKIP() << "the scenario's own process";
#ifndef MJ_HAVE_WEBENGINE
  GTEST_SKIP() << "built without the web browser module";
#else
  ASSERT_FALSE(test::XvfbProcess::Program().isEmpty()) << "Xvfb is not installed (tools/setup.sh installs it)";
  test::XvfbProcess xvfb;
  ASSERT_TRUE(xvfb.Start()) << xvfb.lines.join(QLatin1Char('\n')).toStdString();
  for (const char *screen : {"1280x1024", "1024x768", "800x600"}) {
    SCOPED_TRACE(screen);
    test::LineProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kScenarioVar), QString::fromLatin1(screen));
    env.remove(QStringLiteral("MJ_SNAP_DIR"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), xvfb.display);
    // The GL support Qt chooses by itself, which the web engine draws with.
    env.remove(QStringLiteral("QT_XCB_GL_INTEGRATION"));
    // The web engine's sandbox cannot run as root (CI runs as root): the
    // client shows no pane then unless the user turns the sandbox off, as
    // this test does for the stand-in's pages on loopback.
    env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    child.proc.setProcessEnvironment(env);
    child.proc.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_filter=AdPanesScenario.*")});
    ASSERT_TRUE(child.proc.waitForStarted(10000));
    ASSERT_TRUE(child.WaitFinished(100000)) << child.lines.join('\n').toStdString();
    const QString output = child.lines.join('\n');
    EXPECT_EQ(child.proc.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.proc.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
  }
#endif
}

}  // namespace
}  // namespace mj
