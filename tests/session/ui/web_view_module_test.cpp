// The browser module's page as a page sees it (no file chooser, no console
// in the client's log, refused links reported from the event loop), and
// the guard on what a pane's page may cost, through the pane's wiring.
#include "session/ui/web_ad_pane.h"
#include "session/ui/web_view_module.h"

#include "support/category_log.h"
#include "support/pump.h"
#include "support/test_http_server.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLibrary>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <memory>

namespace mj {
namespace {

using test::CategoryLog;
using test::PumpUntil;

// A test's own pages on the loopback address, with the browser's sandbox
// off while they live (as root the browser runs only so); the client
// itself never disables it. The server says text/xml, so pages are XHTML.
struct TestsOwnPages {
  TestsOwnPages() {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    listening = http.Listen();
  }
  ~TestsOwnPages() { qunsetenv("QTWEBENGINE_DISABLE_SANDBOX"); }
  QString Serve(const QString &path, const QByteArray &body) {
    http.Serve(path, body);
    return http.Url(path);
  }
  TestHttpServer http;
  bool listening = false;
};

QByteArray Page(const QByteArray &body, const QByteArray &script) {
  return "<html xmlns='http://www.w3.org/1999/xhtml'><head><title>page</title></head><body style='margin:0'>" + body + "<script>//<![CDATA[\n" +
         script + "\n//]]></script></body></html>";
}

// The module as the pane loads it; its view lives on 'table'.
struct Module {
  Module() : library(AdBrowserModulePath()) {
    make = reinterpret_cast<MakeAdBrowserFn>(library.resolve(kMakeAdBrowserSymbol));
    setUrl = reinterpret_cast<SetAdBrowserUrlFn>(library.resolve(kSetAdBrowserUrlSymbol));
  }
  QLibrary library;
  MakeAdBrowserFn make = nullptr;
  SetAdBrowserUrlFn setUrl = nullptr;
};

// Whether pid has ended (gone, or a child its parent has not yet reaped).
bool ProcessGone(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return true;
  const QByteArray text = stat.readAll();
  const qsizetype close = text.lastIndexOf(')');
  const char state = close >= 0 && close + 2 < text.size() ? text[close + 2] : '?';
  return state == 'Z' || state == 'X';
}

QString Title(QWidget *view) { return view->property("title").toString(); }

// A link the hooks refuse is said in the log once the browser's call has
// returned: a line written inside it would run the client's log handler
// inside the browser.
TEST(WebViewModule, ARefusedLinkIsLoggedFromTheEventLoop) {
#ifndef MJ_HAVE_WEBENGINE
  GTEST_SKIP() << "built without the web browser module";
#else
  TestsOwnPages pages;
  ASSERT_TRUE(pages.listening);
  const QString url = pages.Serve(QStringLiteral("/go.html"), Page("<iframe src='data:text/plain,x'/>", ""));
  Module module;
  ASSERT_NE(module.make, nullptr) << module.library.errorString().toStdString();
  CategoryLog log("mj.session.webpane");
  const auto refusedLines = [&log] { return log.lines().filter(QStringLiteral("navigation refused:")).size(); };
  // What the log held when the event loop next ran after each refusal.
  QList<qsizetype> seenNext;
  AdBrowserHooks hooks;
  hooks.allowed = [&](const QUrl &u) {
    const bool ok = AdUrlAllowed(u);
    if (!ok) QMetaObject::invokeMethod(qApp, [&] { seenNext << refusedLines(); }, Qt::QueuedConnection);
    return ok;
  };
  QWidget table;
  table.resize(300, 200);
  QWidget *view = module.make(&table, hooks);
  table.show();
  module.setUrl(view, QUrl(url));
  ASSERT_TRUE(PumpUntil([&] { return refusedLines() >= 1 && !seenNext.isEmpty(); }, 60000))
      << log.lines().join('\n').toStdString();
  EXPECT_EQ(seenNext.first(), 0) << "the line was written inside the browser's call";
  EXPECT_EQ(log.lines().filter(QStringLiteral("navigation refused:")).first().toStdString(),
            "navigation refused: \"data\"");
#endif
}

// A click on a file field opens no file chooser: a box over the table,
// run inside the browser's call.
TEST(WebViewModule, AFileFieldOpensNoChooser) {
#ifndef MJ_HAVE_WEBENGINE
  GTEST_SKIP() << "built without the web browser module";
#else
  TestsOwnPages pages;
  ASSERT_TRUE(pages.listening);
  const QString url = pages.Serve(
      QStringLiteral("/file.html"),
      Page("<input id='f' type='file' style='position:absolute;left:0;top:0;width:200px;height:100px'/>",
           "var f = document.getElementById('f');"
           "f.addEventListener('click', function () { document.title = 'clicked'; });"
           "document.title = 'ready';"));
  QWidget table;
  table.resize(300, 200);
  PageMemoryGuard memory{PageMemoryGuard::Ports{}};
  WebAdPane pane(&table, QStringLiteral("WebBrowser1"), memory);
  pane.SetGeometry(QRect(0, 0, 200, 100));
  table.show();
  ASSERT_TRUE(pane.Navigate(QUrl(url)));
  pane.Show();
  ASSERT_NE(pane.view(), nullptr);
  ASSERT_TRUE(PumpUntil([&] { return Title(pane.view()) == QStringLiteral("ready"); }, 60000));
  // Any box that opens is noted and closed, so the test ends either way.
  QStringList boxes;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&boxes] {
    for (QWidget *w : QApplication::topLevelWidgets()) {
      if (auto *box = qobject_cast<QDialog *>(w); box && box->isVisible()) {
        boxes << QString::fromLatin1(box->metaObject()->className());
        box->reject();
      }
    }
  });
  closer.start(20);
  // The browser takes input on its own child widget, as a player's click.
  QWidget *input = pane.view()->focusProxy() != nullptr ? pane.view()->focusProxy() : pane.view();
  ASSERT_TRUE(PumpUntil([&] { return input->isVisible(); }, 10000));
  // The browser drops input that comes before the page's first frame is
  // drawn, which a busy machine can delay past the script's end: the click
  // is made again each second until the page has seen one.
  bool clicked = false;
  for (int attempt = 0; attempt < 30 && !clicked; ++attempt) {
    QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(100, 50));
    clicked = PumpUntil([&] { return Title(pane.view()) == QStringLiteral("clicked"); }, 1000);
  }
  ASSERT_TRUE(clicked) << "the click did not reach the page";
  // The browser asks for a chooser right after the page's click handler.
  PumpUntil([&] { return !boxes.isEmpty(); }, 1500);
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1String(", ")).toStdString();
#endif
}

