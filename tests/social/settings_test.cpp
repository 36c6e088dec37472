// The settings window's switches, Cancel, the language flip and the video
// switch.
#include "social/settings.h"

#include "session/client_data.h"
#include "session/ini_file.h"
#include "support/fake_sound_device.h"
#include "support/stub_props.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace mj {
namespace {

// Stands in for the video panes. The on and off calls change own and pane, which the Shown methods
// report back, and calls keeps their order. The icons change only when a test sets them. A bool is
// written as 1 or 0, so "seat off 3 1" is pane 3 with hidden true.
class FakePanes : public VideoPanesView {
 public:
  bool own = false;
  std::array<bool, 4> icon{}, pane{};
  QStringList calls;
  void OwnVideoOn() override {
    own = true;
    calls << QStringLiteral("own on");
  }
  bool OwnVideoShown() override { return own; }
  void OwnVideoOff(bool hidden) override {
    own = false;
    calls << QStringLiteral("own off %1").arg(hidden);
  }
  bool SeatIconShown(int k) override { return icon[static_cast<std::size_t>(k)]; }
  bool SeatPaneShown(int k) override { return pane[static_cast<std::size_t>(k)]; }
  void SeatVideoOn(int k) override {
    pane[static_cast<std::size_t>(k)] = true;
    calls << QStringLiteral("seat on %1").arg(k);
  }
  void SeatVideoOff(int k, bool hidden) override {
    pane[static_cast<std::size_t>(k)] = false;
    calls << QStringLiteral("seat off %1 %2").arg(k).arg(hidden);
  }
  void HideVideoWindows() override { calls << QStringLiteral("windows"); }
};

// Writes each rec_state call down as "kind on position".
class FakeProps : public testing::StubProps {
 public:
  QStringList calls;
  void rec_state(int kind, bool on, int position) override {
    calls << QStringLiteral("%1 %2 %3").arg(kind).arg(on).arg(position);
  }
};

// Settings over fake devices, with everything switched on and the language at "00". The ports
// point at the fixture's own members, and sound holds a reference to device, so device must be
// declared before it.
class SettingsTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  FakeSoundDevice device;
  SoundOutput sound{device};
  ClientData d;
  FakePanes panes;
  FakeVideoTransport peers;
  FakeVideoCamera camera;
  FakeProps props;
  SettingsPorts ports;
  SettingsState st;

  void SetUp() override {
    sound.SoundFile[1] = QStringLiteral("/music/bg.wav");
    device.files.insert(sound.SoundFile[1]);
    sound.InitSound();
    ports.sound = &sound;
    ports.props = &props;
    ports.peers = &peers;
    ports.camera = &camera;
    ports.panes = &panes;
    // The directory is new for each test, so the file does not exist until a test or a click
    // writes it.
    ports.videoSettingPath = dir.filePath(QStringLiteral("vidiosetting.ini"));
    d.session.VideoOn = -1;
    d.Detail[0].voiceLang = QStringLiteral("00");
    // Comes last because it takes the switches' pictures from the state set above.
    LoadSettings(st, d, sound);
  }
  // Opens the file anew each time, so it shows what was really written and not a value kept in
  // memory.
  QString VideoValue() {
    classIniFile ini;
    ini.INIFileName(ports.videoSettingPath);
    return ini.GetIniKey(QStringLiteral("vidiosetting"), QStringLiteral("vidiovalue"));
  }
};

TEST_F(SettingsTest, LoadShowsEachSwitchsState) {
  // The switches are music, SoundSwitch2, sound, language and video. Four of them show 134 when on
  // and 135 when off; the language shows 137 for "00" and 136 for "27".
  EXPECT_EQ(st.picture, (std::array<int, 5>{134, 134, 134, 137, 134}));
  // Sound switched off (for example by a failed sound call): it shows 开启.
  sound.SoundOn = 0;
  sound.MusicOn = 0;
  d.Detail[0].voiceLang = QStringLiteral("27");
  d.session.VideoOn = 0;
  LoadSettings(st, d, sound);
  EXPECT_EQ(st.picture, (std::array<int, 5>{135, 134, 135, 136, 135}));
  EXPECT_EQ(st.SwitchPressed, (std::array<std::int16_t, 5>{}));
}

