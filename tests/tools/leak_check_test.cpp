// The test programs' leak check: a leak the project's own code makes under
// Qt's event loop is reported and fails the program, whatever Qt calls lie
// on its stack, while the test programs' own set-up (the application, its
// event loop, a widget made and deleted) passes. So is a leak in the
// client's handling of a browser pane's load, though the browser's library
// is suppressed whole, while what the browser keeps by itself passes. The
// leaking program is tests/leak_probe/leak_probe.cpp, run here as a child
// process.
#include "support/test_paths.h"
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

namespace mj {
namespace {

#ifdef MJ_LEAK_PROBE
struct ProbeRun {
  int exitCode = -1;
  QString output;
};

ProbeRun RunProbe(const QString &testName) {
  QProcess probe;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The test programs switch the check off for the programs they start;
  // this one is started to be checked.
  env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=1"));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  // The pane cases show the probe's own page on loopback; as root the
  // browser runs only with its sandbox off.
  env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
  probe.setProcessEnvironment(env);
  probe.setProcessChannelMode(QProcess::MergedChannels);
  probe.start(mj::test::BuiltFile(QStringLiteral("leak_probe")), {QStringLiteral("--gtest_filter=LeakProbe.") + testName});
  ProbeRun run;
  if (!probe.waitForFinished(120000) || probe.exitStatus() != QProcess::NormalExit) {
    probe.kill();
    probe.waitForFinished(5000);
    run.output = QString::fromLocal8Bit(probe.readAll());
    return run;
  }
  run.exitCode = probe.exitCode();
  run.output = QString::fromLocal8Bit(probe.readAll());
  return run;
}

// Whether one stack of a leak report (its lines up to a blank line) holds
// both texts.
bool AStackHolds(const QString &report, const QString &a, const QString &b) {
  for (const QString &stack : report.split(QStringLiteral("\n\n"))) {
    if (stack.contains(a) && stack.contains(b)) return true;
  }
  return false;
}
#endif

struct LeakCase {
  const char *test;
  const char *leakingFunction;  // empty: the run must end clean
  bool pane = false;            // shows a browser pane (needs the browser module)
};

TEST(TestLeakCheck, ReportsTheProjectsLeaksUnderTheEventLoopAndNothingElse) {
#ifndef MJ_LEAK_PROBE
  GTEST_SKIP() << "the leak checker runs in the sanitizer tree only";
#else
  const LeakCase cases[] = {
      {"ForgetsAFrameInATimerSlot", "LeakProbeForgetsAFrame"},
      {"ForgetsAnObjectInATimerSlot", "LeakProbeForgetsATimer"},
      {"GivesEverythingBack", ""},
      {"ForgetsAFrameWhenAPaneHasLoaded", "LeakProbeForgetsAFrame", true},
      {"GivesEverythingBackAfterAPaneHasLoaded", "", true},
  };
  const bool browser = !mj::test::BuiltFile(QStringLiteral("web_view_module")).isEmpty();
  for (const LeakCase &c : cases) {
    SCOPED_TRACE(c.test);
    if (c.pane && !browser) continue;  // built without the browser module
    const ProbeRun run = RunProbe(QString::fromLatin1(c.test));
    // The probe's own test passed in every case: only the leak check differs.
    EXPECT_TRUE(run.output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << run.output.toStdString();
    const bool leaking = *c.leakingFunction != '\0';
    if (leaking) {
      EXPECT_NE(run.exitCode, 0) << run.output.toStdString();
      EXPECT_TRUE(run.output.contains(QStringLiteral("ERROR: LeakSanitizer: detected memory leaks")))
          << run.output.toStdString();
      // One of the report's stacks names the function that made the
      // allocation and, above it, Qt's event handling: a frame of the Qt
      // library that a whole-library suppression would name.
      EXPECT_TRUE(AStackHolds(run.output, QLatin1String(c.leakingFunction), QStringLiteral("libQt6Core")))
          << run.output.toStdString();
    } else {
      EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
      EXPECT_FALSE(run.output.contains(QStringLiteral("LeakSanitizer"))) << run.output.toStdString();
    }
  }
#endif
}

}  // namespace
}  // namespace mj