// What a page writes to its console is not the client's log.
TEST(WebViewModule, APagesConsoleStaysOutOfTheLog) {
#ifndef MJ_HAVE_WEBENGINE
  GTEST_SKIP() << "built without the web browser module";
#else
  TestsOwnPages pages;
  ASSERT_TRUE(pages.listening);
  const QString url = pages.Serve(QStringLiteral("/console.html"),
                                  Page("", "console.error('page-says-error'); console.warn('page-says-warn');"
                                           "console.log('page-says-log'); document.title = 'said';"));
  CategoryLog js("js");
  QWidget table;
  PageMemoryGuard memory{PageMemoryGuard::Ports{}};
  WebAdPane pane(&table, QStringLiteral("WebBrowser1"), memory);
  ASSERT_TRUE(pane.Navigate(QUrl(url)));
  ASSERT_NE(pane.view(), nullptr);
  ASSERT_TRUE(PumpUntil([&] { return Title(pane.view()) == QStringLiteral("said"); }, 60000));
  // The browser reports console messages on the same thread after the
  // page's script ran; one more page's worth of events lets them through.
  PumpUntil([] { return false; }, 500);
  EXPECT_TRUE(js.lines().isEmpty()) << js.lines().join('\n').toStdString();
#endif
}

// The nice value of a process's main thread, from /proc/PID/stat; -100
// when it cannot be read.
int NiceOf(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return -100;
  const QByteArray text = stat.readAll();
  const qsizetype close = text.lastIndexOf(')');
  if (close < 0) return -100;
  // After the name: state is field 3, nice field 19.
  const QList<QByteArray> fields = text.mid(close + 2).split(' ');
  return fields.size() > 16 ? fields[16].toInt() : -100;
}