// The switches act at once, so OK has nothing left to do and Cancel must flip back what was
// changed. Two clicks on one switch cancel out: -1, 0, -1, and Cancel must then leave it, or it
// would end switched off.
TEST_F(SettingsTest, SwitchesAndCancel) {
  struct Case {
    const char *what;
    std::vector<int> clicks;
    bool cancel;
    std::int16_t music, switch2, sound;
  };
  const std::vector<Case> cases = {
      {"music off, OK", {0}, false, 0, -1, -1},
      {"music off, Cancel", {0}, true, -1, -1, -1},
      {"clicked twice, Cancel undoes nothing", {1, 1}, true, -1, -1, -1},
      {"two switches, Cancel", {1, 2}, true, -1, -1, -1},
      {"two switches, OK", {1, 2}, false, -1, 0, 0},
  };
  for (const Case &c : cases) {
    // All cases share one fixture, so each starts with the three switches on and the window loaded
    // again.
    sound.MusicOn = sound.SoundSwitch2 = sound.SoundOn = -1;
    LoadSettings(st, d, sound);
    for (int i : c.clicks) SwitchClick(st, d, i, ports);
    CloseSettings(st, d, c.cancel, ports);
    EXPECT_EQ(sound.MusicOn, c.music) << c.what;
    EXPECT_EQ(sound.SoundSwitch2, c.switch2) << c.what;
    EXPECT_EQ(sound.SoundOn, c.sound) << c.what;
    EXPECT_EQ(st.picture[0], c.music != 0 ? 134 : 135) << c.what;
    EXPECT_EQ(st.picture[2], c.sound != 0 ? 134 : 135) << c.what;
    // Closing clears the marks either way, or the next Cancel would undo switches from an earlier
    // opening.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(st.SwitchPressed[static_cast<std::size_t>(i)], 0) << c.what;
  }
}

// Switching off stops the music, so undoing it means starting it again: the background file,
// looping, at full volume.
TEST_F(SettingsTest, MusicCancelPlaysFromTheStartAtFullVolume) {
  SwitchClick(st, d, 0, ports);
  EXPECT_FALSE(device.buffers[0].playing);
  CloseSettings(st, d, true, ports);
  EXPECT_TRUE(device.buffers[0].playing);
  EXPECT_TRUE(device.buffers[0].loop);
  EXPECT_EQ(device.buffers[0].file, sound.SoundFile[1]);
  EXPECT_DOUBLE_EQ(device.buffers[0].volume, 1.0);
}

TEST_F(SettingsTest, SoundSwitchTellsThePluginButCancelDoesNot) {
  SwitchClick(st, d, 2, ports);
  // Kind 1 is the sound switch, here going off at position 0.
  EXPECT_EQ(props.calls, QStringList{QStringLiteral("1 0 0")});
  CloseSettings(st, d, true, ports);
  EXPECT_EQ(sound.SoundOn, -1);
  // Still the one call from the click: Cancel set the switch back without telling the plugin.
  EXPECT_EQ(props.calls.size(), 1);
  // A failed sound before the window: the first click switches sound on.
  sound.SoundOn = 0;
  LoadSettings(st, d, sound);
  SwitchClick(st, d, 2, ports);
  // A click flips the value as it stands, so from 0 it goes to -1.
  EXPECT_EQ(sound.SoundOn, -1);
  EXPECT_EQ(st.picture[2], 134);
}

// One click changes all four seats. Going to "27", the seats with sex 1 (0 and 2) take their own
// SeatVoiceKind, "00" and "02"; the others keep "10".
TEST_F(SettingsTest, LanguageFlip) {
  for (std::size_t i = 0; i < 4; ++i) {
    d.Detail[i].voiceLang = QStringLiteral("00");
    d.Detail[i].sex = i % 2 == 0 ? 1 : 0;
    d.Detail[i].voiceKind = QStringLiteral("10");
    d.commands.SeatVoiceKind[i] = QStringLiteral("0%1").arg(i);
  }
  SwitchClick(st, d, 3, ports);
  EXPECT_EQ(st.picture[3], 136);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(d.Detail[i].voiceLang, QStringLiteral("27"));
    EXPECT_EQ(d.Detail[i].voiceKind, i % 2 == 0 ? QStringLiteral("0%1").arg(i) : QStringLiteral("10"));
  }
  // Hidden by a table click, then Cancel: flipped back.
  CloseSettings(st, d, true, ports);
  EXPECT_EQ(st.picture[3], 137);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(d.Detail[i].voiceLang, QStringLiteral("00"));
    // Going back gives the men "30", not the "10" they began with: the kind is set by rule, not
    // restored.
    EXPECT_EQ(d.Detail[i].voiceKind, i % 2 == 0 ? QStringLiteral("30") : QStringLiteral("10"));
  }
  // Neither code (no profile yet): all go to "00", men to "30".
  d.Detail[0].voiceLang.clear();
  // Seat 0 decides for the whole table: the others still hold "00", which by itself would have
  // flipped to "27".
  EXPECT_EQ(FlipVoiceLanguage(d), 137);
  EXPECT_EQ(d.Detail[3].voiceLang, QStringLiteral("00"));
}

