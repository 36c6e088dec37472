#include "session/ui/web_ad_pane.h"

#include "support/test_http_server.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTcpServer>
#include <QTimer>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define MJ_ASAN_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MJ_ASAN_BUILD 1
#endif
#endif

namespace mj {
namespace {

TEST(WebAdPane, RefusedAddressesCreateNoBrowser) {
  QWidget table;
  WebAdPane pane(&table, QStringLiteral("WebBrowser1"));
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
  WebAdPane pane(&table, QStringLiteral("WebBrowser1"));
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

TEST(WebAdPane, SmokeLoadsALoopbackPageAndHidesOnError) {
#ifndef MJ_HAVE_WEBENGINE
  GTEST_SKIP() << "built without the web browser module";
#else
#ifdef MJ_ASAN_BUILD
  GTEST_SKIP() << "the browser trips the sanitizers";
#endif
  if (qEnvironmentVariableIsSet("MJ_SANITIZER_TREE")) GTEST_SKIP() << "the browser trips the sanitizers";
  // The test's own page on the loopback address; the client itself never
  // disables the sandbox.
  qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  struct Unset {
    ~Unset() { qunsetenv("QTWEBENGINE_DISABLE_SANDBOX"); }
  } unset;
  TestHttpServer http;
  ASSERT_TRUE(http.Listen());
  http.Serve(QStringLiteral("/ad.html"), "<html><body style='background:#fc0'>ad</body></html>");

  QWidget table;
  table.resize(400, 300);
  WebAdPanes set(&table, [] { return QPoint(30, 40); });
  WebAdPane &one = set.pane1();
  WebAdPane &two = set.pane2();
  AdPanes &panes = set.panes();
  one.SetGeometry(QRect(0, 0, 120, 90));
  table.show();

  panes.ShowLoginPage(http.Url(QStringLiteral("/ad.html")));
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

}  // namespace
}  // namespace mj
