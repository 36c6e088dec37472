/*
 * Checks the path of the video switch from ini text to start-up. A value is turned into an on/off
 * flag, the same file also yields the relay CA path, and the flag in SessionState then decides
 * whether the transport is set up and logged in at all.
 */
#include "session/video_setting.h"

#include "session/ini_file.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace mj {
namespace {

TEST(VideoSetting, OffOnlyForZero) {
  struct Case { const char *value; std::int16_t on; bool unreadable; };
  // The value is compared as a number, so "0.0" and " 0 " switch video off as "0" does. Text that
  // is no number leaves video on (-1) and is reported through unreadable.
  const Case cases[] = {{"0", 0, false}, {" 0 ", 0, false}, {"0.0", 0, false}, {"1", -1, false},
                        {"2", -1, false}, {"", -1, true},  {"abc", -1, true},  {"1x", -1, true}};
  for (const Case &c : cases) {
    const VideoSetting s = VideoSettingFromValue(QString::fromLatin1(c.value));
    EXPECT_EQ(s.VideoOn, c.on) << c.value;
    EXPECT_EQ(s.unreadable, c.unreadable) << c.value;
  }
}

TEST(VideoSetting, TheRelayCaFileIsReadBesideTheSwitch) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("vidiosetting.ini"));
  EXPECT_EQ(LoadVideoSetting(path).relayCaFile, QString());  // made with video on, no CA file
  classIniFile ini;
  ini.INIFileName(path);
  ini.WriteIniKey(QStringLiteral("vidiosetting"), QStringLiteral("relaycafile"), QStringLiteral(" /etc/relay.pem "));
  // The blanks written around the path are trimmed on reading, and adding this key leaves video
  // on.
  const VideoSetting s = LoadVideoSetting(path);
  EXPECT_EQ(s.VideoOn, -1);
  EXPECT_EQ(s.relayCaFile, QStringLiteral("/etc/relay.pem"));
}

// The transport as the start-up prepares it, every step in its order.
struct StepTransport : FakeVideoTransport {
  // These overrides append to the same list as the base's login entry, so one comparison covers
  // the order of all steps.
  void SetHostAddress(const QString &h) override { calls.push_back(QStringLiteral("host ") + h); }
  void SetHostPort(int p) override { calls.push_back(QStringLiteral("port %1").arg(p)); }
  void SetPeerCount(int n) override { calls.push_back(QStringLiteral("count %1").arg(n)); }
};

TEST(VideoSetting, StartUpLogsInOnlyWithVideoOn) {
  StepTransport peers;
  SessionState s;
  s.VideoOn = -1;
  StartVideoTransport(s, peers, QStringLiteral("1.2.3.4"), QStringLiteral("amy"));
  EXPECT_EQ(s.VideoIniState, -1);
  EXPECT_EQ(peers.calls, (std::vector<QString>{QStringLiteral("host 1.2.3.4"), QStringLiteral("port 8888"),
                                               QStringLiteral("count 3"), QStringLiteral("login amy")}));

  StepTransport off;
  SessionState s0;
  // s0 keeps its default VideoOn, which has to mean off: no host, port or login call may reach the
  // transport.
  StartVideoTransport(s0, off, QStringLiteral("1.2.3.4"), QStringLiteral("amy"));
  EXPECT_EQ(s0.VideoIniState, 0);
  EXPECT_TRUE(off.calls.empty());
}

}  // namespace
}  // namespace mj
