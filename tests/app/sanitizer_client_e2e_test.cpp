// The sanitizer tree's client ends a played table with code 0 and no leak
// report, offscreen and on an X display (a virtual one, Xvfb, its window
// drawn through the GL support Qt chooses there by itself), where Qt and the
// system's libraries hold memory of their own: only what the project makes
// can fail the leak check.
#include "support/processes.h"

#include <gtest/gtest.h>

#include <csignal>

namespace mj::test {
namespace {

struct DisplayCase {
  const char *name;
  bool x11;
};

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

TEST(SanitizerClientEndToEnd, EndsWithoutALeakReportOffscreenAndOnAnXDisplay) {
#ifndef MJ_SANITIZER_TREE
  GTEST_SKIP() << "the leak check runs in the sanitizer tree only";
#else
  for (const DisplayCase c : {DisplayCase{"offscreen", false}, DisplayCase{"X display", true}}) {
    SCOPED_TRACE(c.name);
    XvfbProcess xvfb;
    if (c.x11) {
      if (XvfbProcess::Program().isEmpty()) {
        ADD_FAILURE() << "Xvfb is not installed (tools/setup.sh installs it)";
        continue;
      }
      ASSERT_TRUE(xvfb.Start()) << xvfb.lines.join(QLatin1Char('\n')).toStdString();
    }
    // One run of the client at a played table, ended by SIGTERM.
    StandinProcess standin;
    ASSERT_TRUE(standin.Start(BoundedRoomScript(QStringLiteral("play.script"))));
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
    client.proc.setProcessEnvironment(env);
    ASSERT_TRUE(client.Start(DirectLine(QStringLiteral("player1"), QStringLiteral("t"), standin.port)));
    ASSERT_TRUE(client.WaitLine(QStringLiteral("round 1 started"), 60000)) << client.lines.join('\n').toStdString();
    ASSERT_TRUE(client.WaitLine(QStringLiteral("the first frame since the capture opened"), 30000))
        << client.lines.join('\n').toStdString();
    ASSERT_EQ(::kill(static_cast<pid_t>(client.proc.processId()), SIGTERM), 0);
    ASSERT_TRUE(client.WaitFinished(60000));
    const QString output = client.lines.join('\n');
    EXPECT_EQ(client.proc.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(client.proc.exitCode(), 0) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("LeakSanitizer"))) << output.toStdString();
    // The X display's run went through GL, so the driver's blocks were
    // there to be reported.
    if (c.x11) {
      EXPECT_GE(client.IndexOf(QStringLiteral("GLX gl-integration successfully initialized")), 0)
          << output.toStdString();
      EXPECT_LT(client.IndexOf(QStringLiteral("Failed to create QRhi")), 0) << output.toStdString();
    }
  }
#endif
}

}  // namespace
}  // namespace mj::test
