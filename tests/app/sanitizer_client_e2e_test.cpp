// The sanitizer tree's client ends a played table with code 0 and no leak
// report, offscreen and on an X display (a virtual one, Xvfb, its window
// drawn through the GL support Qt chooses there by itself), there also once
// an advertisement pane has shown a page, where Qt, the web engine and the
// system's libraries hold memory of their own: only what the project makes
// can fail the leak check.
#include "support/processes.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <csignal>

namespace mj::test {
namespace {

struct DisplayCase {
  const char *name;
  bool x11;
  // The login answer carries the address of a page the stand-in serves,
  // which the client shows in its advertisement pane.
  bool pane;
};

// A played table whose login answer carries the address of the stand-in's
// served file 'page'.
QString PlayWithAdPage(const QString &page) {
  QString script = BoundedRoomScript(QStringLiteral("play.script"));
  const QString login = QStringLiteral("send 18 seat=2 v=0,15,0,1");
  if (!script.contains(login)) return {};
  return script.replace(login, login + QStringLiteral(" @16=url:\"%1\"").arg(page));
}

// The client carries the tree's sanitizer options itself, so a run started
// from a shell, with no options in its environment, has them too: among
// them the leak checker's tracer not following dynamic TLS blocks, whose
// garbage bounds crashed it at the exit.
TEST(SanitizerClientEndToEnd, CarriesTheTreesSanitizerOptions) {
#ifndef MJ_SANITIZER_TREE
  GTEST_SKIP() << "the client is built with the sanitizers in the sanitizer tree only";
#else
  ClientProcess client;
  QProcessEnvironment env = client.proc.processEnvironment();
  // The runtime lists its options with their values as it starts; the
  // empty command line then ends the client at once.
  env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("help=1:detect_leaks=0"));
  client.proc.setProcessEnvironment(env);
  ASSERT_TRUE(client.Start(QString()));
  ASSERT_TRUE(client.WaitFinished(60000));
  const qsizetype at = client.IndexOf(QStringLiteral("intercept_tls_get_addr"));
  ASSERT_GE(at, 0) << client.lines.join('\n').toStdString();
  ASSERT_LT(at + 1, client.lines.size());
  EXPECT_TRUE(client.lines[at + 1].contains(QStringLiteral("(Current Value: false)")))
      << client.lines[at + 1].toStdString();
#endif
}

#ifdef MJ_SANITIZER_TREE
// One run of the client at a played table, ended by SIGTERM once it plays
// (and its pane has loaded its page): code 0 and no sanitizer's report.
void EndsWithoutAReport(const DisplayCase &c) {
  SCOPED_TRACE(c.name);
  XvfbProcess xvfb;
  if (c.x11) {
    ASSERT_FALSE(XvfbProcess::Program().isEmpty()) << "Xvfb is not installed (tools/setup.sh installs it)";
    ASSERT_TRUE(xvfb.Start()) << xvfb.lines.join(QLatin1Char('\n')).toStdString();
  }
  StandinProcess standin;
  QTemporaryDir served;
  if (c.pane) {
    ASSERT_TRUE(served.isValid());
    QFile page(served.filePath(QStringLiteral("ad.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><body style='background:#fc0'><h1>ad</h1></body></html>");
    page.close();
    const QString script = PlayWithAdPage(QStringLiteral("ad.html"));
    ASSERT_FALSE(script.isEmpty()) << "play.script's login answer has changed";
    ASSERT_TRUE(standin.Start(script, 0, {QStringLiteral("--serve"), served.path()}));
  } else {
    ASSERT_TRUE(standin.Start(BoundedRoomScript(QStringLiteral("play.script"))));
  }
  ClientProcess client;
  QProcessEnvironment env = client.proc.processEnvironment();
  // The test programs switch the check off for the programs they start;
  // here it is what is checked.
  env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=1"));
  // The test pattern stands in for a camera: its frames are taken in as
  // a camera's are, while the table plays.
  env.insert(QStringLiteral("MJ_TEST_CAMERA"), QStringLiteral("pattern"));
  if (c.x11) {
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), xvfb.display);
    // The GL support Qt chooses by itself, as a player's client has it.
    env.remove(QStringLiteral("QT_XCB_GL_INTEGRATION"));
    // The window drawn through GL, as it is once a web pane shows on it
    // (or a camera's YUV frames are converted): the GL driver then keeps
    // blocks in its own globals, and it is unloaded when the display
    // connection closes, before the leak check.
    env.insert(QStringLiteral("QT_WIDGETS_RHI"), QStringLiteral("1"));
    // Qt's lines on the GL support it set up.
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("mj.*=true;qt.qpa.gl=true"));
  }
  if (c.pane) {
    // The pane is the web engine's, whose sandbox cannot run as root (CI
    // runs as root): the client shows no pane then unless the user turns
    // the sandbox off, as this test does for its own page on loopback.
    env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
  }
  client.proc.setProcessEnvironment(env);
  ASSERT_TRUE(client.Start(DirectLine(QStringLiteral("player1"), QStringLiteral("t"), standin.port)));
  ASSERT_TRUE(client.WaitLine(QStringLiteral("round 1 started"), 60000)) << client.lines.join('\n').toStdString();
  ASSERT_TRUE(client.WaitLine(QStringLiteral("the first frame since the capture opened"), 30000))
      << client.lines.join('\n').toStdString();
  if (c.pane) {
    // The page came from the stand-in and the pane says it has loaded it.
    ASSERT_TRUE(client.WaitLine(QStringLiteral("\"WebBrowser1\" page loaded"), 60000))
        << client.lines.join('\n').toStdString() << "\n--- stand-in:\n"
        << standin.lines.join('\n').toStdString();
    EXPECT_GE(standin.IndexOf(QStringLiteral("GET /ad.html 200")), 0) << standin.lines.join('\n').toStdString();
  }
  ASSERT_EQ(::kill(static_cast<pid_t>(client.proc.processId()), SIGTERM), 0);
  ASSERT_TRUE(client.WaitFinished(60000));
  const QString output = client.lines.join('\n');
  EXPECT_EQ(client.proc.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(client.proc.exitCode(), 0) << output.toStdString();
  EXPECT_FALSE(output.contains(QStringLiteral("LeakSanitizer"))) << output.toStdString();
  EXPECT_FALSE(output.contains(QStringLiteral("AddressSanitizer"))) << output.toStdString();
  // The X display's run went through GL, so the driver's blocks were
  // there to be reported.
  if (c.x11) {
    EXPECT_GE(client.IndexOf(QStringLiteral("GLX gl-integration successfully initialized")), 0)
        << output.toStdString();
    EXPECT_LT(client.IndexOf(QStringLiteral("Failed to create QRhi")), 0) << output.toStdString();
  }
}
#endif

TEST(SanitizerClientEndToEnd, EndsWithoutALeakReportOffscreenAndOnAnXDisplay) {
#ifndef MJ_SANITIZER_TREE
  GTEST_SKIP() << "the leak check runs in the sanitizer tree only";
#else
  EndsWithoutAReport({"offscreen", false, false});
  EndsWithoutAReport({"X display", true, false});
#endif
}

// The web engine keeps memory of its own once it has shown a page, and
// deletes one of its objects as another type as the page goes; what the
// client made for the pane (the view, its page, the page's profile) goes
// before the application object, and the leak check still passes.
TEST(SanitizerClientEndToEnd, EndsWithoutAReportOnAnXDisplayAfterAWebPaneShowedAPage) {
#ifndef MJ_SANITIZER_TREE
  GTEST_SKIP() << "the leak check runs in the sanitizer tree only";
#else
  if (BuiltFile(QStringLiteral("web_view_module")).isEmpty()) GTEST_SKIP() << "built without the web browser module";
  EndsWithoutAReport({"X display with a web pane", true, true});
#endif
}

}  // namespace
}  // namespace mj::test
