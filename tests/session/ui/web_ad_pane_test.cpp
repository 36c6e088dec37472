#include "session/ui/web_ad_pane.h"

#include "support/test_http_server.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QPointer>
#include <QTcpServer>
#include <QTimer>
#include <memory>
#include <unistd.h>

namespace mj {
namespace {

TEST(WebAdPane, RefusedAddressesCreateNoBrowser) {
  QWidget table;
  PageMemoryGuard memory{PageMemoryGuard::Ports{}};
  WebAdPane pane(&table, QStringLiteral("WebBrowser1"), memory);
  for (const char *text : {"file:///etc/passwd", "javascript:alert(1)", "ftp://x.example/", ""}) {
    EXPECT_FALSE(pane.Navigate(QUrl(QString::fromUtf8(text)))) << text;
  }
  EXPECT_EQ(pane.view(), nullptr);
  pane.Show();
  EXPECT_FALSE(pane.shown()) << "no page, nothing to show";
}

TEST(WebAdPane, AsRootTheSandboxIsNeverTurnedOff) {
  if (geteuid() != 0) GTEST_SKIP() << "not running as root";
  if (qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) GTEST_SKIP() << "the sandbox is disabled here";
  QWidget table;
  PageMemoryGuard memory{PageMemoryGuard::Ports{}};
  WebAdPane pane(&table, QStringLiteral("WebBrowser1"), memory);
  EXPECT_FALSE(WebAdPane::Available());
  EXPECT_FALSE(pane.Navigate(QUrl(QStringLiteral("http://127.0.0.1:9/"))));
  EXPECT_EQ(pane.view(), nullptr);
  EXPECT_FALSE(qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"));
}

// Runs events until the pane has reported a load or an error, at most 'ms'
// milliseconds; the pane's own reports still reach the rules.
QString WaitForPane(WebAdPane &pane, int ms) {
  QString result = QStringLiteral("timeout");
  QEventLoop loop;
  auto wrap = [&](std::function<void()> &slot, const QString &what) {
    slot = [&loop, &result, what, inner = slot] {
      result = what;
      if (inner) inner();
      loop.quit();
    };
  };
  wrap(pane.onLoaded, QStringLiteral("loaded"));
  wrap(pane.onFailed, QStringLiteral("failed"));
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
  return result;
}

// A test's own page, /ad.html on the loopback address, with the browser's
// sandbox off while it lives (as root the browser runs only so); the client
// itself never disables it.
struct TestsOwnPage {
  explicit TestsOwnPage(const QByteArray &body) {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    listening = http.Listen();
    http.ServePage(QStringLiteral("/ad.html"), body);
  }
  ~TestsOwnPage() { qunsetenv("QTWEBENGINE_DISABLE_SANDBOX"); }
  QString Url() const { return http.Url(QStringLiteral("/ad.html")); }

  TestHttpServer http;
  bool listening = false;
};

TEST(WebAdPane, SmokeLoadsALoopbackPageAndHidesOnError) {
#ifndef MJ_HAVE_WEBENGINE
  GTEST_SKIP() << "built without the web browser module";
#else
  const TestsOwnPage ad("<html><body style='background:#fc0'>ad</body></html>");
  ASSERT_TRUE(ad.listening);

  QWidget table;
  table.resize(400, 300);
  WebAdPanes set(&table, [] { return QPoint(30, 40); });
  WebAdPane &one = set.pane1();
  WebAdPane &two = set.pane2();
  AdPanes &panes = set.panes();
  one.SetGeometry(QRect(0, 0, 120, 90));
  table.show();

  panes.ShowLoginPage(ad.Url());
  ASSERT_NE(one.view(), nullptr);
  EXPECT_EQ(one.view()->contextMenuPolicy(), Qt::NoContextMenu);
  ASSERT_EQ(WaitForPane(one, 60000), QStringLiteral("loaded"));
  EXPECT_TRUE(one.view()->isVisible());
  EXPECT_EQ(one.view()->pos(), QPoint(32, 42));
  EXPECT_EQ(one.view()->size(), QSize(120, 90));

  // A port nobody listens on: the error hides pane 2.
  QTcpServer closed;
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
  const quint16 port = closed.serverPort();
  closed.close();
  panes.StartShuffle(QStringLiteral("http://127.0.0.1:%1/x.gamead").arg(port));
  ASSERT_NE(two.view(), nullptr);
  EXPECT_EQ(WaitForPane(two, 60000), QStringLiteral("failed"));
  EXPECT_FALSE(two.view()->isVisible());
  EXPECT_TRUE(one.view()->isVisible());
#endif
}

// A page in a pane opens none of the boxes a page may ask for: each would be
// a modal box over the table, run inside the browser's call.
TEST(WebAdPane, APageOpensNoBoxes) {
#ifndef MJ_HAVE_WEBENGINE
  GTEST_SKIP() << "built without the web browser module";
#else
  // The boxes are asked for as the page loads; the load ends after them.
  const TestsOwnPage ad(
      "<!DOCTYPE html><html><body>ad<script>alert('a'); confirm('b'); prompt('c', 'd');</script></body></html>");
  ASSERT_TRUE(ad.listening);

  QWidget table;
  table.resize(400, 300);
  PageMemoryGuard memory{PageMemoryGuard::Ports{}};
  WebAdPane pane(&table, QStringLiteral("WebBrowser1"), memory);
  pane.SetGeometry(QRect(0, 0, 120, 90));
  table.show();
  // Any box that opens is noted and closed, so the wait ends either way.
  QStringList boxes;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&boxes] {
    for (QWidget *w : QApplication::topLevelWidgets()) {
      if (auto *box = qobject_cast<QDialog *>(w); box && box->isVisible()) {
        boxes << box->windowTitle();
        box->reject();
      }
    }
  });
  closer.start(50);
  ASSERT_TRUE(pane.Navigate(ad.Url()));
  pane.Show();
  EXPECT_EQ(WaitForPane(pane, 60000), QStringLiteral("loaded"));
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1String(", ")).toStdString();
#endif
}