// The render process of a pane's page, as the browser knows it.
qint64 RendererOf(QWidget *view) {
  for (QObject *o : view->findChildren<QObject *>()) {
    if (o->inherits("QWebEnginePage")) return o->property("renderProcessPid").toLongLong();
  }
  return 0;
}

// Both panes through the client's own wiring, the client's figure the
// test's: pane 1 opens an idle page, then pane 2, with the client's figure
// higher, a page that keeps its render process at work. The figure rises
// while it works; once it passes the trip over its value when pane 1's page
// opened, pane 2's page is stopped (its render process ended, the pane hidden, its page dropped,
// the stop logged once, naming it), and pane 1 keeps its page. Neither pane
// 2's opening nor a finished load takes the figure again; the render
// processes run at the lowest priority. The stopped pane opens no page
// again.
TEST(WebViewModule, ThePageAtWorkIsStoppedAndTheOtherKeepsItsPage) {
#ifndef MJ_HAVE_WEBENGINE
  GTEST_SKIP() << "built without the web browser module";
#else
  TestsOwnPages pages;
  ASSERT_TRUE(pages.listening);
  const QString idle = pages.Serve(QStringLiteral("/ad.html"), Page("ad", "document.title = 'up';"));
  // Its load ends, then its script never does.
  const QString busy = pages.Serve(QStringLiteral("/ad.html.gamead"),
                                   Page("ad", "document.title = 'up'; setTimeout(function () { for (;;) {} }, 100);"));
  constexpr qint64 kAtOpen = qint64{200} << 20;
  std::atomic<qint64> figure{kAtOpen};
  PageMemoryGuard::Ports ports;
  ports.read = [&figure]() -> std::optional<qint64> { return figure.load(); };
  CategoryLog log("mj.session.webpane");
  const auto all = [&log] { return log.lines().join(QLatin1Char('\n')).toStdString(); };
  QWidget table;
  table.resize(400, 300);
  WebAdPanes panes(&table, [] { return QPoint(0, 0); }, ports);
  WebAdPane &one = panes.pane1();
  WebAdPane &two = panes.pane2();
  one.SetGeometry(QRect(0, 0, 200, 100));
  two.SetGeometry(QRect(0, 120, 200, 100));
  table.show();

  panes.panes().ShowLoginPage(idle);
  QPointer<QWidget> view1 = one.view();
  ASSERT_FALSE(view1.isNull());
  ASSERT_TRUE(PumpUntil([&] { return Title(view1) == QStringLiteral("up") && view1->isVisible(); }, 60000)) << all();
  // The client's figure rises as a page's steady growth would raise it,
  // 1 MB every 100 ms, slower than the fast rise that stops a page at work
  // before the trip (pane 1's page is, as its load ends).
  qint64 ceiling = kAtOpen + (qint64{30} << 20);
  QTimer rise;
  QObject::connect(&rise, &QTimer::timeout, [&] {
    if (figure < ceiling) figure += qint64{1} << 20;
  });
  rise.start(100);
  // The client grew 30 MB a while before pane 2 opens.
  ASSERT_TRUE(PumpUntil([&] { return figure >= ceiling; }, 30000));
  PumpUntil([] { return false; }, 1500);
  ASSERT_FALSE(view1.isNull()) << all();
  panes.panes().StartShuffle(busy);
  QPointer<QWidget> view2 = two.view();
  ASSERT_FALSE(view2.isNull());
  ASSERT_TRUE(PumpUntil([&] { return !view2.isNull() && Title(view2) == QStringLiteral("up"); }, 60000)) << all();
  ASSERT_TRUE(PumpUntil([&] { return log.lines().filter(QStringLiteral("page loaded")).size() >= 2; }, 60000)) << all();
  // What the browser posted as the loads ended has run once a call posted
  // now has.
  bool drained = false;
  QMetaObject::invokeMethod(qApp, [&drained] { drained = true; }, Qt::QueuedConnection);
  ASSERT_TRUE(PumpUntil([&] { return drained; }, 10000));
  const QStringList opened = log.lines().filter(QStringLiteral("page opened"));
  ASSERT_EQ(opened.size(), 2) << all();
  EXPECT_EQ(opened[0].toStdString(),
            "\"WebBrowser1\" page opened with the client at 204800 kB; the pages may add 65536 kB over 204800 kB, its "
            "figure when the first page opened");
  EXPECT_EQ(opened[1].toStdString(),
            "\"WebBrowser2\" page opened with the client at 235520 kB; the pages may add 65536 kB over 204800 kB, its "
            "figure when the first page opened");
  ASSERT_TRUE(!view1.isNull() && !view2.isNull()) << all();
  const qint64 renderer1 = RendererOf(view1);
  const qint64 renderer2 = RendererOf(view2);
  ASSERT_GT(renderer1, 0);
  ASSERT_GT(renderer2, 0);
  ASSERT_NE(renderer1, renderer2) << "each pane's page has a render process of its own";
  EXPECT_TRUE(PumpUntil([&] { return NiceOf(renderer1) == 19 && NiceOf(renderer2) == 19; }, 10000))
      << NiceOf(renderer1) << " " << NiceOf(renderer2);

  // The figure rises again, as before, to the trip over the first figure
  // (far over the second): nothing yet; then on, until the page is
  // stopped.
  const auto stops = [&log] { return log.lines().filter(QStringLiteral("page stopped")).size(); };
  figure = kAtOpen + (qint64{10} << 20);
  ceiling = kAtOpen + kPageMemoryTrip;
  ASSERT_TRUE(PumpUntil([&] { return figure >= ceiling; }, 30000));
  PumpUntil([] { return false; }, 300);
  EXPECT_EQ(stops(), 0) << all();
  ceiling = kAtOpen + kPageMemoryBound;
  ASSERT_TRUE(PumpUntil([&] { return stops() >= 1 && view2.isNull(); }, 30000)) << all();
  rise.stop();
  EXPECT_TRUE(PumpUntil([&] { return ProcessGone(renderer2); }, 10000));
  EXPECT_EQ(two.view(), nullptr);
  EXPECT_FALSE(two.shown());
  // The figure stays up: the idle page is kept.
  PumpUntil([] { return false; }, 1500);
  EXPECT_EQ(stops(), 1);
  const QString stop = log.lines().filter(QStringLiteral("page stopped")).first();
  EXPECT_TRUE(stop.startsWith(QStringLiteral(
      "\"WebBrowser2\" page stopped: its render process was at work as the client's memory rose ")))
      << stop.toStdString();
  EXPECT_TRUE(stop.endsWith(QStringLiteral(" kB over the pages' base, near the bound of 65536 kB; the pane stays hidden")))
      << stop.toStdString();
  // Stopped soon after the trip, well within the bound.
  EXPECT_LE(figure.load() - kAtOpen, kPageMemoryTrip + (qint64{8} << 20));
  ASSERT_FALSE(view1.isNull());
  EXPECT_TRUE(view1->isVisible());
  EXPECT_FALSE(ProcessGone(renderer1));
  EXPECT_EQ(log.lines().filter(QStringLiteral("no page at work")).size(), 0) << all();
  // The stopped pane opens no page again; the other still does.
  EXPECT_FALSE(two.Navigate(QUrl(busy)));
  two.Show();
  EXPECT_FALSE(two.shown());
  EXPECT_TRUE(one.Navigate(QUrl(idle)));
#endif
}

}  // namespace
}  // namespace mj
