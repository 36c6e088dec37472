// Video between the seats with everything as processes: two clients, each at
// its own stand-in table where the other joins, and the video relay. Both
// clients send the camera test pattern; the relay's log shows both logins
// and each one's pictures reaching the other.
#include "support/test_paths.h"
#include "session/video_setting.h"
#include "support/processes.h"
#include "support/standin_scripts.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace mj {
namespace {

using test::ClientProcess;
using test::StandinProcess;

// A client with its own runtime folder (two copies may run), reaching the
// relay through the test switches and sending the test pattern.
struct VideoClient : ClientProcess {
  VideoClient(quint16 relayPort, const QString &cert) {
    QProcessEnvironment env = proc.processEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("MJ_TEST_VIDEO_PORT"), QString::number(relayPort));
    env.insert(QStringLiteral("MJ_TEST_VIDEO_CAFILE"), cert);
    env.insert(QStringLiteral("MJ_TEST_CAMERA"), QStringLiteral("pattern"));
    proc.setProcessEnvironment(env);
  }
  QTemporaryDir runtime;
};

TEST(VideoSeatsProcesses, TwoClientsSeeEachOtherThroughTheRelay) {
  if (LoadVideoSetting(mj::test::BinPath(QStringLiteral("vidiosetting.ini"))).VideoOn == 0) {
    GTEST_SKIP() << "vidiosetting.ini beside the client switches video off";
  }
  // Limits far beyond the clients' start-up on a loaded machine: their
  // first video connection is to log in, not to be closed as silent.
  test::VideoRelayProcess relay;
  ASSERT_TRUE(relay.Start({QStringLiteral("--silent-limit"), QStringLiteral("30"), QStringLiteral("--handshake-limit"),
                           QStringLiteral("30")}))
      << relay.lines.join('\n').toStdString();

  StandinProcess tableA, tableB;
  ASSERT_TRUE(tableA.Start(test::VideoTableScript(QStringLiteral("amy"), 1, QStringLiteral("ben"))));
  ASSERT_TRUE(tableB.Start(test::VideoTableScript(QStringLiteral("ben"), 2, QStringLiteral("amy"))));
  VideoClient amy(relay.port, relay.cert), ben(relay.port, relay.cert);
  ASSERT_TRUE(amy.Start(test::DirectLine(QStringLiteral("amy"), QStringLiteral("t"), tableA.port)));
  ASSERT_TRUE(ben.Start(test::DirectLine(QStringLiteral("ben"), QStringLiteral("t"), tableB.port)));

  auto log = [&] {
    return (QStringList{QStringLiteral("relay:")} + relay.lines + QStringList{QStringLiteral("amy:")} + amy.lines +
            QStringList{QStringLiteral("ben:")} + ben.lines)
        .join('\n')
        .toStdString();
  };
  EXPECT_TRUE(relay.WaitLine(QStringLiteral("logged in as \"amy\""), 20000)) << log();
  EXPECT_TRUE(relay.WaitLine(QStringLiteral("logged in as \"ben\""), 20000)) << log();
  EXPECT_TRUE(relay.WaitLine(QStringLiteral("first picture from \"amy\" to \"ben\""), 30000)) << log();
  EXPECT_TRUE(relay.WaitLine(QStringLiteral("first picture from \"ben\" to \"amy\""), 30000)) << log();
  EXPECT_EQ(amy.IndexOf(QStringLiteral("video relay connection ended")), -1) << log();
  EXPECT_EQ(ben.IndexOf(QStringLiteral("video relay connection ended")), -1) << log();
  EXPECT_EQ(amy.proc.state(), QProcess::Running);
  EXPECT_EQ(ben.proc.state(), QProcess::Running);
}

}  // namespace
}  // namespace mj