// What the client makes for a pane (the view, its page and the page's
// private profile) goes with the table the pane lies on, the page before
// its profile, as the browser asks: so all of it goes before the
// application object. The sanitizer tree could not tell otherwise: the
// browser's own blocks, suppressed by library, hold on to them.
TEST(WebAdPane, ThePageGoesBeforeItsProfileWithTheTable) {
#ifndef MJ_HAVE_WEBENGINE
  GTEST_SKIP() << "built without the web browser module";
#else
  const TestsOwnPage ad("<html><body>ad</body></html>");
  ASSERT_TRUE(ad.listening);

  auto table = std::make_unique<QWidget>();
  table->resize(400, 300);
  // The pane goes before its table, as the client's panes go before the
  // table surface; its view stays on the table until then.
  PageMemoryGuard memory{PageMemoryGuard::Ports{}};
  auto pane = std::make_unique<WebAdPane>(table.get(), QStringLiteral("WebBrowser1"), memory);
  ASSERT_TRUE(pane->Navigate(ad.Url()));
  ASSERT_EQ(WaitForPane(*pane, 60000), QStringLiteral("loaded"));
  ASSERT_NE(pane->view(), nullptr);
  // The browser's classes by name: the client's libraries do not link them.
  QPointer<QObject> page;
  QPointer<QObject> profile;
  for (QObject *o : pane->view()->findChildren<QObject *>()) {
    if (o->inherits("QWebEnginePage")) page = o;
    if (o->inherits("QWebEngineProfile")) profile = o;
  }
  ASSERT_FALSE(page.isNull());
  ASSERT_FALSE(profile.isNull());
  QStringList gone;
  QObject::connect(page, &QObject::destroyed, [&gone] { gone << QStringLiteral("page"); });
  QObject::connect(profile, &QObject::destroyed, [&gone] { gone << QStringLiteral("profile"); });

  pane.reset();
  EXPECT_FALSE(page.isNull());
  table.reset();
  EXPECT_TRUE(page.isNull());
  EXPECT_TRUE(profile.isNull());
  EXPECT_EQ(gone.join(QLatin1Char(' ')).toStdString(), "page profile");
#endif
}

}  // namespace
}  // namespace mj