// The first click finds no file, writes one with the value 1 and stops there; the switch, its
// picture, the peers and the panes stay as they were.
TEST_F(SettingsTest, VideoSwitchWithoutItsFileOnlyMakesTheFile) {
  SwitchClick(st, d, 4, ports);
  EXPECT_EQ(VideoValue(), QStringLiteral("1"));
  EXPECT_EQ(d.session.VideoOn, -1);
  EXPECT_EQ(st.picture[4], 134);
  EXPECT_TRUE(peers.calls.empty());
  EXPECT_TRUE(panes.calls.isEmpty());
  // The next click switches video off.
  SwitchClick(st, d, 4, ports);
  EXPECT_EQ(d.session.VideoOn, 0);
  EXPECT_EQ(VideoValue(), QStringLiteral("0"));
}

TEST_F(SettingsTest, VideoOffAndOnAgain) {
  classIniFile ini;
  ini.INIFileName(ports.videoSettingPath);
  // Without the file the first click would merely create it.
  ini.WriteIniKey(QStringLiteral("vidiosetting"), QStringLiteral("vidiovalue"), QStringLiteral("1"));
  d.table.VideoDevice = true;
  d.custom[0].name = QStringLiteral("alice");
  d.ServerIP = QStringLiteral("10.0.0.5");
  d.session.VideoIniState = -1;
  panes.own = true;
  // Panes 1 and 3 are open and seat 2 shows its icon, so that closing and opening can be seen to
  // pick different seats.
  panes.pane = {false, true, false, true};
  panes.icon = {false, false, true, false};

  SwitchClick(st, d, 4, ports);
  EXPECT_EQ(d.session.VideoOn, 0);
  EXPECT_EQ(VideoValue(), QStringLiteral("0"));
  EXPECT_EQ(st.picture[4], 135);
  EXPECT_EQ(panes.calls, (QStringList{"own off 1", "seat off 1 1", "seat off 3 1", "windows"}));
  // For video (kind 2) the middle figure is 1 as a pane goes off and 0 as it comes on, the reverse
  // of the sound switch.
  EXPECT_EQ(props.calls, (QStringList{"2 1 0", "2 1 1", "2 1 3"}));
  EXPECT_EQ(peers.calls, (std::vector<QString>{"logout"}));
  EXPECT_EQ(camera.calls, (std::vector<QString>{"stop"}));
  EXPECT_EQ(d.commands.VideoReady, -1);
  // Cleared with the logout; left at -1, it would keep the next switch-on from logging in.
  EXPECT_EQ(d.session.VideoIniState, 0);

  panes.calls.clear();
  props.calls.clear();
  peers.calls.clear();
  SwitchClick(st, d, 4, ports);
  EXPECT_EQ(d.session.VideoOn, -1);
  EXPECT_EQ(VideoValue(), QStringLiteral("1"));
  EXPECT_EQ(st.picture[4], 134);
  EXPECT_EQ(peers.calls, (std::vector<QString>{"login alice"}));
  EXPECT_EQ(peers.host, "10.0.0.5");
  EXPECT_EQ(peers.port, 8888);
  EXPECT_EQ(peers.count, 3);
  // Panes open by icon, not by what was open before: seat 2 comes on, while 1 and 3 stay closed.
  EXPECT_EQ(panes.calls, (QStringList{"own on", "seat on 2"}));
  EXPECT_EQ(props.calls, (QStringList{"2 0 0", "2 0 2"}));
  EXPECT_EQ(d.session.VideoIniState, -1);

  // Cancel never undoes the video switch.
  CloseSettings(st, d, true, ports);
  EXPECT_EQ(d.session.VideoOn, -1);
  EXPECT_NE(st.SwitchPressed[4], 1);
}

// Switching on logs the transport in only with the own name known and
// only when this run has not started it already.
TEST_F(SettingsTest, VideoOnLogsInOnlyWithANameAndNoTransportStarted) {
  classIniFile ini;
  ini.INIFileName(ports.videoSettingPath);
  ini.WriteIniKey(QStringLiteral("vidiosetting"), QStringLiteral("vidiovalue"), QStringLiteral("0"));
  d.session.VideoOn = 0;
  props.state = 0;
  SwitchClick(st, d, 4, ports);
  EXPECT_EQ(d.session.VideoOn, -1);
  // The own name is still empty: video is on, but nobody is logged in.
  EXPECT_TRUE(peers.calls.empty());
  EXPECT_TRUE(props.calls.isEmpty());

  d.custom[0].name = QStringLiteral("alice");
  // Switches off again, so that the click below is a switch-on with the name known.
  SwitchClick(st, d, 4, ports);
  EXPECT_EQ(d.session.VideoOn, 0);
  // Marks the transport as already started, which is now the one thing that keeps the login back.
  d.session.VideoIniState = -1;
  peers.calls.clear();
  SwitchClick(st, d, 4, ports);
  EXPECT_EQ(d.session.VideoOn, -1);
  EXPECT_TRUE(peers.calls.empty());
}

}  // namespace
}  // namespace mj
